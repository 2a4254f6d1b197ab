/*
 * Writes the whole database from memory into temporary files and then swaps them for the live
 * ones, in steps that can be finished later if they are interrupted. Rewrite::run() saves the
 * record positions, writes and syncs the new files, lists the planned swaps in a marker file, and
 * renames file by file, keeping the originals under OLD names. A failure before or during the swap
 * is rolled back where possible. recoverInterruptedRewrite() goes by the marker: with a readable
 * one it finishes the swap, without one it clears the temporary files.
 */
#include "DatabaseRewrite.h"

#include "DatabaseFiles.h"
#include "FileSwap.h"
#include "FileSystem.h"
#include "RewriteRefusal.h"
#include "core/AccountRecord.h"
#include "core/ScheduleTable.h"
#include "core/TransactionRecord.h"
#include "core/UserInterface.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

namespace kestrava {

std::string RewriteNames::marker(const DatabasePaths& paths)
{
    return paths.base + ".op~";
}

namespace {

    const char* const kAborted = "Error while optimizing. Operation Aborted.\n"
                                 "The original files are unchanged and still in use.";
    const char* const kCancelled = "Optimize cancelled. The database files are as they were.";
    const char* const kCompleted = "Optimize was interrupted before it finished. It has now been completed.";

    /// One file of the swap: the live name, and whether a new file replaces it or it only goes aside.
    struct Swap
    {
        std::string path;
        std::string extension;
        bool replaced = true;
    };

    // The name does not contain the database's own, so databases in one folder share it: each
    // rewrite replaces the OLD files of the one before.
    std::string oldName(const DatabasePaths& paths, const Swap& swap)
    {
        return paths.sibling("OLD." + swap.extension);
    }

    std::string renameError(const std::string& from, const std::string& to, FileSystem& fs)
    {
        return "Error renaming file " + from + " to " + to + " (" + fs.lastError() + ")";
    }

    /// Moves the live file to its OLD name (replacing an older one) and the new file into its place.
    /// Steps already done are passed over, so a swap interrupted anywhere can be run again.
    bool swapOne(FileSystem& fs, const DatabasePaths& paths, const Swap& swap, std::string& error)
    {
        const std::string temporary = RewriteNames::temporary(swap.path);
        const std::string old = oldName(paths, swap);
        // The new file leaves its temporary name only with the last rename, so its absence shows
        // that this swap was finished.
        if (swap.replaced && !fs.exists(temporary))
            return true; // done before
        // With the live file gone but the new one still waiting, an earlier run stopped between
        // the two renames. OLD then holds the original, so it must not be removed; only the last
        // rename is left.
        if (fs.exists(swap.path)) {
            // A database that is itself called OLD would have its live file deleted by the removal
            // below, so it is refused.
            if (old == swap.path) {
                error = "Error renaming file " + swap.path + " to " + old;
                return false;
            }
            if (fs.exists(old) && !fs.remove(old)) {
                error = renameError(swap.path, old, fs);
                return false;
            }
            if (!fs.rename(swap.path, old)) {
                error = renameError(swap.path, old, fs);
                return false;
            }
        }
        if (swap.replaced && !fs.rename(temporary, swap.path)) {
            error = renameError(temporary, swap.path, fs);
            return false;
        }
        return true;
    }

    std::string describe(const std::vector<Swap>& swaps)
    {
        std::string text;
        for (const Swap& swap : swaps)
            text += std::string(swap.replaced ? "replace " : "drop ") + swap.extension + "\n";
        return text;
    }

    // Any extension other than trn and acc gives the schedule path, so the extension has to be
    // checked before the call.
    std::string pathOf(const DatabasePaths& paths, const std::string& extension)
    {
        return extension == "trn" ? paths.transaction : extension == "acc" ? paths.account : paths.schedule;
    }

