/*
 * Runs storage round trips twice, once with files in native byte order and once with every value
 * swapped, and expects identical records in memory. Each test builds the file bytes itself, loads
 * them through DatabaseFiles, writes records back and compares the complete file with bytes built
 * the same way. A field missed by the swapping code therefore shows up either as a wrong loaded
 * value or as a byte difference after writing.
 */
#include "StorageTestSupport.h"

#include "core/ScheduleTable.h"
#include "storage/DatabaseFiles.h"
#include "tests/support/FakeUserInterface.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kestrava::test {
namespace {

    // Fills fields of different widths and kinds with distinct nonzero values, since a zero looks
    // the same in both byte orders and would hide a missing swap.
    AccountRecord rich(std::int16_t number)
    {
        AccountRecord a = account(number, "Savings", 'B', 1234.56);
        a.close_date = 1200000000;
        a.budget_amt = 50;
        a.last_check_no = 321;
        a.premerge_bal = -7.25;
        a.budget_avg = 3.5;
        std::strcpy(a.acc_number, "12-345");
        return a;
    }

    // Like rich(), for transactions. With number 0 it serves as a new record that has yet to get
    // its number.
    TransactionRecord richTransaction(std::int32_t number)
    {
        TransactionRecord t = transaction(number, 1, -2, 1118361600, 10.5, "Pay");
        t.credit = 99.75;
        t.check_no = 1001;
        t.split_owner = 77;
        t.split_acc = 3;
        std::strcpy(t.fitid, "FIT1");
        return t;
    }

    class ByteOrderTest : public ::testing::TestWithParam<bool>
    {
    protected:
        ByteOrderTest()
            : files(ui)
        {
        }
        TempDir dir;
        FakeUserInterface ui;
        DatabaseFiles files;
    };

    TEST_P(ByteOrderTest, LoadsTheSameValuesInEitherOrderAndWritesBackInTheFileOrder)
    {
        const bool reversed = GetParam();
        const std::string base = dir.file("db");
        AccountFileHeader header = AccountFileHeader::forNewDatabase();
        header.next_acc_no = 5;
        header.purged_before = 1000;
        writeBytes(base + ".acc", accountFile(header, { rich(4) }, reversed));
        writeBytes(base + ".trn", transactionFile({ richTransaction(9) }, reversed, kVersion104, 3));

        // One name is enough: the account file is found beside it under the same base name.
        files.setNames(base + ".trn");
        ASSERT_TRUE(files.openAndLock());
        std::vector<TransactionRecord> trns;
        std::vector<AccountRecord> accs;
        ASSERT_TRUE(files.loadTransactions([&](const TransactionRecord& t) {
            trns.push_back(t);
            return true;
        }));
        ASSERT_TRUE(files.loadAccounts([&](const AccountRecord& a) {
            accs.push_back(a);
            return true;
        }));
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(files.transactionFile().reversed(), reversed);
        EXPECT_EQ(files.accountFile().reversed(), reversed);
        EXPECT_EQ(files.header().next_acc_no, 5);
        EXPECT_EQ(files.header().purged_before, 1000);
        EXPECT_EQ(files.header().chart_favorites[5].chart_type, 5);
        // One above the highest loaded number, 9.
        EXPECT_EQ(files.transactionFile().nextNumber(), 10);

        ASSERT_EQ(accs.size(), 1u);
        AccountRecord expected = rich(4);
        // Loading fills in each record's place in the file. The first account starts at byte 3336,
        // right after the header, and the first transaction at byte 36.
        expected.file_pos = 3336;
        EXPECT_EQ(accs[0].toImage(), expected.toImage());
        ASSERT_EQ(trns.size(), 1u);
        TransactionRecord expectedT = richTransaction(9);
        expectedT.file_pos = 36;
        EXPECT_EQ(std::memcmp(&trns[0], &expectedT, sizeof(expectedT)), 0);

        // A change and a new record go back in the file's own order.
        accs[0].start_bal = 1;
        ASSERT_TRUE(files.writeAccount(accs[0]));
        // Number 0 marks a new account. Writing it assigns next_acc_no, 5, and moves the header's
        // counter on to 6, which the expected header below takes into account.
        AccountRecord added = account(0, "New");
        ASSERT_TRUE(files.writeAccount(added));
        EXPECT_EQ(added.acc_no, 5);
        TransactionRecord t = richTransaction(0);
        ASSERT_TRUE(files.writeTransaction(t));
        EXPECT_EQ(t.trn_no, 10);
        // Close before reading the files back, so the comparison sees their final contents.
        files.close();

        AccountRecord changed = expected;
        changed.start_bal = 1;
        AccountFileHeader writtenHeader = header;
        writtenHeader.next_acc_no = 6;
        AccountRecord newOne = added;
        // Compares header, changed record and added record byte for byte, so a write in the wrong
        // order or at the wrong place fails here.
        EXPECT_EQ(readBytes(base + ".acc"), accountFile(writtenHeader, { changed, newOne }, reversed));
        TransactionRecord original = richTransaction(9); // untouched, as first written
        EXPECT_EQ(readBytes(base + ".trn"), transactionFile({ original, t }, reversed, kVersion104, 3));
    }

    TEST_P(ByteOrderTest, ScheduleFileKeepsItsOrder)
    {
        const bool reversed = GetParam();
        const std::string path = dir.file("db.atp");
        ScheduledRecord record;
        record.acc = 2;
        record.src_acc = -2;
        record.next_date = 1118361600;
        record.every = 3;
        record.unit[0] = 'M';
        record.remaining = -1;
        record.check_no = 12;
        record.debit = 15.5;
        record.confirm = 1;
        std::strcpy(record.item, "Rent");
        ScheduleFileHeader header;
        header.magic = ScheduleFileHeader::kMagic;
        header.version = kVersion104;
        ScheduledRecord image = record;
        image.file_pos = 24;
        // Swap only after all fields are set, file_pos included. The unswapped record stays as the
        // expected value in memory.
        if (reversed) {
            swapHeader(header);
            swapRecord(image);
        }
        Bytes bytes;
        append(bytes, header);
        append(bytes, image);
        writeBytes(path, bytes);

        files.setNames(dir.file("db.trn"));
        ScheduleTable table;
        ASSERT_TRUE(files.loadSchedule(table));
        ASSERT_EQ(table.count(), 1);
        record.file_pos = 24;
        EXPECT_EQ(std::memcmp(&table.at(0), &record, sizeof(record)), 0);
        // Writing back an unchanged entry must reproduce the file exactly, in its original order.
        ASSERT_TRUE(files.writeScheduled(table.at(0)));
        EXPECT_EQ(readBytes(path), bytes);
    }

    INSTANTIATE_TEST_SUITE_P(Orders, ByteOrderTest, ::testing::Values(false, true),
                             [](const auto& info) { return info.param ? "Reversed" : "Native"; });

} // namespace
} // namespace kestrava::test
