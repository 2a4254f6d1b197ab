/*
 * Checks a database by loading it read-only and testing its records against each other, with the
 * findings written as lines of text into the report. checkDatabase() opens the files, copies
 * transactions and accounts into Loaded and then runs the helpers one after another; what is wrong
 * goes to the problems, what is merely worth knowing to the notes. An AmountAudit is fed along the
 * way, by both loads and by the schedule check, and its findings are added after those. The report
 * stays untouched until the records are loaded and the password, where a verifier is given, is
 * accepted.
 */
#include "DatabaseCheck.h"

#include "AmountAudit.h"
#include "DatabaseFiles.h"
#include "DatabaseOpener.h"
#include "FileSystem.h"
#include "SplitCheck.h"
#include "TransactionFile.h"
#include "core/AccountRecord.h"
#include "core/DateValue.h"
#include "core/ScheduleTable.h"
#include "core/TextUtil.h"
#include "core/TransactionRecord.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

namespace kestrava {

namespace {

    struct Loaded
    {
        std::vector<TransactionRecord> transactions;
        // Keyed by account number. Of accounts sharing a number only the first loaded is held;
        // checkFileDamage() reports the repeat from the account file's own list.
        std::unordered_map<int, AccountRecord> accounts;
    };

    std::string describe(const TransactionRecord& t)
    {
        return "transaction " + std::to_string(t.trn_no) + " (" + shownText(t.item) + ")";
    }

    // The source side may also carry one of three special numbers that need no account record. The
    // account side may not, so callers pass false for it.
    bool known(const Loaded& db, int number, bool source)
    {
        if (source && (number == kSplitAccount || number == kBudgetAccount || number == kAssetAccount))
            return true;
        return db.accounts.count(number) != 0;
    }

    void checkReferences(const Loaded& db, DatabaseCheckReport& r)
    {
        for (const TransactionRecord& t : db.transactions) {
            if (!known(db, t.acc, false))
                r.problems.push_back(describe(t) + " refers to a missing account " + std::to_string(t.acc));
            if (!known(db, t.src_acc, true))
                r.problems.push_back(describe(t) + " refers to a missing source account " + std::to_string(t.src_acc));
            // Both sides are tested against the dates of their accounts. A number without a record
            // is skipped: it was reported above or is one of the special source numbers.
            for (int number : { int(t.acc), int(t.src_acc) }) {
                auto it = db.accounts.find(number);
                if (it == db.accounts.end())
                    continue;
                const AccountRecord& a = it->second;
                // The open date is inside the range and the close date outside: with 100 and 200,
                // a transaction dated 100 or 199 passes and one dated 200 is reported. A close
                // date of 0 sets no end.
                if (t.date < a.open_date || (a.close_date != 0 && t.date >= a.close_date))
                    r.problems.push_back(describe(t) + " is dated outside the active dates of account "
                                         + shownText(a.name));
            }
        }
    }

    void checkSplits(const Loaded& db, DatabaseCheckReport& r)
    {
        // These point into db.transactions, so that vector must not grow while they are in use;
        // loading is over by the time this runs.
        std::vector<const TransactionRecord*> records;
        records.reserve(db.transactions.size());
        for (const TransactionRecord& t : db.transactions)
            records.push_back(&t);
        for (std::string& problem : unbalancedSplits(records))
            r.problems.push_back(std::move(problem));
    }

    void checkNumbers(const Loaded& db, int counter, DatabaseCheckReport& r)
    {
        // Numbers sorted beside their positions find the repeats without a tree of a million nodes;
        // the messages still come in file order.
        std::vector<std::pair<int, std::size_t>> numbers;
        numbers.reserve(db.transactions.size());
        for (std::size_t i = 0; i < db.transactions.size(); ++i)
            numbers.emplace_back(db.transactions[i].trn_no, i);
        // Pairs sort by number and then by position, so the first use in the file leads its group
        // and only the later ones are marked. Numbers 7, 3, 7 sort to (3, 1), (7, 0), (7, 2), and
        // position 2 alone is reported; three uses of a number give two messages.
        std::sort(numbers.begin(), numbers.end());
        std::vector<bool> repeated(db.transactions.size());
        for (std::size_t i = 1; i < numbers.size(); ++i)
            if (numbers[i].first == numbers[i - 1].first)
                repeated[numbers[i].second] = true;
        for (std::size_t i = 0; i < db.transactions.size(); ++i) {
            const TransactionRecord& t = db.transactions[i];
            if (repeated[i])
                r.problems.push_back("transaction number " + std::to_string(t.trn_no) + " is used twice");
            if (t.trn_no <= 0)
                r.problems.push_back(describe(t) + " has no valid number");
        }
        // After the sort the largest number is last. The counter is the next number to give out,
        // so it is behind even when equal: with a largest number of 12, a counter of 12 would give
        // out 12 again. A counter of 0 is not judged.
        if (!numbers.empty() && counter != 0 && numbers.back().first >= counter)
            r.notes.push_back("the stored transaction counter " + std::to_string(counter)
                              + " is behind the largest number " + std::to_string(numbers.back().first)
                              + " (corrected when the database is opened)");
    }

