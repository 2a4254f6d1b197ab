/*
 * Keeps the records in raw memory blocks and their order in a separate vector of pointers. An
 * append first calls makeRoom(), which gets all the memory it needs, then fills a place from
 * takeSlot(), so a failure leaves the records and their order as they were. Removing takes the
 * pointer out and remembers the place in m_released for a later append; the blocks are freed only
 * by clear() or with the list. Searches walk the pointers, since blocks also contain released
 * places.
 */
#include "TransactionList.h"

#include "UserInterface.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <unordered_set>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace kestrava {

static_assert(std::is_trivially_copyable_v<TransactionRecord> && std::is_trivially_destructible_v<TransactionRecord>,
              "records are copied into and released from raw blocks");

namespace {

    /// A block this large is placed on huge pages where the system offers them for the asking.
    constexpr std::size_t kHugePage = std::size_t(2) << 20;

    // A million records are 184 MB of memory the process has never touched: on 4 KB pages the
    // first write to each page costs more than copying the records into it. A block aligned to
    // and advised for huge pages (transparent huge pages in "madvise" mode) takes one fault per
    // 2 MB instead of one per 4 KB.
    void* allocateRecords(std::size_t bytes)
    {
#ifdef MADV_HUGEPAGE
        if (bytes >= 2 * kHugePage) {
            // aligned_alloc gets a size that is a multiple of the alignment: a million records,
            // 184,000,000 bytes, become 88 huge pages.
            const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
            if (void* memory = std::aligned_alloc(kHugePage, rounded)) {
                // The result is ignored because this is only advice: the memory is usable either
                // way.
                madvise(memory, rounded, MADV_HUGEPAGE);
                return memory;
            }
        }
#endif
        return std::malloc(bytes);
    }

} // namespace

// Uses free() to match malloc() and aligned_alloc(). No destructors run, which the assertion on
// trivially destructible records permits.
void TransactionList::Block::Release::operator()(TransactionRecord* block) const
{
    std::free(block);
}

TransactionList::TransactionList() = default;

TransactionList::~TransactionList() = default;

