/*
 * Damages database files on purpose, or stops an operation halfway, and checks what the storage
 * code then does with them. Tests typically build a database with makeDatabase(), alter its bytes
 * or neighbouring files, and open it through the fixture's shared context, files and ui. They then
 * compare messages and raw bytes with what is expected. A database stays locked while it is open,
 * so a test must close it before it reads the same one through a second DatabaseFiles.
 */
#include "DatabaseFixture.h"

#include "storage/Backup.h"
#include "storage/DatabaseCheck.h"
#include "storage/DatabaseRewrite.h"
#include "storage/Merge.h"
#include "storage/Purge.h"

#include <functional>
#include <sys/stat.h>

namespace kestrava::test {
namespace {

    /// The storage faults found by crashing, filling and damaging databases, one test each.
    class StorageFaultTest : public DatabaseFixture
    {
    protected:
        // The file system is a parameter so that a derived fixture can put a failing one
        // underneath the same database code.
        explicit StorageFaultTest(FileSystem& fs = systemFileSystem())
            : DatabaseFixture(fs)
        {
        }
        // Reads through a DatabaseFiles of its own, with a separate user interface, so messages
        // from the reading do not end up in ui. The fixture's database must be closed first, since
        // its lock would make openAndLock() fail.
        int loadedCount()
        {
            FakeUserInterface quiet;
            DatabaseFiles reader(quiet);
            reader.setNames(path());
            // ASSERT_TRUE would not compile here: it returns without a value, and this function
            // returns an int.
            EXPECT_TRUE(reader.openAndLock(true));
            int count = 0;
            // The count is at least 1 after the increment, so the callback returns true for every
            // record.
            reader.loadTransactions([&](const TransactionRecord&) { return ++count > 0; });
            return count;
        }
    };

    TEST_F(StorageFaultTest, AppendAfterATornRecordGoesToTheRecordBoundary)
    {
        makeDatabase({ transaction(0, 2, 1, gmt(2005, 5, 2), 20) });
        Bytes torn = readBytes(path());
        // The file is now 36 + 184 + 100 = 320 bytes long, so its end is no record boundary.
        torn.resize(torn.size() + 100, 0x5A); // a record cut short by a full disk
        writeBytes(path(), torn);
        ASSERT_TRUE(openDatabase(path(), context));
        TransactionRecord* t = ledger.newTransaction();
        t->acc = 2;
        t->src_acc = 3;
        t->date = gmt(2005, 6, 1);
        ASSERT_TRUE(files.writeTransaction(*t));
        // The new record starts at 220, right after the last whole one, and covers the torn bytes.
        // Written at the end of the file, at 320, it would be out of line with the 184-byte steps
        // in which records are read.
        EXPECT_EQ(t->file_pos, 36 + 184);
        EXPECT_EQ(readBytes(path()).size(), 36u + 2 * 184);
        closeDatabase(context);
        EXPECT_EQ(loadedCount(), 2);
    }

    TEST_F(StorageFaultTest, ReverseOrderLeavesFavouritesAndTheDoubleAt150AsTheyAre)
    {
        AccountRecord a = account(4, "Rent");
        a.budget_avg = 12.5;
        AccountRecord::Image image = a.toImage();
        AccountRecord::Image swappedImage = image;
        swapAccountImage(swappedImage.data());
        // The eight bytes from 150 to 157 must keep their order in both images. The inequality
        // below guards against a swap that passes simply because it changes nothing.
        EXPECT_TRUE(std::equal(image.begin() + 150, image.begin() + 158, swappedImage.begin() + 150));
        EXPECT_NE(image, swappedImage);

        AccountFileHeader header = AccountFileHeader::forNewDatabase();
        AccountFileHeader reversed = header;
        swapHeader(reversed);
        EXPECT_EQ(std::memcmp(header.chart_favorites, reversed.chart_favorites, sizeof(header.chart_favorites)), 0);
        EXPECT_EQ(reversed.next_acc_no, swapped(header.next_acc_no));
    }

