/*
 * Stores transactions as fixed-size images behind a header, reading them in bulk and writing them
 * one at a time. load() and merge() share one path: readHeader() settles byte order and record
 * size, readRecords() cuts chunks into records, and keepRecord() filters them and hands the live
 * ones to the callback. The file_pos given to a record on loading or appending is what write()
 * later uses to rewrite it in place. load() also raises the number counter in m_header past the
 * numbers in the file, so it belongs before the first write() to an existing file. Old layouts can
 * be loaded but not written.
 */
#include "TransactionFile.h"

#include "ByteOrder.h"
#include "FileSystem.h"
#include "core/UserInterface.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace kestrava {

// What one pass over a file needs and finds out. It is kept apart from the members so that merge()
// can read a file of another byte order or record size without disturbing those of the open one.
// load() fills it by position, so the order of the fields matters.
struct TransactionFile::ReadState
{
    bool reversed = false;
    std::size_t recordSize = TransactionRecord::kImageSize;
    std::int64_t counter = 0;
    int corrupted = 0;
    long long unread = 0;
    long long trailing = 0;
};

TransactionFile::TransactionFile(FileSystem& fileSystem, UserInterface& ui)
    : m_fs(fileSystem)
    , m_ui(ui)
{
}

// Defined here because the header only declares FileHandle, and unique_ptr needs the full type to
// delete it.
TransactionFile::~TransactionFile() = default;

bool TransactionFile::open(bool readOnly)
{
    m_file.reset();
    m_readOnly = readOnly;
    m_file = m_fs.open(m_path, readOnly ? FileSystem::Mode::Read : FileSystem::Mode::Update);
    if (!m_file)
        m_ui.showMessage("Error opening transaction file: " + m_path + " (" + m_fs.lastError() + ")");
    return m_file != nullptr;
}

bool TransactionFile::lock()
{
    return m_file && m_file->tryLock();
}

void TransactionFile::resetHeader(std::int32_t counter)
{
    m_header = TransactionFileHeader {};
    m_header.magic = TransactionFileHeader::kMagic;
    m_header.version = kVersion104;
    m_header.next_trn_no = counter;
    m_header.format_tag = kFormatTag;
    m_reversed = false;
    m_needsConversion = false;
    m_recordSize = TransactionRecord::kImageSize;
    // Zero means no size is known yet, so checkSize() does not take the emptied file for a damaged
    // one.
    m_rememberedSize = 0;
}

bool TransactionFile::writeNewHeader()
{
    if (!m_file || !m_file->write(0, &m_header, sizeof(m_header))) {
        m_file.reset();
        m_ui.showMessage("Unable to create transaction file: " + m_path);
        return false;
    }
    return true;
}

bool TransactionFile::create(bool keepCounter)
{
    resetHeader(keepCounter ? m_header.next_trn_no : 0);
    m_file = m_fs.open(m_path, FileSystem::Mode::Create);
    return writeNewHeader();
}

TransactionFile::LockedCreate TransactionFile::createLocked()
{
    resetHeader(0);
    // Opening an existing file for update leaves its records alone until the lock is ours.
    m_file = m_fs.open(m_path, m_fs.exists(m_path) ? FileSystem::Mode::Update : FileSystem::Mode::Create);
    if (m_file && !m_file->tryLock()) {
        m_file.reset();
        return LockedCreate::HeldElsewhere;
    }
    // A failed truncate drops the handle, which makes writeNewHeader() fail instead of putting a
    // new header in front of old records.
    if (m_file && !m_file->truncate(0))
        m_file.reset();
    return writeNewHeader() ? LockedCreate::Created : LockedCreate::Failed;
}

bool TransactionFile::readHeader(FileHandle& file, TransactionFileHeader& header, bool& reversed,
                                 std::size_t& recordSize, bool& old)
{
    header = TransactionFileHeader {};
    long long got = file.read(0, &header, sizeof(header));
    // A file of the other byte order shows the magic number reversed; swapping the whole header
    // then lets the checks below work on native values.
    reversed = header.magic == swapped(TransactionFileHeader::kMagic);
    if (reversed)
        swapHeader(header);
    if (got != static_cast<long long>(sizeof(header)) || header.magic != TransactionFileHeader::kMagic) {
        m_ui.showMessage("Transaction file header is corrupted");
        return false;
    }
    // Version 103 already has the current record size but still counts as old, so it too must be
    // converted before anything is written.
    old = header.version == kVersion102 || header.version == kVersion103;
    recordSize = header.version == kVersion102 ? TransactionRecord::kOldImageSize : TransactionRecord::kImageSize;
    if (!old && header.version != kVersion104)
        m_ui.showMessage("Transaction file version mismatch");
    return true;
}

