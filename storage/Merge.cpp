/*
 * Brings the history databases from a chosen year up to the last purged one back into the active
 * database. checkMergeYear() settles the purge boundary and checks the year, and Merge() then
 * relies on that boundary. The years are first added to the records in memory, then the new active
 * files are written beside the old ones, and a FileSwap puts them in place and removes the history
 * files as one change. Until that commit a failure or a cancel needs only the memory put back and
 * the temporary files removed.
 */
#include "Merge.h"

#include "ArchiveFiles.h"
#include "DatabaseFiles.h"
#include "DatabaseOpener.h"
#include "FileSwap.h"
#include "FileSystem.h"
#include "HistoryFiles.h"
#include "RewriteRefusal.h"
#include "core/Database.h"
#include "core/Formats.h"
#include "core/Ledger.h"
#include "core/UserInterface.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace kestrava {

namespace {

    constexpr const char* kUnchanged = "Nothing was changed: the database and its history files are as they were.";

    std::string failed(const std::string& step)
    {
        return "Merge Failed: Error " + step + "\n";
    }

    /// Everything a merge changes in memory, to be put back when it fails.
    struct MemoryBefore
    {
        // These are pointers to the records, not copies, so a field changed inside a record needs
        // its own copy. startBalances is that copy for the accounts, matched to them by index.
        std::vector<TransactionRecord*> transactions;
        std::vector<AccountRecord*> accounts;
        std::vector<double> startBalances;
        AccountFileHeader header;
        std::int32_t counter = 0;
        DateValue purgedBefore = 0;
    };

    // One merge from beginning to end. An object is good for a single run(), because the saved
    // state, the planned changes and the locks pile up in its fields.
    class MergeRun
    {
    public:
        MergeRun(OpenContext& c, int firstYear)
            : m_c(c)
            , m_db(c.ledger.database())
            , m_files(c.files)
            , m_fs(c.files.fileSystem())
            , m_ui(c.files.ui())
            , m_firstYear(firstYear)
            , m_swap(m_fs, c.files.paths(), "Merge")
        {
        }

        bool run()
        {
            if (!mayRewrite())
                return false;
            // The boundary is the first moment not purged, so one second earlier lies in the last
            // purged year: 1 January 2005 00:00 gives 2004, while 15 March 2005 gives 2005.
            m_lastYear = Formats::yearOf(m_db.purged_before - 1);
            if (!historyPresent()) {
                // A boundary the dialog assumed for a database never purged is not kept.
                m_db.purged_before = m_files.header().purged_before;
                return false;
            }
            // Must come before the full range and the first merged year, since restoreMemory()
            // returns to whatever is saved here.
            save();
            const int sizeBefore = m_db.transactions.size();
            m_c.ledger.beginFullRange();
            // Once set it stays set: a difference in a single year keeps the history files of all
            // the years.
            bool differ = false;
            // Goes from the newest year back to the oldest, so 2002 to 2004 runs as 2004, 2003,
            // 2002. stopped() and mergeYear() have already restored the memory and told the user
            // when they end the merge, so returning false is enough here and below.
            for (int year = m_lastYear; year >= m_firstYear; --year)
                if (stopped() || !mergeYear(year, differ))
                    return false;
            m_c.ledger.sortTransactionList();
            m_c.ledger.restoreRange();
            // The check after writing is the last chance to cancel; the swap itself is not
            // interrupted.
            if (stopped() || !writeActive() || stopped())
                return false;
            if (!differ)
                for (int year = m_firstYear; year <= m_lastYear; ++year) {
                    const DatabasePaths history = SetHistoryFileNames(m_files.paths(), year).paths;
                    m_swap.remove(history.transaction);
                    m_swap.remove(history.account);
                }
            if (!swapIn())
                return false;
            // The lock files are not part of the swap, so they go only after it has removed the
            // databases they belong to.
            if (!differ)
                for (int year = m_firstYear; year <= m_lastYear; ++year)
                    m_locks.removeWithDatabase(m_fs, SetHistoryFileNames(m_files.paths(), year).paths);
            m_ui.showNotice("Merge Complete. " + std::to_string(m_db.transactions.size() - sizeBefore)
                            + " Transactions were merged into active file.");
            return true;
        }

    private:
        bool mayRewrite()
        {
            if (m_files.readOnly()) {
                m_ui.showMessage(failed("the database is open for viewing only"));
                return false;
            }
            return mayRewriteFromMemory(m_files, m_ui, "Merge");
        }

