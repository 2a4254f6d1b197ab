#pragma once

#include "AccountFile.h"
#include "BatchJournal.h"
#include "DatabaseLock.h"
#include "DatabasePaths.h"
#include "ScheduleFile.h"
#include "TransactionFile.h"
#include "core/RecordStore.h"

#include <memory>
#include <string>

namespace kestrava {

class FileSystem;
class ScheduleTable;
class UserInterface;

/// The three files of the open database. Holds an advisory lock on the database's lock file from
/// the open to the close, so that a second program cannot write the same database; every record
/// the ledger changes is written here in place at once.
class DatabaseFiles final : public RecordStore
{
public:
    explicit DatabaseFiles(UserInterface& ui);
    DatabaseFiles(UserInterface& ui, FileSystem& fileSystem);
    ~DatabaseFiles() override;
    DatabaseFiles(const DatabaseFiles&) = delete;
    DatabaseFiles& operator=(const DatabaseFiles&) = delete;

    /// Names the three files after the path (the extension is replaced).
    void setNames(const std::string& path);
    const DatabasePaths& paths() const { return m_paths; }

    /// Follows links to the database's files, takes the database's lock, undoes an interrupted
    /// change, completes or undoes an interrupted Optimize, and opens the
    /// transaction file; refuses a database open in another program. Read-only opens nothing for
    /// writing and works without a lock where no lock file can be made (a read-only folder).
    bool openAndLock(bool readOnly = false);
    bool readOnly() const { return m_readOnly; }
    /// Creates the files of a new, empty database at the path and keeps them open and locked.
    bool createDatabase(const std::string& path);
    /// True between a successful openAndLock()/createDatabase() and close().
    bool isOpen() const { return m_open; }

    bool loadTransactions(const TransactionFile::AddTransaction& add) { return m_transactions->load(add); }
    bool loadAccounts(const AccountFile::AddAccount& add) { return m_accounts->load(add); }
    bool loadSchedule(ScheduleTable& table) { return m_schedule.load(table); }
    /// One of the files is of an older version and must be rewritten before use.
    bool needsConversion() const;

    AccountFileHeader& header() { return m_accounts->header(); }
    const AccountFileHeader& header() const { return m_accounts->header(); }
    bool writeHeader() { return m_accounts->writeHeader(); }

    bool writeAccount(AccountRecord& account) override;
    bool writeTransaction(TransactionRecord& transaction) override;
    bool beginBatch() override;
    bool endBatch(bool keep) override;
    bool inBatch() const { return m_journal.active(); }
    bool writeScheduled(ScheduledRecord& record);
    bool deleteScheduled(ScheduleTable& table, int index);

    /// Record writes that failed since the database was opened (each was reported to the user).
    int writeFailures() const { return m_writeFailures; }

    /// Changed since the database was opened or last backed up.
    bool modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    AccountFile& accountFile() { return *m_accounts; }
    TransactionFile& transactionFile() { return *m_transactions; }
    ScheduleFile& scheduleFile() { return m_schedule; }
    FileSystem& fileSystem() { return m_fs; }
    UserInterface& ui() { return m_ui; }

    /// Puts rewritten files in the place of the current ones (their handles and headers).
    void replaceFiles(std::unique_ptr<TransactionFile> transactions, std::unique_ptr<AccountFile> accounts);
    /// Pushes every file to the disk.
    bool sync();
    /// Syncs and closes the files and releases the lock.
    void close();

private:
    UserInterface& m_ui;
    /// Every file access goes through the journal, which passes it on outside a batch.
    BatchJournal m_journal;
    FileSystem& m_fs;
    DatabasePaths m_paths;
    std::unique_ptr<TransactionFile> m_transactions;
    std::unique_ptr<AccountFile> m_accounts;
    ScheduleFile m_schedule;
    DatabaseLock m_lock;
    bool m_open = false;
    bool m_readOnly = false;
    bool m_modified = false;
    int m_writeFailures = 0;
    int m_failuresBeforeBatch = 0;

    bool lock(bool readOnly);
    /// Names the files where symbolic links among them lead (refusing links that disagree).
    bool followLinks();
    /// Undoes a batch a crash left unfinished (and says so).
    bool recoverBatch();
    bool counted(bool written)
    {
        m_writeFailures += written ? 0 : 1;
        return written;
    }
};

} // namespace kestrava