    TEST_F(StorageFaultTest, AccountNumbersNeverRepeatWhenTheCounterRunsPastSixteenBits)
    {
        // 65537 does not fit in sixteen bits: cut down to them it becomes 65537 - 65536 = 1, a
        // number already in use. The counter can therefore not be used as it is, and a free number
        // has to be found.
        makeDatabase({}, [](AccountFileHeader& h) { h.next_acc_no = 65537; });
        ASSERT_TRUE(openDatabase(path(), context));
        AccountRecord added = account(0, "Car");
        ASSERT_TRUE(files.writeAccount(added));
        EXPECT_EQ(added.acc_no, 4); // 1 to 3 are taken
        AccountRecord next = account(0, "Boat");
        ASSERT_TRUE(files.writeAccount(next));
        // The second add shows that the search moves on from the number just given out and does
        // not return it again.
        EXPECT_EQ(next.acc_no, 5);
        EXPECT_TRUE(ui.messages.empty());
    }

    TEST_F(StorageFaultTest, TransactionCounterAtItsMaximumRefusesTheAdd)
    {
        makeDatabase({});
        Bytes bytes = readBytes(path());
        const std::int32_t max = INT32_MAX;
        // Puts the highest 32-bit value straight into the header's counter at byte 8. One more
        // step would overflow it.
        std::memcpy(bytes.data() + 8, &max, 4);
        writeBytes(path(), bytes);
        ASSERT_TRUE(openDatabase(path(), context));
        TransactionRecord t = transaction(0, 2, 1, gmt(2005, 5, 2), 20);
        EXPECT_FALSE(files.writeTransaction(t));
        EXPECT_EQ(ui.takeMessages(),
                  std::vector<std::string> { "Error writing transaction: no transaction number is left" });
        // A refused add may leave neither a record nor a changed header behind, so the whole file
        // is compared.
        EXPECT_EQ(readBytes(path()), bytes);
    }

    TEST_F(StorageFaultTest, FifoNamedLikeTheDatabaseIsRefusedWithoutWaiting)
    {
        makeDatabase({});
        std::filesystem::remove(path());
        // Opening a FIFO for reading normally blocks until some process opens it for writing. Code
        // that opened it that way would hang this test instead of failing it.
        ASSERT_EQ(::mkfifo(path().c_str(), 0644), 0);
        EXPECT_FALSE(openDatabase(path(), context));
        EXPECT_EQ(ui.takeMessages(),
                  std::vector<std::string> { "Error opening transaction file: " + path() + " (Not a regular file)" });
    }

    TEST_F(StorageFaultTest, RewritesAreRefusedWhileRecordsAfterTheDamageWereNotRead)
    {
        // One good record, then 101 damaged ones, then a good one that loading no longer reaches.
        // A rewrite copies what was loaded, so it would lose that last record for good.
        std::vector<TransactionRecord> records = { transaction(1, 2, 1, gmt(2005, 5, 2), 20) };
        for (int i = 0; i < 101; ++i)
            records.push_back(transaction(1, 2, 0, 10, 1));
        records.push_back(transaction(600, 2, 1, gmt(2005, 5, 3), 7));
        const std::vector<std::pair<std::string, std::function<bool(OpenContext&)>>> rewrites = {
            { "Optimize", [](OpenContext& c) { return optimizeDatabase(c); } },
            { "Purge", [](OpenContext& c) { return Purge(c, gmt(2006, 1, 1)); } },
            { "Merge", [](OpenContext& c) { return Merge(c, 2004); } },
        };
        // Each round starts from freshly written files, so that no rewrite sees what the one
        // before it may have done.
        for (const auto& [name, rewrite] : rewrites) {
            SCOPED_TRACE(name);
            makeDatabase({});
            Bytes trn = transactionFile(records);
            writeBytes(path(), trn);
            ASSERT_TRUE(openDatabase(path(), context));
            // Drops the messages about the damage itself, so the single message counted below
            // comes from the rewrite.
            ui.takeMessages();
            EXPECT_FALSE(rewrite(context));
            ASSERT_EQ(ui.messages.size(), 1u);
            // rfind with position 0 can match only at the start of the text, so this is a test for
            // a prefix. The 1 is the good record behind the damaged run.
            EXPECT_EQ(ui.messages[0].rfind(name + " refused: 1 records", 0), 0u) << ui.messages[0];
            ui.takeMessages();
            closeDatabase(context);
            // Compared after closing, so that neither the refused rewrite nor the close may have
            // touched the file. The missing OLD.trn shows that the refusal comes before the old
            // file is set aside.
            EXPECT_EQ(readBytes(path()), trn);
            EXPECT_FALSE(std::filesystem::exists(dir.file("OLD.trn")));
        }
    }

