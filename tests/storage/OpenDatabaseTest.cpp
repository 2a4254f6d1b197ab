/*
 * Drives openDatabase against small database files written to disk, then checks the result in
 * memory, in the messages and in the files. The tests open through one shared context, after which
 * the fixture's db, ledger and files hold the loaded state. The first group works on files in the
 * current format, the second on older ones that must be converted. A test that opens again through
 * the same context closes first, because an open database holds its lock.
 */
#include "DatabaseFixture.h"

namespace kestrava::test {
namespace {

    class OpenDatabaseTest : public DatabaseFixture
    {
    };

    TEST_F(OpenDatabaseTest, LoadsSortsRecalculatesAndSetsTheDefaultRange)
    {
        // The later date is stored first, so finding the debit of 500 at index 0 proves that the
        // load sorted the records. Both debits fall on Bank, which gives 0 - 20 - 500 = -520.
        makeDatabase({ transaction(0, 2, 1, gmt(2005, 5, 2), 20), transaction(0, 2, 3, gmt(2005, 3, 1), 500) },
                     [](AccountFileHeader& h) { h.default_range_months = 3; });
        ASSERT_TRUE(openDatabase(path(), context));
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(db.range.from, gmt(2005, 4, 1));
        EXPECT_EQ(db.range.to, 0);
        ASSERT_EQ(db.transactions.size(), 2);
        EXPECT_EQ(db.transactions.at(0)->debit, 500);
        ASSERT_EQ(db.accounts.all().size(), 3u);
        EXPECT_STREQ(db.accounts.all()[0]->name, "Bank");
        EXPECT_DOUBLE_EQ(db.accounts.all()[0]->balance, -520);
        EXPECT_FALSE(files.modified());
        EXPECT_EQ(ui.statuses.back(), "Ready");
        EXPECT_EQ(ui.waitDepth, 0);

        // New records go on after the loaded ones.
        TransactionRecord* t = ledger.newTransaction();
        // The two loaded records take numbers 1 and 2, so the new one gets 3. It goes behind the
        // 36-byte header and two 184-byte records, at 36 + 368 = 404.
        ASSERT_TRUE(files.writeTransaction(*t));
        EXPECT_EQ(t->trn_no, 3);
        EXPECT_EQ(t->file_pos, 36 + 2 * 184);
    }

    TEST_F(OpenDatabaseTest, TheTransactionsAreInDateAndNumberOrderHoweverStored)
    {
        // As stored: in order, a later date first, and one date with its numbers the wrong way round.
        const DateValue may = gmt(2005, 5, 2);
        const DateValue june = gmt(2005, 6, 2);
        const std::vector<std::vector<TransactionRecord>> stored = {
            { transaction(4, 2, 1, may, 1), transaction(5, 2, 1, may, 2), transaction(6, 2, 1, june, 3) },
            { transaction(6, 2, 1, june, 3), transaction(4, 2, 1, may, 1), transaction(5, 2, 1, may, 2) },
            { transaction(5, 2, 1, may, 2), transaction(4, 2, 1, may, 1), transaction(6, 2, 1, june, 3) },
        };
        for (const auto& records : stored) {
            // The trace spells the stored order as one number, so a failure names its case: 456,
            // 645 or 546.
            SCOPED_TRACE(records.front().trn_no * 100 + records[1].trn_no * 10 + records[2].trn_no);
            makeDatabase(records);
            ASSERT_TRUE(openDatabase(path(), context));
            ASSERT_EQ(db.transactions.size(), 3);
            // Records 4 and 5 share a date, so their number decides between them, while 6 comes
            // last by its later date.
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(db.transactions.at(i)->trn_no, 4 + i);
            // Releases the files so the next round can write them anew and open them again.
            closeDatabase(context);
        }
    }

    TEST_F(OpenDatabaseTest, ArchivedDatabaseOpensWithItsHistoryRange)
    {
        // The three default months have no effect here: in an archived database the range runs
        // from purged_before to archive_to instead.
        makeDatabase({}, [](AccountFileHeader& h) {
            h.archived = 1;
            h.purged_before = gmt(2003, 1, 1);
            h.archive_to = gmt(2004, 1, 1);
            h.default_range_months = 3;
        });
        ASSERT_TRUE(openDatabase(path(), context));
        EXPECT_EQ(db.range, (DateRange { gmt(2003, 1, 1), gmt(2004, 1, 1) }));
        EXPECT_EQ(db.purged_before, gmt(2003, 1, 1));
    }

