// Purge and merge through kestrava-cli, in process on files in memory: the yearly history
// databases, the balances before and after, and failures at every step of both.
#include "storage/HistoryFiles.h"
#include "storage/MemoryFileSystem.h"
#include "tests/support/DatabaseState.h"
#include "tests/support/InjectingFileSystem.h"
#include "tests/support/StoppingFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <map>
#include <regex>
#include <set>

namespace kestrava::test {
namespace {

    // Base path without an extension. Most tests write {db} for it, and the history names they
    // expect, such as home04, follow from this name and a year.
    constexpr const char* kDb = "/b/home";

    // Takes either a full file name such as home04.trn or a bare base such as home04, which
    // commands and readDatabase accept as a database.
    std::string at(const std::string& name)
    {
        return std::string("/b/") + name;
    }

    // The words are taken by value, so the replacement never reaches the caller's vector and one
    // command can be run again for each failure point. Only a word that is exactly {db} is
    // replaced; runCommand called directly does no replacement.
    CommandResult run(FileSystem& fs, std::vector<std::string> words)
    {
        for (std::string& word : words)
            if (word == "{db}")
                word = kDb;
        return runCommand(fs, words);
    }

    // For steps a test merely depends on. The fatal assertion returns from this function only, so
    // after a failure the calling test carries on with the failure recorded.
    void ok(FileSystem& fs, const std::vector<std::string>& words)
    {
        const CommandResult result = run(fs, words);
        ASSERT_EQ(result.exitCode, 0) << words.front() << ": " << result.err;
    }

    /// Checking (1000), Savings, Food and Rent; payments in 2003, 2004 and 2005, every one before
    /// 2005 reconciled. Transaction numbers: 1-2 in 2003, 3-5 in 2004 (5 a transfer), 6 in 2005.
    MemoryFileSystem threeYears()
    {
        MemoryFileSystem fs;
        ok(fs, { "new", "{db}" });
        ok(fs,
           { "account-add", "{db}", "--name", "Checking", "--type", "C", "--open", "2000-01-01", "--balance", "1000" });
        ok(fs, { "account-add", "{db}", "--name", "Savings", "--type", "B", "--open", "2000-01-01" });
        ok(fs, { "account-add", "{db}", "--name", "Food", "--type", "E", "--open", "2000-01-01" });
        ok(fs, { "account-add", "{db}", "--name", "Rent", "--type", "E", "--open", "2000-01-01" });
        // The order matters: transactions are numbered as they are added, and the tests name them
        // by these numbers. All six debit Checking, which goes from 1000 to 690 after 2003, to
        // 259.50 after 2004 and to 229.50 at the end.
        const std::vector<std::vector<const char*>> payments = {
            { "2003-02-01T09:00", "Food", "10" },     { "2003-11-20T09:00", "Rent", "300" },
            { "2004-03-05T09:00", "Food", "20.50" },  { "2004-09-01T09:00", "Rent", "310" },
            { "2004-12-31T23:00", "Savings", "100" }, { "2005-02-01T09:00", "Food", "30" },
        };
        for (const auto& p : payments)
            ok(fs,
               { "add", "{db}", "--account", "Checking", "--source", p[1], "--item", "Pay", "--date", p[0], "--debit",
                 p[2] });
        // Number 6 stays unreconciled, so a purge up to 2005-01-01 is accepted as it stands, while
        // a test with a cutoff after 2005-02-01 must reconcile 6 first.
        for (const char* number : { "1", "2", "3", "4", "5" })
            ok(fs, { "reconcile", "{db}", number });
        return fs;
    }

    /// The 2004 history changed behind the program's back: its first payment (Food) is 5 more.
    void changeHistoryBehindTheProgram(MemoryFileSystem& fs)
    {
        // Works on a copy of the bytes and puts it back whole. The file has to exist with
        // transaction 3 as its first record, so call this only after a purge that moved 2004 out.
        MemoryFileSystem::Bytes history = fs.bytes(at("home04.trn"));
        double debit = 25.50;
        // Replaces the stored 20.50 in place, so the file keeps its length. home04.acc is left
        // alone, which is what makes the two files of that year disagree by 5.00.
        std::memcpy(history.data() + 36 + 32, &debit, sizeof(debit));
        fs.put(at("home04.trn"), history);
    }

    /// Account name -> balance, as `accounts --json` shows them.
    std::map<std::string, double> balances(FileSystem& fs, const std::string& db = kDb)
    {
        // The path goes to runCommand as it is, so callers pass a real path such as the result of
        // at(), not {db}.
        const CommandResult result = runCommand(fs, { "accounts", db, "--json" });
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::map<std::string, double> found;
        // The dot does not match a line break, so the name and the balance of an account have to
        // stand on the same line of the output. If accounts shared a line, the greedy part would
        // pair the first name with the last balance.
        const std::regex row("\"name\": \"([^\"]*)\".*\"balance\": (-?[0-9.]+)");
        for (std::sregex_iterator it(result.out.begin(), result.out.end(), row), end; it != end; ++it)
            found[(*it)[1]] = std::stod((*it)[2]);
        return found;
    }