    TEST_F(StorageFaultTest, TheLockStaysWithTheDatabaseNameThroughAnOptimize)
    {
        makeDatabase({ transaction(0, 2, 1, gmt(2005, 5, 2), 20) });
        ASSERT_TRUE(openDatabase(path(), context));
        FakeUserInterface otherUi;
        DatabaseFiles other(otherUi);
        other.setNames(path());
        EXPECT_FALSE(other.openAndLock());
        // Optimizing puts a new transaction file in the place of the old one. A lock held on the
        // old file alone would go away with it, and the second opener would get in while the first
        // still has the database open.
        ASSERT_TRUE(optimizeDatabase(context));
        EXPECT_FALSE(other.openAndLock());
        EXPECT_FALSE(other.openAndLock(true));
        closeDatabase(context);
        // Proves that the refusals above came from the lock and not from the state of the files.
        EXPECT_TRUE(other.openAndLock());
    }

    TEST_F(StorageFaultTest, OpeningCompletesASwapInterruptedByACrash)
    {
        makeDatabase({ transaction(0, 2, 1, gmt(2005, 5, 2), 20) });
        const Bytes trn = readBytes(path());
        // The crash came after the new transaction file was in place, before the account file's turn.
        std::filesystem::copy_file(dir.file("home.acc"), dir.file("home.ac~"));
        std::filesystem::copy_file(path(), dir.file("OLD.trn"));
        // The marker lists both replacements, although the first is already done: home.tr~ is gone
        // and home.ac~ still waits. Completing the swap must therefore accept a step whose new
        // file no longer exists.
        writeBytes(dir.file("home.op~"), Bytes { 'r', 'e', 'p', 'l', 'a', 'c', 'e', ' ', 't', 'r', 'n', '\n',
                                                 'r', 'e', 'p', 'l', 'a', 'c', 'e', ' ', 'a', 'c', 'c', '\n' });
        // From here on home.ac~ holds the only copy of the accounts. If the open discarded it as a
        // leftover, the three accounts expected below would be lost.
        std::filesystem::remove(dir.file("home.acc"));
        ASSERT_TRUE(openDatabase(path(), context));
        EXPECT_EQ(
            ui.takeMessages(),
            std::vector<std::string> { "Optimize was interrupted before it finished. It has now been completed." });
        EXPECT_EQ(db.transactions.size(), 1);
        EXPECT_EQ(db.accounts.all().size(), 3u);
        EXPECT_FALSE(std::filesystem::exists(dir.file("home.op~")));
        EXPECT_FALSE(std::filesystem::exists(dir.file("home.ac~")));
        // The transaction file was in place before the crash and must come through the completion
        // unchanged.
        EXPECT_EQ(readBytes(path()), trn);
    }

    TEST_F(StorageFaultTest, NewFilesWithoutAMarkerAreRemovedAtOpen)
    {
        makeDatabase({});
        // Without home.op~ nothing says that the new file was ever complete, so it must not
        // replace the real one. It is removed without a message, since the database itself was not
        // touched.
        writeBytes(dir.file("home.tr~"), Bytes(50, 1));
        ASSERT_TRUE(openDatabase(path(), context));
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_FALSE(std::filesystem::exists(dir.file("home.tr~")));
    }

