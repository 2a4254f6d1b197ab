#pragma once

#include "FileHeaders.h"
#include "core/TransactionRecord.h"

#include <functional>
#include <memory>
#include <string>

namespace kestrava {

class FileHandle;
class FileSystem;
class UserInterface;

/// The transaction file of a database: a short header and the records, each written in place and
/// at once. The handle stays open while the database is open and carries its advisory lock.
class TransactionFile
{
public:
    /// Receives a loaded record; false when it could not be kept (memory).
    using AddTransaction = std::function<bool(const TransactionRecord&)>;
    /// Loading stops at this many damaged records.
    static constexpr int kCorruptedLimit = 101;
    /// Records read by one call to the file (about 750 KB).
    static constexpr std::size_t kChunkRecords = 4096;

    TransactionFile(FileSystem& fileSystem, UserInterface& ui);
    ~TransactionFile();
    TransactionFile(const TransactionFile&) = delete;
    TransactionFile& operator=(const TransactionFile&) = delete;

    void setPath(const std::string& path) { m_path = path; }
    const std::string& path() const { return m_path; }
    const TransactionFileHeader& header() const { return m_header; }
    /// The counter from which new transactions take their numbers.
    std::int32_t nextNumber() const { return m_header.next_trn_no; }
    void setNextNumber(std::int32_t value) { m_header.next_trn_no = value; }
    bool reversed() const { return m_reversed; }
    bool needsConversion() const { return m_needsConversion; }
    /// Damaged records met by the last load.
    int corruptedCount() const { return m_corrupted; }
    /// Records the last load never read because it stopped early (damage or memory).
    long long unreadCount() const { return m_unread; }
    /// Bytes after the last whole record seen by the last load (a cut or misaligned tail).
    long long trailingBytes() const { return m_trailing; }
    /// How many records of the current layout the open file can hold (0 when none is open).
    long long recordCapacity() const;

    /// Opens the file for update, or for reading only (closing any handle first).
    bool open(bool readOnly = false);
    /// Takes the exclusive advisory lock on the open file; false when another program holds it.
    bool lock();
    /// Creates the file with a zero counter, or with the counter in memory when keepCounter. Stays open.
    bool create(bool keepCounter);
    enum class LockedCreate
    {
        Created,
        /// Another program holds the file; nothing was written.
        HeldElsewhere,
        Failed,
    };
    /// Takes the lock on the file (creating it when missing) before emptying it and writing a new
    /// header with a zero counter, so that a database open elsewhere is never touched. Stays open.
    LockedCreate createLocked();
    /// Reads every live record of the file into `add`, opening it when needed.
    bool load(const AddTransaction& add);
    /// Adds the records of another transaction file (a history file); the counter stays above them.
    bool merge(const std::string& path, const AddTransaction& add);
    /// Appends a new record (assigning its number) or rewrites it in place after a position check.
    bool write(TransactionRecord& transaction);

    bool isOpen() const { return m_file != nullptr; }
    /// The file was cut back to an earlier size on purpose (an undone change): that is no damage.
    void acceptSize();
    bool sync();
    void close();

private:
    struct ReadState;
    bool readHeader(FileHandle& file, TransactionFileHeader& header, bool& reversed, std::size_t& recordSize,
                    bool& old);
    bool readRecords(FileHandle& file, ReadState& state, const AddTransaction& add);
    /// Checks one record read at the offset and passes it on when live; false when it could not be kept.
    bool keepRecord(TransactionRecord& t, long long offset, ReadState& state, const AddTransaction& add);
    void checkSize();
    /// A fresh header of this version with the counter.
    void resetHeader(std::int32_t counter);
    bool writeNewHeader();
    /// Where a new record goes: just after the last whole record, so that a torn append is overwritten.
    long long appendOffset();

    FileSystem& m_fs;
    UserInterface& m_ui;
    std::string m_path;
    std::unique_ptr<FileHandle> m_file;
    TransactionFileHeader m_header;
    std::size_t m_recordSize = TransactionRecord::kImageSize;
    bool m_reversed = false;
    bool m_needsConversion = false;
    int m_corrupted = 0;
    long long m_unread = 0;
    long long m_trailing = 0;
    long long m_rememberedSize = 0;
    bool m_readOnly = false;
};

} // namespace kestrava