bool TransactionFile::keepRecord(TransactionRecord& t, long long offset, ReadState& state, const AddTransaction& add)
{
    if (state.reversed)
        swapRecord(t);
    // Comes before the deleted check, so the numbers of deleted records are not given out again.
    if (t.trn_no > state.counter) {
        state.counter = t.trn_no;
    } else if (t.trn_no == 0 || t.acc == 0 || t.src_acc == 0) {
        ++state.corrupted;
        // Damage is counted and skipped; false is kept for a callback that refuses the record,
        // which ends the reading.
        return true;
    }
    if (t.deleted != 0)
        return true;
    t.file_pos = std::int32_t(offset);
    // Texts from a damaged file still end inside their fields.
    t.item[sizeof(t.item) - 1] = 0;
    t.sub_cat[sizeof(t.sub_cat) - 1] = 0;
    t.fitid[sizeof(t.fitid) - 1] = 0;
    if (add(t))
        return true;
    m_ui.showMessage("Out of memory reading transactions.");
    return false;
}

bool TransactionFile::readRecords(FileHandle& file, ReadState& state, const AddTransaction& add)
{
    m_ui.setStatus(state.reversed ? "Reading Transactions...Rev. Byte Order. Optimize?" : "Reading Transactions...");
    long long size = file.size();
    long long expected = size > static_cast<long long>(TransactionFileHeader::kSize)
        ? std::max(1LL,
                   (size - static_cast<long long>(TransactionFileHeader::kSize))
                       / static_cast<long long>(state.recordSize))
        : 1000;
    // Progress moves about once per percent: 250 expected records give a step of 2. Fewer than 200
    // give 1, which also keeps the modulo below from dividing by zero.
    long long step = std::max(1LL, expected / 100);
    long long read = 0;
    bool complete = true;
    // Large reads: one call per record would cost more than the copying itself.
    const std::size_t chunkBytes
        = std::size_t(std::min<long long>(static_cast<long long>(kChunkRecords), expected + 1)) * state.recordSize;
    const std::unique_ptr<char[]> chunk(new (std::nothrow) char[chunkBytes]);
    if (!chunk) {
        m_ui.showMessage("Out of memory reading transactions.");
        return false;
    }
    long long offset = TransactionFileHeader::kSize;
    bool atEnd = false;
    while (!atEnd && complete && state.corrupted < kCorruptedLimit) {
        const long long got = file.read(offset, chunk.get(), chunkBytes);
        // A short read marks the end. A file of 10 records gets a chunk for 11, so its first read
        // is already short and no second one is needed.
        atEnd = got < static_cast<long long>(chunkBytes);
        for (long long used = 0; complete && used + static_cast<long long>(state.recordSize) <= got;
             used += static_cast<long long>(state.recordSize), offset += static_cast<long long>(state.recordSize)) {
            if (offset > INT32_MAX || state.corrupted == kCorruptedLimit) {
                atEnd = true;
                break;
            }
            if (++read % step == 0) {
                m_ui.setProgress(read, expected);
                m_ui.processEvents();
            }
            TransactionRecord t;
            std::memcpy(&t, chunk.get() + used, state.recordSize);
            complete = keepRecord(t, offset, state, add);
        }
    }
    m_ui.setProgress(expected, expected);
    if (size > offset) {
        // Stopped before the end, or a cut record at the end: neither may be lost or misplaced later.
        const long long rest = size - offset;
        if (atEnd && complete && state.corrupted < kCorruptedLimit)
            state.trailing = rest % static_cast<long long>(state.recordSize);
        else
            state.unread = rest / static_cast<long long>(state.recordSize);
    }
    if (state.corrupted > 0)
        m_ui.showMessage("Warning: " + std::to_string(state.corrupted)
                         + " corrupted transactions were not loaded. Choose File->Optimize to cleanup data file.");
    if (state.unread > 0)
        m_ui.showMessage("Warning: loading stopped early; " + std::to_string(state.unread)
                         + " records after that point were not read. Optimize is refused so that they are kept.");
    return complete;
}

long long TransactionFile::recordCapacity() const
{
    const long long size = m_file ? m_file->size() : -1;
    return size > static_cast<long long>(TransactionFileHeader::kSize)
        ? (size - static_cast<long long>(TransactionFileHeader::kSize))
            / static_cast<long long>(TransactionRecord::kImageSize)
        : 0;
}

bool TransactionFile::load(const AddTransaction& add)
{
    m_rememberedSize = 0;
    m_corrupted = 0;
    m_unread = 0;
    m_trailing = 0;
    if (!m_file && !open())
        return false;
    bool old = false;
    if (!readHeader(*m_file, m_header, m_reversed, m_recordSize, old))
        return false;
    m_needsConversion = old;
    ReadState state { m_reversed, m_recordSize, m_header.next_trn_no, 0, 0, 0 };
    readRecords(*m_file, state, add);
    m_corrupted = state.corrupted;
    m_unread = state.unread;
    m_trailing = state.trailing;
    // With 40 in the header and 57 as the highest record number, the next number becomes 58. The
    // value stops at INT32_MAX, which write() refuses to give out, and is changed in memory only.
    m_header.next_trn_no = std::int32_t(std::min<std::int64_t>(state.counter + 1, INT32_MAX));
    // Also returned when reading stopped early, so success does not mean that every record was
    // read.
    return true;
}