    TEST_F(OpenDatabaseTest, PasswordIsAskedAgainUntilRightOrCancelled)
    {
        // The header gets a salted verifier, not the text, and matching ignores case, so typing
        // "secret" opens a database set up with "Secret".
        makeDatabase({ transaction(0, 2, 1, gmt(2005, 5, 2), 20) },
                     [this](AccountFileHeader& h) { ASSERT_TRUE(verifier.store("Secret", h.password)); });
        ui.expectPassword(kPasswordPrompt, "wrong");
        ui.expectPassword(kPasswordPrompt, "secret");
        ASSERT_TRUE(openDatabase(path(), context));
        EXPECT_TRUE(ui.scriptDone());
        EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "Incorrect password, try again." });
        closeDatabase(context);

        Bytes before = readBytes(path());
        ui.expectPassword(kPasswordPrompt, "nope");
        // An empty optional stands for the cancelled prompt, which ends the asking and fails the
        // open.
        ui.expectPassword(kPasswordPrompt, std::nullopt);
        EXPECT_FALSE(openDatabase(path(), context));
        EXPECT_EQ(ui.takeMessages(),
                  (std::vector<std::string> { "Incorrect password, try again.",
                                              "File not loaded, Password Verification failed" }));
        EXPECT_EQ(db.transactions.size(), 0);
        EXPECT_TRUE(db.accounts.all().empty());
        EXPECT_FALSE(files.isOpen());
        EXPECT_EQ(readBytes(path()), before);
        // A second DatabaseFiles can take the lock only if the failed open let go of it.
        DatabaseFiles other(ui);
        other.setNames(path());
        EXPECT_TRUE(other.openAndLock());
    }

    TEST_F(OpenDatabaseTest, LegacyTextPasswordStillOpens)
    {
        // Setting bit 7 of K, 0x4B, gives 0xCB. Such a field is compared as text, without regard
        // to case, so "key" still matches.
        makeDatabase({}, [](AccountFileHeader& h) { std::strcpy(h.password, "\xCB\xC5\xD9"); }); // "KEY" with bit 7
        ui.expectPassword(kPasswordPrompt, "key");
        EXPECT_TRUE(openDatabase(path(), context));
        EXPECT_TRUE(ui.messages.empty());
    }

    TEST_F(OpenDatabaseTest, OrphanedTransactionsAreReportedOnce)
    {
        // Account 9 is not in the account file. The open still succeeds: the record is moved to
        // the placeholder accounts, and the warning says that this is saved only by choosing
        // Optimize.
        makeDatabase({ transaction(0, 2, 9, gmt(2005, 5, 2), 20) });
        ASSERT_TRUE(openDatabase(path(), context));
        EXPECT_EQ(ui.messages,
                  std::vector<std::string> {
                      "WARNING: 1 Transactions were found containing references to accounts not contained in "
                      "the account file. These transactions have been placed under the .Missing1 and "
                      ".Missing2 accounts. You must choose Optimize to save these changes." });
    }

    TEST_F(OpenDatabaseTest, SecondOpenIsRefusedAndChangesNothing)
    {
        makeDatabase({ transaction(0, 2, 1, gmt(2005, 5, 2), 20) });
        ASSERT_TRUE(openDatabase(path(), context));
        FakeUserInterface otherUi;
        DatabaseFiles otherFiles(otherUi);
        Database otherDb;
        Ledger otherLedger(otherDb, otherUi, otherFiles, views, formats, clock);
        ScheduleTable otherSchedule;
        // Has its own files, ledger and database, like a second program. The two contexts meet on
        // disk through the same path, so the refusal must come from the lock there.
        OpenContext other { otherFiles, otherLedger, otherSchedule, formats, verifier };
        EXPECT_FALSE(openDatabase(path(), other));
        EXPECT_EQ(otherUi.messages,
                  std::vector<std::string> { "This database is already open in another program. It was not opened." });
        EXPECT_EQ(otherDb.transactions.size(), 0);
        EXPECT_EQ(db.transactions.size(), 1);
    }

    TEST_F(OpenDatabaseTest, MissingAccountFileFailsTheOpen)
    {
        makeDatabase({});
        // The transaction file stays in place, so this checks that one missing file fails the
        // whole open and leaves nothing open behind it.
        std::filesystem::remove(dir.file("home.acc"));
        EXPECT_FALSE(openDatabase(path(), context));
        EXPECT_EQ(ui.messages,
                  std::vector<std::string> { "Error opening account file: " + dir.file("home.acc")
                                             + " (No such file or directory)" });
        EXPECT_FALSE(files.isOpen());
    }

    // Supplies a database in the older formats, which openDatabase loads only after asking whether
    // to convert it.
    class ConversionTest : public DatabaseFixture
    {
    protected:
        // Mixes two old versions: a 1.03 account file in reversed byte order, with the short
        // header that has no favourites, and a 1.02 transaction file. The later date is stored
        // first, so the converted file shows whether the records were sorted.
        void makeOldDatabase()
        {
            AccountFileHeader header = AccountFileHeader::zeroed();
            header.magic = AccountFileHeader::kMagic;
            header.version = kVersion103;
            header.next_acc_no = 3;
            header.date_mode = '1';
            writeBytes(dir.file("home.acc"),
                       accountFile(header, { account(1, "Food"), account(2, "Bank", 'B') }, true,
                                   AccountFileHeader::kOldSize));
            writeBytes(
                dir.file("home.trn"),
                transactionFile({ transaction(4, 2, 1, gmt(2005, 2, 1), 7), transaction(2, 2, 1, gmt(2005, 1, 1), 3) },
                                false, kVersion102));
        }
    };

    TEST_F(ConversionTest, CancelLeavesTheOldFilesUntouched)
    {
        makeOldDatabase();
        Bytes acc = readBytes(dir.file("home.acc"));
        Bytes trn = readBytes(dir.file("home.trn"));
        ui.expectOkCancel(kConvertQuestion, false);
        EXPECT_FALSE(openDatabase(path(), context));
        EXPECT_EQ(readBytes(dir.file("home.acc")), acc);
        EXPECT_EQ(readBytes(dir.file("home.trn")), trn);
        EXPECT_FALSE(std::filesystem::exists(dir.file("OLD.trn")));
        EXPECT_FALSE(files.isOpen());
    }

    TEST_F(ConversionTest, OkRewritesInTheCurrentFormatAndKeepsTheOldFiles)
    {
        makeOldDatabase();
        Bytes acc = readBytes(dir.file("home.acc"));
        Bytes trn = readBytes(dir.file("home.trn"));
        ui.expectOkCancel(kConvertQuestion, true);
        ASSERT_TRUE(openDatabase(path(), context));
        EXPECT_EQ(readBytes(dir.file("OLD.acc")), acc);
        EXPECT_EQ(readBytes(dir.file("OLD.trn")), trn);
        Bytes newTrn = readBytes(dir.file("home.trn"));
        ASSERT_EQ(newTrn.size(), 36u + 2 * 184);
        // The version reads back to front, "40.1" for "1.04", because its four characters are held
        // as one integer in little-endian order.
        EXPECT_EQ(std::string(newTrn.begin() + 4, newTrn.begin() + 8), "40.1");
        TransactionRecord first;
        std::memcpy(&first, newTrn.data() + 36, sizeof(first));
        EXPECT_EQ(first.trn_no, 2); // date order
        Bytes newAcc = readBytes(dir.file("home.acc"));
        ASSERT_EQ(newAcc.size(), 3336u + 2 * 184);
        EXPECT_EQ(std::string(newAcc.begin(), newAcc.begin() + 8), "TCCA40.1"); // native order now
        EXPECT_EQ(files.header().next_acc_no, 3);
        EXPECT_STREQ(files.header().chart_favorites[0].name, "Amount Spent - This Year");
        EXPECT_FALSE(files.needsConversion());

        // The converted database is written and read in place from now on.
        TransactionRecord* t = db.transactions.at(0);
        t->debit = 99;
        ASSERT_TRUE(files.writeTransaction(*t));
        EXPECT_TRUE(ui.messages.empty());
        // Closing and opening again makes the check read from disk. No answer is scripted, since a
        // converted database must not raise the question again.
        closeDatabase(context);
        ASSERT_TRUE(openDatabase(path(), context));
        EXPECT_EQ(db.transactions.at(0)->debit, 99);
        EXPECT_STREQ(db.accounts.all()[0]->name, "Bank");
    }

} // namespace
} // namespace kestrava::test
