#include "DatabaseFiles.h"

#include "DatabaseRewrite.h"
#include "FileSystem.h"
#include "core/ScheduleTable.h"
#include "core/UserInterface.h"

namespace kestrava {

namespace {
    const char* const kLockedMessage = "This database is already open in another program. It was not opened.";
    const char* const kBatchUndone
        = "A change of the database that was interrupted has been undone: the database is as it was before it.";
} // namespace

DatabaseFiles::DatabaseFiles(UserInterface& ui)
    : DatabaseFiles(ui, systemFileSystem())
{
}

DatabaseFiles::DatabaseFiles(UserInterface& ui, FileSystem& fileSystem)
    : m_ui(ui)
    , m_journal(fileSystem)
    , m_fs(m_journal)
    , m_transactions(std::make_unique<TransactionFile>(m_fs, ui))
    , m_accounts(std::make_unique<AccountFile>(m_fs, ui))
    , m_schedule(m_fs, ui)
{
}

DatabaseFiles::~DatabaseFiles()
{
    close();
}

void DatabaseFiles::setNames(const std::string& path)
{
    m_paths = DatabasePaths::fromPath(path);
    m_transactions->setPath(m_paths.transaction);
    m_accounts->setPath(m_paths.account);
    m_schedule.setPath(m_paths.schedule);
    m_journal.setFiles(m_paths);
}

bool DatabaseFiles::lock(bool readOnly)
{
    switch (m_lock.acquire(m_fs, m_paths.lockFile())) {
    case DatabaseLock::Result::Locked:
        return true;
    case DatabaseLock::Result::InUse:
        m_ui.showMessage(kLockedMessage);
        return false;
    case DatabaseLock::Result::Unavailable:
        // Nobody can write a database where no lock file can be made; a writer finds out on open.
        return true;
    }
    return readOnly;
}

bool DatabaseFiles::followLinks()
{
    // Files linked from elsewhere (a synced folder) are worked on where they really are: the lock,
    // the rewrite's new files, backups and history files all go there, and the links stay links.
    std::string realBase;
    std::string places;
    bool differ = false;
    for (const auto& [path, extension] :
         { std::pair { m_paths.transaction, ".trn" }, std::pair { m_paths.account, ".acc" },
           std::pair { m_paths.schedule, ".atp" } }) {
        if (!m_fs.exists(path))
            continue;
        const std::string real = m_fs.resolveLinks(path);
        const std::string ext = extension;
        const bool named = real.size() > ext.size() && real.compare(real.size() - ext.size(), ext.size(), ext) == 0;
        const std::string base = named ? real.substr(0, real.size() - ext.size()) : real;
        differ = differ || !named || (!realBase.empty() && base != realBase);
        if (realBase.empty())
            realBase = base;
        places += "\n" + real;
    }
    if (differ) {
        m_ui.showMessage("The files of this database are links to files of different names or places:" + places
                         + "\nOpen the database where its files are.");
        return false;
    }
    if (realBase.empty() && !m_paths.folder().empty()) {
        // A new database in a linked folder is made where the folder really is.
        const std::string folder = m_paths.folder();
        const std::string real = m_fs.resolveLinks(folder.substr(0, folder.size() - 1));
        if (real + "/" != folder)
            realBase = real + "/" + m_paths.name();
    }
    if (!realBase.empty() && realBase != m_paths.base)
        setNames(realBase + ".trn");
    return true;
}

bool DatabaseFiles::openAndLock(bool readOnly)
{
    close();
    if (!followLinks() || !lock(readOnly))
        return false;
    // Where the lock could be taken the folder can be written, and an interrupted change be put right.
    if (m_lock.held() && (!recoverBatch() || !recoverInterruptedRewrite(*this))) {
        m_lock.release();
        return false;
    }
    if (!m_transactions->open(readOnly)) {
        m_lock.release();
        return false;
    }
    // Where no lock file can be made, a writer locks the transaction file itself.
    if (!readOnly && !m_lock.held() && !m_transactions->lock()) {
        m_transactions->close();
        m_ui.showMessage(kLockedMessage);
        return false;
    }
    m_readOnly = readOnly;
    m_open = true;
    m_modified = false;
    m_writeFailures = 0;
    return true;
}

bool DatabaseFiles::recoverBatch()
{
    switch (BatchJournal::recover(m_fs, m_paths)) {
    case BatchJournal::Recovery::Nothing:
        return true;
    case BatchJournal::Recovery::Undone:
        m_ui.showMessage(kBatchUndone);
        return true;
    case BatchJournal::Recovery::Failed:
        break;
    }
    m_ui.showMessage("Error undoing an interrupted change of the database: " + BatchJournal::journalPath(m_paths) + " ("
                     + m_fs.lastError() + ")");
    return false;
}

bool DatabaseFiles::beginBatch()
{
    if (!m_journal.active())
        m_failuresBeforeBatch = m_writeFailures;
    if (m_journal.begin())
        return true;
    ++m_writeFailures;
    m_ui.showMessage("Error writing file " + BatchJournal::journalPath(m_paths) + " (" + m_journal.lastError()
                     + "). Nothing was changed.");
    return false;
}

bool DatabaseFiles::endBatch(bool keep)
{
    if (!m_journal.active())
        return keep;
    // A record the batch could not write leaves it incomplete: it is undone.
    const bool failedInside = m_journal.failed() || m_writeFailures != m_failuresBeforeBatch;
    const bool kept = m_journal.end(keep && !failedInside);
    if (!kept)
        m_transactions->acceptSize();
    if (keep && !kept) {
        ++m_writeFailures;
        if (!failedInside)
            m_ui.showMessage("Error writing the database files to the disk: " + m_paths.base + " ("
                             + m_journal.lastError() + "). The change was undone.");
    } else if (kept && !m_journal.error().empty()) {
        ++m_writeFailures;
        m_ui.showMessage("Error writing the database files to the disk: " + m_paths.base + " (" + m_journal.error()
                         + ")");
    }
    return kept;
}

bool DatabaseFiles::createDatabase(const std::string& path)
{
    close();
    setNames(path);
    if (!followLinks())
        return false;
    // The lock comes first: creating truncates, and the files may belong to a database open elsewhere.
    if (m_lock.acquire(m_fs, m_paths.lockFile()) == DatabaseLock::Result::InUse) {
        m_ui.showMessage(kLockedMessage);
        return false;
    }
    // The transaction file's own lock as well, for a program that locks only that file.
    const TransactionFile::LockedCreate created = m_transactions->createLocked();
    if (created == TransactionFile::LockedCreate::HeldElsewhere)
        m_ui.showMessage(kLockedMessage);
    if (created != TransactionFile::LockedCreate::Created) {
        m_lock.release();
        return false;
    }
    if (!m_accounts->create(false)) {
        m_transactions->close();
        m_lock.release();
        return false;
    }
    // A new database starts with the counter at 1, as a freshly loaded empty file would.
    m_transactions->setNextNumber(1);
    m_open = true;
    m_readOnly = false;
    m_modified = false;
    if (!sync() || !m_fs.syncFolder(m_paths.folder())) {
        m_ui.showMessage("Unable to create transaction file: " + m_paths.transaction + " (" + m_fs.lastError() + ")");
        close();
        return false;
    }
    return true;
}

bool DatabaseFiles::needsConversion() const
{
    return m_transactions->needsConversion() || m_accounts->needsConversion() || m_schedule.needsConversion();
}

bool DatabaseFiles::writeAccount(AccountRecord& account)
{
    m_modified = true;
    return counted(m_accounts->writeAccount(account));
}

bool DatabaseFiles::writeTransaction(TransactionRecord& transaction)
{
    m_modified = true;
    return counted(m_transactions->write(transaction));
}

bool DatabaseFiles::writeScheduled(ScheduledRecord& record)
{
    m_modified = true;
    return counted(m_schedule.write(record));
}

bool DatabaseFiles::deleteScheduled(ScheduleTable& table, int index)
{
    m_modified = true;
    return counted(m_schedule.deleteRecord(table, index));
}

void DatabaseFiles::replaceFiles(std::unique_ptr<TransactionFile> transactions, std::unique_ptr<AccountFile> accounts)
{
    m_transactions = std::move(transactions);
    m_accounts = std::move(accounts);
    m_transactions->setPath(m_paths.transaction);
    m_accounts->setPath(m_paths.account);
}

bool DatabaseFiles::sync()
{
    bool ok = true;
    if (m_transactions->isOpen())
        ok = m_transactions->sync() && ok;
    if (m_accounts->isOpen())
        ok = m_accounts->sync() && ok;
    if (m_fs.exists(m_paths.schedule))
        ok = m_schedule.sync() && ok;
    return ok;
}

void DatabaseFiles::close()
{
    // A change still unfinished when the files close is undone, as a crash would have it.
    while (m_journal.active())
        m_journal.end(false);
    if (m_open && !m_readOnly && !counted(sync()))
        m_ui.showMessage("Error writing the database files to the disk: " + m_paths.base + " (" + m_fs.lastError()
                         + ")");
    m_accounts->close();
    m_transactions->close();
    m_lock.release();
    m_open = false;
    m_readOnly = false;
}

} // namespace kestrava
