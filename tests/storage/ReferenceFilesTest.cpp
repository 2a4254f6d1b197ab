// Loads the databases in tests/data/storage, written byte by byte by make_databases.py from the
// record layouts alone, and checks every field against values stated here.
#include "StorageTestSupport.h"

#include "core/ScheduleTable.h"
#include "core/TextUtil.h"
#include "storage/DatabaseFiles.h"
#include "tests/support/FakeUserInterface.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestrava::test {
namespace {

    // 59 characters long. The 56 that version 1.02 keeps end at "aisle", so its files lose the
    // final " 9!" while the other versions keep the whole text.
    const std::string kLongItem = "Corner Market, weekly shop for the family of four, aisle 9!";

    // Holds copies of everything one load delivered, so a test can look at the records after the
    // load is done. Both flags start false, which is also what a failed openAndLock leaves behind.
    struct Loaded
    {
        std::vector<AccountRecord> accounts;
        std::vector<TransactionRecord> transactions;
        ScheduleTable schedule;
        bool loadedAccounts = false;
        bool loadedTransactions = false;
    };

    // Gives each test its own copy of one reference database, so that tests which write never
    // touch the stored files. All three files get the base name db, and setNames needs just the
    // .trn path to find the others.
    class ReferenceDatabase
    {
    public:
        explicit ReferenceDatabase(const std::string& name)
            : files(ui)
        {
            // copy_file throws if a file is missing, so a wrong name fails the test at once
            // instead of loading nothing.
            for (const char* ext : { ".acc", ".trn", ".atp" })
                std::filesystem::copy_file(std::string(KESTRAVA_TEST_DATA "/storage/") + name + ext,
                                           dir.file("db") + ext);
            files.setNames(dir.file("db.trn"));
        }

        // Locks the files and then reads transactions, accounts and schedule in turn. The
        // callbacks append a copy of each record they are handed, in order of arrival, so the
        // tests can refer to records by index.
        Loaded load()
        {
            Loaded loaded;
            if (!files.openAndLock())
                return loaded;
            loaded.loadedTransactions = files.loadTransactions([&](const TransactionRecord& t) {
                loaded.transactions.push_back(t);
                return true;
            });
            loaded.loadedAccounts = files.loadAccounts([&](const AccountRecord& a) {
                loaded.accounts.push_back(a);
                return true;
            });
            files.loadSchedule(loaded.schedule);
            return loaded;
        }

        // The order of these members matters: files is built last, from ui, and destroyed first,
        // while the directory and the user interface it uses still exist.
        TempDir dir;
        FakeUserInterface ui;
        DatabaseFiles files;
    };

    // One case of the parameterised tests: the name of the reference files and what to expect of
    // them. An itemLength of 56 also marks version 1.02, by which the tests choose the record size
    // and the fields that version lacks.
    struct Version
    {
        const char* name;
        bool reversed;
        bool current; // version 1.04: favourites stored, no conversion
        std::size_t itemLength; // 1.02 keeps only the first 56 characters of an item
    };

    class ReferenceFilesTest : public ::testing::TestWithParam<Version>
    {
    };

    TEST_P(ReferenceFilesTest, HeaderFieldsAndFavourites)
    {
        const Version v = GetParam();
        ReferenceDatabase db(v.name);
        const Loaded loaded = db.load();
        ASSERT_TRUE(loaded.loadedAccounts);
        EXPECT_TRUE(db.ui.messages.empty());
        // Both files must have found out their byte order for themselves; nothing but the name was
        // passed in.
        EXPECT_EQ(db.files.accountFile().reversed(), v.reversed);
        EXPECT_EQ(db.files.transactionFile().reversed(), v.reversed);
        // Being in reversed byte order is no reason to convert; the version alone decides.
        EXPECT_EQ(db.files.needsConversion(), !v.current);

        const AccountFileHeader& h = db.files.header();
        EXPECT_EQ(h.next_acc_no, 6);
        EXPECT_EQ(h.date_mode, '1');
        EXPECT_EQ(h.currency_char, '$');
        EXPECT_EQ(h.default_range_months, 12);
        EXPECT_EQ(h.startup_schedule, 1);
        EXPECT_EQ(h.backup_on_exit, 1);
        EXPECT_EQ(h.ignore_overexpensed, 0);
        if (v.current) {
            const ChartFavorite& f = h.chart_favorites[0];
            EXPECT_STREQ(f.name, "Groceries by month");
            EXPECT_EQ((std::vector<int> { f.columns, f.rows, f.dates, f.from, f.to, f.account, f.expense_mode,
                                          f.show_legend, f.chart_type }),
                      (std::vector<int> { 2, 0, 1, 0, 0, 2, 197, 1, 3 }));
            EXPECT_STREQ(h.chart_favorites[1].name, "");
        } else {
            // Older files get the default favourites.
            EXPECT_STREQ(h.chart_favorites[0].name, "Amount Spent - This Year");
            EXPECT_STREQ(h.chart_favorites[7].name, "Income vs Spent - Last Year");
        }
    }

