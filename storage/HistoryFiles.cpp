#include "HistoryFiles.h"

#include "FileSystem.h"
#include "core/DateCalendar.h"
#include "core/UserInterface.h"

#include <cstdio>

namespace kestrava {

namespace {

    /// The first `count` characters of a UTF-8 name, never cutting one in two.
    std::string firstCharacters(const std::string& name, int count)
    {
        std::size_t end = 0;
        for (int taken = 0; end < name.size() && taken < count; ++taken) {
            ++end;
            while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
                ++end;
        }
        return name.substr(0, end);
    }

    constexpr int kFirstYear = 1970;
    constexpr int kLastYear = 2038;

    DateValue startOf(int year)
    {
        // 1 January 1970 00:00 is the one moment stored as 1, since 0 means no date.
        const std::int64_t seconds = calendar::secondsFromDate(year, 1, 1);
        return seconds == 0 ? 1 : DateValue(seconds);
    }

} // namespace

HistoryFiles SetHistoryFileNames(const DatabasePaths& active, int year)
{
    HistoryFiles history;
    char digits[8];
    std::snprintf(digits, sizeof(digits), "%02d", ((year % 100) + 100) % 100);
    // Built directly: fromPath would take a dot among the six characters for an extension.
    history.paths.base = active.folder() + firstCharacters(active.name(), 6) + digits;
    history.paths.account = history.paths.base + ".acc";
    history.paths.transaction = history.paths.base + ".trn";
    history.paths.schedule = history.paths.base + ".atp";
    history.valid = year >= kFirstYear && year <= kLastYear;
    if (history.valid) {
        history.yearStart = startOf(year);
        // The last year a date can hold ends with the dates themselves.
        history.nextYearStart = year < kLastYear ? startOf(year + 1) : kLatestDate;
    }
    return history;
}

bool HistoryLocks::take(FileSystem& fileSystem, UserInterface& ui, const DatabasePaths& history)
{
    if (!fileSystem.exists(history.lockFile()))
        return true;
    auto lock = std::make_unique<DatabaseLock>();
    if (lock->acquire(fileSystem, history.lockFile()) == DatabaseLock::Result::InUse) {
        ui.showMessage("The history database " + history.base
                       + " is open in another program. Close it there first; nothing was changed.");
        return false;
    }
    m_locks.push_back({ history.lockFile(), std::move(lock) });
    return true;
}

void HistoryLocks::removeWithDatabase(FileSystem& fileSystem, const DatabasePaths& history)
{
    for (Held& held : m_locks) {
        if (held.lockFile != history.lockFile() || !held.lock->held())
            continue;
        // Removed while still locked, so that no other program takes the lock of a file about to go.
        fileSystem.remove(held.lockFile);
        held.lock->release();
    }
}

} // namespace kestrava