    /// The swaps a marker lists; empty when it cannot be read.
    std::vector<Swap> readMarker(FileSystem& fs, const DatabasePaths& paths)
    {
        std::vector<Swap> swaps;
        std::unique_ptr<FileHandle> file = fs.open(RewriteNames::marker(paths), FileSystem::Mode::Read);
        if (!file)
            return swaps;
        // The longest marker is three lines of 12 bytes, 36 in all, so the limit of 256 leaves
        // room and still bounds the allocation for a damaged file. A negative size counts as 0 and
        // gives an empty list.
        std::string text(std::size_t(std::clamp(file->size(), 0LL, 256LL)), '\0');
        if (file->read(0, text.data(), text.size()) != static_cast<long long>(text.size()))
            return swaps;
        std::istringstream lines(text);
        std::string action, extension;
        // One unknown word discards the whole list: after "replace trn", a line "replace ac" makes
        // the result empty instead of returning the first swap alone.
        while (lines >> action >> extension) {
            if ((action != "replace" && action != "drop")
                || (extension != "trn" && extension != "acc" && extension != "atp"))
                return {};
            swaps.push_back({ pathOf(paths, extension), extension, action == "replace" });
        }
        return swaps;
    }

    bool writeMarker(FileSystem& fs, const DatabasePaths& paths, const std::vector<Swap>& swaps)
    {
        const std::string text = describe(swaps);
        std::unique_ptr<FileHandle> file = fs.open(RewriteNames::marker(paths), FileSystem::Mode::Create);
        // The text and then the folder entry must be on the disk before the first rename, or a
        // crash during the swap could leave no record of it.
        return file && file->write(0, text.data(), text.size()) && file->sync() && fs.syncFolder(paths.folder());
    }

    void removeStaleTemporaries(FileSystem& fs, const DatabasePaths& paths)
    {
        for (const std::string& path : { paths.transaction, paths.account, paths.schedule })
            if (fs.exists(RewriteNames::temporary(path)))
                fs.remove(RewriteNames::temporary(path));
    }

    /// Positions and numbers as they were, so that a failed rewrite leaves the records as it found them.
    struct SavedState
    {
        // Entries match the caller's lists by index, so neither the lists nor the schedule may be
        // reordered between save() and restore().
        std::vector<std::pair<std::int32_t, std::int32_t>> transactions;
        std::vector<std::pair<std::int32_t, std::int16_t>> accounts;
        std::vector<std::int32_t> schedule;
    };

    // Runs one rewrite. The record lists are held by reference and must outlive the object; the
    // new file objects are kept through the swap and then handed to DatabaseFiles.
    class Rewrite
    {
    public:
        Rewrite(DatabaseFiles& files, const std::vector<TransactionRecord*>& transactions,
                const std::vector<AccountRecord*>& accounts, ScheduleTable& schedule)
            : m_files(files)
            , m_fs(files.fileSystem())
            , m_ui(files.ui())
            , m_paths(files.paths())
            , m_transactions(transactions)
            , m_accounts(accounts)
            , m_schedule(schedule)
        {
        }

        // True means the new files are in use and the marker is gone. False has several meanings:
        // the old files are still in use, the database was closed after a failed rollback, or the
        // new files are in use but finish() failed.
        bool run()
        {
            if (!mayRewrite())
                return false;
            m_swaps = { { m_paths.transaction, "trn", true }, { m_paths.account, "acc", true } };
            // A schedule with entries replaces its file; an empty one only moves an existing file
            // aside, since no new file is written for it; with neither entries nor file there is
            // nothing to swap.
            if (!m_schedule.empty() || m_fs.exists(m_paths.schedule))
                m_swaps.push_back({ m_paths.schedule, "atp", !m_schedule.empty() });
            save();
            removeStaleTemporaries(m_fs, m_paths);
            // The first failure stops the chain, and syncing comes last so that the swap starts
            // only with complete files on the disk.
            bool written = writeTransactions() && writeAccounts() && writeSchedule() && syncNew();
            if (!written) {
                abandon();
                m_ui.showMessage(m_ui.cancelRequested() ? kCancelled : kAborted);
                m_ui.resetStatus();
                return false;
            }
            if (!swapIn()) {
                m_ui.resetStatus();
                return false;
            }
            m_files.replaceFiles(std::move(m_newTransactions), std::move(m_newAccounts));
            m_files.scheduleFile().markRewritten();
            m_ui.resetStatus();
            if (!finish()) {
                // The files are in place and complete; only their names may not yet be on the disk.
                m_ui.showMessage("Optimize: the folder could not be written to the disk (" + m_fs.lastError()
                                 + "). Close the database to make sure the new files are kept.");
                return false;
            }
            return true;
        }

    private:
        /// Records the load did not read would be lost by a rewrite from memory.
        bool mayRewrite() { return mayRewriteFromMemory(m_files, m_ui, "Optimize"); }