    TEST_P(ReferenceFilesTest, AccountsEveryWrittenFieldDeletedOnesLeftOut)
    {
        const Version v = GetParam();
        ReferenceDatabase db(v.name);
        const Loaded loaded = db.load();
        ASSERT_EQ(loaded.accounts.size(), 4u);
        // The current header is 3000 bytes longer than the older one because it stores the
        // favourites. Account records take 184 bytes in each version tested, so their positions
        // differ by the header alone.
        const std::size_t header = v.current ? 3336 : 336;

        const AccountRecord& checking = loaded.accounts[0];
        EXPECT_EQ(checking.file_pos, std::int32_t(header));
        EXPECT_EQ(checking.acc_no, 1);
        EXPECT_EQ(checking.deleted, 0);
        EXPECT_EQ(checking.open_date, 946684800);
        EXPECT_EQ(checking.close_date, 0);
        EXPECT_EQ(checking.type, 'C');
        EXPECT_EQ(checking.real_funds, 1);
        EXPECT_EQ(checking.reconcile, 'Y');
        EXPECT_EQ(checking.start_bal, 1500.25);
        EXPECT_EQ(checking.last_check_no, 1001);
        EXPECT_EQ(checking.premerge_bal, -7.25);
        EXPECT_STREQ(checking.name, "Checking");
        EXPECT_STREQ(checking.acc_number, "123-456");

        const AccountRecord& groceries = loaded.accounts[1];
        EXPECT_EQ(groceries.acc_no, 2);
        EXPECT_EQ(groceries.type, 'E');
        EXPECT_EQ(groceries.budget_amt, 400.0);
        // Stored little-endian even in files of reverse byte order.
        EXPECT_EQ(groceries.budget_avg, 387.5);

        EXPECT_STREQ(loaded.accounts[2].name, "Salary");
        const AccountRecord& house = loaded.accounts[3];
        EXPECT_EQ(house.acc_no, 5);
        // Fourth account loaded but fifth in the file: the position is header + 736, so 4072 or
        // 1072, which shows that a deleted record before it was passed over.
        EXPECT_EQ(house.file_pos, std::int32_t(header + 4 * 184));
        EXPECT_EQ(house.close_date, 1262304000);
        EXPECT_EQ(house.start_bal, 250000.0);
    }