    /// A field of `stats --json`.
    std::string stat(FileSystem& fs, const std::string& db, const std::string& key)
    {
        // Has to stay a named local: the match below holds iterators into result.out, not copies
        // of the text.
        const CommandResult result = runCommand(fs, { "stats", db, "--json" });
        const std::smatch match = [&] {
            std::smatch m;
            // The optional quote lets one pattern read strings and bare values alike: an archived
            // field gives false, a purged_before field gives 2005-01-01T00:00:00. The key goes
            // into the pattern unescaped, so it must hold no regex characters.
            std::regex_search(result.out, m, std::regex("\"" + key + "\": \"?([^\",}]*)"));
            return m;
        }();
        // A missing field gives a question mark, which equals none of the expected values, so the
        // comparison fails and shows it.
        return match.empty() ? std::string("?") : std::string(match[1]);
    }

    // A snapshot by name and content. Comparing two of them finds a created, removed or altered
    // file, lock files included, so take it only after every setup step that may write.
    std::map<std::string, MemoryFileSystem::Bytes> everyFile(const MemoryFileSystem& fs)
    {
        std::map<std::string, MemoryFileSystem::Bytes> files;
        for (const std::string& name : fs.names())
            files[name] = fs.bytes(name);
        return files;
    }

    // Reads by opening the database, which can itself change files: it leaves a lock file and
    // settles an interrupted purge or merge. Take snapshots with that in mind.
    std::set<int> numbers(FileSystem& fs, const std::string& db)
    {
        std::set<int> found;
        for (const auto& [number, bytes] : readDatabase(fs, db).transactions)
            found.insert(number);
        return found;
    }

    // Each case adds .trn to the active name and expects only that last extension to be dropped.
    // Dots inside a name belong to it, so a.b.c.d gives a.b.c. and then 04, and a name shorter
    // than six characters is used whole.
    TEST(HistoryNamesTest, SixCharactersOfTheNameAndTheYear)
    {
        struct Case
        {
            const char* active;
            int year;
            const char* history;
        };
        // The last case shows that characters are counted, not bytes: the first letter takes two
        // bytes in UTF-8, yet five more characters follow it before the 10.
        for (const Case& c : { Case { "/budget/Household", 2004, "/budget/Househ04" },
                               Case { "/b/home", 2004, "/b/home04" }, Case { "/b/home", 2000, "/b/home00" },
                               Case { "home", 1999, "home99" }, Case { "/b/a.b.c.d", 2004, "/b/a.b.c.04" },
                               Case { "/b/\xC3\x84rger-Konto", 2010, "/b/\xC3\x84rger-10" } }) {
            const HistoryFiles h = SetHistoryFileNames(DatabasePaths::fromPath(std::string(c.active) + ".trn"), c.year);
            EXPECT_EQ(h.paths.base, c.history) << c.active;
            EXPECT_EQ(h.paths.transaction, std::string(c.history) + ".trn");
            EXPECT_EQ(h.paths.account, std::string(c.history) + ".acc");
            EXPECT_EQ(h.paths.schedule, std::string(c.history) + ".atp");
        }
        const HistoryFiles y2004 = SetHistoryFileNames(DatabasePaths::fromPath("/b/home"), 2004);
        // Both limits are midnight UTC on 1 January. They lie 31622400 seconds apart, which is 366
        // days, as 2004 is a leap year.
        EXPECT_EQ(y2004.yearStart, 1072915200);
        EXPECT_EQ(y2004.nextYearStart, 1104537600);
        // 1 January 1970 00:00 is stored as 1, since 0 means no date.
        EXPECT_EQ(SetHistoryFileNames(DatabasePaths::fromPath("/b/home"), 1970).yearStart, 1);
        // A year that cannot be used is reported through the valid flag, so a caller has to look
        // at it before using the names.
        EXPECT_FALSE(SetHistoryFileNames(DatabasePaths::fromPath("/b/home"), 2999).valid);
    }