// Reads through its own handle and state, so the open file and its layout flags stay as they are.
// Records reach the callback with file_pos as their offset in the merged file, not in m_path.
bool TransactionFile::merge(const std::string& path, const AddTransaction& add)
{
    std::unique_ptr<FileHandle> file = m_fs.open(path, FileSystem::Mode::Read);
    if (!file) {
        m_ui.showMessage("Error opening transaction file: " + path + " (" + m_fs.lastError() + ")");
        return false;
    }
    TransactionFileHeader header;
    ReadState state;
    bool old = false;
    if (!readHeader(*file, header, state.reversed, state.recordSize, old))
        return false;
    // New numbers must stay above every merged one.
    state.counter = std::int64_t(m_header.next_trn_no) - 1;
    readRecords(*file, state, add);
    // One less went in above, so merging only lower numbers leaves the counter unchanged: 58 goes
    // in as 57 and comes back as 58.
    m_header.next_trn_no = std::int32_t(std::min<std::int64_t>(state.counter + 1, INT32_MAX));
    return true;
}

// Needs an open file and only warns: the write that called it goes on. The size to compare with
// comes from the last successful write or acceptSize(), and load() clears it.
void TransactionFile::checkSize()
{
    long long current = m_file->size();
    if (m_rememberedSize != 0 && current >= 0 && m_rememberedSize > current)
        m_ui.showMessage("TRN File Corrupt!! Old size = " + std::to_string(m_rememberedSize) + ", cur size = "
                         + std::to_string(current) + "\nChoose File->OPTIMIZE NOW to prevent loss of data!!!");
}

// Rounds down to a record boundary: a file holding two and a half records yields the start of the
// third. A file shorter than its header yields the first record's place, and a negative size
// yields -1.
long long TransactionFile::appendOffset()
{
    const long long size = m_file->size();
    const long long header = static_cast<long long>(TransactionFileHeader::kSize);
    if (size < header)
        return size < 0 ? -1 : header;
    return header
        + (size - header) / static_cast<long long>(TransactionRecord::kImageSize)
        * static_cast<long long>(TransactionRecord::kImageSize);
}

bool TransactionFile::write(TransactionRecord& t)
{
    if (!m_file && !open())
        return false;
    if (m_needsConversion || m_recordSize != TransactionRecord::kImageSize) {
        // Old layouts are rewritten before anything is stored in them.
        m_ui.showMessage("Error writing transaction");
        return false;
    }
    checkSize();
    // Offset 0 belongs to the header, so no stored record can have it and it can stand for a new
    // one.
    bool isNew = t.file_pos == 0;
    if (isNew) {
        if (m_header.next_trn_no <= 0)
            m_header.next_trn_no = 1; // a file created afresh and written without a load
        if (t.trn_no == 0 && m_header.next_trn_no == INT32_MAX) {
            // A record stored with number 0 would be dropped as damaged at the next load.
            m_ui.showMessage("Error writing transaction: no transaction number is left");
            return false;
        }
        // A number already present is kept, so a record whose append failed goes in under the same
        // number when written again.
        if (t.trn_no == 0)
            t.trn_no = m_header.next_trn_no++;
        long long end = appendOffset();
        if (end < 0 || end > INT32_MAX - static_cast<long long>(sizeof(TransactionRecord))) {
            m_ui.showMessage("Error writing transaction: SEEK END ERROR");
            return false;
        }
        t.file_pos = std::int32_t(end);
    }
    TransactionRecord stored;
    if (!isNew) {
        if (t.file_pos < std::int32_t(TransactionFileHeader::kSize)) {
            m_ui.showMessage("Error writing transaction: SEEK ERROR");
            return false;
        }
        // The stored record must carry the same number, or a stale file_pos would overwrite
        // another transaction. This copy is also what is put back if the write fails.
        bool read = m_file->read(t.file_pos, &stored, sizeof(stored)) == static_cast<long long>(sizeof(stored));
        if (read && m_reversed)
            swapRecord(stored);
        if (!read || stored.trn_no != t.trn_no) {
            m_ui.showMessage("Error writing transaction: POSITION CHECK ERROR");
            return false;
        }
    }
    TransactionRecord image = t;
    if (m_reversed)
        swapRecord(image);
    if (!m_file->write(t.file_pos, &image, sizeof(image))) {
        m_ui.showMessage("Error writing transaction (" + m_fs.lastError() + ")");
        if (isNew) {
            // What part of the record reached the disk goes, so that a reported failure never loads.
            m_file->truncate(t.file_pos);
            // Makes the record new again, so that another write appends it rather than looking for
            // it in place.
            t.file_pos = 0;
        } else {
            // A record half rewritten is neither version: the stored one goes back.
            if (m_reversed)
                swapRecord(stored);
            m_file->write(t.file_pos, &stored, sizeof(stored));
        }
        return false;
    }
    m_rememberedSize = m_file->size();
    return true;
}

bool TransactionFile::sync()
{
    if (m_file)
        return m_file->sync();
    std::unique_ptr<FileHandle> file = m_fs.open(m_path, FileSystem::Mode::Update);
    return file && file->sync();
}

void TransactionFile::acceptSize()
{
    m_rememberedSize = m_file ? std::max(0LL, m_file->size()) : 0;
}

void TransactionFile::close()
{
    m_file.reset();
}

} // namespace kestrava