        /// Both files of every year must open before anything changes.
        bool historyPresent()
        {
            const DatabasePaths& active = m_files.paths();
            for (int year = m_firstYear; year <= m_lastYear; ++year) {
                const DatabasePaths history = SetHistoryFileNames(active, year).paths;
                // Happens when the active database is itself named like a history file: Househ04
                // and the year 2004 give Househ04 again. Merging would then read the active files
                // as history and plan both to replace and to remove them.
                if (history.base == active.base) {
                    m_ui.showMessage("Cannot Merge! The history database of " + std::to_string(year)
                                     + " would have the name of this database: " + active.base);
                    return false;
                }
                // The lock is taken before the files are tried and stays in m_locks for the rest
                // of the run. The handles opened below serve only as a test and close at once.
                if (!m_locks.take(m_fs, m_ui, history))
                    return false;
                if (!m_fs.open(history.account, FileSystem::Mode::Read)) {
                    m_ui.showMessage("Error opening account file: " + history.account + " (" + m_fs.lastError() + ")");
                    return false;
                }
                if (!m_fs.open(history.transaction, FileSystem::Mode::Read)) {
                    m_ui.showMessage("Error opening transaction file: " + history.transaction + " (" + m_fs.lastError()
                                     + ")");
                    return false;
                }
            }
            return true;
        }

        void save()
        {
            m_before.transactions = m_db.transactions.records();
            m_before.accounts = m_db.accounts.all();
            for (AccountRecord* account : m_before.accounts)
                m_before.startBalances.push_back(account->start_bal);
            m_before.header = m_files.header();
            m_before.counter = m_files.transactionFile().nextNumber();
            // Taken from the header and not from the database, where checkMergeYear() may have put
            // an assumed boundary that a failed merge must not keep.
            m_before.purgedBefore = m_files.header().purged_before;
            m_savedRange = m_db.range;
        }

        bool mergeYear(int year, bool& differ)
        {
            const DatabasePaths history = SetHistoryFileNames(m_files.paths(), year).paths;
            // Noted before the year is added, to be compared with the balances recalculated
            // afterwards.
            for (AccountRecord* account : m_db.accounts.all())
                account->premerge_bal = account->balance;
            // A local copy goes to the account merge; the database and the header get the new
            // boundary only when that merge succeeds.
            DateValue purgedBefore = m_db.purged_before;
            const bool accounts = m_files.accountFile().merge(
                history.account, [&](int number) { return m_db.accounts.byNumberStrict(number); },
                [&] { return int(m_db.accounts.all().size()); },
                [&](const AccountRecord& account) {
                    m_db.accounts.adopt(account);
                    return true;
                },
                purgedBefore);
            if (!accounts)
                return fail("merging account file");
            m_db.purged_before = purgedBefore;
            m_files.header().purged_before = purgedBefore;
            const bool transactions
                = m_files.transactionFile().merge(history.transaction, [&](const TransactionRecord& t) {
                      // A transaction that cannot be adopted is reported to the merge as a failure
                      // by returning false.
                      return m_db.transactions.adopt(m_ui, t) != nullptr;
                  });
            if (!transactions)
                return fail("merging transactions");
            m_c.ledger.recalculate();
            for (AccountRecord* account : m_db.accounts.all()) {
                const double diff = account->premerge_bal - account->balance;
                // Differences under a cent are taken as rounding of the sums. A balance of 250.00
                // that becomes 249.50 gives 0.50 and a warning; the merge still goes on.
                if (std::fabs(diff) < 0.01)
                    continue;
                char name[16];
                // Cuts or pads the name to ten characters, which with the closing zero fit the
                // buffer.
                std::snprintf(name, sizeof(name), "%-10.10s", account->name);
                m_ui.showMessage("Warning Account " + std::string(name) + " (Year: " + std::to_string(year)
                                 + ") differs by " + m_c.formats.formatAmount(diff, true, true, false));
                differ = true;
            }
            return true;
        }

        bool writeActive()
        {
            const DatabasePaths& paths = m_files.paths();
            // Both files are planned before they are written, so that discard() knows their
            // temporary files even when writing stops half way.
            m_swap.replace(paths.transaction);
            m_swap.replace(paths.account);
            m_active = std::make_unique<ArchiveFiles>(m_fs, m_ui, paths);
            if (!m_active->createTransactions(m_files.transactionFile().nextNumber(), m_db.transactions.records()))
                return fail("writing transaction file");
            if (!m_active->createAccounts(m_files.header(), m_db.accounts.all()))
                return fail("writing account file");
            return true;
        }

