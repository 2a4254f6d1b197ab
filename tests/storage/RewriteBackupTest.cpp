/*
 * Covers the operations that replace or copy whole database files: optimizing, which rewrites them
 * without deleted records, and making a backup, with a short check of the statistics shown to the
 * user. The optimize tests check that new files take over the database's names while the old set
 * moves to the name OLD, and inject failures to see that the originals stay in use. The backup
 * tests check the target path and the copying separately.
 */
#include "DatabaseFixture.h"

#include "storage/Backup.h"
#include "storage/DatabaseRewrite.h"
#include "storage/DatabaseStatistics.h"

namespace kestrava::test {
namespace {

    // Follows the specific error when writing the new files fails; a failed rename reports only
    // its own error.
    const char* const kAborted
        = "Error while optimizing. Operation Aborted.\nThe original files are unchanged and still in use.";

    class RewriteTest : public DatabaseFixture
    {
    protected:
        // Lets a derived fixture put its own file system under the database; by default the tests
        // run on the real one.
        explicit RewriteTest(FileSystem& fs = systemFileSystem())
            : DatabaseFixture(fs)
        {
        }
        // Stores three records with a deleted one in the middle, so that dropping it moves the
        // record behind it.
        void openWithDeletedRecord()
        {
            TransactionRecord gone = transaction(0, 2, 1, gmt(2005, 1, 1), 1);
            gone.deleted = 1;
            makeDatabase({ transaction(0, 2, 1, gmt(2005, 5, 2), 20), gone, transaction(0, 2, 3, gmt(2005, 3, 1), 5) });
            ASSERT_TRUE(openDatabase(path(), context));
        }
        std::vector<Bytes> originals() { return { readBytes(dir.file("home.trn")), readBytes(dir.file("home.acc")) }; }
    };

    TEST_F(RewriteTest, OptimizeKeepsOnlyLiveRecordsAndTheOldFiles)
    {
        openWithDeletedRecord();
        std::vector<Bytes> before = originals();
        ScheduledRecord plan;
        plan.acc = 1;
        std::strcpy(plan.item, "Plan");
        // Writing one scheduled record creates the .atp file, so that optimizing has all three
        // files to replace.
        ASSERT_TRUE(files.writeScheduled(*schedule.add(plan)));
        ASSERT_TRUE(optimizeDatabase(context));
        EXPECT_TRUE(ui.messages.empty());
        // Down from 36 + 3 * 184 = 588 bytes to 404 without the deleted record.
        EXPECT_EQ(readBytes(dir.file("home.trn")).size(), 36u + 2 * 184);
        EXPECT_EQ(readBytes(dir.file("home.acc")).size(), 3336u + 3 * 184);
        EXPECT_EQ(readBytes(dir.file("home.atp")).size(), 24u + 152);
        EXPECT_EQ(readBytes(dir.file("OLD.trn")), before[0]);
        EXPECT_EQ(readBytes(dir.file("OLD.acc")), before[1]);
        EXPECT_TRUE(std::filesystem::exists(dir.file("OLD.atp")));
        EXPECT_FALSE(std::filesystem::exists(dir.file("home.tr~")));
        // Later writes land in the new files, and the lock moved with them.
        TransactionRecord* t = db.transactions.at(1);
        t->credit = 4;
        ASSERT_TRUE(files.writeTransaction(*t));
        EXPECT_TRUE(ui.messages.empty());
        DatabaseFiles other(ui);
        other.setNames(path());
        EXPECT_FALSE(other.openAndLock());
    }

    TEST_F(RewriteTest, DatabaseNamedOldCannotBeOptimized)
    {
        makeDatabase({});
        // With the base name already OLD, the file would have to be moved aside onto itself, so
        // optimizing has to be refused with the data left as it was.
        std::filesystem::rename(dir.file("home.trn"), dir.file("OLD.trn"));
        std::filesystem::rename(dir.file("home.acc"), dir.file("OLD.acc"));
        ASSERT_TRUE(openDatabase(dir.file("OLD.trn"), context));
        Bytes before = readBytes(dir.file("OLD.trn"));
        EXPECT_FALSE(optimizeDatabase(context));
        EXPECT_EQ(
            ui.messages,
            std::vector<std::string> { "Error renaming file " + dir.file("OLD.trn") + " to " + dir.file("OLD.trn") });
        EXPECT_EQ(readBytes(dir.file("OLD.trn")), before);
        EXPECT_FALSE(std::filesystem::exists(dir.file("OLD.trn.rewrite")));
    }