    // Follows one complete purge through the active file, both history databases and their
    // headers. Later tests take this result as their starting point.
    TEST(PurgeTest, ToFirstOfJanuaryMakesOneHistoryDatabasePerYearAndKeepsTheBalances)
    {
        MemoryFileSystem fs = threeYears();
        const auto before = balances(fs);
        const CommandResult purged = run(fs, { "purge", "{db}", "--before", "2005-01-01", "--yes" });
        ASSERT_EQ(purged.exitCode, 0) << purged.err;
        EXPECT_NE(purged.err.find("Purge Complete. 5 Transactions purged from active file."), std::string::npos)
            << purged.err;
        // Five of Checking's six payments have left the active file, yet it must still show
        // 229.50, so their sum has to be carried in the accounts that stay.
        EXPECT_EQ(balances(fs), before);
        EXPECT_EQ(numbers(fs, kDb), (std::set<int> { 6 }));
        EXPECT_EQ(numbers(fs, at("home03")), (std::set<int> { 1, 2 }));
        EXPECT_EQ(numbers(fs, at("home04")), (std::set<int> { 3, 4, 5 }));
        // A history database is made only for a year that has something to move: nothing is dated
        // 2002, and the one 2005 payment is not before the cutoff.
        EXPECT_FALSE(fs.exists(at("home02.trn")));
        EXPECT_FALSE(fs.exists(at("home05.trn")));
        // The history databases hold every account and the balances of their own years.
        EXPECT_EQ(balances(fs, at("home04")).size(), 4u);
        // 1000 less 10 and 300.
        EXPECT_DOUBLE_EQ(balances(fs, at("home03"))["Checking"], 690);
        // 690 carried over from 2003, less 20.50, 310 and the transfer of 100.
        EXPECT_DOUBLE_EQ(balances(fs, at("home04"))["Checking"], 259.5);
        EXPECT_EQ(stat(fs, kDb, "purged_before"), "2005-01-01T00:00:00");
        EXPECT_EQ(stat(fs, kDb, "archived"), "false");
        EXPECT_EQ(stat(fs, at("home03"), "archived"), "true");
        // In a history database the two dates enclose the period it covers: purged_before is its
        // start and archive_to its end, itself excluded. In the active database purged_before is
        // where the remaining transactions begin.
        EXPECT_EQ(stat(fs, at("home03"), "purged_before"), "2003-01-01T00:00:00");
        EXPECT_EQ(stat(fs, at("home03"), "archive_to"), "2004-01-01T00:00:00");
        for (const char* db : { kDb, "/b/home03", "/b/home04" })
            EXPECT_EQ(runCommand(fs, { "check", db }).exitCode, 0) << db;
        // Nothing is left beside the databases.
        for (const std::string& name : fs.names())
            EXPECT_TRUE(name.size() > 4 && name.back() != '~' && name.back() != '-') << name;
    }

    // Transaction 4 alone is reopened. The reconciled ones around it must stay too, and no history
    // file for 2003 may appear, although that year by itself could have been purged.
    TEST(PurgeTest, OneUnreconciledTransactionRefusesTheWholePurge)
    {
        MemoryFileSystem fs = threeYears();
        ok(fs, { "reconcile", "{db}", "4", "--undo" });
        const auto files = everyFile(fs);
        const CommandResult refused = run(fs, { "purge", "{db}", "--before", "2005-01-01", "--yes" });
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.err.find("Cannot Purge! Account 'Checking' has transactions that are UnReconciled"),
                  std::string::npos)
            << refused.err;
        EXPECT_EQ(everyFile(fs), files);
    }

    // One snapshot serves both refusals, since neither run may write anything. The first cutoff
    // lies before the earliest payment of 2003-02-01; the second is valid but lacks --yes, so its
    // question is answered Cancel.
    TEST(PurgeTest, NothingBeforeTheCutoffAndTheQuestionDeclined)
    {
        MemoryFileSystem fs = threeYears();
        const auto files = everyFile(fs);
        const CommandResult nothing = run(fs, { "purge", "{db}", "--before", "2002-01-01", "--yes" });
        EXPECT_EQ(nothing.exitCode, 1);
        EXPECT_NE(nothing.err.find("No transactions to purge"), std::string::npos) << nothing.err;
        const CommandResult declined = run(fs, { "purge", "{db}", "--before", "2005-01-01" });
        EXPECT_EQ(declined.exitCode, 1);
        EXPECT_NE(declined.err.find("Are you sure you wish to purge all transactions dated prior to 01-Jan-05"),
                  std::string::npos)
            << declined.err;
        EXPECT_EQ(everyFile(fs), files);
    }