        std::string temporary(const std::string& path) const { return RewriteNames::temporary(path); }

        void save()
        {
            for (TransactionRecord* t : m_transactions)
                m_saved.transactions.push_back({ t->file_pos, t->trn_no });
            for (AccountRecord* a : m_accounts)
                m_saved.accounts.push_back({ a->file_pos, a->acc_no });
            for (int i = 0; i < m_schedule.count(); ++i)
                m_saved.schedule.push_back(m_schedule.at(i).file_pos);
        }

        void restore()
        {
            for (std::size_t i = 0; i < m_transactions.size(); ++i)
                std::tie(m_transactions[i]->file_pos, m_transactions[i]->trn_no) = m_saved.transactions[i];
            for (std::size_t i = 0; i < m_accounts.size(); ++i)
                std::tie(m_accounts[i]->file_pos, m_accounts[i]->acc_no) = m_saved.accounts[i];
            for (int i = 0; i < m_schedule.count(); ++i)
                m_schedule.at(i).file_pos = m_saved.schedule[std::size_t(i)];
        }

        bool writeTransactions()
        {
            m_newTransactions = std::make_unique<TransactionFile>(m_fs, m_ui);
            m_newTransactions->setPath(temporary(m_paths.transaction));
            m_newTransactions->setNextNumber(m_files.transactionFile().nextNumber());
            if (!m_newTransactions->create(true))
                return false;
            m_ui.setStatus("Writing Transactions...");
            long long total = static_cast<long long>(m_transactions.size());
            // About a hundred progress updates: 250000 records give a step of 2500. Below 100
            // records the division gives 0, and the minimum of 1 keeps the remainder below from
            // dividing by zero.
            long long step = std::max(1LL, total / 100);
            m_ui.setProgress(0, total);
            for (long long i = 0; i < total; ++i) {
                if (m_ui.cancelRequested())
                    return false;
                TransactionRecord& t = *m_transactions[std::size_t(i)];
                // The old position belongs to the old file, so it is cleared before the record
                // goes into the new one.
                t.file_pos = 0;
                if (!m_newTransactions->write(t))
                    return false;
                if ((i + 1) % step == 0) {
                    m_ui.setProgress(i + 1, total);
                    m_ui.processEvents();
                }
            }
            m_ui.setProgress(total, total);
            return true;
        }

        bool writeAccounts()
        {
            m_newAccounts = std::make_unique<AccountFile>(m_fs, m_ui);
            m_newAccounts->setPath(temporary(m_paths.account));
            m_newAccounts->header() = m_files.header();
            if (!m_newAccounts->create(true))
                return false;
            m_ui.setStatus("writing accounts...");
            for (AccountRecord* a : m_accounts) {
                a->file_pos = 0;
                if (!m_newAccounts->writeAccount(*a))
                    return false;
            }
            return true;
        }

        bool writeSchedule()
        {
            if (m_schedule.empty())
                return true;
            ScheduleFile file(m_fs, m_ui);
            file.setPath(temporary(m_paths.schedule));
            return file.rewrite(m_schedule);
        }

        bool syncNew()
        {
            ScheduleFile schedule(m_fs, m_ui);
            schedule.setPath(temporary(m_paths.schedule));
            return m_newTransactions->sync() && m_newAccounts->sync() && (m_schedule.empty() || schedule.sync())
                && m_fs.syncFolder(m_paths.folder());
        }

        /// Writes the marker and swaps file by file; undoes what it did when a step fails.
        bool swapIn()
        {
            // Once the marker is on the disk, a crash leads to the swap being completed at the
            // next open, not undone.
            if (!writeMarker(m_fs, m_paths, m_swaps)) {
                m_ui.showMessage(std::string(kAborted) + " (" + m_fs.lastError() + ")");
                m_fs.remove(RewriteNames::marker(m_paths));
                abandon();
                return false;
            }
            for (std::size_t done = 0; done < m_swaps.size(); ++done) {
                std::string error;
                if (!swapOne(m_fs, m_paths, m_swaps[done], error)) {
                    m_ui.showMessage(error);
                    putBack(done);
                    return false;
                }
            }
            return true;
        }

