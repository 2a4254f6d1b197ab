/*
 * Checks how AccountFile and TransactionFile merge a history file into an active database, using
 * files held in memory. Each harness struct owns a file system, a fake interface, the file object
 * under test and the list or table that its callbacks fill. A test puts a history image in place,
 * calls merge, and then checks the collected records, the counters and the messages. Throughout, a
 * merge brings records into memory, while the active file's own state, such as byte order and
 * conversion need, stays as it was. Damaged input must leave everything unchanged.
 */
#include "StorageTestSupport.h"

#include "storage/AccountFile.h"
#include "storage/MemoryFileSystem.h"
#include "storage/TransactionFile.h"
#include "tests/support/FakeUserInterface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace kestrava::test {
namespace {

    constexpr DateValue kJan2004 = 1072915200;
    constexpr DateValue kJan2005 = 1104537600;
    const std::string kHistoryAcc = "/db/Househ04.acc";
    const std::string kHistoryTrn = "/db/Househ04.trn";
    const std::string kActiveTrn = "/db/Household.trn";

    AccountFileHeader historyHeader(std::int32_t version = kVersion104)
    {
        AccountFileHeader header = AccountFileHeader::forNewDatabase();
        header.version = version;
        header.next_acc_no = 6;
        // Earlier than the kJan2005 that the active side starts with, so a test can see that the
        // merge moved the purge date back.
        header.purged_before = kJan2004;
        header.archive_to = kJan2005;
        header.archived = 1;
        return header;
    }

    // account() takes the opening balance as its fourth argument; this sets the current balance
    // separately. Car thus has 30 and 75, and a mix-up of the two would show.
    AccountRecord withBalance(AccountRecord a, double balance)
    {
        a.balance = balance;
        return a;
    }

    /// The history accounts: two the active database knows, one it has lost, one deleted.
    std::vector<AccountRecord> historyAccounts()
    {
        AccountRecord gone = account(4, "Gone", 'E', 9);
        gone.deleted = 1;
        return { account(1, "Food-hist", 'E', 100), account(2, "Bank-hist", 'B', 200),
                 withBalance(account(5, "Car", 'A', 30), 75), gone };
    }

    /// An active database's account table and file, and the history files beside it.
    struct AccountMerge
    {
        AccountMerge()
            : file(fs, ui)
        {
            file.setPath("/db/Household.acc");
            file.header().next_acc_no = 6;
            table.push_back(withBalance(account(1, "Food", 'E', 1), 50));
            table.push_back(account(2, "Bank", 'B', 2));
            // Places follow from the numbers: account 1 is at 3336 and account 2 at 3520, as if
            // both had been loaded from the active file.
            for (AccountRecord& a : table)
                a.file_pos = 3336 + 184 * (a.acc_no - 1);
        }

        // Gives AccountFile::merge access to the table through three callbacks: find by number,
        // count, and append. The lookup returns a pointer into the table, so the merge changes a
        // known account in place, and null tells it that the account must be added. purgedBefore
        // is passed along and updated by the call.
        bool merge(const std::string& path = kHistoryAcc)
        {
            return file.merge(
                path,
                [this](int number) -> AccountRecord* {
                    for (AccountRecord& a : table)
                        if (a.acc_no == number)
                            return &a;
                    return nullptr;
                },
                [this] { return int(table.size()); },
                [this](const AccountRecord& a) {
                    if (failAdds)
                        return false;
                    table.push_back(a);
                    return true;
                },
                purgedBefore);
        }

        MemoryFileSystem fs;
        FakeUserInterface ui;
        AccountFile file;
        // A deque, because appending to it leaves pointers to existing elements valid. With a
        // vector, an added account could move the records that the lookup has already handed out.
        std::deque<AccountRecord> table;
        DateValue purgedBefore = kJan2005;
        // When set, the append callback refuses the record, which stands in for running out of
        // memory.
        bool failAdds = false;
    };