        bool swapIn()
        {
            // The contents and the new names must be on the disk before the commit; otherwise a
            // crash could leave the swap completed with files whose data never arrived.
            if (!m_active->sync() || !m_fs.syncFolder(m_files.paths().folder()))
                return fail("writing the files to the disk (" + m_fs.lastError() + ")");
            std::string error;
            switch (m_swap.commit(error)) {
            case FileSwap::Result::Done:
                break;
            case FileSwap::Result::Unchanged:
                return failWith("Merge Failed: " + error + "\n");
            // The temporary files are not discarded here, because the next open needs them to
            // complete the change. The database is closed since its files on the disk may be
            // partly old and partly new.
            case FileSwap::Result::Pending:
                restoreMemory();
                m_files.close();
                m_ui.showMessage("Merge Failed: " + error
                                 + "\nThe database was closed. Open it again to complete the Merge.");
                return false;
            }
            // Only now, with the new files in place, does the open database move over to them.
            m_active->takeEffect(m_files);
            m_files.setModified(true);
            return true;
        }

        // Undoes everything the merge did in memory. The lists go back first, then the start
        // balances inside the records, and the recalculation comes last because it has to work on
        // the restored values. The new files are let go at the top, before the callers discard
        // them.
        void restoreMemory()
        {
            m_active.reset();
            m_db.transactions.restore(m_before.transactions);
            m_db.accounts.restore(m_before.accounts);
            for (std::size_t i = 0; i < m_before.accounts.size(); ++i)
                m_before.accounts[i]->start_bal = m_before.startBalances[i];
            m_files.header() = m_before.header;
            m_files.transactionFile().setNextNumber(m_before.counter);
            m_db.purged_before = m_before.purgedBefore;
            m_db.range = m_savedRange;
            m_c.ledger.recalculate(true);
        }

        bool fail(const std::string& step) { return failWith(failed(step)); }

        /// `message` is shown as it is: the swap's errors say "Error" themselves.
        bool failWith(const std::string& message)
        {
            restoreMemory();
            m_swap.discard();
            m_ui.showMessage(message + kUnchanged);
            m_ui.resetStatus();
            return false;
        }

        /// Cancel, looked at between steps before the files are swapped: it takes the failure path.
        bool stopped()
        {
            if (!m_ui.cancelRequested())
                return false;
            restoreMemory();
            m_swap.discard();
            m_ui.showMessage(std::string("Merge cancelled. ") + kUnchanged);
            m_ui.resetStatus();
            return true;
        }

        OpenContext& m_c;
        Database& m_db;
        DatabaseFiles& m_files;
        FileSystem& m_fs;
        UserInterface& m_ui;
        int m_firstYear;
        int m_lastYear = 0;
        // Built from m_fs, so it has to stay declared after it: fields are initialised in the
        // order of their declaration.
        FileSwap m_swap;
        MemoryBefore m_before;
        HistoryLocks m_locks;
        DateRange m_savedRange;
        std::unique_ptr<ArchiveFiles> m_active;
    };

} // namespace

bool Merge(OpenContext& context, int firstYear)
{
    WaitCursor wait(context.files.ui());
    // The temporary object lasts until the end of this statement, and the history locks it holds
    // last as long.
    const bool done = MergeRun(context, firstYear).run();
    context.files.ui().resetStatus();
    return done;
}

// Makes sure at least one year is left to merge. For a database never purged it asks first and
// then takes the date of the first transaction as the boundary. On Run that assumed boundary stays
// in the database, where Merge() reads its last year from it.
MergeStart checkMergeYear(OpenContext& context, int firstYear)
{
    Database& db = context.ledger.database();
    UserInterface& ui = context.files.ui();
    const DateValue purgedBefore = db.purged_before;
    if (db.purged_before == 0) {
        if (!ui.askOkCancel(kNeverPurgedQuestion))
            return MergeStart::Cancelled;
        db.purged_before = db.transactions.firstDate();
    }
    const HistoryFiles history = SetHistoryFileNames(context.files.paths(), firstYear);
    // The year must begin before the boundary. With a boundary of 1 January 2005, 2004 is
    // accepted, while 2005 begins exactly on it and is refused.
    if (!history.valid || history.yearStart >= db.purged_before) {
        // Asked again next time: nothing was merged.
        db.purged_before = purgedBefore;
        ui.showMessage(kInvalidMergeYear);
        return MergeStart::InvalidYear;
    }
    return MergeStart::Run;
}

} // namespace kestrava
