/*
 * Keeps accounts in a file made of one header followed by records of equal size. load() or
 * create() comes first and settles how the file is laid out: byte order, header size and whether
 * it is an old layout, which all later writes obey. Reading uses a handle of its own, while writes
 * share m_file, opened when first needed and dropped by close(). merge() takes accounts from a
 * second file into memory without writing them. m_numbers gathers the account numbers met on the
 * way, so that takeNumber() repeats none of them.
 */
#include "AccountFile.h"

#include "ByteOrder.h"
#include "FileSystem.h"
#include "core/UserInterface.h"

#include <cstring>

namespace kestrava {

AccountFile::AccountFile(FileSystem& fileSystem, UserInterface& ui)
    : m_fs(fileSystem)
    , m_ui(ui)
    , m_header(AccountFileHeader::forNewDatabase())
{
}

AccountFile::~AccountFile() = default;

// Opens the file for update on the first write and keeps the handle. A failure is reported here,
// so callers just return.
bool AccountFile::ensureOpen()
{
    if (m_file)
        return true;
    m_file = m_fs.open(m_path, FileSystem::Mode::Update);
    if (!m_file)
        m_ui.showMessage("Error opening account file: " + m_path + " (" + m_fs.lastError() + ")");
    return m_file != nullptr;
}

bool AccountFile::create(bool keepHeader)
{
    // With keepHeader the other header fields survive into the new file; the magic and the version
    // are set in any case.
    if (!keepHeader)
        m_header = AccountFileHeader::forNewDatabase();
    m_header.magic = AccountFileHeader::kMagic;
    m_header.version = kVersion104;
    // A new file is written in this machine's byte order with the current layout, whatever the
    // last loaded file used.
    m_reversed = false;
    m_needsConversion = false;
    m_headerSize = AccountFileHeader::kSize;
    m_numbers.clear();
    m_file = m_fs.open(m_path, FileSystem::Mode::Create);
    if (!m_file || !m_file->write(0, &m_header, sizeof(m_header))) {
        // Drops the handle so that ensureOpen() does not take a half-made file for an open one.
        m_file.reset();
        m_ui.showMessage("Unable to create account file: " + m_path);
        return false;
    }
    return true;
}

bool AccountFile::readHeader(FileHandle& file, AccountFileHeader& header, bool& reversed)
{
    // Zeroed first, so that a short read leaves zeros and not leftovers in the fields.
    header = AccountFileHeader::zeroed();
    long long got = file.read(0, &header, sizeof(header));
    // A magic number that reads backwards marks a file written in the opposite byte order;
    // everything in it is swapped on the way in and out.
    reversed = header.magic == swapped(AccountFileHeader::kMagic);
    if (got >= 8 && reversed)
        swapHeader(header);
    if (got < 8 || header.magic != AccountFileHeader::kMagic) {
        m_ui.showMessage("Account File is corrupted");
        return false;
    }
    // The required length depends on the version, so it can be tested only after the swap.
    bool old = header.version == kVersion103 || header.version == kVersion102;
    // A header cut short would be overwritten by the records appended after it.
    if (got < static_cast<long long>(old ? AccountFileHeader::kOldSize : AccountFileHeader::kSize)) {
        m_ui.showMessage("Account File is corrupted");
        return false;
    }
    return true;
}

// Delivers the record in this machine's byte order. A record cut short at the end of the file
// counts as unreadable, which ends the loops in load() and merge().
bool AccountFile::readImage(FileHandle& file, long long offset, bool reversed, AccountRecord::Image& image)
{
    if (file.read(offset, image.data(), image.size()) != static_cast<long long>(image.size()))
        return false;
    if (reversed)
        swapAccountImage(image.data());
    return true;
}

bool AccountFile::load(const AddAccount& add)
{
    // A handle left from earlier writes is released before the file is read afresh.
    close();
    m_needsConversion = false;
    m_unread = 0;
    m_trailing = 0;
    m_numbers.clear();
    m_repeated.clear();
    std::unique_ptr<FileHandle> file = m_fs.open(m_path, FileSystem::Mode::Read);
    if (!file) {
        m_ui.showMessage("Error opening account file: " + m_path + " (" + m_fs.lastError() + ")");
        return false;
    }
    if (!readHeader(*file, m_header, m_reversed))
        return false;
    m_headerSize = AccountFileHeader::kSize;
    if (m_header.version == kVersion103 || m_header.version == kVersion102) {
        m_needsConversion = true;
        std::int32_t version = m_header.version;
        // readHeader() read a full-size header, so the tail of m_header now holds bytes of the
        // first records. It is cleared and only the old, shorter part is read again.
        std::memset(&m_header, 0, sizeof(m_header));
        file->read(0, &m_header, AccountFileHeader::kOldSize);
        if (m_reversed)
            swapHeader(m_header);
        std::memset(m_header.chart_favorites, 0, sizeof(m_header.chart_favorites));
        m_header.version = version;
        m_header.setDefaultFavorites();
        m_headerSize = AccountFileHeader::kOldSize;
    } else if (m_header.version != kVersion104) {
        // Only a warning: an unknown version is read on as if it had the current layout.
        m_ui.showMessage("Account file version mismatch");
    }

    int held = 0;
    long long offset = static_cast<long long>(m_headerSize);
    AccountRecord::Image image;
    // Every record is read for its number, so that no new account repeats one; only the first
    // kMaxLoaded live ones are kept.
    bool adding = true;
    for (; readImage(*file, offset, m_reversed, image); offset += static_cast<long long>(image.size())) {
        AccountRecord record = AccountRecord::fromImage(image);
        // insert() fails when an earlier record, live or deleted, had the number. With a deleted 5
        // followed by a live 5, the number 5 is noted as repeated; a deleted record that comes
        // second is not noted.
        if (!m_numbers.insert(record.acc_no).second && record.deleted == 0)
            m_repeated.insert(record.acc_no);
        if (record.deleted != 0)
            continue;
        // Live records beyond the limit, or after add() has refused one, are only counted.
        if (!adding || held >= kMaxLoaded) {
            ++m_unread;
            continue;
        }
        // The position lets writeAccount() rewrite the record in place; 0 would mean it was never
        // stored.
        record.file_pos = std::int32_t(offset);
        if (!add(record)) {
            m_ui.showMessage("Out of memory reading account file");
            adding = false;
            ++m_unread;
            continue;
        }
        ++held;
    }
    const long long size = file->size();
    // Bytes after the last whole record are counted: two and a half records leave half a record
    // here.
    if (size > offset)
        m_trailing = size - offset;
    return true;
}

// Returns the header's counter if it is usable and raises it: 7 gives 7 and leaves 8. If the
// counter is out of range or its number is in use, the lowest free number from 1 to 32767 is
// searched, and 0 means none is free. The number enters m_numbers only after writeAccount() has
// stored the record.
std::int16_t AccountFile::takeNumber()
{
    constexpr int kLargest = INT16_MAX;
    int number = m_header.next_acc_no;
    if (number < 1 || number > kLargest || m_numbers.count(number)) {
        // The counter ran past what a record can hold: the lowest number no record has is used.
        number = 0;
        for (int candidate = 1; candidate <= kLargest; ++candidate)
            if (!m_numbers.count(candidate)) {
                number = candidate;
                break;
            }
        if (number == 0)
            return 0;
    }
    m_header.next_acc_no = number + 1;
    return std::int16_t(number);
}

// Gives the first record boundary at which a new record can start, so an incomplete record at the
// end is overwritten. With a header of 100 bytes, records of 50 and a size of 230, this is 100 +
// 130 / 50 * 50 = 200. A size that cannot be read gives -1. The file must be open.
long long AccountFile::appendOffset()
{
    const long long size = m_file->size();
    const long long header = static_cast<long long>(m_headerSize);
    if (size < header)
        return size < 0 ? -1 : header;
    return header
        + (size - header) / static_cast<long long>(AccountRecord::kImageSize)
        * static_cast<long long>(AccountRecord::kImageSize);
}

bool AccountFile::writeAccount(AccountRecord& account)
{
    if (m_needsConversion) {
        // Old layouts are rewritten before anything is stored in them.
        m_ui.showMessage("Error writing account");
        return false;
    }
    if (!ensureOpen())
        return false;
    // The header occupies offset 0, so no stored record can have that position.
    bool isNew = account.file_pos == 0;
    if (isNew) {
        if (account.acc_no == 0) {
            account.acc_no = takeNumber();
            if (account.acc_no == 0) {
                m_ui.showMessage("Error writing account: no account number is left");
                return false;
            }
            // The raised counter is written before the record that uses its number.
            writeHeader();
        }
        long long end = appendOffset();
        // file_pos has 32 bits, so the whole record has to end within that range.
        if (end < 0 || end > INT32_MAX - static_cast<long long>(AccountRecord::kImageSize)) {
            m_ui.showMessage("Error writing account: SEEK ERROR");
            return false;
        }
        account.file_pos = std::int32_t(end);
    }
    AccountRecord::Image stored {};
    if (!isNew) {
        if (account.file_pos < std::int32_t(m_headerSize)) {
            m_ui.showMessage("Error writing account: SEEK ERROR");
            return false;
        }
        // The number on disk must match before anything is overwritten, so a wrong position cannot
        // destroy another account. The bytes read also serve to undo a failed write.
        if (!readImage(*m_file, account.file_pos, m_reversed, stored)
            || AccountRecord::fromImage(stored).acc_no != account.acc_no) {
            m_ui.showMessage("Error writing account: POSITION CHECK ERROR");
            return false;
        }
    }
    AccountRecord::Image image = account.toImage();
    if (m_reversed)
        swapAccountImage(image.data());
    if (!m_file->write(account.file_pos, image.data(), image.size())) {
        m_ui.showMessage("Error writing account (" + m_fs.lastError() + ")");
        if (isNew) {
            // What part of the record reached the disk goes, so that a reported failure never loads.
            m_file->truncate(account.file_pos);
            // Back to 0, so that another attempt appends the account as new.
            account.file_pos = 0;
        } else {
            // A record half rewritten is neither version: the stored one goes back.
            if (m_reversed)
                swapAccountImage(stored.data());
            m_file->write(account.file_pos, stored.data(), stored.size());
        }
        return false;
    }
    m_numbers.insert(account.acc_no);
    return true;
}

bool AccountFile::writeHeader()
{
    // In an old layout the records begin at kOldSize, and a full-size header would run over the
    // first of them.
    if (m_needsConversion) {
        m_ui.showMessage("Error writing Account header.");
        return false;
    }
    if (!ensureOpen())
        return false;
    // A copy is swapped, so m_header stays in this machine's byte order.
    AccountFileHeader image = m_header;
    if (m_reversed)
        swapHeader(image);
    if (!m_file->write(0, &image, sizeof(image))) {
        m_ui.showMessage("Error writing Account header.");
        return false;
    }
    return true;
}

// An account whose number is already known takes over only the starting balance; others are added
// as new. The header's counter moves past added numbers, so with the counter at 8 an added account
// 12 sets it to 13. That change stays in memory until writeHeader() runs.
bool AccountFile::merge(const std::string& path, const std::function<AccountRecord*(int)>& findByNumber,
                        const std::function<int()>& count, const AddAccount& add, DateValue& purgedBefore)
{
    std::unique_ptr<FileHandle> file = m_fs.open(path, FileSystem::Mode::Read);
    if (!file) {
        m_ui.showMessage("Error opening account file: " + path + " (" + m_fs.lastError() + ")");
        return false;
    }
    AccountFileHeader header;
    bool reversed = false;
    if (!readHeader(*file, header, reversed))
        return false;
    bool old = header.version == kVersion103 || header.version == kVersion102;
    if (header.version != kVersion104 && header.version != kVersion102)
        m_ui.showMessage("Account file version mismatch");
    purgedBefore = header.purged_before;

    long long offset = static_cast<long long>(old ? AccountFileHeader::kOldSize : AccountFileHeader::kSize);
    AccountRecord::Image image;
    // The limit is tested before each read, so merging stops quietly once kMaxLoaded accounts are
    // held.
    for (; count() < kMaxLoaded && readImage(*file, offset, reversed, image);
         offset += static_cast<long long>(image.size())) {
        AccountRecord record = AccountRecord::fromImage(image);
        if (record.deleted != 0)
            continue;
        if (AccountRecord* known = findByNumber(record.acc_no)) {
            known->start_bal = record.start_bal;
            continue;
        }
        record.premerge_bal = record.balance;
        // The old position belongs to the other file; 0 makes writeAccount() append the record to
        // this one.
        record.file_pos = 0;
        m_numbers.insert(record.acc_no);
        if (!add(record)) {
            m_ui.showMessage("Out of memory while merging account file. Reload Database.");
            break;
        }
        // A history file may hold numbers this database never handed out; a new account must not reuse them.
        if (record.acc_no >= m_header.next_acc_no)
            m_header.next_acc_no = record.acc_no + 1;
    }
    return true;
}

// Without an open handle the file is opened just for this call. Failure is returned without a
// message.
bool AccountFile::sync()
{
    if (m_file)
        return m_file->sync();
    std::unique_ptr<FileHandle> file = m_fs.open(m_path, FileSystem::Mode::Update);
    return file && file->sync();
}

void AccountFile::close()
{
    // The next write opens the file again through ensureOpen().
    m_file.reset();
}

} // namespace kestrava