    // Tests with a single case use the inherited members directly. Those that loop over cases
    // build a fresh AccountMerge each time, so no table, message or purge date carries over from
    // one case to the next.
    class AccountMergeTest : public ::testing::Test, public AccountMerge
    {
    };

    TEST_F(AccountMergeTest, KnownAccountsTakeTheOpeningBalanceAndOthersAreAddedInBothByteOrders)
    {
        for (bool reversed : { false, true }) {
            SCOPED_TRACE(reversed ? "reversed" : "native");
            AccountMerge fresh;
            Bytes bytes = accountFile(historyHeader(), historyAccounts(), reversed);
            fresh.fs.put(kHistoryAcc, bytes);
            ASSERT_TRUE(fresh.merge());
            EXPECT_TRUE(fresh.ui.messages.empty());
            EXPECT_EQ(fresh.purgedBefore, kJan2004);
            // Two active accounts plus Car. Food and Bank are matched by number although their
            // names differ, and the deleted account is not brought in.
            ASSERT_EQ(fresh.table.size(), 3u);
            // Only the opening balance comes over; the active record keeps its name and place.
            EXPECT_EQ(fresh.table[0].start_bal, 100);
            EXPECT_STREQ(fresh.table[0].name, "Food");
            EXPECT_EQ(fresh.table[0].balance, 50);
            EXPECT_EQ(fresh.table[0].file_pos, 3336);
            EXPECT_EQ(fresh.table[1].start_bal, 200);
            const AccountRecord& added = fresh.table[2];
            EXPECT_EQ(added.acc_no, 5);
            EXPECT_STREQ(added.name, "Car");
            EXPECT_EQ(added.type, 'A');
            EXPECT_EQ(added.start_bal, 30);
            // The history file's current balance is kept apart in premerge_bal, while start_bal
            // takes its opening balance.
            EXPECT_EQ(added.premerge_bal, 75);
            // Position 0 means that the account has no slot in the active file yet; the place it
            // had in the history file must not be carried over.
            EXPECT_EQ(added.file_pos, 0);
            EXPECT_EQ(fresh.fs.bytes(kHistoryAcc), bytes);
            EXPECT_FALSE(fresh.file.reversed());
        }
    }

    TEST_F(AccountMergeTest, OlderVersionsReadTheirShortHeader)
    {
        struct Case
        {
            std::int32_t version;
            std::size_t headerSize;
            std::vector<std::string> messages;
        };
        // A version mismatch is a warning and the merge still goes through. The header size has to
        // follow the version, because records read from the wrong offset would give neither the
        // balance of 100 nor the name Car.
        const Case cases[] = {
            { kVersion102, AccountFileHeader::kOldSize, {} },
            { kVersion103, AccountFileHeader::kOldSize, { "Account file version mismatch" } },
            { 0x312E3039, AccountFileHeader::kSize, { "Account file version mismatch" } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.version);
            AccountMerge fresh;
            fresh.fs.put(kHistoryAcc, accountFile(historyHeader(c.version), historyAccounts(), false, c.headerSize));
            ASSERT_TRUE(fresh.merge());
            EXPECT_EQ(fresh.ui.messages, c.messages);
            EXPECT_EQ(fresh.purgedBefore, kJan2004);
            ASSERT_EQ(fresh.table.size(), 3u);
            EXPECT_EQ(fresh.table[0].start_bal, 100);
            EXPECT_STREQ(fresh.table[2].name, "Car");
        }
    }