bool TransactionList::addBlock(std::size_t capacity)
{
    try {
        // Room for the entry comes first, so that push_back() below cannot throw and a lack of
        // memory is reported as false.
        m_blocks.reserve(m_blocks.size() + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    void* memory = allocateRecords(capacity * sizeof(TransactionRecord));
    if (!memory)
        return false;
    m_blocks.push_back(Block {
        std::unique_ptr<TransactionRecord, Block::Release>(static_cast<TransactionRecord*>(memory)), capacity, 0 });
    return true;
}

bool TransactionList::reserve(std::size_t more)
{
    try {
        m_records.reserve(m_records.size() + more);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Only the last block is considered, as takeSlot() takes fresh places from no other.
    if (!m_blocks.empty() && m_blocks.back().capacity - m_blocks.back().used >= more)
        return true;
    return addBlock(more);
}

// After true, the next takeSlot() has a place to give and the next push_back() on m_records does
// not allocate; adopt() relies on both.
bool TransactionList::makeRoom(UserInterface& ui)
{
    const std::size_t capacity = m_records.capacity();
    const bool first = capacity == 0;
    // An empty vector gets 1024 entries; one with capacity 4096 grows to 6144.
    if (m_records.size() + 1 >= capacity) {
        try {
            // Growing by a share of the size keeps loading a million records linear.
            m_records.reserve(capacity + std::max<std::size_t>(kGrowStep, capacity / 2));
        } catch (const std::bad_alloc&) {
            ui.showMessage(first ? "Out of memory initializing transactions" : "Out of memory extending transactions");
            return false;
        }
    }
    if (!m_released.empty() || (!m_blocks.empty() && m_blocks.back().used < m_blocks.back().capacity))
        return true;
    std::size_t total = 0;
    for (const Block& block : m_blocks)
        total += block.capacity;
    // A new block is added and the old ones are never enlarged, because moving records would break
    // the pointers held to them.
    if (!addBlock(std::max<std::size_t>(kGrowStep, total / 2))) {
        ui.showMessage("Out of memory creating transaction");
        return false;
    }
    return true;
}

// Needs a successful makeRoom() just before: with no released place it uses the last block without
// checking that one exists or has space.
TransactionRecord* TransactionList::takeSlot()
{
    if (!m_released.empty()) {
        TransactionRecord* slot = m_released.back();
        m_released.pop_back();
        return slot;
    }
    Block& block = m_blocks.back();
    return block.records.get() + block.used++;
}

void TransactionList::release(TransactionRecord* record)
{
    // The place is reused by the next new record.
    try {
        m_released.push_back(record);
    } catch (const std::bad_alloc&) {
        // Without memory to remember it the place is lost until the list is cleared.
    }
}

TransactionRecord* TransactionList::newTransaction(UserInterface& ui, DateValue now)
{
    TransactionRecord blank;
    blank.date = now;
    return adopt(ui, blank);
}

TransactionRecord* TransactionList::adopt(UserInterface& ui, const TransactionRecord& loaded)
{
    if (!makeRoom(ui))
        return nullptr;
    // Constructing over the place overwrites whatever a released record left there.
    TransactionRecord* record = new (takeSlot()) TransactionRecord(loaded);
    m_records.push_back(record);
    return record;
}

// The newest additions stand at the end and are found first. Should a number occur twice, the
// later record wins.
TransactionRecord* TransactionList::findQuiet(int trnNo) const
{
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it) {
        if ((*it)->trn_no == trnNo)
            return *it;
    }
    return nullptr;
}

TransactionRecord* TransactionList::find(UserInterface& ui, int trnNo) const
{
    TransactionRecord* found = findQuiet(trnNo);
    if (!found)
        ui.showMessage("Lost transaction in master list");
    return found;
}

int TransactionList::positionOf(UserInterface& ui, int trnNo) const
{
    for (int i = size() - 1; i >= 0; --i) {
        if (m_records[std::size_t(i)]->trn_no == trnNo)
            return i;
    }
    ui.showMessage("Lost transaction in master list");
    return -1;
}

int TransactionList::positionOf(UserInterface& ui, const TransactionRecord& record) const
{
    const auto found = std::find(m_records.rbegin(), m_records.rend(), &record);
    // Turns the reverse iterator into an index: in a list of five, a match on the last record
    // gives 5 - 1 = 4.
    if (found != m_records.rend())
        return int(m_records.rend() - found) - 1;
    return positionOf(ui, record.trn_no);
}

// A transfer counts for both of its accounts, since either side may match.
DateValue TransactionList::firstDate(int accountNo) const
{
    DateValue first = kLatestDate;
    for (const auto& t : m_records) {
        if (accountNo == 0 || t->acc == accountNo || t->src_acc == accountNo)
            first = std::min(first, t->date);
    }
    return first;
}

DateValue TransactionList::lastDate(int accountNo) const
{
    DateValue last = 0;
    for (const auto& t : m_records) {
        if (accountNo == 0 || t->acc == accountNo || t->src_acc == accountNo)
            last = std::max(last, t->date);
    }
    return last;
}

// The position must be valid. The record's bytes stay until the place is reused, so pointers to it
// held elsewhere must be dropped before the next append.
void TransactionList::removeAt(int position)
{
    release(m_records[std::size_t(position)]);
    m_records.erase(m_records.begin() + position);
}

void TransactionList::removeLast()
{
    release(m_records.back());
    m_records.pop_back();
}

void TransactionList::restore(const std::vector<TransactionRecord*>& earlier)
{
    // The set keeps the pass linear, where searching `earlier` for each record would be quadratic.
    // No record in `earlier` may have been released meanwhile, or its place would be both listed
    // and free for reuse.
    const std::unordered_set<const TransactionRecord*> kept(earlier.begin(), earlier.end());
    for (TransactionRecord* record : m_records)
        if (!kept.count(record))
            release(record);
    m_records = earlier;
}

void TransactionList::clear()
{
    m_records.clear();
    m_records.shrink_to_fit();
    // The released places lie inside the blocks, so they must be forgotten along with them;
    // takeSlot() would otherwise hand out freed memory.
    m_released.clear();
    m_released.shrink_to_fit();
    m_blocks.clear();
    m_blocks.shrink_to_fit();
}

} // namespace kestrava