    // The first cutoff cuts 2004 in two: payment 3 of March moves, 4 and 5 stay. The second purge
    // then has to extend an existing history database and create another in the same run.
    TEST(PurgeTest, AMidYearCutoffEndsThatYearsHistoryAndASecondPurgeAppends)
    {
        MemoryFileSystem fs = threeYears();
        const auto before = balances(fs);
        ok(fs, { "purge", "{db}", "--before", "2004-06-01", "--yes" });
        EXPECT_EQ(stat(fs, at("home04"), "purged_before"), "2004-01-01T00:00:00");
        // The period ends at the cutoff and not at the end of the year, because transactions from
        // June on are still in the active file.
        EXPECT_EQ(stat(fs, at("home04"), "archive_to"), "2004-06-01T00:00:00");
        EXPECT_EQ(stat(fs, kDb, "purged_before"), "2004-06-01T00:00:00");
        EXPECT_EQ(numbers(fs, at("home04")), (std::set<int> { 3 }));
        // Kept to show below that the append does not rewrite the accounts.
        const MemoryFileSystem::Bytes accounts = fs.bytes(at("home04.acc"));

        // The second purge adds to 2004 and begins 2005.
        ok(fs, { "reconcile", "{db}", "6" });
        ok(fs, { "purge", "{db}", "--before", "2005-03-01", "--yes" });
        EXPECT_EQ(balances(fs), before);
        EXPECT_EQ(numbers(fs, at("home04")), (std::set<int> { 3, 4, 5 }));
        EXPECT_EQ(numbers(fs, at("home05")), (std::set<int> { 6 }));
        // With 4 and 5 added the year is complete, so its end moves from the June cutoff to the
        // next 1 January, while 2005 ends at the new cutoff.
        EXPECT_EQ(stat(fs, at("home04"), "archive_to"), "2005-01-01T00:00:00");
        EXPECT_EQ(stat(fs, at("home05"), "archive_to"), "2005-03-01T00:00:00");
        // The 2004 accounts are the ones the first purge wrote; only the header changed.
        const MemoryFileSystem::Bytes appended = fs.bytes(at("home04.acc"));
        // Fatal because the comparison below reads as many bytes from the second file as the first
        // one has; a shorter file would be read past its end.
        ASSERT_EQ(appended.size(), accounts.size());
        EXPECT_TRUE(std::equal(accounts.begin() + 3336, accounts.end(), appended.begin() + 3336));
        // Number 6 has moved as well, so the equal balances above come from the accounts alone.
        EXPECT_TRUE(readDatabase(fs, kDb).transactions.empty());
    }

    // Only the .trn file is removed and home04.acc stays, so the purge meets a history database
    // with half of its files.
    TEST(PurgeTest, AMissingHistoryFileIsCreatedAgainOnlyWhenTheUserSaysSo)
    {
        MemoryFileSystem fs = threeYears();
        ok(fs, { "purge", "{db}", "--before", "2004-06-01", "--yes" });
        fs.remove(at("home04.trn"));
        const auto files = everyFile(fs);
        // Without --yes every question is answered Cancel.
        const CommandResult declined = run(fs, { "purge", "{db}", "--before", "2005-01-01" });
        EXPECT_EQ(declined.exitCode, 1);
        EXPECT_EQ(everyFile(fs), files);
        const CommandResult created = run(fs, { "purge", "{db}", "--before", "2005-01-01", "--yes" });
        ASSERT_EQ(created.exitCode, 0) << created.err;
        EXPECT_NE(created.err.find("Could not open history file /b/home04.trn for append"), std::string::npos);
        EXPECT_NE(created.err.find("Create new history file? [OK]"), std::string::npos) << created.err;
        // Transaction 3 was in the removed file and does not come back: the new history holds only
        // what this purge moves.
        EXPECT_EQ(numbers(fs, at("home04")), (std::set<int> { 4, 5 }));
    }