        /// Makes the new names durable and removes the marker.
        bool finish()
        {
            // The renames must be durable before the marker goes, or a crash could lose them with
            // nothing left to finish the swap. The second sync makes the removal itself durable.
            return m_fs.syncFolder(m_paths.folder()) && m_fs.remove(RewriteNames::marker(m_paths))
                && m_fs.syncFolder(m_paths.folder());
        }

        /// Puts the originals back after swap `failed` went wrong (the swaps before it are done).
        void putBack(std::size_t failed)
        {
            bool restored = true;
            // The test looks at the index before the decrement, so the unsigned count ends after
            // 0: with failed = 1 it handles 1, then 0.
            for (std::size_t i = failed + 1; i-- > 0;) {
                const Swap& swap = m_swaps[i];
                const std::string old = oldName(m_paths, swap);
                // The failed swap may not have moved its original yet; the ones before it did, and
                // their original goes back over the new file.
                if (i == failed && m_fs.exists(swap.path))
                    continue;
                if (m_fs.exists(old) && !m_fs.rename(old, swap.path))
                    restored = false;
            }
            if (restored) {
                m_fs.syncFolder(m_paths.folder());
                // The marker goes before abandon() deletes the temporary files. In the other order
                // a crash between the two could leave a marker and only the new account file, and
                // the next open would put it beside the old transactions.
                m_fs.remove(RewriteNames::marker(m_paths));
                abandon();
                return;
            }
            // The marker stays: the next open completes the swap. Nothing more is written now.
            restore();
            // Unlike abandon(), this path leaves the temporary files in place, because the next
            // open needs them to finish the swap.
            m_files.close();
            m_ui.showMessage("The database was closed. Open it again to complete the Optimize.");
        }

        // Gives up the new files while the old ones stay in use. The file objects are destroyed
        // before the removal, so that no handle of theirs is still open on a file being deleted.
        void abandon()
        {
            restore();
            m_newTransactions.reset();
            m_newAccounts.reset();
            removeStaleTemporaries(m_fs, m_paths);
        }

        DatabaseFiles& m_files;
        FileSystem& m_fs;
        UserInterface& m_ui;
        const DatabasePaths& m_paths;
        const std::vector<TransactionRecord*>& m_transactions;
        const std::vector<AccountRecord*>& m_accounts;
        ScheduleTable& m_schedule;
        SavedState m_saved;
        std::vector<Swap> m_swaps;
        std::unique_ptr<TransactionFile> m_newTransactions;
        std::unique_ptr<AccountFile> m_newAccounts;
    };

} // namespace

// Records are written in the order of the given lists, so the transactions must be sorted
// beforehand, as optimizeDatabase() does.
bool rewriteDatabase(DatabaseFiles& files, const std::vector<TransactionRecord*>& transactions,
                     const std::vector<AccountRecord*>& accounts, ScheduleTable& schedule)
{
    WaitCursor wait(files.ui());
    return Rewrite(files, transactions, accounts, schedule).run();
}

bool recoverInterruptedRewrite(DatabaseFiles& files)
{
    FileSystem& fs = files.fileSystem();
    const DatabasePaths& paths = files.paths();
    // A purge or merge uses the same temporary names for the database's own files: it goes first.
    if (!FileSwap::recover(fs, paths, files.ui()))
        return false;
    const std::string marker = RewriteNames::marker(paths);
    if (!fs.exists(marker)) {
        // New files of a rewrite that never reached its swap are incomplete.
        removeStaleTemporaries(fs, paths);
        return true;
    }
    UserInterface& ui = files.ui();
    // A marker is written only after the new files are complete and on the disk.
    std::vector<Swap> swaps = readMarker(fs, paths);
    if (swaps.empty()) {
        // A marker cut short by the crash: its swap never started.
        removeStaleTemporaries(fs, paths);
        fs.remove(marker);
        return true;
    }
    // Swaps finished before the crash are passed over. On failure the marker stays, so the next
    // open tries the rest again.
    for (const Swap& swap : swaps) {
        std::string error;
        if (!swapOne(fs, paths, swap, error)) {
            ui.showMessage(error);
            return false;
        }
    }
    // As in finish(), the new names reach the disk before the marker is removed.
    if (!fs.syncFolder(paths.folder()) || !fs.remove(marker)) {
        ui.showMessage("Error removing file " + marker + " (" + fs.lastError() + ")");
        return false;
    }
    fs.syncFolder(paths.folder());
    ui.showNotice(kCompleted);
    return true;
}

} // namespace kestrava