    TEST_F(AccountMergeTest, MissingOrDamagedFilesChangeNothing)
    {
        Bytes good = accountFile(historyHeader(), historyAccounts());
        Bytes flipped = good;
        flipped[0] = 'X';
        struct Case
        {
            const char* name;
            // No value means that the file doesn't exist, which is a different case from a file
            // with zero bytes.
            std::optional<Bytes> bytes;
            std::string message;
        };
        const Case cases[] = {
            { "missing", std::nullopt, "Error opening account file: " + kHistoryAcc + " (No such file or directory)" },
            { "empty", Bytes {}, "Account File is corrupted" },
            { "zeroed", Bytes(good.size(), 0), "Account File is corrupted" },
            { "wrong magic", flipped, "Account File is corrupted" },
            { "short header", Bytes(good.begin(), good.begin() + 1000), "Account File is corrupted" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            AccountMerge fresh;
            if (c.bytes)
                fresh.fs.put(kHistoryAcc, *c.bytes);
            EXPECT_FALSE(fresh.merge());
            EXPECT_EQ(fresh.ui.messages, std::vector<std::string> { c.message });
            EXPECT_EQ(fresh.purgedBefore, kJan2005);
            ASSERT_EQ(fresh.table.size(), 2u);
            EXPECT_EQ(fresh.table[0].start_bal, 1);
        }
    }

    TEST_F(AccountMergeTest, StopsAtTheAccountLimit)
    {
        // Leaves exactly one free place. The fillers are numbered from 102 up, so they can't be
        // taken for accounts 7 and 8.
        while (table.size() < std::size_t(AccountFile::kMaxLoaded - 1))
            table.push_back(account(std::int16_t(100 + table.size()), "Filler"));
        fs.put(kHistoryAcc, accountFile(historyHeader(), { account(7, "Seven"), account(8, "Eight") }));
        ASSERT_TRUE(merge());
        ASSERT_EQ(table.size(), std::size_t(AccountFile::kMaxLoaded));
        // Seven takes the last place and Eight is left out without a message, though the merge
        // reports success.
        EXPECT_STREQ(table.back().name, "Seven");
        EXPECT_TRUE(ui.messages.empty());
    }

    TEST_F(AccountMergeTest, AccountThatCannotBeKeptStopsTheMerge)
    {
        fs.put(kHistoryAcc, accountFile(historyHeader(), { account(7, "Seven"), account(8, "Eight") }));
        failAdds = true;
        // The call still returns true; the message is the only sign of the failure. It appears
        // once for two accounts, because the merge stops at the first that can't be added.
        EXPECT_TRUE(merge());
        EXPECT_EQ(ui.messages,
                  std::vector<std::string> { "Out of memory while merging account file. Reload Database." });
        EXPECT_EQ(table.size(), 2u);
    }

    TEST_F(AccountMergeTest, NewAccountsAreNumberedAboveTheMergedOnes)
    {
        // The active file must exist here, unlike in the other account tests, because writeAccount
        // stores a record in it afterwards.
        fs.put("/db/Household.acc", accountFile(file.header(), {}));
        // The history file holds a number the active database has not given out yet.
        fs.put(kHistoryAcc, accountFile(historyHeader(), { account(9, "Nine"), account(6, "Six") }));
        ASSERT_TRUE(merge());
        // The counter follows the largest merged number, 9 + 1 = 10. Neither the last record, 6,
        // nor the next number of 6 in both headers would keep a new account clear of Nine.
        EXPECT_EQ(file.header().next_acc_no, 10);
        AccountRecord fresh = account(0, "New");
        ASSERT_TRUE(file.writeAccount(fresh));
        EXPECT_EQ(fresh.acc_no, 10);
        EXPECT_EQ(file.header().next_acc_no, 11);
    }

    /// An active database's transaction file and list, and the history files beside it.
    struct TransactionMerge
    {
        TransactionMerge()
            : file(fs, ui)
        {
            file.setPath(kActiveTrn);
        }

        /// Loads an active file holding transactions 20 and 21.
        void loadActive(bool reversed = false)
        {
            fs.put(
                kActiveTrn,
                transactionFile({ transaction(20, 1, 2, kJan2005, 5), transaction(21, 2, 1, kJan2005, 6) }, reversed));
            ASSERT_TRUE(file.load(collect()));
            ASSERT_EQ(file.nextNumber(), 22);
            // Drops what loading the active file left behind, so that the list and the first
            // status seen by a test come from the merge alone.
            list.clear();
            ui.statuses.clear();
        }

        // The callback keeps a pointer to this object and appends to its list, so it must not be
        // used after the object is gone.
        TransactionFile::AddTransaction collect()
        {
            return [this](const TransactionRecord& t) {
                list.push_back(t);
                return true;
            };
        }

        std::vector<std::int32_t> numbers() const
        {
            std::vector<std::int32_t> result;
            for (const TransactionRecord& t : list)
                result.push_back(t.trn_no);
            return result;
        }

        MemoryFileSystem fs;
        FakeUserInterface ui;
        TransactionFile file;
        std::vector<TransactionRecord> list;
    };

    class TransactionMergeTest : public ::testing::Test, public TransactionMerge
    {
    };

    TEST_F(TransactionMergeTest, AddsLiveHistoryRecordsInBothByteOrdersAndKeepsTheActiveState)
    {
        // The two files may differ in byte order, so all four combinations are tried; the order of
        // one must not be applied to the other.
        for (bool activeReversed : { false, true }) {
            for (bool historyReversed : { false, true }) {
                SCOPED_TRACE(std::to_string(activeReversed) + std::to_string(historyReversed));
                TransactionMerge fresh;
                fresh.loadActive(activeReversed);
                TransactionRecord gone = transaction(7, 1, 2, kJan2004 + 300, 3);
                gone.deleted = 1;
                Bytes history = transactionFile({ transaction(3, 1, 2, kJan2004 + 100, 12.5, "Groceries"),
                                                  transaction(5, 2, 1, kJan2004 + 200, 40), gone },
                                                historyReversed, kVersion104, 8);
                fresh.fs.put(kHistoryTrn, history);
                ASSERT_TRUE(fresh.file.merge(kHistoryTrn, fresh.collect()));
                EXPECT_TRUE(fresh.ui.messages.empty());
                EXPECT_EQ(fresh.numbers(), (std::vector<std::int32_t> { 3, 5 }));
                EXPECT_EQ(fresh.list[0].debit, 12.5);
                EXPECT_EQ(fresh.list[0].date, kJan2004 + 100);
                EXPECT_STREQ(fresh.list[0].item, "Groceries");
                EXPECT_EQ(fresh.list[1].acc, 2);
                // Merged numbers 3 and 5 lie below the counter, which therefore stays at 21 + 1 =
                // 22.
                EXPECT_EQ(fresh.file.nextNumber(), 22);
                EXPECT_EQ(fresh.file.reversed(), activeReversed);
                // The status text speaks of the history file's byte order, while reversed() above
                // must go on describing the active file.
                EXPECT_EQ(fresh.ui.statuses.front(),
                          historyReversed ? "Reading Transactions...Rev. Byte Order. Optimize?"
                                          : "Reading Transactions...");
                EXPECT_EQ(fresh.fs.bytes(kHistoryTrn), history);
            }
        }
    }

    TEST_F(TransactionMergeTest, NewNumbersStayAboveTheMergedOnes)
    {
        loadActive();
        // The larger number comes first, so a counter that followed the last record would end at
        // 26 and later give out 30 a second time.
        fs.put(kHistoryTrn,
               transactionFile({ transaction(30, 1, 2, kJan2004, 1), transaction(25, 1, 2, kJan2004, 1) }));
        ASSERT_TRUE(file.merge(kHistoryTrn, collect()));
        EXPECT_EQ(file.nextNumber(), 31);
        TransactionRecord fresh = transaction(0, 1, 2, kJan2005, 9);
        ASSERT_TRUE(file.write(fresh));
        EXPECT_EQ(fresh.trn_no, 31);
        // The new record goes right after the two active ones, at 36 + 368 = 404. The merged
        // records were added to memory only and take no space in the active file.
        EXPECT_EQ(fresh.file_pos, 36 + 2 * 184);
    }

    TEST_F(TransactionMergeTest, DamagedRecordsAreCountedAndSkipped)
    {
        loadActive();
        // Numbers below the active counter are ordinary in a history file unless an account is missing.
        fs.put(kHistoryTrn,
               transactionFile({ transaction(3, 0, 2, kJan2004, 1), transaction(4, 1, 2, kJan2004, 1),
                                 transaction(5, 1, 0, kJan2004, 1), transaction(0, 0, 0, 0, 0) }));
        // Records 3, 5 and the all-zero one each lack at least one account, which makes three.
        // Record 4 is also below the counter of 22 but has both accounts, so it is kept.
        ASSERT_TRUE(file.merge(kHistoryTrn, collect()));
        EXPECT_EQ(numbers(), std::vector<std::int32_t> { 4 });
        EXPECT_EQ(ui.messages,
                  std::vector<std::string> { "Warning: 3 corrupted transactions were not loaded. "
                                             "Choose File->Optimize to cleanup data file." });
        EXPECT_EQ(file.nextNumber(), 22);
    }

    TEST_F(TransactionMergeTest, OldHistoryFilesMergeTheirShortRecords)
    {
        loadActive();
        TransactionRecord t = transaction(4, 1, 2, kJan2004, 7, "Rent");
        std::strcpy(t.sub_cat, "dropped");
        fs.put(kHistoryTrn, transactionFile({ t, transaction(6, 2, 1, kJan2004, 8) }, false, kVersion102));
        ASSERT_TRUE(file.merge(kHistoryTrn, collect()));
        EXPECT_TRUE(ui.messages.empty());
        ASSERT_EQ(numbers(), (std::vector<std::int32_t> { 4, 6 }));
        EXPECT_STREQ(list[0].item, "Rent");
        EXPECT_STREQ(list[0].sub_cat, "");
        // Loading a short-record file as the active one does ask for conversion. Here just the
        // history file is old, so the active file's flag must stay clear.
        EXPECT_FALSE(file.needsConversion());
    }

    TEST_F(TransactionMergeTest, MissingOrDamagedFilesChangeNothing)
    {
        Bytes good = transactionFile({ transaction(40, 1, 2, kJan2004, 1) });
        struct Case
        {
            const char* name;
            std::optional<Bytes> bytes;
            std::string message;
        };
        const Case cases[] = {
            { "missing", std::nullopt,
              "Error opening transaction file: " + kHistoryTrn + " (No such file or directory)" },
            { "empty", Bytes {}, "Transaction file header is corrupted" },
            { "short header", Bytes(good.begin(), good.begin() + 20), "Transaction file header is corrupted" },
            { "zeroed", Bytes(good.size(), 0), "Transaction file header is corrupted" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            TransactionMerge fresh;
            fresh.loadActive();
            if (c.bytes)
                fresh.fs.put(kHistoryTrn, *c.bytes);
            EXPECT_FALSE(fresh.file.merge(kHistoryTrn, fresh.collect()));
            EXPECT_EQ(fresh.ui.messages, std::vector<std::string> { c.message });
            EXPECT_TRUE(fresh.list.empty());
            // Number 40 in the sample would have raised the counter to 41, so 22 shows that
            // nothing was taken from the refused file.
            EXPECT_EQ(fresh.file.nextNumber(), 22);
        }
    }

    TEST_F(TransactionMergeTest, VersionMismatchIsReportedAndTheMergeGoesOn)
    {
        loadActive();
        fs.put(kHistoryTrn, transactionFile({ transaction(4, 1, 2, kJan2004, 1) }, false, 0x312E3039));
        ASSERT_TRUE(file.merge(kHistoryTrn, collect()));
        // The mismatch alone doesn't stop the merge: it is reported once and record 4 is still
        // added.
        EXPECT_EQ(ui.messages, std::vector<std::string> { "Transaction file version mismatch" });
        EXPECT_EQ(numbers(), std::vector<std::int32_t> { 4 });
    }

} // namespace
} // namespace kestrava::test