    TEST_F(StorageFaultTest, VeryLongDatabaseNamesCanBeOptimized)
    {
        // With its ending the name has 254 characters, and common file systems allow 255 bytes.
        // Temporary files beside the database can thus have names at most one character longer;
        // home.tr~ style endings add nothing.
        const std::string name = std::string(250, 'n');
        makeDatabase({});
        std::filesystem::rename(path(), dir.file(name + ".trn"));
        std::filesystem::rename(dir.file("home.acc"), dir.file(name + ".acc"));
        ASSERT_TRUE(openDatabase(dir.file(name + ".trn"), context));
        EXPECT_TRUE(optimizeDatabase(context));
        EXPECT_TRUE(ui.messages.empty());
    }

    TEST_F(StorageFaultTest, CheckFindsCutRecordsAndRepeatedAccountNumbers)
    {
        makeDatabase({ transaction(0, 2, 1, gmt(2005, 5, 2), 20) });
        Bytes trn = readBytes(path());
        // Cuts into the only transaction: 184 - 10 = 174 bytes are left, the number in the
        // expected message.
        trn.resize(trn.size() - 10);
        writeBytes(path(), trn);
        Bytes acc = readBytes(dir.file("home.acc"));
        // The last account record is copied out first, because a vector may not insert a range of
        // its own elements into itself. It belongs to account 3, so that number now occurs twice.
        Bytes copy(acc.end() - 184, acc.end());
        acc.insert(acc.end(), copy.begin(), copy.end());
        writeBytes(dir.file("home.acc"), acc);
        DatabaseCheckReport report;
        ASSERT_TRUE(checkDatabase(path(), ui, report));
        EXPECT_EQ(report.problems,
                  (std::vector<std::string> {
                      "the transaction file ends with 174 bytes that are no whole record (a record cut short or out "
                      "of line)",
                      "account number 3 is used by more than one account" }));
    }

    TEST_F(StorageFaultTest, OpeningWarnsAboutASplitCutShort)
    {
        TransactionRecord owner = transaction(0, 2, kSplitAccount, gmt(2005, 5, 2), 30, "Shop");
        owner.is_split = 1;
        owner.split_count = 2;
        makeDatabase({ owner });
        TransactionRecord member = transaction(0, 2, 1, gmt(2005, 5, 2), 10, "Food");
        // Refers to the owner by number 1, which the owner gets as the first transaction of the
        // database.
        member.split_owner = 1;
        member.split_acc = 2;
        {
            FakeUserInterface quiet;
            DatabaseFiles writer(quiet);
            writer.setNames(path());
            ASSERT_TRUE(writer.openAndLock());
            writer.loadTransactions([](const TransactionRecord&) { return true; });
            ASSERT_TRUE(writer.writeTransaction(member));
        }
        ASSERT_TRUE(openDatabase(path(), context));
        ASSERT_EQ(ui.messages.size(), 1u);
        // The amounts differ as well, 10 against 30, but only the count is reported: one group
        // yields one line.
        EXPECT_EQ(ui.messages[0],
                  "WARNING: 1 split transactions do not add up to their members, for example:\n"
                  "split transaction 1 (Shop) counts 2 members but has 1\nCorrect them in the account book.");
    }