    void noteSpace(DatabaseFiles& files, const Loaded& db, DatabaseCheckReport& r)
    {
        // The sums below use fixed header and record sizes, so they are not made for files that
        // still need converting.
        if (files.needsConversion()) {
            r.notes.push_back("the files are of an older version and will be converted when opened");
            return;
        }
        FileSystem& fs = files.fileSystem();
        auto sizeOf = [&](const std::string& path) -> long long {
            auto handle = fs.open(path, FileSystem::Mode::Read);
            // A file that cannot be opened counts as 0 bytes. Its sum below then falls below zero,
            // which is why negative results are cut to 0 before they are reported.
            return handle ? handle->size() : 0;
        };
        // What the header and the loaded records do not account for is counted as free space. The
        // header's 36 bytes are nine 32-bit numbers.
        const long long trnDead = sizeOf(files.paths().transaction) - 36
            - static_cast<long long>(db.transactions.size()) * static_cast<long long>(TransactionRecord::kImageSize);
        const long long accDead = sizeOf(files.paths().account) - static_cast<long long>(AccountFileHeader::kSize)
            - static_cast<long long>(db.accounts.size()) * static_cast<long long>(AccountRecord::kImageSize);
        // Only whole records are counted: 400 spare bytes in one file make 2 records of 184, while
        // the byte total in the note still says 400.
        const long long deleted = (trnDead > 0 ? trnDead / 184 : 0) + (accDead > 0 ? accDead / 184 : 0);
        r.notes.push_back(std::to_string(deleted) + " deleted records; an optimize would free "
                          + std::to_string(std::max(0LL, trnDead) + std::max(0LL, accDead)) + " bytes");
    }

    void checkFileDamage(DatabaseFiles& files, DatabaseCheckReport& r)
    {
        // The file objects gather these counts, so this check has to come after both loads.
        const TransactionFile& trn = files.transactionFile();
        const AccountFile& acc = files.accountFile();
        if (trn.corruptedCount() > 0)
            r.problems.push_back(std::to_string(trn.corruptedCount())
                                 + " damaged transaction record(s) (no number or no account) were not loaded");
        if (trn.unreadCount() > 0)
            r.problems.push_back("loading stopped early: " + std::to_string(trn.unreadCount())
                                 + " transaction record(s) after the damage were not read");
        if (trn.trailingBytes() > 0)
            r.problems.push_back("the transaction file ends with " + std::to_string(trn.trailingBytes())
                                 + " bytes that are no whole record (a record cut short or out of line)");
        if (acc.trailingBytes() > 0)
            r.problems.push_back("the account file ends with " + std::to_string(acc.trailingBytes())
                                 + " bytes that are no whole record (a record cut short or out of line)");
        if (acc.unreadCount() > 0)
            r.problems.push_back(std::to_string(acc.unreadCount()) + " account(s) beyond the first "
                                 + std::to_string(AccountFile::kMaxLoaded) + " were not loaded");
        for (int number : acc.repeatedNumbers())
            r.problems.push_back("account number " + std::to_string(number) + " is used by more than one account");
    }

    std::string describe(const ScheduledRecord& s, int index)
    {
        // The table counts from 0, the message from 1.
        return "scheduled transaction " + std::to_string(index + 1) + " (" + shownText(s.item) + ")";
    }