    TEST_P(ReferenceFilesTest, TransactionsEveryWrittenFieldDeletedOnesLeftOut)
    {
        const Version v = GetParam();
        ReferenceDatabase db(v.name);
        const Loaded loaded = db.load();
        ASSERT_TRUE(loaded.loadedTransactions);
        ASSERT_EQ(loaded.transactions.size(), 4u);
        // Records of version 1.02 take 104 bytes, later ones 184, with a longer item and the fitid
        // and sub_cat fields.
        const std::size_t size = v.itemLength == 56 ? 104 : 184;

        const TransactionRecord& pay = loaded.transactions[0];
        EXPECT_EQ(pay.file_pos, 36);
        EXPECT_EQ(pay.trn_no, 1);
        EXPECT_EQ(pay.date, 1704412800);
        EXPECT_EQ(pay.acc, 1);
        EXPECT_EQ(pay.src_acc, 3);
        EXPECT_EQ(pay.reconciled, 1);
        EXPECT_EQ(pay.credit, 3000.0);
        EXPECT_STREQ(pay.item, "Paycheck");
        EXPECT_STREQ(pay.fitid, v.itemLength == 56 ? "" : "FIT-0001");

        EXPECT_EQ(loaded.transactions[1].src_acc, -2);
        const TransactionRecord& market = loaded.transactions[2];
        // The third slot, at 36 + 2 * 104 = 244 in version 1.02 and 36 + 2 * 184 = 404 otherwise.
        EXPECT_EQ(market.file_pos, std::int32_t(36 + 2 * size));
        EXPECT_EQ(market.date, 1704672000);
        EXPECT_EQ(market.acc, 1);
        EXPECT_EQ(market.src_acc, 2);
        EXPECT_EQ(market.flag, 'X');
        EXPECT_EQ(market.highlight, 1);
        EXPECT_EQ(market.check_no, 1001);
        // 82.47 has no exact binary form, so this equality holds only if the stored value reaches
        // memory without any rounding on the way.
        EXPECT_EQ(market.debit, 82.47);
        EXPECT_EQ(std::string(market.item), kLongItem.substr(0, v.itemLength));
        EXPECT_STREQ(market.sub_cat, v.itemLength == 56 ? "" : "Weekly");

        const TransactionRecord& asset = loaded.transactions[3];
        // Number 7 is below the header's 10, so the header decides the next number: 10 + 1 = 11.
        EXPECT_EQ(asset.trn_no, 7);
        EXPECT_EQ(asset.src_acc, -3);
        EXPECT_EQ(asset.credit, 1250.5);
        // The header holds 10; the counter goes one past the larger of it and every number.
        EXPECT_EQ(db.files.transactionFile().nextNumber(), 11);
    }

    TEST_P(ReferenceFilesTest, ScheduledTransaction)
    {
        const Version v = GetParam();
        ReferenceDatabase db(v.name);
        Loaded loaded = db.load();
        ASSERT_EQ(loaded.schedule.count(), 1);
        const ScheduledRecord& s = loaded.schedule.at(0);
        // Directly behind the 24-byte header of the schedule file, in every version tested.
        EXPECT_EQ(s.file_pos, 24);
        EXPECT_EQ(s.acc, 2);
        EXPECT_EQ(s.src_acc, 1);
        EXPECT_EQ(s.next_date, 1706745600);
        EXPECT_EQ(s.every, 1);
        EXPECT_EQ(s.unit[0], 'M');
        EXPECT_EQ(s.remaining, -1);
        EXPECT_EQ(s.credit, 400.0);
        EXPECT_EQ(s.confirm, 1);
        EXPECT_STREQ(s.item, "Monthly groceries envelope");
        // Scheduled records gained this field one version later than transactions did, so it is
        // empty for 1.03 too.
        EXPECT_STREQ(s.sub_cat, v.current ? "Envelope" : "");
    }

    // Older files are converted before anything is written to them.
    class CurrentReferenceFilesTest : public ::testing::TestWithParam<const char*>
    {
    };

    // Writes each loaded record back to its own place and expects no byte to change. In the
    // reversed file this means swapping the numbers back while leaving budget_avg little-endian.
    TEST_P(CurrentReferenceFilesTest, RecordsWrittenBackKeepTheFileByteForByte)
    {
        ReferenceDatabase db(GetParam());
        Loaded loaded = db.load();
        ASSERT_EQ(loaded.accounts.size(), 4u);
        const Bytes accBefore = readBytes(db.dir.file("db.acc"));
        const Bytes trnBefore = readBytes(db.dir.file("db.trn"));

        for (AccountRecord& a : loaded.accounts)
            ASSERT_TRUE(db.files.writeAccount(a));
        for (TransactionRecord& t : loaded.transactions)
            ASSERT_TRUE(db.files.writeTransaction(t));
        ASSERT_TRUE(db.files.writeHeader());
        EXPECT_EQ(readBytes(db.dir.file("db.acc")), accBefore);
        EXPECT_EQ(readBytes(db.dir.file("db.trn")), trnBefore);
    }