    class FailingRewriteTest : public RewriteTest
    {
    protected:
        // faulty is a member and is built after the base class, so the base may keep the reference
        // but must not use it while it is being constructed.
        FailingRewriteTest()
            : RewriteTest(faulty)
        {
        }
        // The files sync on closing through the faulty file system, which goes before the base.
        ~FailingRewriteTest() override { files.close(); }
        FaultyFileSystem faulty;
    };

    TEST_F(FailingRewriteTest, FailedWriteLeavesTheOriginalsInUse)
    {
        openWithDeletedRecord();
        std::vector<Bytes> before = originals();
        // This is the March record, stored third at 36 + 2 * 184 = 404. A rewrite would place it
        // elsewhere, and a position left over from the failed attempt would send the next write to
        // the wrong place in the old file.
        std::int32_t position = db.transactions.at(0)->file_pos;
        faulty.failWritesTo = "home.tr~";
        EXPECT_FALSE(optimizeDatabase(context));
        const std::vector<std::string> messages = ui.takeMessages();
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].rfind("Error writing transaction (", 0), 0u);
        EXPECT_EQ(messages[1], kAborted);
        EXPECT_EQ(originals(), before);
        EXPECT_FALSE(std::filesystem::exists(dir.file("OLD.trn")));
        EXPECT_FALSE(std::filesystem::exists(dir.file("home.tr~")));
        EXPECT_EQ(db.transactions.at(0)->file_pos, position);
        faulty.failWritesTo.clear();
        db.transactions.at(0)->credit = 1;
        EXPECT_TRUE(files.writeTransaction(*db.transactions.at(0)));
        EXPECT_TRUE(ui.messages.empty());
    }

    TEST_F(FailingRewriteTest, FailedRenameMovesEverythingBack)
    {
        openWithDeletedRecord();
        std::vector<Bytes> before = originals();
        // If home.trn has already become OLD.trn when the rename of home.acc fails, it has to be
        // moved back, and the temporary file removed, or the two files would no longer belong
        // together.
        faulty.failRenamesFrom = "home.acc";
        EXPECT_FALSE(optimizeDatabase(context));
        EXPECT_EQ(ui.takeMessages(),
                  std::vector<std::string> { "Error renaming file " + dir.file("home.acc") + " to "
                                             + dir.file("OLD.acc") + " (Injected failure)" });
        EXPECT_EQ(originals(), before);
        EXPECT_FALSE(std::filesystem::exists(dir.file("OLD.trn")));
        EXPECT_FALSE(std::filesystem::exists(dir.file("home.tr~")));
    }

    class BackupTest : public DatabaseFixture
    {
    };

    TEST_F(BackupTest, CopiesTakeTheDatabaseExtensions)
    {
        makeDatabase({ transaction(0, 2, 1, gmt(2005, 5, 2), 20) });
        ASSERT_TRUE(openDatabase(path(), context));
        // Set by hand, so that the cleared flag afterwards is the work of the backup.
        files.setModified(true);
        std::string target = dir.file("copy.trn");
        ASSERT_TRUE(backupFiles(files, target));
        EXPECT_EQ(readBytes(dir.file("copy.trn")), readBytes(path()));
        EXPECT_EQ(readBytes(dir.file("copy.acc")), readBytes(dir.file("home.acc")));
        // No schedule has been written yet, so there is no .atp file to copy.
        EXPECT_FALSE(std::filesystem::exists(dir.file("copy.atp")));
        EXPECT_FALSE(files.modified());
        EXPECT_EQ(ui.statuses.back(), "Ready");

        ScheduledRecord plan;
        ASSERT_TRUE(files.writeScheduled(*schedule.add(plan)));
        ASSERT_TRUE(backupFiles(files, target));
        EXPECT_EQ(readBytes(dir.file("copy.atp")), readBytes(dir.file("home.atp")));
        EXPECT_FALSE(backupFiles(files, path())); // never onto itself
        // 36 + 184 = 220 bytes: the refused copy has not truncated its own source.
        EXPECT_EQ(readBytes(path()).size(), 36u + 184);
    }

    TEST_F(BackupTest, PathIsCheckedAsTheDialogDoes)
    {
        makeDatabase({});
        ASSERT_TRUE(openDatabase(path(), context));
        FileSystem& fs = systemFileSystem();
        EXPECT_EQ(checkBackupPath(ui, fs, "   "), std::nullopt);
        EXPECT_EQ(checkBackupPath(ui, fs, dir.file("copy")), dir.file("copy") + ".trn");
        EXPECT_EQ(checkBackupPath(ui, fs, dir.file("copy.TRN")), dir.file("copy.trn"));
        EXPECT_EQ(checkBackupPath(ui, fs, dir.file("a")), dir.file("a.trn"));
        EXPECT_EQ(checkBackupPath(ui, fs, dir.file("copy.txt")), std::nullopt);
        // A leading dot belongs to the name and starts no extension, so .trn is added.
        EXPECT_EQ(checkBackupPath(ui, fs, dir.file(".hidden")), dir.file(".hidden") + ".trn");
        EXPECT_EQ(checkBackupPath(ui, fs, path()), std::nullopt); // the open database holds its lock
        writeBytes(dir.file("old.trn"), Bytes { 1 });
        ui.expectOkCancel("Overwrite existing file", false);
        EXPECT_EQ(checkBackupPath(ui, fs, dir.file("old.trn")), std::nullopt);
        ui.expectOkCancel("Overwrite existing file", true);
        EXPECT_EQ(checkBackupPath(ui, fs, dir.file("old.trn")), dir.file("old.trn"));
        // The name checked is the name written: an upper-case extension names the same backup.
        ui.expectOkCancel("Overwrite existing file", false);
        EXPECT_EQ(checkBackupPath(ui, fs, dir.file("old.TRN")), std::nullopt);
        // A backup whose account file alone is left is still an older backup.
        writeBytes(dir.file("half.acc"), Bytes { 1 });
        ui.expectOkCancel("Overwrite existing file", false);
        EXPECT_EQ(checkBackupPath(ui, fs, dir.file("half")), std::nullopt);
        // Three messages, for the blank path, the wrong extension and the database in use.
        // Declining to overwrite returns nullopt without one.
        EXPECT_EQ(ui.messages,
                  (std::vector<std::string> { "You must enter a valid path", "File name must end with .trn extension.",
                                              "File already in use." }));
        EXPECT_EQ(defaultBackupPath(files.paths(), "/home/u/Documents"), "/home/u/Documents/home.trn");
    }

    TEST_F(BackupTest, CopyReportsProgressInBlocks)
    {
        // 12298 bytes make three full blocks and a tail of 10. The tail is copied too but is not
        // counted as a step, so progress ends at 3 of 3.
        Bytes data(3 * 4096 + 10);
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = std::uint8_t(i * 7);
        writeBytes(dir.file("a"), data);
        ASSERT_TRUE(copyFile(systemFileSystem(), ui, dir.file("a"), dir.file("b")));
        EXPECT_EQ(readBytes(dir.file("b")), data);
        EXPECT_EQ(ui.progress.back(), (std::pair<long long, long long> { 3, 3 }));
        // A missing source fails without a message; the only one expected comes from the target in
        // a folder that does not exist.
        EXPECT_FALSE(copyFile(systemFileSystem(), ui, dir.file("none"), dir.file("c")));
        EXPECT_FALSE(copyFile(systemFileSystem(), ui, dir.file("a"), dir.file("no/such/folder")));
        EXPECT_EQ(ui.messages,
                  std::vector<std::string> { "Error creating file: " + dir.file("no/such/folder")
                                             + " (No such file or directory)" });
    }

    TEST(DatabaseStatisticsTest, LiveAndArchivedDatabases)
    {
        AccountFileHeader header = AccountFileHeader::forNewDatabase();
        auto format = [](DateValue d) { return std::to_string(d); };
        DatabaseStatistics live = DatabaseStatistics::compute("/home/user/money/home.trn", header, 12, 4, format);
        // Keeps the file and its nearest folder and shortens the rest to "..."; a bare name stays
        // as it is.
        EXPECT_EQ(live.fileName, ".../money/home.trn");
        EXPECT_EQ(live.version, "1.04");
        EXPECT_EQ(live.transactions, "12");
        EXPECT_EQ(live.accounts, "4");
        EXPECT_EQ(live.type, "Active");
        EXPECT_EQ(live.archivedStart, "n/a");
        EXPECT_EQ(live.archivedEnd, "n/a");
        header.archived = 1;
        header.purged_before = 100;
        header.archive_to = 200;
        DatabaseStatistics old = DatabaseStatistics::compute("h.trn", header, 0, 0, format);
        EXPECT_EQ(old.fileName, "h.trn");
        EXPECT_EQ(old.type, "Archived");
        EXPECT_EQ(old.archivedStart, "100");
        // archive_to is an exclusive end, so the last value shown is one less: 200 - 1 = 199.
        EXPECT_EQ(old.archivedEnd, "199");
    }

} // namespace
} // namespace kestrava::test
