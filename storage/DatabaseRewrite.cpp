#include "DatabaseRewrite.h"

#include "DatabaseFiles.h"
#include "FileSystem.h"
#include "core/AccountRecord.h"
#include "core/ScheduleTable.h"
#include "core/TransactionRecord.h"
#include "core/UserInterface.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace kestrava {

namespace {

    const char* const kAborted = "Error while optimizing. Operation Aborted.\n"
                                 "The original files are unchanged and still in use.";

    /// Positions and numbers as they were, so that a failed rewrite leaves the records as it found them.
    struct SavedState
    {
        std::vector<std::pair<std::int32_t, std::int32_t>> transactions;
        std::vector<std::pair<std::int32_t, std::int16_t>> accounts;
        std::vector<std::int32_t> schedule;
    };

    class Rewrite
    {
    public:
        Rewrite(DatabaseFiles& files, const std::vector<TransactionRecord*>& transactions,
                const std::vector<AccountRecord*>& accounts, ScheduleTable& schedule)
            : m_files(files)
            , m_fs(files.fileSystem())
            , m_ui(files.ui())
            , m_transactions(transactions)
            , m_accounts(accounts)
            , m_schedule(schedule)
        {
        }

        bool run()
        {
            const DatabasePaths& paths = m_files.paths();
            m_moves = { { paths.transaction, "trn" }, { paths.account, "acc" } };
            if (m_fs.exists(paths.schedule))
                m_moves.push_back({ paths.schedule, "atp" });
            save();
            bool written = writeTransactions() && writeAccounts() && writeSchedule() && syncNew();
            if (!written) {
                abandon();
                m_ui.showMessage(kAborted);
                m_ui.resetStatus();
                return false;
            }
            if (!swapIn()) {
                abandon();
                m_ui.resetStatus();
                return false;
            }
            m_fs.syncFolder(paths.folder());
            m_files.replaceFiles(std::move(m_newTransactions), std::move(m_newAccounts));
            m_files.scheduleFile().markRewritten();
            m_ui.resetStatus();
            return true;
        }

    private:
        struct Move
        {
            std::string path;
            std::string extension;
        };

        std::string temporary(const std::string& path) const { return path + RewriteNames::kSuffix; }
        std::string oldName(const Move& move) const { return m_files.paths().sibling("OLD." + move.extension); }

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
            m_newTransactions->setPath(temporary(m_files.paths().transaction));
            m_newTransactions->setNextNumber(m_files.transactionFile().nextNumber());
            if (!m_newTransactions->create(true) || !m_newTransactions->lock())
                return false;
            m_ui.setStatus("Writing Transactions...");
            long long total = (long long)m_transactions.size();
            long long step = std::max(1LL, total / 100);
            m_ui.setProgress(0, total);
            for (long long i = 0; i < total; ++i) {
                TransactionRecord& t = *m_transactions[std::size_t(i)];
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
            m_newAccounts->setPath(temporary(m_files.paths().account));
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
            std::string path = temporary(m_files.paths().schedule);
            file.setPath(path);
            m_fs.remove(path);
            m_wroteSchedule = true;
            return file.rewrite(m_schedule);
        }

        bool syncNew()
        {
            ScheduleFile schedule(m_fs, m_ui);
            schedule.setPath(temporary(m_files.paths().schedule));
            return m_newTransactions->sync() && m_newAccounts->sync() && (!m_wroteSchedule || schedule.sync());
        }

        /// Moves the originals aside and the new files in; undoes what it did when a step fails.
        bool swapIn()
        {
            std::size_t moved = 0;
            for (; moved < m_moves.size(); ++moved) {
                const Move& move = m_moves[moved];
                std::string target = oldName(move);
                if (target == move.path || !moveAside(move.path, target)) {
                    m_ui.showMessage("Error renaming file " + move.path + " to " + target);
                    putBack(moved);
                    return false;
                }
            }
            std::vector<std::string> news = { m_files.paths().transaction, m_files.paths().account };
            if (m_wroteSchedule)
                news.push_back(m_files.paths().schedule);
            for (const std::string& path : news) {
                if (!m_fs.rename(temporary(path), path)) {
                    m_ui.showMessage("Error renaming file " + temporary(path) + " to " + path);
                    // Moving the originals back also replaces the new files already in place.
                    putBack(moved);
                    return false;
                }
            }
            return true;
        }

        bool moveAside(const std::string& path, const std::string& target)
        {
            if (m_fs.exists(target) && !m_fs.remove(target))
                return false;
            return m_fs.rename(path, target);
        }

        void putBack(std::size_t moved)
        {
            for (std::size_t i = 0; i < moved; ++i)
                m_fs.rename(oldName(m_moves[i]), m_moves[i].path);
        }

        void abandon()
        {
            restore();
            m_newTransactions.reset();
            m_newAccounts.reset();
            for (const std::string& path :
                 { m_files.paths().transaction, m_files.paths().account, m_files.paths().schedule })
                if (m_fs.exists(temporary(path)))
                    m_fs.remove(temporary(path));
        }

        DatabaseFiles& m_files;
        FileSystem& m_fs;
        UserInterface& m_ui;
        const std::vector<TransactionRecord*>& m_transactions;
        const std::vector<AccountRecord*>& m_accounts;
        ScheduleTable& m_schedule;
        SavedState m_saved;
        std::vector<Move> m_moves;
        std::unique_ptr<TransactionFile> m_newTransactions;
        std::unique_ptr<AccountFile> m_newAccounts;
        bool m_wroteSchedule = false;
    };

} // namespace

bool rewriteDatabase(DatabaseFiles& files, const std::vector<TransactionRecord*>& transactions,
                     const std::vector<AccountRecord*>& accounts, ScheduleTable& schedule)
{
    WaitCursor wait(files.ui());
    return Rewrite(files, transactions, accounts, schedule).run();
}

} // namespace kestrava
