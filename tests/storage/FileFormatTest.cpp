/*
 * Pins down the on-disk layout of the account and transaction files and how DatabaseFiles behaves
 * on old, damaged, locked or truncated ones. Tests either create a database and compare its bytes
 * with images built by hand, or write a prepared file, call setNames and load it through a
 * callback that collects the records. Expected warnings are read from the fake interface. The
 * positions follow from fixed sizes: a 3336-byte account header, a 36-byte transaction header and
 * 184-byte records, with shorter forms for old versions.
 */
#include "StorageTestSupport.h"

#include "storage/AccountFile.h"
#include "storage/DatabaseFiles.h"
#include "storage/TransactionFile.h"
#include "tests/support/FakeUserInterface.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kestrava::test {
namespace {

    // The put helpers copy the value in the machine's own byte order. They use memcpy because the
    // offset need not be aligned, and they neither grow nor check the buffer, so it must already
    // reach past the last byte written.
    void put32(Bytes& b, std::size_t at, std::int32_t v)
    {
        std::memcpy(b.data() + at, &v, 4);
    }
    void put16(Bytes& b, std::size_t at, std::int16_t v)
    {
        std::memcpy(b.data() + at, &v, 2);
    }
    void putDouble(Bytes& b, std::size_t at, double v)
    {
        std::memcpy(b.data() + at, &v, 8);
    }
    // The terminating zero is not copied; the text ends properly because the buffers start out
    // filled with zeros.
    void putText(Bytes& b, std::size_t at, const char* text)
    {
        std::memcpy(b.data() + at, text, std::strlen(text));
    }

    /// The header of a new account file, written out field by field.
    Bytes expectedNewAccountHeader(std::int32_t nextAccount)
    {
        // The 3000 bytes after offset 336 have room for 25 entries of 120 bytes. Just the first
        // eight are filled below, and the rest must stay zero.
        Bytes b(3336, 0);
        putText(b, 0, "TCCA");
        putText(b, 4, "40.1");
        put32(b, 8, nextAccount);
        put32(b, 12, 4);
        b[28] = '1';
        b[30] = '$';
        struct Favorite
        {
            const char* name;
            int columns, rows, dates, mode, type;
        };
        const Favorite favorites[] = {
            { "Amount Spent - This Year", 0, 0, 0, 197, 7 },    { "Amount Spent - Last Year", 0, 0, 2, 197, 7 },
            { "Amount Budget - This Year", 0, 0, 0, 196, 7 },   { "Amount Budget - Last Year", 0, 0, 2, 196, 7 },
            { "Budget vs Actual - Last Year", 0, 1, 2, 0, 3 },  { "Total Income - Year to date", 1, 0, 2, 197, 5 },
            { "Income Accounts - Last Year", 2, 6, 2, 197, 0 }, { "Income vs Spent - Last Year", 2, 3, 2, 197, 0 },
        };
        // Entry i starts at 336 + 120 * i, so the second begins at 456 and the eighth at 1176.
        std::size_t at = 336;
        for (const Favorite& f : favorites) {
            putText(b, at, f.name);
            put32(b, at + 80, f.columns);
            put32(b, at + 84, f.rows);
            put32(b, at + 88, f.dates);
            put32(b, at + 104, f.mode);
            put32(b, at + 108, 1);
            put32(b, at + 112, f.type);
            at += 120;
        }
        return b;
    }

    // Each test gets its own directory, so files never meet between tests. base() has no extension
    // because the tests add .acc or .trn to reach either file of the same database.
    class FileFormatTest : public ::testing::Test
    {
    protected:
        FileFormatTest()
            : files(ui)
        {
        }
        std::string base() const { return dir.file("home"); }

        TempDir dir;
        FakeUserInterface ui;
        DatabaseFiles files;
    };