    TEST_F(StorageFaultTest, OpeningChecksSplitsAsTheRecalculationLeavesThem)
    {
        // The member's account is missing: the open moves it to .Missing1, after which it no longer
        // sits on its owner's side, and its amount counts the other way.
        TransactionRecord owner = transaction(0, 2, kSplitAccount, gmt(2005, 5, 2), 10, "Shop");
        owner.is_split = 1;
        owner.split_count = 1;
        // As stored, the group balances: account and split_acc are both 9, and the debit of 10
        // matches the owner's. Once the open has moved the member, its account differs from
        // split_acc, so the debit counts as -10 against 10.
        TransactionRecord member = transaction(0, 9, 1, gmt(2005, 5, 2), 10, "Food");
        member.split_owner = 1;
        member.split_acc = 9;
        makeDatabase({ owner, member });
        ASSERT_TRUE(openDatabase(path(), context));
        // The order matters: first the message about the moved transaction, then the one about
        // splits, which can only arise if the check runs after the move.
        ASSERT_EQ(ui.messages.size(), 2u);
        EXPECT_EQ(ui.messages[0].substr(0, 19), "WARNING: 1 Transact");
        EXPECT_EQ(ui.messages[1],
                  "WARNING: 1 split transactions do not add up to their members, for example:\n"
                  "split transaction 1 (Shop): its members do not add up to the owner's amount\nCorrect them in "
                  "the account book.");
    }

    class FailingBackupTest : public StorageFaultTest
    {
    protected:
        // The base is constructed before faulty, so its constructors may bind this reference but
        // must not call anything through it yet.
        FailingBackupTest()
            : StorageFaultTest(faulty)
        {
        }
        // The files sync on closing through the faulty file system, which goes before the base.
        ~FailingBackupTest() override { files.close(); }
        FaultyFileSystem faulty;
    };

    TEST_F(FailingBackupTest, AFailedBackupKeepsThePreviousOne)
    {
        // More than one block, so that the copy fails after its first write.
        makeDatabase(std::vector<TransactionRecord>(30, transaction(0, 2, 1, gmt(2005, 5, 2), 20)));
        ASSERT_TRUE(openDatabase(path(), context));
        // This first backup has to succeed: it creates the pair of files that the failing one must
        // leave alone.
        ASSERT_TRUE(backupFiles(files, dir.file("copy.trn")));
        const Bytes oldTrn = readBytes(dir.file("copy.trn"));
        const Bytes oldAcc = readBytes(dir.file("copy.acc"));
        TransactionRecord t = transaction(0, 2, 3, gmt(2005, 6, 1), 9);
        ASSERT_TRUE(files.writeTransaction(t));
        // Failure is aimed at the temporary name, not at copy.trn. The backup is built beside the
        // old one, which is why the old one can survive a write that breaks off.
        faulty.failWritesTo = "copy.tr~";
        EXPECT_FALSE(backupFiles(files, dir.file("copy.trn")));
        EXPECT_EQ(readBytes(dir.file("copy.trn")), oldTrn);
        // Both files of the pair must stay from the same backup; a new account file beside an old
        // transaction file would not match it.
        EXPECT_EQ(readBytes(dir.file("copy.acc")), oldAcc);
        EXPECT_FALSE(std::filesystem::exists(dir.file("copy.tr~")));
        EXPECT_FALSE(std::filesystem::exists(dir.file("copy.ac~")));
        // The change made above is in no backup, so the failed attempt must leave the database
        // marked as modified.
        EXPECT_TRUE(files.modified());
    }

    TEST_F(StorageFaultTest, BackupTargetsThatAreFoldersOrTheLiveFilesAreNamed)
    {
        makeDatabase({});
        ASSERT_TRUE(openDatabase(path(), context));
        std::filesystem::create_directory(dir.file("folder.trn"));
        EXPECT_FALSE(checkBackupPath(ui, systemFileSystem(), dir.file("folder.trn")));
        EXPECT_EQ(ui.takeMessages(),
                  std::vector<std::string> { "Error creating file: " + dir.file("folder.trn") + " (Is a directory)" });
        // The link has a different name but leads to the open transaction file. Comparing path
        // texts would miss this; the check has to find out which file the target really is.
        std::filesystem::create_symlink(path(), dir.file("link.trn"));
        EXPECT_FALSE(backupFiles(files, dir.file("link.trn")));
        EXPECT_EQ(ui.takeMessages(),
                  std::vector<std::string> { "The backup would be written over the database's own file: "
                                             + dir.file("link.trn") });
    }

} // namespace
} // namespace kestrava::test