    /// The schedule file as the open reads it: what the open would ignore or lose is a problem.
    void checkSchedule(DatabaseFiles& files, const Loaded& db, DatabaseCheckReport& r, AmountAudit& amounts)
    {
        ScheduleFile& file = files.scheduleFile();
        // A database need not have a schedule file, so a missing one is no finding.
        if (!files.fileSystem().exists(file.path()))
            return;
        ScheduleTable table;
        file.load(table);
        // The state of the file object, not the result of load(), decides here. A damaged file
        // gets this one message and its entries are not checked, as the open ignores them too.
        if (file.damaged()) {
            r.problems.push_back("the schedule file " + file.path()
                                 + " is damaged (no schedule file's header or version): its scheduled transactions "
                                   "are ignored when the database opens");
            return;
        }
        if (file.trailingBytes() > 0)
            r.problems.push_back("the schedule file ends with " + std::to_string(file.trailingBytes())
                                 + " bytes that are no whole record (a scheduled transaction cut short)");
        if (file.unreadCount() > 0)
            r.problems.push_back(std::to_string(file.unreadCount()) + " scheduled transaction(s) beyond the first "
                                 + std::to_string(ScheduleTable::kCapacity) + " were not loaded");
        for (int i = 0; i < table.count(); ++i) {
            const ScheduledRecord& s = table.at(i);
            // The same rule as for transactions: the special numbers pass only as the source.
            if (!known(db, s.acc, false))
                r.problems.push_back(describe(s, i) + " refers to a missing account " + std::to_string(s.acc));
            if (!known(db, s.src_acc, true))
                r.problems.push_back(describe(s, i) + " refers to a missing source account "
                                     + std::to_string(s.src_acc));
            if (s.next_date < 0)
                r.problems.push_back(describe(s, i) + " has an invalid next date");
            amounts.note(s, i);
            // -1 and 0 pass; -2 and anything lower is reported.
            if (s.remaining < -1)
                r.problems.push_back(describe(s, i) + " has an invalid count of remaining occurrences ("
                                     + std::to_string(s.remaining) + ")");
        }
    }

} // namespace

bool checkDatabase(const std::string& path, UserInterface& ui, DatabaseCheckReport& report)
{
    return checkDatabase(path, ui, report, systemFileSystem());
}

bool checkDatabase(const std::string& path, UserInterface& ui, DatabaseCheckReport& report, FileSystem& fileSystem)
{
    // With a null verifier no password is asked for.
    return checkDatabase(path, ui, report, fileSystem, nullptr);
}

bool checkDatabase(const std::string& path, UserInterface& ui, DatabaseCheckReport& report, FileSystem& fileSystem,
                   const PasswordVerifier* verifier)
{
    DatabaseFiles files(ui, fileSystem);
    files.setNames(path);
    if (!files.openAndLock(true))
        return false;
    Loaded db;
    AmountAudit amounts;
    // Reserved for the whole file at once, so that the vector need not move its records again and
    // again while it grows.
    db.transactions.reserve(std::size_t(files.transactionFile().recordCapacity()));
    // The accounts are read only if the transactions loaded. Each callback copies the record and
    // hands it to the audit in the same step, which saves a second pass.
    const bool loaded = files.loadTransactions([&](const TransactionRecord& t) {
        db.transactions.push_back(t);
        amounts.note(t);
        return true;
    }) && files.loadAccounts([&](const AccountRecord& a) {
        db.accounts.emplace(a.acc_no, a);
        amounts.note(a);
        return true;
    });
    // Nothing about the records is told to someone who may not open the database.
    if (!loaded || (verifier && !passwordAccepted(ui, *verifier, files.header()))) {
        // A failed load also ends here, before any password is asked for. The report is still as
        // the caller passed it.
        files.close();
        return false;
    }
    report.transactions = int(db.transactions.size());
    // This counts distinct numbers: two accounts that share one count once.
    report.accounts = int(db.accounts.size());
    checkFileDamage(files, report);
    checkReferences(db, report);
    checkSplits(db, report);
    checkNumbers(db, files.transactionFile().header().next_trn_no, report);
    checkSchedule(files, db, report, amounts);
    // This has to follow checkSchedule(), which still feeds the audit; any earlier, the findings
    // on scheduled amounts would be missing.
    report.problems.insert(report.problems.end(), amounts.problems().begin(), amounts.problems().end());
    noteSpace(files, db, report);
    files.close();
    return true;
}

} // namespace kestrava