    // Whole files are compared, not single fields, so a shifted offset, a changed size or a stray
    // byte in an unused area also fails the test.
    TEST_F(FileFormatTest, NewDatabaseAndFirstRecordsMatchHandMadeImages)
    {
        ASSERT_TRUE(files.createDatabase(dir.file("home.trn")));
        EXPECT_EQ(readBytes(base() + ".acc"), expectedNewAccountHeader(1));
        Bytes trnHeader(36, 0);
        putText(trnHeader, 0, "SNRT");
        putText(trnHeader, 4, "40.1");
        put32(trnHeader, 12, 4);
        EXPECT_EQ(readBytes(base() + ".trn"), trnHeader);

        AccountRecord checking = account(0, "Checking", 'C', 12.5);
        ASSERT_TRUE(files.writeAccount(checking));
        EXPECT_EQ(checking.acc_no, 1);
        EXPECT_EQ(checking.file_pos, 3336);
        // Writing an account also updates the header on disk: the first account took number 1, so
        // the stored next number must now be 2.
        Bytes expectedAcc = expectedNewAccountHeader(2);
        Bytes record(184, 0);
        // A record starts with its own file position, which for the first account is the header
        // size.
        put32(record, 0, 3336);
        put16(record, 4, 1);
        put32(record, 12, 31536000);
        record[20] = 'C';
        record[21] = 1;
        record[22] = 'N';
        putDouble(record, 24, 12.5);
        putText(record, 124, "Checking");
        expectedAcc.insert(expectedAcc.end(), record.begin(), record.end());
        EXPECT_EQ(readBytes(base() + ".acc"), expectedAcc);

        TransactionRecord t = transaction(0, 1, 2, 1118361600, 42.25, "Groceries");
        ASSERT_TRUE(files.writeTransaction(t));
        EXPECT_EQ(t.trn_no, 1);
        EXPECT_EQ(t.file_pos, 36);
        Bytes trnRecord(184, 0);
        put32(trnRecord, 0, 36);
        put32(trnRecord, 4, 1);
        put32(trnRecord, 8, 1118361600);
        put16(trnRecord, 12, 1);
        put16(trnRecord, 14, 2);
        putDouble(trnRecord, 32, 42.25);
        putText(trnRecord, 48, "Groceries");
        // Only the record is appended to the expected image. The 36 header bytes must stay as they
        // were, since this header keeps no next number; the counter is worked out from the records
        // on loading.
        trnHeader.insert(trnHeader.end(), trnRecord.begin(), trnRecord.end());
        EXPECT_EQ(readBytes(base() + ".trn"), trnHeader);
        EXPECT_TRUE(files.modified());
        EXPECT_TRUE(ui.messages.empty());
    }

    TEST_F(FileFormatTest, DeletedAccountsAreSkippedAndLoadingStopsAt200)
    {
        std::vector<AccountRecord> records;
        AccountRecord gone = account(1, "Gone");
        gone.deleted = 1;
        records.push_back(gone);
        // With the deleted record in front, the file holds 206 records, 205 of them live. That is
        // five more than the limit even after the deleted one is passed over.
        for (int i = 0; i < 205; ++i)
            records.push_back(account(std::int16_t(i + 2), ("A" + std::to_string(i)).c_str()));
        writeBytes(base() + ".acc", accountFile(AccountFileHeader::forNewDatabase(), records));
        files.setNames(base() + ".trn");
        std::vector<AccountRecord> loaded;
        ASSERT_TRUE(files.loadAccounts([&](const AccountRecord& a) {
            loaded.push_back(a);
            return true;
        }));
        ASSERT_EQ(loaded.size(), 200u);
        EXPECT_STREQ(loaded[0].name, "A0");
        // The deleted record still takes up its slot, so the first live one sits at 3336 + 184 =
        // 3520. Positions must count skipped records, or a later write would land on the wrong
        // one.
        EXPECT_EQ(loaded[0].file_pos, 3336 + 184);
        // Records beyond the limit are left out of memory but must remain in the file.
        EXPECT_EQ(readBytes(base() + ".acc").size(), 3336u + 206 * 184);
    }

