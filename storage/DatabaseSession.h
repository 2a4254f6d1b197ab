#pragma once

#include "DatabaseFiles.h"
#include "DatabaseOpener.h"
#include "Merge.h"
#include "PasswordVerifier.h"
#include "core/Database.h"
#include "core/Formats.h"
#include "core/Ledger.h"
#include "core/ScheduleTable.h"
#include "core/TransactionRules.h"

#include <string>

namespace kestrava {

class Clock;
class FileSystem;
class LocaleFacilities;
class UserInterface;
class ViewObserver;

/// One open database with everything that works on it: the tables in memory, the files, the
/// ledger, the rules and the formats of its display mode. The windows' document and the
/// command-line tool both hold one; nothing here is global.
class DatabaseSession
{
public:
    DatabaseSession(UserInterface& ui, const LocaleFacilities& locale, const Clock& clock, ViewObserver& views,
                    Argon2Parameters passwordCost = Argon2Parameters::standard());
    /// The same on another file system (tests inject failures through it).
    DatabaseSession(UserInterface& ui, const LocaleFacilities& locale, const Clock& clock, ViewObserver& views,
                    Argon2Parameters passwordCost, FileSystem& fileSystem);
    ~DatabaseSession();
    DatabaseSession(const DatabaseSession&) = delete;
    DatabaseSession& operator=(const DatabaseSession&) = delete;

    /// Opens the database at the path (any of its file names or its base name); read-only for viewing.
    bool open(const std::string& path, bool readOnly = false);
    /// Creates the files of a new, empty database (removing a schedule file of that name) and keeps it open.
    bool create(const std::string& path);
    /// Sorts and rewrites the files (Optimize).
    bool optimize();
    /// Moves the transactions dated before the cutoff into yearly history databases.
    bool purge(DateValue cutoff);
    /// Moves the transactions of the history databases from the year on back.
    bool merge(int firstYear);
    /// The Merge dialog's checks of the year (asking about a database never purged).
    MergeStart checkMergeYear(int firstYear);
    /// Syncs and closes the files and empties the tables; nothing happens when none is open.
    void close();
    bool isOpen() const { return m_files.isOpen(); }

    Database& db() { return m_db; }
    Ledger& ledger() { return m_ledger; }
    Formats& formats() { return m_formats; }
    DatabaseFiles& files() { return m_files; }
    ScheduleTable& schedule() { return m_schedule; }
    TransactionRules& rules() { return m_rules; }
    UserInterface& ui() { return m_ui; }
    /// The password check of this database, with its cost.
    const PasswordVerifier& verifier() const { return m_verifier; }
    const Clock& clock() const { return m_clock; }

private:
    UserInterface& m_ui;
    const Clock& m_clock;
    Database m_db;
    Formats m_formats;
    DatabaseFiles m_files;
    ScheduleTable m_schedule;
    Ledger m_ledger;
    TransactionRules m_rules;
    PasswordVerifier m_verifier;
    OpenContext m_context;
};

} // namespace kestrava