    // Crosses three versions with both byte orders. The name picks the reference files and also
    // ends up in the test's name, where gtest accepts only letters, digits and underscores.
    INSTANTIATE_TEST_SUITE_P(
        Versions, ReferenceFilesTest,
        ::testing::Values(Version { "native104", false, true, 59 }, Version { "reversed104", true, true, 59 },
                          Version { "native103", false, false, 59 }, Version { "reversed103", true, false, 59 },
                          Version { "native102", false, false, 56 }, Version { "reversed102", true, false, 56 }),
        [](const auto& info) { return std::string(info.param.name); });
    INSTANTIATE_TEST_SUITE_P(Versions, CurrentReferenceFilesTest, ::testing::Values("native104", "reversed104"),
                             [](const auto& info) { return std::string(info.param); });

    // A record cut off by the end of the file is dropped in silence, and the load still counts as
    // a success with the whole records before it.
    TEST(DamagedReferenceFilesTest, TornLastRecordIsLeftOut)
    {
        ReferenceDatabase db("torn");
        const Loaded loaded = db.load();
        EXPECT_TRUE(loaded.loadedTransactions);
        EXPECT_EQ(loaded.transactions.size(), 4u);
        EXPECT_TRUE(db.ui.messages.empty());
    }

    // Unlike a torn last record, records that lost their numbers do raise a warning. The 2 in it
    // counts those left out, not the two that were loaded.
    TEST(DamagedReferenceFilesTest, RecordsWithoutNumbersAreCountedAndLeftOut)
    {
        ReferenceDatabase db("lostnumbers");
        const Loaded loaded = db.load();
        ASSERT_EQ(loaded.transactions.size(), 2u);
        EXPECT_EQ(loaded.transactions[0].trn_no, 1);
        EXPECT_EQ(loaded.transactions[1].trn_no, 7);
        EXPECT_EQ(
            db.ui.takeMessages(),
            std::vector<std::string> {
                "Warning: 2 corrupted transactions were not loaded. Choose File->Optimize to cleanup data file." });
    }

    TEST(DamagedReferenceFilesTest, AccountFileOfAnotherKindIsRefused)
    {
        ReferenceDatabase db("badmagic");
        const Loaded loaded = db.load();
        EXPECT_FALSE(loaded.loadedAccounts);
        EXPECT_EQ(db.ui.takeMessages(), std::vector<std::string> { "Account File is corrupted" });
    }

    TEST(Windows1252ReferenceFilesTest, TheBytesOfTheOlderCodePageLoadAsTheyStandAndShowAsLetters)
    {
        ReferenceDatabase db("windows1252");
        const Loaded loaded = db.load();
        ASSERT_TRUE(loaded.loadedAccounts);
        ASSERT_TRUE(loaded.loadedTransactions);
        EXPECT_TRUE(db.ui.messages.empty());
        ASSERT_EQ(loaded.accounts.size(), 4u);
        // Held in memory as the file's bytes: nothing is rewritten by the load.
        EXPECT_STREQ(loaded.accounts[1].name, "D\xE9penses caf\xE9");
        EXPECT_EQ(shownText(loaded.accounts[1].name), "Dépenses café");
        // Œ and the en dash lie at 0x8C and 0x96 in Windows-1252, a range where Latin-1 has only
        // control codes, so decoding with the wrong table would show here while é would still
        // pass.
        EXPECT_EQ(shownText(loaded.accounts[3].name), "Œuvres – dons");
        EXPECT_EQ(shownText(loaded.accounts[0].acc_number), "N° 123–456");
        EXPECT_EQ(shownText(db.files.header().chart_favorites[0].name), "Dépenses café");
        ASSERT_EQ(loaded.transactions.size(), 3u);
        EXPECT_EQ(shownText(loaded.transactions[1].item), "Crêperie – Noël");
        EXPECT_EQ(shownText(loaded.transactions[1].sub_cat), "Boissons…");
        EXPECT_EQ(shownText(loaded.transactions[2].item), "Don ‘Œuvre’ € 20");
        ASSERT_EQ(loaded.schedule.count(), 1);
        EXPECT_EQ(shownText(loaded.schedule.at(0).item), "Loyer – été");
    }

} // namespace
} // namespace kestrava::test
