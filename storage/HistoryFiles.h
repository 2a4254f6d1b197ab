#pragma once

#include "DatabaseLock.h"
#include "DatabasePaths.h"
#include "core/DateValue.h"

#include <memory>
#include <string>
#include <vector>

namespace kestrava {

/// The history database of one year beside the active database, and the bounds of that year.
struct HistoryFiles
{
    DatabasePaths paths;
    /// 1 January of the year, 00:00.
    DateValue yearStart = 0;
    /// 1 January of the next year, 00:00.
    DateValue nextYearStart = 0;
    /// False when the year cannot be held in a date (before 1970 or after 2038).
    bool valid = false;
};

/// The history database of the year: the active folder, the first six characters of the active
/// name and the year's last two digits ("/budget/Household" and 2004 give "/budget/Househ04").
HistoryFiles SetHistoryFileNames(const DatabasePaths& active, int year);

class FileSystem;
class UserInterface;

/// The locks of the history databases a purge or merge changes, held while it runs, so that no
/// program has one of them open meanwhile.
class HistoryLocks
{
public:
    /// Takes the lock of the history database where it has a lock file (one that was never opened
    /// has none); false after a message when another program has it open.
    bool take(FileSystem& fileSystem, UserInterface& ui, const DatabasePaths& history);
    /// Once the history database is gone, its lock file goes too, when this program holds its lock
    /// (a lock file of a database that no longer exists only confuses).
    void removeWithDatabase(FileSystem& fileSystem, const DatabasePaths& history);

private:
    struct Held
    {
        std::string lockFile;
        std::unique_ptr<DatabaseLock> lock;
    };
    std::vector<Held> m_locks;
};

} // namespace kestrava
