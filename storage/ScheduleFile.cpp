/*
 * Keeps the scheduled payments in a file of fixed-size records behind a header. load fills the
 * table and notes the byte order, an old layout or damage; write relies on these flags to decide
 * whether and how it may touch the file. Each record carries its own offset in file_pos, which
 * ties the table entry to its place in the file for later updates and deletions.
 */
#include "ScheduleFile.h"

#include "ByteOrder.h"
#include "FileHeaders.h"
#include "FileSystem.h"
#include "core/ScheduleTable.h"
#include "core/UserInterface.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace kestrava {

ScheduleFile::ScheduleFile(FileSystem& fileSystem, UserInterface& ui)
    : m_fs(fileSystem)
    , m_ui(ui)
{
}

bool ScheduleFile::load(ScheduleTable& table)
{
    table.clear();
    m_reversed = false;
    m_needsConversion = false;
    m_damaged = false;
    m_trailing = 0;
    m_unread = 0;
    std::unique_ptr<FileHandle> file = m_fs.open(m_path, FileSystem::Mode::Read);
    if (!file)
        return false;
    ScheduleFileHeader header;
    long long got = file->read(0, &header, sizeof(header));
    // A magic number that matches only with its bytes swapped means a file of the other byte
    // order; write then keeps that order.
    m_reversed = header.magic == swapped(ScheduleFileHeader::kMagic);
    if (m_reversed)
        swapHeader(header);
    if (got != static_cast<long long>(sizeof(header)) || header.magic != ScheduleFileHeader::kMagic) {
        m_damaged = true;
        m_reversed = false;
        m_ui.showMessage("Corrupt Scheduled Payment file (.atp), ignored.");
        return false;
    }
    std::size_t recordSize = ScheduledRecord::kImageSize;
    if (header.version == kVersion102 || header.version == kVersion103) {
        recordSize = ScheduledRecord::kOldImageSize;
        // Old records are read into the current structure, but write refuses the file until
        // rewrite has cleared this flag.
        m_needsConversion = true;
    } else if (header.version != kVersion104) {
        m_damaged = true;
        m_ui.showMessage("Invalid Autopay file version");
        return false;
    }

    long long offset = ScheduleFileHeader::kSize;
    for (;;) {
        ScheduledRecord record;
        // Offsets must fit the 32-bit file_pos, so reading ends beyond INT32_MAX.
        const long long read = offset <= INT32_MAX ? file->read(offset, &record, recordSize) : 0;
        if (read != static_cast<long long>(recordSize)) {
            // Counts the bytes of an incomplete last record; a negative result from a failed read
            // counts as 0.
            m_trailing = std::max(0LL, read);
            break;
        }
        if (table.full()) {
            // The loop goes on with a full table just to count live records. Zero is the same in
            // both byte orders, so the test works before swapping.
            m_unread += record.deleted == 0 ? 1 : 0;
            offset += static_cast<long long>(recordSize);
            continue;
        }
        // Brings confirm from its old place to the current one first, so that swapRecord gets a
        // record in the current layout.
        if (recordSize == ScheduledRecord::kOldImageSize)
            std::memcpy(&record.confirm, reinterpret_cast<const char*>(&record) + ScheduledRecord::kOldConfirmOffset,
                        sizeof(record.confirm));
        if (m_reversed)
            swapRecord(record);
        // Set after the swap, as the offset is in native order. Deleted slots still advance the
        // offset, so the positions of later records stay right.
        record.file_pos = std::int32_t(offset);
        offset += static_cast<long long>(recordSize);
        if (record.deleted != 0)
            continue;
        record.item[sizeof(record.item) - 1] = 0;
        record.sub_cat[sizeof(record.sub_cat) - 1] = 0;
        table.add(record);
    }
    return true;
}

bool ScheduleFile::write(ScheduledRecord& record)
{
    if (m_damaged || m_needsConversion) {
        // A file that could not be read, or an old layout, is not written into.
        m_ui.showMessage("Error writing Auto Payment");
        return false;
    }
    std::unique_ptr<FileHandle> file;
    if (m_fs.exists(m_path)) {
        file = m_fs.open(m_path, FileSystem::Mode::Update);
        if (!file) {
            m_ui.showMessage("Error writing Auto Payment");
            return false;
        }
    } else {
        file = m_fs.open(m_path, FileSystem::Mode::Create);
        ScheduleFileHeader header;
        header.magic = ScheduleFileHeader::kMagic;
        header.version = kVersion104;
        if (!file || !file->write(0, &header, sizeof(header))) {
            m_ui.showMessage("Unable to create file: " + m_path);
            return false;
        }
        // A new file is written in native order, whatever the previous one used.
        m_reversed = false;
        m_ui.setStatus("Auto Payment file created");
    }
    ScheduledRecord buffer = record;
    // Position 0 lies inside the header and so can stand for a record not yet in the file; such a
    // record goes to the end.
    if (record.file_pos != 0) {
        if (record.file_pos < std::int32_t(ScheduleFileHeader::kSize)) {
            m_ui.showMessage("Error updating Scheduled Transaction: SEEK ERROR");
            return false;
        }
    } else {
        long long end = file->size();
        if (end < 0 || end > INT32_MAX) {
            m_ui.showMessage("Error writing Auto Payment file: SEEK ERROR");
            return false;
        }
        // Goes into the copy too, before the swap, so that the image on disk holds its own
        // position. Swapping only the copy leaves the caller's record in native order.
        record.file_pos = buffer.file_pos = std::int32_t(end);
    }
    if (m_reversed)
        swapRecord(buffer);
    if (!file->write(record.file_pos, &buffer, sizeof(buffer))) {
        m_ui.showMessage("Error writing Auto Payment");
        record.file_pos = 0;
        return false;
    }
    return true;
}

bool ScheduleFile::deleteRecord(ScheduleTable& table, int index)
{
    ScheduledRecord& record = table.at(index);
    record.deleted = 1;
    // Written before removeAt, while the reference still names this entry. The slot stays in the
    // file marked deleted, and the entry leaves the table even if writing failed.
    bool written = write(record);
    table.removeAt(index);
    return written;
}

bool ScheduleFile::rewrite(ScheduleTable& table)
{
    if (table.empty())
        return true;
    m_ui.setStatus("Recreating Schedule file...");
    // write refuses while either flag is set.
    m_damaged = false;
    m_needsConversion = false;
    for (int i = 0; i < table.count(); ++i) {
        // Position 0 makes write append, so the records follow each other in table order.
        table.at(i).file_pos = 0;
        if (!write(table.at(i)))
            return false;
    }
    return true;
}

bool ScheduleFile::sync()
{
    // write closes its handle on return, so syncing needs a new one; the result is false when the
    // file cannot be opened.
    std::unique_ptr<FileHandle> file = m_fs.open(m_path, FileSystem::Mode::Update);
    return file && file->sync();
}

} // namespace kestrava
