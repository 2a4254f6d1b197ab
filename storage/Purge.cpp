/*
 * Moves old transactions into yearly history files in steps that can be undone until the files are
 * swapped. run first checks the transactions and plans the years, then writes one history database
 * per year, oldest first, and after them the reduced active files. Each year marks its
 * transactions deleted and raises the opening balances in memory, and the next year builds on that
 * state. swapIn syncs the new files and lets FileSwap put them in place; a failure or a cancel
 * before that goes through restoreMemory and discards the swap.
 */
#include "Purge.h"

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

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace kestrava {

namespace {

    /// Said after every failure: the program goes on and the files are as they were.
    constexpr const char* kUnchanged = "\nNothing was changed: the database and its history files are as they were.";

    std::string failed(const std::string& step)
    {
        return "Purge Failed: Error " + step;
    }

    // Holds the state of a single purge: its own copy of the header, the planned years, and what
    // is needed to put the records and balances in memory back.
    class PurgeRun
    {
    public:
        PurgeRun(OpenContext& c, DateValue cutoff)
            : m_c(c)
            , m_db(c.ledger.database())
            , m_files(c.files)
            , m_fs(c.files.fileSystem())
            , m_ui(c.files.ui())
            , m_cutoff(cutoff)
            , m_header(c.files.header())
            , m_swap(m_fs, c.files.paths(), "Purge")
        {
        }

        bool run()
        {
            if (!mayRewrite())
                return false;
            m_savedRange = m_db.range;
            // The loops over the transactions stop at the first date past their limit, which is
            // right only for a list in date order.
            m_c.ledger.sortTransactionList();
            if (!checkTransactions() || !planYears())
                return false;
            // Taken before the first writeYear changes an opening balance; restoreMemory puts
            // these values back.
            for (AccountRecord* account : m_db.accounts.all())
                m_startBalances.push_back({ account, account->start_bal });
            for (const Year& year : m_years)
                if (stopped() || !writeYear(year))
                    return false;
            // The last chance to cancel is just before swapIn; from there on the run either
            // finishes or reports an error.
            return !stopped() && writeActive() && !stopped() && swapIn();
        }

    private:
        struct Year
        {
            HistoryFiles history;
            // Exclusive: transactions dated on this day stay for the next year or the active
            // database.
            DateValue end = 0;
            // True when the existing history files are copied and added to, false when new ones
            // are created.
            bool append = false;
        };

        /// Records the load did not read would be lost by rewriting the active files from memory.
        bool mayRewrite()
        {
            if (m_files.readOnly()) {
                m_ui.showMessage(failed("the database is open for viewing only"));
                return false;
            }
            return mayRewriteFromMemory(m_files, m_ui, "Purge");
        }

        bool checkTransactions()
        {
            bool any = false;
            for (const TransactionRecord* t : m_db.transactions.records()) {
                // Deleted records neither block the purge nor count as something to move.
                if (t->deleted)
                    continue;
                if (t->date >= m_cutoff)
                    break;
                if (!t->reconciled) {
                    m_ui.showMessage("Cannot Purge! Account '" + m_db.accounts.nameOf(t->acc)
                                     + "' has transactions that are UnReconciled");
                    return false;
                }
                // With the list sorted, the first live record has the earliest date, so its year
                // is where the plan begins.
                if (!any)
                    m_firstYear = Formats::yearOf(t->date);
                any = true;
            }
            if (!any)
                m_ui.showMessage("No transactions to purge");
            return any;
        }

        /// Names and bounds of every year, and whether each is added to; asks where a file is missing.
        bool planYears()
        {
            const DatabasePaths& active = m_files.paths();
            // The cutoff itself is not purged, so the last year is that of the value just before
            // it; a cutoff on the first day of a year must not plan that year.
            const int lastYear = Formats::yearOf(m_cutoff - 1);
            for (int y = m_firstYear; y <= lastYear; ++y) {
                Year year { SetHistoryFileNames(active, y), 0, false };
                // A six-character name ending in the year's digits would have its own files replaced.
                if (year.history.paths.base == active.base) {
                    m_ui.showMessage("Cannot Purge! The history database of " + std::to_string(y)
                                     + " would have the name of this database: " + active.base);
                    return false;
                }
                // The locks for the whole plan are taken here, before any file is written, so a
                // refusal leaves nothing to undo.
                if (!m_locks.take(m_fs, m_ui, year.history.paths))
                    return false;
                // With a cutoff of 1 July 2021, the year 2020 ends at 1 January 2021 and the year
                // 2021 at 1 July 2021.
                year.end = std::min(m_cutoff, year.history.nextYearStart);
                m_years.push_back(year);
            }
            for (std::size_t i = 0; i < m_years.size(); ++i) {
                Year& year = m_years[i];
                // The year began before the old purge boundary, so an earlier purge reached into
                // it. With a boundary of 1 July 2020, 2020 is added to and 2021 is created.
                year.append = year.history.yearStart < m_header.purged_before;
                if (!year.append || m_fs.exists(year.history.paths.transaction))
                    continue;
                m_ui.showMessage("Could not open history file " + year.history.paths.transaction + " for append");
                if (!m_ui.askOkCancel("Create new history file?")) {
                    // The years before stay purged.
                    m_years.resize(i);
                    break;
                }
                year.append = false;
            }
            // Empty when the user declined at the first year; the purge then ends with no file
            // written.
            return !m_years.empty();
        }

        // Expects the years in ascending order: the opening balances and the purge boundary it
        // leaves behind are the starting point of the next call.
        bool writeYear(const Year& year)
        {
            const HistoryFiles& history = year.history;
            AccountFileHeader header = m_header;
            // The history header covers the span from the start of the year up to, but not
            // including, its end.
            header.purged_before = history.yearStart;
            header.archive_to = year.end;
            header.archived = 1;
            // Both names are registered with the swap before the archive files are opened for
            // writing.
            m_swap.replace(history.paths.transaction);
            m_swap.replace(history.paths.account);
            auto files = std::make_unique<ArchiveFiles>(m_fs, m_ui, history.paths);
            if (year.append) {
                if (!files->copyTransactions())
                    return fail("opening history files");
                if (!files->copyAccounts(header))
                    return fail("updating history account file");
            } else {
                if (!files->createTransactions(m_files.transactionFile().nextNumber(), {}))
                    return fail("while creating history file");
                // Must come before the balances are raised below: the new history accounts need
                // the opening balances as they stood at the start of this year.
                if (!files->createAccounts(header, m_db.accounts.all()))
                    return fail("creating history file");
            }
            // The balances just before the end become the opening balances from there on.
            m_db.range = DateRange { 0, year.end };
            // An account opening at 100 with +50 in this year gets 150 as its new opening balance.
            // The next year starts from 150, and the 50 is by then marked deleted, so it is not
            // counted twice.
            m_c.ledger.recalculate();
            // Accounts opened at or after the end keep their opening balance, which is not yet in
            // force at that point.
            for (AccountRecord* account : m_db.accounts.all())
                if (account->open_date < year.end)
                    account->start_bal = account->balance;
            m_ui.setStatus("Moving transactions...");
            int count = 0;
            const std::vector<TransactionRecord*>& records = m_db.transactions.records();
            for (std::size_t i = 0; i < records.size(); ++i) {
                // Events are handled every 50 records, so that Cancel can be noticed without
                // slowing each step. stopped has already undone everything when it returns true.
                if (i % 50 == 0) {
                    m_ui.processEvents();
                    if (stopped())
                        return false;
                }
                TransactionRecord& t = *records[i];
                if (t.deleted)
                    continue;
                if (t.date >= year.end)
                    break;
                if (!files->append(t))
                    return fail("while creating history file");
                // Marked only after the append succeeded and noted in m_moved at once, so that a
                // later failure can clear exactly these marks.
                t.deleted = 1;
                m_moved.push_back(&t);
                ++count;
            }
            m_ui.setStatus(std::to_string(count) + " transactions written to file " + history.paths.transaction);
            // Changes the run's copy of the header; writeActive later writes the boundary of the
            // last year finished.
            m_header.purged_before = year.end;
            m_history.push_back(std::move(files));
            return true;
        }

        bool writeActive()
        {
            // Clears the two fields that mark a history database, as this header goes into the
            // active account file.
            m_header.archive_to = 0;
            m_header.archived = 0;
            const DatabasePaths& paths = m_files.paths();
            m_swap.replace(paths.transaction);
            m_swap.replace(paths.account);
            m_active = std::make_unique<ArchiveFiles>(m_fs, m_ui, paths);
            if (!m_active->createAccounts(m_header, m_db.accounts.all()))
                return fail("while writing active account file");
            // Leaves out the moved transactions and also those that were deleted before the purge,
            // so the rewritten file holds live records only.
            std::vector<TransactionRecord*> live;
            for (TransactionRecord* t : m_db.transactions.records())
                if (!t->deleted)
                    live.push_back(t);
            if (!m_active->createTransactions(m_files.transactionFile().nextNumber(), live))
                return fail("writing active trns");
            m_live = std::move(live);
            return true;
        }

        bool swapIn()
        {
            // The new contents and the folder are brought to the disk before the first file
            // changes its name, so a crash during the swap does not leave names pointing at
            // unwritten data.
            bool synced = m_active->sync();
            for (const auto& files : m_history)
                synced = synced && files->sync();
            if (!synced || !m_fs.syncFolder(m_files.paths().folder()))
                return fail("writing the files to the disk (" + m_fs.lastError() + ")");
            // The history file objects are let go before the swap; the active pair is kept, as
            // takeEffect needs it afterwards.
            m_history.clear();
            std::string error;
            switch (m_swap.commit(error)) {
            case FileSwap::Result::Done:
                break;
            case FileSwap::Result::Unchanged:
                return failWith("Purge Failed: " + error);
            case FileSwap::Result::Pending:
                // The swap is left as it is, without discard, because the next opening is to
                // complete it. The database is closed so that nothing is written to the files in
                // between.
                restoreMemory();
                m_files.close();
                m_ui.showMessage("Purge Failed: " + error
                                 + "\nThe database was closed. Open it again to complete the Purge.");
                return false;
            }
            // Reached only after a complete swap, so from here on memory may follow the new files.
            m_active->takeEffect(m_files);
            m_db.purged_before = m_header.purged_before;
            m_files.setModified(true);
            // The moved transactions live on in the history files only.
            m_db.transactions.restore(m_live);
            m_db.range = m_savedRange;
            m_c.ledger.recalculate(true);
            m_ui.showNotice("Purge Complete. " + std::to_string(m_moved.size())
                            + " Transactions purged from active file.");
            return true;
        }

        // Undoes the marks, opening balances and date range, then recalculates. m_header needs no
        // undo, being a copy that is dropped with the run.
        void restoreMemory()
        {
            for (TransactionRecord* t : m_moved)
                t->deleted = 0;
            for (auto& [account, balance] : m_startBalances)
                account->start_bal = balance;
            m_history.clear();
            m_active.reset();
            m_db.range = m_savedRange;
            m_c.ledger.recalculate(true);
        }

        bool fail(const std::string& step) { return failWith(failed(step)); }

        /// `message` is shown as it is: the swap's errors say "Error" themselves.
        bool failWith(const std::string& message)
        {
            // Memory comes first because it also destroys the archive file objects, which must be
            // gone before discard deals with their temporary files.
            restoreMemory();
            m_swap.discard();
            m_ui.showMessage(message + kUnchanged);
            m_ui.resetStatus();
            return false;
        }

        /// Cancel, looked at between steps before the files are swapped: it takes the failure path.
        bool stopped()
        {
            // On a cancel this does the whole cleanup and tells the user, so callers just return
            // false and must not call fail as well.
            if (!m_ui.cancelRequested())
                return false;
            restoreMemory();
            m_swap.discard();
            m_ui.showMessage(std::string("Purge cancelled.") + kUnchanged);
            m_ui.resetStatus();
            return true;
        }

        OpenContext& m_c;
        Database& m_db;
        DatabaseFiles& m_files;
        FileSystem& m_fs;
        UserInterface& m_ui;
        DateValue m_cutoff;
        AccountFileHeader m_header;
        // Built from m_fs, so it must stay declared after it: members are initialized in the order
        // of declaration.
        FileSwap m_swap;
        DateRange m_savedRange;
        int m_firstYear = 0;
        std::vector<Year> m_years;
        // Declared before the archive file objects and therefore destroyed after them, so the
        // locks outlast the files they cover.
        HistoryLocks m_locks;
        std::vector<std::pair<AccountRecord*, double>> m_startBalances;
        std::vector<TransactionRecord*> m_moved;
        std::vector<TransactionRecord*> m_live;
        std::vector<std::unique_ptr<ArchiveFiles>> m_history;
        std::unique_ptr<ArchiveFiles> m_active;
    };

} // namespace

bool Purge(OpenContext& context, DateValue cutoff)
{
    WaitCursor wait(context.files.ui());
    // The run is a temporary: its files and locks are released at the end of this statement,
    // before the status line is reset.
    const bool done = PurgeRun(context, cutoff).run();
    context.files.ui().resetStatus();
    return done;
}

std::string purgeQuestion(const Formats& formats, DateValue cutoff)
{
    return "Are you sure you wish to purge all transactions dated prior to " + formats.formatDate(cutoff);
}

} // namespace kestrava