    // The first six characters of budget04 are budget, and with the year 2004 the history name
    // becomes budget04 again. Without the refusal, the purge would write its history over the
    // active files.
    TEST(PurgeTest, AHistoryNameThatIsTheDatabasesOwnIsRefused)
    {
        MemoryFileSystem fs = threeYears();
        for (const char* ext : { ".trn", ".acc", ".lck" })
            ASSERT_TRUE(fs.rename(std::string(kDb) + ext, at("budget04") + ext));
        const auto files = everyFile(fs);
        const CommandResult refused = runCommand(fs, { "purge", at("budget04"), "--before", "2005-01-01", "--yes" });
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.err.find("would have the name of this database"), std::string::npos) << refused.err;
        EXPECT_EQ(everyFile(fs), files);
    }

    // The reverse of a full purge. The records are compared by number and by bytes, so a
    // transaction that came back altered would fail as well as a missing one.
    TEST(MergeTest, BalancesThatAgreeBringEverythingBackAndDeleteTheHistory)
    {
        MemoryFileSystem fs = threeYears();
        const DatabaseState original = readDatabase(fs, kDb);
        const auto before = balances(fs);
        ok(fs, { "purge", "{db}", "--before", "2005-01-01", "--yes" });
        const CommandResult merged = run(fs, { "merge", "{db}", "--from-year", "2003", "--yes" });
        ASSERT_EQ(merged.exitCode, 0) << merged.err;
        EXPECT_NE(merged.err.find("Merge Complete. 5 Transactions were merged into active file."), std::string::npos)
            << merged.err;
        EXPECT_EQ(merged.err.find("Warning"), std::string::npos) << merged.err;
        EXPECT_EQ(readDatabase(fs, kDb).transactions, original.transactions);
        EXPECT_EQ(balances(fs), before);
        // The boundary goes back to the start of the first merged year; it is not cleared,
        // although every transaction is in the active file again.
        EXPECT_EQ(stat(fs, kDb, "purged_before"), "2003-01-01T00:00:00");
        for (const char* file : { "home03.trn", "home03.acc", "home04.trn", "home04.acc" })
            EXPECT_FALSE(fs.exists(at(file))) << file;
        EXPECT_EQ(runCommand(fs, { "check", kDb }).exitCode, 0);
    }

    // Runs the merge once with agreeing balances, which deletes the history, and once with
    // differing ones, which keeps it.
    TEST(MergeTest, TheLockFileOfADeletedHistoryDatabaseGoesWithIt)
    {
        for (const bool differ : { false, true }) {
            MemoryFileSystem fs = threeYears();
            ok(fs, { "purge", "{db}", "--before", "2005-01-01", "--yes" });
            // Opening a history database to look at it leaves its lock file beside it.
            EXPECT_EQ(numbers(fs, at("home03")), (std::set<int> { 1, 2 }));
            ASSERT_TRUE(fs.exists(at("home03.lck")));
            // Sets the contrast for the checks below: home04 has not been opened since the purge
            // wrote it, and the change made below writes its bytes directly, so no lock file
            // appears there either.
            ASSERT_FALSE(fs.exists(at("home04.lck")));
            if (differ)
                changeHistoryBehindTheProgram(fs);
            const CommandResult merged = run(fs, { "merge", "{db}", "--from-year", "2003", "--yes" });
            ASSERT_EQ(merged.exitCode, 0) << merged.err;
            // Kept history keeps its lock file; deleted history takes it along.
            EXPECT_EQ(fs.exists(at("home03.trn")), differ);
            EXPECT_EQ(fs.exists(at("home03.lck")), differ);
            EXPECT_FALSE(fs.exists(at("home04.lck")));
            EXPECT_TRUE(fs.exists(std::string(kDb) + ".lck"));
        }
    }

    // Merging begins at the given year and runs up to the purge boundary, so 2004 returns and the
    // boundary moves back to its first day. 2003 is not touched and can be merged later.
    TEST(MergeTest, MergingTheLastYearOnlyKeepsTheEarlierHistory)
    {
        MemoryFileSystem fs = threeYears();
        ok(fs, { "purge", "{db}", "--before", "2005-01-01", "--yes" });
        ok(fs, { "merge", "{db}", "--from-year", "2004", "--yes" });
        EXPECT_EQ(numbers(fs, kDb), (std::set<int> { 3, 4, 5, 6 }));
        EXPECT_EQ(stat(fs, kDb, "purged_before"), "2004-01-01T00:00:00");
        EXPECT_FALSE(fs.exists(at("home04.trn")));
        EXPECT_EQ(numbers(fs, at("home03")), (std::set<int> { 1, 2 }));
    }

    // The altered payment touches two accounts, Checking that paid and Food that received, so
    // exactly two warnings are expected: none for Savings or Rent, and none for 2003.
    TEST(MergeTest, BalancesThatDifferWarnOncePerAccountAndYearAndKeepTheHistory)
    {
        MemoryFileSystem fs = threeYears();
        ok(fs, { "purge", "{db}", "--before", "2005-01-01", "--yes" });
        changeHistoryBehindTheProgram(fs);
        const CommandResult merged = run(fs, { "merge", "{db}", "--from-year", "2003", "--yes" });
        ASSERT_EQ(merged.exitCode, 0) << merged.err;
        EXPECT_NE(merged.err.find("Warning Account Checking   (Year: 2004) differs by $5.00"), std::string::npos)
            << merged.err;
        EXPECT_NE(merged.err.find("Warning Account Food       (Year: 2004) differs by $5.00"), std::string::npos)
            << merged.err;
        std::size_t warnings = 0;
        // Searching again from one character further on counts every occurrence, so a warning
        // printed twice would be noticed.
        for (std::size_t pos = merged.err.find("Warning Account"); pos != std::string::npos;
             pos = merged.err.find("Warning Account", pos + 1))
            ++warnings;
        EXPECT_EQ(warnings, 2u) << merged.err;
        for (const char* file : { "home03.trn", "home03.acc", "home04.trn", "home04.acc" })
            EXPECT_TRUE(fs.exists(at(file))) << file;
        // The difference does not stop the merge: all six transactions are active again and the
        // exit code is 0. The kept history files are then a second copy of 1 to 5.
        EXPECT_EQ(numbers(fs, kDb), (std::set<int> { 1, 2, 3, 4, 5, 6 }));
    }

    // The first four commands are all refused, so the snapshot taken here must still hold after
    // the last of them.
    TEST(MergeTest, TheDialogsChecksOfTheYear)
    {
        MemoryFileSystem fs = threeYears();
        const auto files = everyFile(fs);
        // Never purged: the question, answered Cancel without --yes.
        CommandResult result = run(fs, { "merge", "{db}", "--from-year", "2003" });
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("No Transactions have been purge from this Database. Are you sure? [Cancel]"),
                  std::string::npos)
            << result.err;
        // Answered OK: the boundary is the first transaction's date, and no history file exists.
        result = run(fs, { "merge", "{db}", "--from-year", "2004", "--yes" });
        EXPECT_EQ(result.exitCode, 1);
        // The first transaction is dated 2003-02-01, so 2004 lies after the boundary and counts as
        // not archived.
        EXPECT_NE(result.err.find("Invalid year. Transactions during that year are not archived."), std::string::npos)
            << result.err;
        result = run(fs, { "merge", "{db}", "--from-year", "2002", "--yes" });
        EXPECT_EQ(result.exitCode, 1);
        // 2002 lies before that boundary, so it passes the check of the year and fails only when
        // its history file is opened.
        EXPECT_NE(result.err.find("Error opening account file: /b/home02.acc"), std::string::npos) << result.err;
        // A year before 1970 gives exit code 2, where the refusals above give 1.
        EXPECT_EQ(run(fs, { "merge", "{db}", "--from-year", "1969" }).exitCode, 2);
        EXPECT_EQ(everyFile(fs), files);

        ok(fs, { "purge", "{db}", "--before", "2005-01-01", "--yes" });
        result = run(fs, { "merge", "{db}", "--from-year", "2005", "--yes" });
        EXPECT_EQ(result.exitCode, 1);
        // The boundary is now 2005-01-01, so 2005 is the first year that is still active and has
        // nothing to merge.
        EXPECT_NE(result.err.find("Invalid year. Transactions during that year are not archived."), std::string::npos);
    }

    /// A failure at any write, sync, rename or removal of a purge or merge: reported, and every file
    /// exactly as before; or, past the point where the change is complete, the change whole.
    struct Operation
    {
        // Becomes the last part of the test's name, so it may hold only letters, digits and
        // underscores and has to be unique in the list.
        const char* name;
        // Run once on the baseline, without injected failures, to bring the databases into the
        // state the command needs.
        std::vector<std::vector<std::string>> setup;
        std::vector<std::string> command;
    };

    // Adds nothing of its own; it carries the Operation, so every TEST_P below runs once for the
    // purge and once for the merge.
    class FailureTest : public ::testing::TestWithParam<Operation>
    {
    };

    // A run without faults first counts the points at which the command can fail. The command is
    // then repeated on a fresh copy of the baseline for each kind of fault at each of those
    // points, so 50 points would mean 150 runs.
    TEST_P(FailureTest, LeavesEveryFileAsItWasOrTheChangeComplete)
    {
        MemoryFileSystem baseline = threeYears();
        for (const auto& step : GetParam().setup)
            ok(baseline, step);
        const std::vector<std::string> command = GetParam().command;
        const auto files = everyFile(baseline);

        MemoryFileSystem dry = baseline.copy();
        InjectingFileSystem counting(dry);
        ASSERT_EQ(run(counting, command).exitCode, 0);
        const long long points = counting.points();
        // Opens the database before the snapshot because the completed runs below are opened
        // before they are compared; both sides then show the same effects of an open.
        readDatabase(dry, kDb);
        const auto after = everyFile(dry);

        int unchanged = 0, completed = 0;
        for (auto fault : { InjectingFileSystem::Fault::Error, InjectingFileSystem::Fault::NoSpace,
                            InjectingFileSystem::Fault::ShortWrite }) {
            for (long long point = 1; point <= points; ++point) {
                MemoryFileSystem fs = baseline.copy();
                InjectingFileSystem injecting(fs);
                injecting.arm(point, fault);
                const CommandResult result = run(injecting, command);
                // Points count from 1 and the log from 0, so entry point - 1 is the step that was
                // made to fail.
                const std::string where = std::string(faultName(fault)) + " at "
                    + injecting.log()[std::size_t(point - 1)] + ", exit " + std::to_string(result.exitCode) + ": "
                    + result.err;
                // The program syncs the files again when it closes the database; a failure there comes after
                // the operation reported its completion.
                const bool complete = result.err.find(" Complete. ") != std::string::npos;
                if (!complete) {
                    EXPECT_NE(result.exitCode, 0) << where;
                    EXPECT_EQ(everyFile(fs), files) << where;
                    EXPECT_NE(result.err.find("Nothing was changed"), std::string::npos) << where;
                    ++unchanged;
                } else {
                    // Old files whose removal failed at the very end go at the next open.
                    readDatabase(fs, kDb);
                    EXPECT_EQ(everyFile(fs), after) << where;
                    ++completed;
                }
                // Whatever the outcome, each .trn file found must belong to a database that passes
                // the check, history databases included.
                for (const std::string& name : fs.names())
                    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".trn") == 0) {
                        const std::string db = name.substr(0, name.size() - 4);
                        const CommandResult check = runCommand(fs, { "check", db });
                        EXPECT_EQ(check.exitCode, 0) << db << " after " << where << "\n" << check.err;
                    }
                // Ends at the first failing point, as the remaining ones would mostly repeat the
                // same report.
                if (HasFailure())
                    return;
            }
        }
        std::cout << "[failures] " << GetParam().name << ": " << points << " points, " << unchanged
                  << " runs unchanged, " << completed << " completed\n";
    }

    /// Stopped after any number of its changes, a purge or merge is completed or undone by the next open,
    /// whole: the database and the history databases are all from before, or all from after.
    TEST_P(FailureTest, StoppedAnywhereTheNextOpenCompletesOrUndoesItWhole)
    {
        MemoryFileSystem baseline = threeYears();
        for (const auto& step : GetParam().setup)
            ok(baseline, step);
        const std::vector<std::string> command = GetParam().command;
        // The active database is read first because opening it is what completes or undoes an
        // interrupted operation, history files included. Read the other way round, the histories
        // would be seen in their unsettled state.
        auto states = [](FileSystem& fs) {
            std::vector<DatabaseState> found { readDatabase(fs, kDb) };
            for (const char* db : { "/b/home03", "/b/home04", "/b/home05" })
                found.push_back(readDatabase(fs, db));
            return found;
        };
        // Both lists come from states, so they have the same length and order. A database that
        // opens in neither list counts as equal, which covers a history year that does not exist.
        auto same = [](const std::vector<DatabaseState>& a, const std::vector<DatabaseState>& b) {
            for (std::size_t i = 0; i < a.size(); ++i)
                if (a[i].opened != b[i].opened || (a[i].opened && !a[i].sameContent(b[i])))
                    return false;
            return true;
        };
        MemoryFileSystem dry = baseline.copy();
        InjectingFileSystem counting(dry);
        ASSERT_EQ(run(counting, command).exitCode, 0);
        // A copy of its own, since reading the states opens databases and may write, and the
        // baseline must stay as it is for every later run.
        MemoryFileSystem beforeFiles = baseline.copy();
        const std::vector<DatabaseState> before = states(beforeFiles);
        const std::vector<DatabaseState> after = states(dry);
        int completed = 0, undone = 0;
        for (long long stop = 0; stop < counting.points(); ++stop) {
            MemoryFileSystem fs = baseline.copy();
            StoppingFileSystem stopping(fs, stop);
            // The result is ignored on purpose: what counts is what the stopped run left in the
            // files.
            run(stopping, command);
            // Reads through fs and not through the stopping layer, so the open that settles the
            // operation can write again, as after a restart.
            const std::vector<DatabaseState> found = states(fs);
            // The two states differ, so at most one of these is true, and a mixture of old and new
            // databases makes both false.
            const bool isBefore = same(found, before), isAfter = same(found, after);
            EXPECT_TRUE(isBefore || isAfter) << "stopped after " << stop << " changes";
            EXPECT_TRUE(found.front().problems.empty()) << "stopped after " << stop << " changes";
            for (const std::string& name : fs.names())
                EXPECT_TRUE(name.back() != '~' && name.back() != '-') << name << " left, stopped after " << stop;
            completed += isAfter;
            undone += isBefore;
            if (HasFailure())
                return;
        }
        // A step that fails, and the machine stopping while the program puts the files back.
        for (long long failing = 1; failing <= counting.points(); ++failing)
            for (long long later = 0; later < 12; ++later) {
                MemoryFileSystem fs = baseline.copy();
                InjectingFileSystem injecting(fs);
                injecting.arm(failing, InjectingFileSystem::Fault::Error);
                // The stopping layer lies outside the injecting one and counts on past the failed
                // step. With failing 7 and later 2, change 7 fails and two more are let through
                // before the stop, in the middle of putting files back.
                StoppingFileSystem stopping(injecting, failing + later);
                run(stopping, command);
                const std::vector<DatabaseState> found = states(fs);
                const bool isBefore = same(found, before), isAfter = same(found, after);
                EXPECT_TRUE(isBefore || isAfter) << "failed at " << failing << ", stopped " << later << " later";
                completed += isAfter;
                undone += isBefore;
                if (HasFailure())
                    return;
            }
        std::cout << "[stopped] " << GetParam().name << ": " << counting.points() << " moments, " << undone
                  << " undone, " << completed << " completed\n";
    }

    /// The open after a stop names what it did: a committed purge is completed, one being put back is undone.
    TEST(PurgeTest, AFailedSwapNamesTheDatabasesFileOnceWithItsError)
    {
        MemoryFileSystem baseline = threeYears();
        const std::vector<std::string> command = { "purge", kDb, "--before", "2005-01-01", "--yes" };
        MemoryFileSystem dry = baseline.copy();
        InjectingFileSystem counting(dry);
        ASSERT_EQ(runCommand(counting, command).exitCode, 0);
        const auto& log = counting.log();
        const std::string into = "rename home.tr~ -> home.trn";
        // The position in the log plus 1 is the point to arm. If the step is not found this gives
        // the size plus 1, which the assertion below catches.
        const long long point = std::find(log.begin(), log.end(), into) - log.begin() + 1;
        ASSERT_LE(point, static_cast<long long>(log.size())) << into;
        MemoryFileSystem fs = baseline.copy();
        InjectingFileSystem injecting(fs);
        injecting.arm(point, InjectingFileSystem::Fault::Error);
        const CommandResult result = runCommand(injecting, command);
        EXPECT_EQ(result.exitCode, 1);
        // The message has to name the file the user knows, home.trn, and not the temporary file
        // that was to replace it.
        EXPECT_NE(result.err.find("Purge Failed: Error replacing file " + at("home.trn") + " ("), std::string::npos)
            << result.err;
        // The word would be doubled if two layers each put it in front of the same message.
        EXPECT_EQ(result.err.find("Error Error"), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find(".tr~"), std::string::npos) << result.err;
    }

    TEST(InterruptedPurgeTest, TheNextOpenSaysWhetherItCompletedOrUndidThePurge)
    {
        MemoryFileSystem baseline = threeYears();
        const std::vector<std::string> command = { "purge", kDb, "--before", "2005-01-01", "--yes" };
        MemoryFileSystem dry = baseline.copy();
        InjectingFileSystem counting(dry);
        ASSERT_EQ(runCommand(counting, command).exitCode, 0);
        const auto& log = counting.log();
        // This rename is the commit: a stop after it is completed by the next open. Its number is
        // found from the log of a clean run, so the test follows along if steps before it are
        // added.
        const long long commit = std::find(log.begin(), log.end(), "rename home.pl~ -> home.sw~") - log.begin() + 1;
        ASSERT_LE(commit, static_cast<long long>(log.size()));

        // Stopped just after the commit: completed.
        MemoryFileSystem forward = baseline.copy();
        StoppingFileSystem stopAfterCommit(forward, commit + 1);
        runCommand(stopAfterCommit, command);
        // Shows that the run really stopped halfway; otherwise the open below would have nothing
        // to complete.
        EXPECT_TRUE(forward.exists(std::string(kDb) + ".sw~"));
        DatabaseState state = readDatabase(forward, kDb);
        EXPECT_NE(std::find(state.messages.begin(), state.messages.end(),
                            "Purge was interrupted before it finished. It has now been completed."),
                  state.messages.end());
        EXPECT_EQ(numbers(forward, kDb), (std::set<int> { 6 }));

        // The first swap after the commit fails, and the stop comes while files go back: undone.
        MemoryFileSystem backward = baseline.copy();
        InjectingFileSystem injecting(backward);
        injecting.arm(commit + 2, InjectingFileSystem::Fault::Error);
        // One change more than the failing step is let through, so the program has begun to undo
        // the purge but cannot finish.
        StoppingFileSystem stopWhileUndoing(injecting, commit + 3);
        runCommand(stopWhileUndoing, command);
        // This file is there once undoing has begun. It makes the next open go on backwards,
        // although the commit had already been made.
        EXPECT_TRUE(backward.exists(std::string(kDb) + ".rb~"));
        state = readDatabase(backward, kDb);
        EXPECT_NE(std::find(state.messages.begin(), state.messages.end(),
                            "Purge was interrupted before it finished. The files are as they were before it."),
                  state.messages.end());
        EXPECT_EQ(numbers(backward, kDb), (std::set<int> { 1, 2, 3, 4, 5, 6 }));
        // The history made by the purge has to go as well, or transactions 1 and 2 would exist in
        // both databases.
        EXPECT_FALSE(backward.exists(at("home03.trn")));
    }

    // The purge reconciles 6 in its setup because its cutoff lies after that payment and would
    // otherwise be refused. The merge starts from a full purge, so it brings back and deletes two
    // history databases at once.
    INSTANTIATE_TEST_SUITE_P(
        PurgeAndMerge, FailureTest,
        ::testing::Values(
            // Adds to 2004 and creates 2005.
            Operation { "purge",
                        { { "purge", "{db}", "--before", "2004-06-01", "--yes" }, { "reconcile", "{db}", "6" } },
                        { "purge", "{db}", "--before", "2005-03-01", "--yes" } },
            Operation { "merge",
                        { { "purge", "{db}", "--before", "2005-01-01", "--yes" } },
                        { "merge", "{db}", "--from-year", "2003", "--yes" } }),
        [](const ::testing::TestParamInfo<Operation>& param) { return std::string(param.param.name); });

} // namespace
} // namespace kestrava::test
