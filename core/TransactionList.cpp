#include "TransactionList.h"

#include "UserInterface.h"

#include <algorithm>
#include <new>

namespace kestrava {

bool TransactionList::makeRoom(UserInterface& ui)
{
    if (m_records.size() + 1 < m_records.capacity())
        return true;
    const std::size_t capacity = m_records.capacity();
    const bool first = capacity == 0;
    try {
        // Growing by a share of the size keeps loading a million records linear.
        m_records.reserve(capacity + std::max<std::size_t>(kGrowStep, capacity / 2));
    } catch (const std::bad_alloc&) {
        ui.showMessage(first ? "Out of memory initializing transactions" : "Out of memory extending transactions");
        return false;
    }
    return true;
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
    std::unique_ptr<TransactionRecord> record(new (std::nothrow) TransactionRecord(loaded));
    if (!record) {
        ui.showMessage("Out of memory creating transaction");
        return nullptr;
    }
    m_records.push_back(std::move(record));
    return m_records.back().get();
}

TransactionRecord* TransactionList::findQuiet(int trnNo) const
{
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it) {
        if ((*it)->trn_no == trnNo)
            return it->get();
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

void TransactionList::removeAt(int position)
{
    m_records.erase(m_records.begin() + position);
}

void TransactionList::removeLast()
{
    m_records.pop_back();
}

void TransactionList::clear()
{
    m_records.clear();
    m_records.shrink_to_fit();
}

} // namespace kestrava