    TEST_F(FileFormatTest, PositionCheckRefusesToOverwriteAnotherRecord)
    {
        ASSERT_TRUE(files.createDatabase(base() + ".trn"));
        AccountRecord a = account(0, "One");
        AccountRecord b = account(0, "Two");
        ASSERT_TRUE(files.writeAccount(a));
        ASSERT_TRUE(files.writeAccount(b));
        Bytes before = readBytes(base() + ".acc");
        // The record for account 2 now claims the slot of account 1. Writing it there would
        // destroy account 1, so the write must fail and leave the file, header included, byte for
        // byte the same.
        b.file_pos = a.file_pos;
        EXPECT_FALSE(files.writeAccount(b));
        EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "Error writing account: POSITION CHECK ERROR" });
        EXPECT_EQ(readBytes(base() + ".acc"), before);

        TransactionRecord t1 = transaction(0, 1, 2, 1000, 1);
        TransactionRecord t2 = transaction(0, 1, 2, 1000, 2);
        ASSERT_TRUE(files.writeTransaction(t1));
        ASSERT_TRUE(files.writeTransaction(t2));
        before = readBytes(base() + ".trn");
        t2.file_pos = t1.file_pos;
        EXPECT_FALSE(files.writeTransaction(t2));
        EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "Error writing transaction: POSITION CHECK ERROR" });
        EXPECT_EQ(readBytes(base() + ".trn"), before);
    }

    TEST_F(FileFormatTest, CounterFollowsTheLargestNumber)
    {
        // The largest number stands in the middle on purpose: the counter must become 9 + 1 = 10,
        // whereas following the last record would give 8 and hand out 8 and then 9 again.
        writeBytes(
            base() + ".trn",
            transactionFile({ transaction(5, 1, 2, 10, 1), transaction(9, 1, 2, 10, 1), transaction(7, 1, 2, 10, 1) }));
        files.setNames(base() + ".trn");
        ASSERT_TRUE(files.openAndLock());
        std::vector<TransactionRecord> loaded;
        ASSERT_TRUE(files.loadTransactions([&](const TransactionRecord& t) {
            loaded.push_back(t);
            return true;
        }));
        EXPECT_EQ(loaded.size(), 3u);
        EXPECT_EQ(files.transactionFile().nextNumber(), 10);
        EXPECT_EQ(loaded[1].file_pos, 36 + 184);
    }

    TEST_F(FileFormatTest, CorruptedRecordsAreCountedAndSkipped)
    {
        // The last two records both lack an account and differ only in their number. Number 3
        // falls below the 8 already read and is counted as corrupted; number 12 lies above it and
        // is loaded, so a missing account alone does not condemn a record.
        std::vector<TransactionRecord> records
            = { transaction(8, 1, 2, 10, 1), transaction(3, 0, 2, 10, 1), transaction(12, 0, 2, 10, 1) };
        writeBytes(base() + ".trn", transactionFile(records));
        files.setNames(base() + ".trn");
        ASSERT_TRUE(files.openAndLock());
        std::vector<int> numbers;
        ASSERT_TRUE(files.loadTransactions([&](const TransactionRecord& t) {
            numbers.push_back(t.trn_no);
            return true;
        }));
        EXPECT_EQ(numbers, (std::vector<int> { 8, 12 }));
        EXPECT_EQ(
            ui.takeMessages(),
            std::vector<std::string> {
                "Warning: 1 corrupted transactions were not loaded. Choose File->Optimize to cleanup data file." });
    }

    TEST_F(FileFormatTest, The101stCorruptedRecordStopsTheLoad)
    {
        // One good record, 101 corrupted ones, then another good one. The load gives up at the
        // 101st, so 500 is delivered and 600 is never reached.
        std::vector<TransactionRecord> records = { transaction(500, 1, 2, 10, 1) };
        for (int i = 0; i < 101; ++i)
            records.push_back(transaction(1, 1, 0, 10, 1));
        records.push_back(transaction(600, 1, 2, 10, 1));
        writeBytes(base() + ".trn", transactionFile(records));
        files.setNames(base() + ".trn");
        ASSERT_TRUE(files.openAndLock());
        int count = 0;
        files.loadTransactions([&](const TransactionRecord&) { return ++count > 0; });
        EXPECT_EQ(count, 1);
        EXPECT_EQ(
            ui.takeMessages(),
            (std::vector<std::string> {
                "Warning: 101 corrupted transactions were not loaded. Choose File->Optimize to cleanup data file.",
                "Warning: loading stopped early; 1 records after that point were not read. Optimize is refused so "
                "that they are kept." }));
        // The unread record is number 600. The count matters because rewriting the file from
        // memory would lose it, which is why the message says that Optimize is refused.
        EXPECT_EQ(files.transactionFile().unreadCount(), 1);
    }

    TEST_F(FileFormatTest, Version102RecordsLoadAsShortRecords)
    {
        TransactionRecord t = transaction(1, 1, 2, 10, 1, "Rent");
        // This field lies outside the 104 bytes of a short record, so the text is dropped when the
        // file is built and must come back empty, not as leftover bytes.
        std::strcpy(t.sub_cat, "lost");
        writeBytes(
            base() + ".trn",
            transactionFile({ t, transaction(2, 1, 2, 10, 2), transaction(3, 1, 2, 10, 3) }, false, kVersion102));
        EXPECT_EQ(readBytes(base() + ".trn").size(), 36u + 3 * 104);
        files.setNames(base() + ".trn");
        ASSERT_TRUE(files.openAndLock());
        std::vector<TransactionRecord> loaded;
        files.loadTransactions([&](const TransactionRecord& r) {
            loaded.push_back(r);
            return true;
        });
        ASSERT_EQ(loaded.size(), 3u);
        EXPECT_STREQ(loaded[0].item, "Rent");
        EXPECT_STREQ(loaded[0].sub_cat, "");
        // Positions advance by the short record size here: the third record is at 36 + 208 = 244,
        // not at 36 + 368 = 404.
        EXPECT_EQ(loaded[2].file_pos, 36 + 2 * 104);
        EXPECT_TRUE(files.needsConversion());
    }

    TEST_F(FileFormatTest, TruncationBetweenWritesIsReported)
    {
        ASSERT_TRUE(files.createDatabase(base() + ".trn"));
        TransactionRecord t1 = transaction(0, 1, 2, 10, 1);
        TransactionRecord t2 = transaction(0, 1, 2, 10, 2);
        ASSERT_TRUE(files.writeTransaction(t1));
        // After one record the file was 36 + 184 = 220 bytes long. Cutting it back to the header
        // behind the object's back makes the size it remembers differ from the real one.
        std::filesystem::resize_file(base() + ".trn", 36);
        // The write still succeeds; the mismatch is reported as a warning and does not stop the
        // new record from being stored.
        ASSERT_TRUE(files.writeTransaction(t2));
        EXPECT_EQ(ui.takeMessages(),
                  std::vector<std::string> { "TRN File Corrupt!! Old size = 220, cur size = 36\nChoose "
                                             "File->OPTIMIZE NOW to prevent loss of data!!!" });
    }

    TEST_F(FileFormatTest, OldAccountFileGetsDefaultFavoritesAndNeedsConversion)
    {
        AccountFileHeader header = AccountFileHeader::zeroed();
        header.magic = AccountFileHeader::kMagic;
        header.version = kVersion103;
        header.next_acc_no = 3;
        header.default_range_months = 6;
        // The old header is 336 bytes long and ends just where the favorites would begin, so the
        // names checked below can't come from the file and must be filled in by the load.
        writeBytes(base() + ".acc",
                   accountFile(header, { account(1, "Food"), account(2, "Rent") }, false, AccountFileHeader::kOldSize));
        files.setNames(base() + ".trn");
        std::vector<AccountRecord> loaded;
        ASSERT_TRUE(files.loadAccounts([&](const AccountRecord& a) {
            loaded.push_back(a);
            return true;
        }));
        ASSERT_EQ(loaded.size(), 2u);
        EXPECT_EQ(loaded[1].file_pos, 336 + 184);
        EXPECT_TRUE(files.needsConversion());
        EXPECT_EQ(files.header().next_acc_no, 3);
        EXPECT_EQ(files.header().default_range_months, 6);
        EXPECT_STREQ(files.header().chart_favorites[7].name, "Income vs Spent - Last Year");
        // The defaults fill entries 0 to 7, which makes entry 8 the first that must be empty.
        EXPECT_STREQ(files.header().chart_favorites[8].name, "");
    }

    TEST_F(FileFormatTest, SecondOpenOfTheSameDatabaseIsRefused)
    {
        ASSERT_TRUE(files.createDatabase(base() + ".trn"));
        FakeUserInterface otherUi;
        DatabaseFiles other(otherUi);
        // setNames only chooses the paths; the conflict shows up when openAndLock asks for the
        // lock that the first object still holds.
        other.setNames(base() + ".trn");
        EXPECT_FALSE(other.openAndLock());
        EXPECT_EQ(otherUi.messages,
                  std::vector<std::string> { "This database is already open in another program. It was not opened." });
        files.close();
        EXPECT_TRUE(other.openAndLock());
    }

    TEST_F(FileFormatTest, CreatingOverADatabaseOpenElsewhereWritesNothing)
    {
        ASSERT_TRUE(files.createDatabase(base() + ".trn"));
        AccountRecord a = account(0, "One");
        ASSERT_TRUE(files.writeAccount(a));
        TransactionRecord t = transaction(0, 1, 2, 1000, 1);
        ASSERT_TRUE(files.writeTransaction(t));
        // Synced first so that the snapshots below hold everything written so far, and a later
        // difference can only come from the second object.
        ASSERT_TRUE(files.sync());
        const Bytes transactions = readBytes(base() + ".trn");
        const Bytes accounts = readBytes(base() + ".acc");
        FakeUserInterface otherUi;
        DatabaseFiles other(otherUi);
        // Creating normally replaces the files, so the lock has to be checked before anything is
        // cut short or written. Otherwise the refusal would come after the data was gone.
        EXPECT_FALSE(other.createDatabase(base() + ".trn"));
        EXPECT_EQ(otherUi.messages,
                  std::vector<std::string> { "This database is already open in another program. It was not opened." });
        EXPECT_FALSE(other.isOpen());
        EXPECT_EQ(readBytes(base() + ".trn"), transactions);
        EXPECT_EQ(readBytes(base() + ".acc"), accounts);
        // Once it is closed there, the database may be replaced: the new files hold nothing.
        files.close();
        ASSERT_TRUE(other.createDatabase(base() + ".trn"));
        EXPECT_EQ(readBytes(base() + ".trn").size(), sizeof(TransactionFileHeader));
    }

    TEST(DatabasePathsTest, ExtensionComesOnlyFromTheFileName)
    {
        // Just the last extension of the file name is removed: the dot in the folder .local
        // doesn't count, and money.v2.acc keeps its .v2.
        EXPECT_EQ(DatabasePaths::fromPath("/home/u/money.trn").base, "/home/u/money");
        EXPECT_EQ(DatabasePaths::fromPath("/home/u/.local/money").base, "/home/u/.local/money");
        EXPECT_EQ(DatabasePaths::fromPath("money.v2.acc").schedule, "money.v2.atp");
        DatabasePaths paths = DatabasePaths::fromPath("/data/home.trn");
        EXPECT_EQ(paths.folder(), "/data/");
        EXPECT_EQ(paths.name(), "home");
        // Without a folder in the path, the sibling is the bare name, with no slash put in front.
        EXPECT_EQ(DatabasePaths::fromPath("home.trn").sibling("OLD.trn"), "OLD.trn");
    }

} // namespace
} // namespace kestrava::test
