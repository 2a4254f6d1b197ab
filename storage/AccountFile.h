#pragma once

#include "FileHeaders.h"
#include "core/AccountRecord.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace kestrava {

class FileHandle;
class FileSystem;
class UserInterface;

/// The account file of a database: its header (database-wide options and chart favourites) and
/// the account records, written in place one at a time. Reverse-order files stay reversed.
class AccountFile
{
public:
    /// Receives a loaded record; false when it could not be kept (memory).
    using AddAccount = std::function<bool(const AccountRecord&)>;
    /// The loader stops at this many accounts.
    static constexpr int kMaxLoaded = 200;

    AccountFile(FileSystem& fileSystem, UserInterface& ui);
    ~AccountFile();
    AccountFile(const AccountFile&) = delete;
    AccountFile& operator=(const AccountFile&) = delete;

    void setPath(const std::string& path) { m_path = path; }
    const std::string& path() const { return m_path; }
    AccountFileHeader& header() { return m_header; }
    const AccountFileHeader& header() const { return m_header; }
    bool reversed() const { return m_reversed; }
    bool needsConversion() const { return m_needsConversion; }
    /// Live records the last load left in the file because the table was full.
    int unreadCount() const { return m_unread; }
    /// Bytes after the last whole record seen by the last load (a cut or misaligned tail).
    long long trailingBytes() const { return m_trailing; }
    /// Account numbers that the last load met more than once.
    const std::set<int>& repeatedNumbers() const { return m_repeated; }

    /// Creates the file with a new database's header, or with the header in memory when keepHeader.
    /// The file stays open.
    bool create(bool keepHeader);
    /// Reads the header and every live record (at most kMaxLoaded).
    bool load(const AddAccount& add);
    /// Appends a new record (assigning its number) or rewrites it in place after a position check.
    bool writeAccount(AccountRecord& account);
    bool writeHeader();
    /// Adds a history file's accounts: known numbers take its opening balance, others are added and
    /// new account numbers stay above theirs.
    bool merge(const std::string& path, const std::function<AccountRecord*(int)>& findByNumber,
               const std::function<int()>& count, const AddAccount& add, DateValue& purgedBefore);

    bool isOpen() const { return m_file != nullptr; }
    bool sync();
    void close();

private:
    bool ensureOpen();
    /// Reads the header of an open file into `header`; false (after the message) when corrupted.
    bool readHeader(FileHandle& file, AccountFileHeader& header, bool& reversed);
    bool readImage(FileHandle& file, long long offset, bool reversed, AccountRecord::Image& image);
    /// Gives a new account a number no record of the file holds; 0 when none is left.
    std::int16_t takeNumber();
    /// Where a new record goes: just after the last whole record, so that a torn append is overwritten.
    long long appendOffset();

    FileSystem& m_fs;
    UserInterface& m_ui;
    std::string m_path;
    std::unique_ptr<FileHandle> m_file;
    AccountFileHeader m_header;
    std::size_t m_headerSize = AccountFileHeader::kSize;
    bool m_reversed = false;
    bool m_needsConversion = false;
    int m_unread = 0;
    long long m_trailing = 0;
    /// Every number held by a record of the file, live or deleted.
    std::set<int> m_numbers;
    std::set<int> m_repeated;
};

} // namespace kestrava
