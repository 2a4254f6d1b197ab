/*
 * Holds the tables, files, ledger and rules of one database and hands each operation to a function
 * that works on the shared m_context. Opening and creating both close the current database first,
 * so a failed attempt leaves the earlier one closed. Closing is harmless when nothing is open, so
 * the destructor does it too.
 */
#include "DatabaseSession.h"

#include "FileSystem.h"
#include "Purge.h"

namespace kestrava {

DatabaseSession::DatabaseSession(UserInterface& ui, const LocaleFacilities& locale, const Clock& clock,
                                 ViewObserver& views, Argon2Parameters passwordCost)
    : DatabaseSession(ui, locale, clock, views, passwordCost, systemFileSystem())
{
}

// Members are constructed in the order the class declares them, not in the order of this list, so
// m_schedule, though not named here, exists before m_context takes it.
DatabaseSession::DatabaseSession(UserInterface& ui, const LocaleFacilities& locale, const Clock& clock,
                                 ViewObserver& views, Argon2Parameters passwordCost, FileSystem& fileSystem)
    : m_ui(ui)
    , m_clock(clock)
    , m_formats(ui, locale, clock)
    , m_files(ui, fileSystem)
    , m_ledger(m_db, ui, m_files, views, m_formats, clock)
    , m_rules(m_db, ui, m_formats)
    , m_verifier(passwordCost)
    , m_context { m_files, m_ledger, m_schedule, m_formats, m_verifier }
{
}

DatabaseSession::~DatabaseSession()
{
    close();
}

bool DatabaseSession::open(const std::string& path, bool readOnly)
{
    close();
    return openDatabase(path, m_context, readOnly);
}

bool DatabaseSession::create(const std::string& path)
{
    close();
    if (!m_files.createDatabase(path))
        return false;
    FileSystem& fs = m_files.fileSystem();
    // A schedule file left under this name would otherwise stay beside the new, empty database.
    if (fs.exists(m_files.paths().schedule))
        fs.remove(m_files.paths().schedule);
    m_formats.setFixedMode(Formats::isFixedModeByte(m_files.header().date_mode));
    // The range of the database closed before would hide what is entered in this one.
    setDefaultRange(m_context);
    m_ledger.recalculate(true);
    return true;
}

bool DatabaseSession::optimize()
{
    return optimizeDatabase(m_context);
}

bool DatabaseSession::purge(DateValue cutoff)
{
    return Purge(m_context, cutoff);
}

bool DatabaseSession::merge(int firstYear)
{
    return Merge(m_context, firstYear);
}

MergeStart DatabaseSession::checkMergeYear(int firstYear)
{
    // The qualification is needed: inside the class the plain name finds this one-parameter
    // method, which hides the free function.
    return kestrava::checkMergeYear(m_context, firstYear);
}

void DatabaseSession::close()
{
    if (m_files.isOpen())
        closeDatabase(m_context);
}

} // namespace kestrava
