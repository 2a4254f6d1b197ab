#pragma once

#include <string>

namespace kestrava {

class FileSystem;
class ScheduleTable;
class UserInterface;
struct ScheduledRecord;

/// The schedule file of a database. It is not held open: each load and each write opens it.
class ScheduleFile
{
public:
    ScheduleFile(FileSystem& fileSystem, UserInterface& ui);

    void setPath(const std::string& path) { m_path = path; }
    const std::string& path() const { return m_path; }
    bool reversed() const { return m_reversed; }
    bool needsConversion() const { return m_needsConversion; }
    /// After load(): the file exists but is no schedule file (header or version), so it was ignored.
    bool damaged() const { return m_damaged; }
    /// After load(): bytes at the end that are no whole record (a record cut short).
    long long trailingBytes() const { return m_trailing; }
    /// After load(): live records left unread because the table was full.
    int unreadCount() const { return m_unread; }

    /// Empties the table and fills it from the file (at most the table's capacity). A missing
    /// file fails without a message; the database still opens with an empty table.
    bool load(ScheduleTable& table);
    /// Appends the record (file_pos 0, which is then set) or rewrites it in place; creates the file.
    bool write(ScheduledRecord& record);
    /// Marks the record deleted in the file and releases it from the table.
    bool deleteRecord(ScheduleTable& table, int index);
    /// Writes every record of the table afresh (the old file has been moved aside).
    bool rewrite(ScheduleTable& table);
    bool sync();
    /// The file was replaced by a freshly written one (or removed): native order, current version.
    void markRewritten()
    {
        m_reversed = false;
        m_needsConversion = false;
        m_damaged = false;
    }

private:
    FileSystem& m_fs;
    UserInterface& m_ui;
    std::string m_path;
    bool m_reversed = false;
    bool m_needsConversion = false;
    /// Set when a file exists that could not be read: it is never written to.
    bool m_damaged = false;
    long long m_trailing = 0;
    int m_unread = 0;
};

} // namespace kestrava
