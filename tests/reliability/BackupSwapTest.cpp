// A backup over an earlier one, through kestrava-cli on files in memory: stopped, failed or cut by a
// power loss at any of its changes, the copy is the earlier backup whole or the new one whole.
#include "WritingOperations.h"

#include "storage/MemoryFileSystem.h"
#include "tests/support/DatabaseState.h"
#include "tests/support/InjectingFileSystem.h"
#include "tests/support/SimulatedDisk.h"
#include "tests/support/StoppingFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace kestrava::test {
namespace {

    // A path without extension: the backup is copy.acc and copy.trn, with names such as copy.tr~
    // and copy.sw~ beside them while it is being made.
    const std::string kCopy = std::string(kCampaignFolder) + "/copy";

    std::vector<std::string> backupCommand()
    {
        return { "backup", kCampaignDatabase, kCopy, "--yes" };
    }

    /// The starting database backed up once, then changed in both of its files: a new account and a
    /// payment to it. A copy made of an old file and a new one is neither backup.
    void backedUpThenChanged(FileSystem& fs)
    {
        startingDatabase(fs);
        // The order counts: the backup is made before Car exists, so the copy lacks both the
        // account and the payment of 80. Made last, it would equal the database and the two
        // backups could not be told apart.
        for (const auto& step : std::vector<std::vector<std::string>> {
                 backupCommand(),
                 { "account-add", "{db}", "--name", "Car", "--type", "E", "--open", "2000-01-01" },
                 { "add", "{db}", "--account", "Checking", "--source", "Car", "--item", "Tyres", "--date",
                   "2005-06-05T09:00", "--debit", "80" } }) {
            const CommandResult result = runCommand(fs, expand(step));
            ASSERT_EQ(result.exitCode, 0) << step.front() << ": " << result.err;
        }
    }

    // Two databases that both fail to open count as the same. SetUp therefore asserts that before
    // and after were opened; a copy that cannot be opened then matches neither.
    bool same(const DatabaseState& a, const DatabaseState& b)
    {
        return a.opened == b.opened && (!a.opened || a.sameContent(b));
    }

    // The tests work on copies of baseline and compare with states read once in SetUp: the
    // database, and the backup before and after a clean run.
    class BackupSwapTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            backedUpThenChanged(baseline);
            // Opening a database can change its files, for instance by completing an interrupted
            // backup. baseline is read through copies only, so every run starts from the same
            // files.
            MemoryFileSystem first = baseline.copy();
            database = readDatabase(first, kCampaignDatabase);
            before = readDatabase(first, kCopy);
            ASSERT_TRUE(before.opened);
            MemoryFileSystem dry = baseline.copy();
            // A dry run with no fault armed. It gives the number of changes and their names in
            // order, which the tests use as places to stop or fail; this works because the same
            // command on the same files makes the same changes again.
            InjectingFileSystem counting(dry);
            const CommandResult clean = runCommand(counting, backupCommand());
            ASSERT_EQ(clean.exitCode, 0) << clean.err;
            points = counting.points();
            log = counting.log();
            after = readDatabase(dry, kCopy);
            ASSERT_TRUE(after.opened);
            // If the two backups were equal, finding one or the other would prove nothing.
            ASSERT_FALSE(same(before, after));
            ASSERT_TRUE(same(after, database)) << describeDifference(after, database);
        }

        /// The copy as the next open finds it: the earlier backup or the new one, and the database
        /// itself untouched. Nothing of the change is left beside it once it was opened.
        void expectWhole(MemoryFileSystem& fs, const std::string& where)
        {
            const DatabaseState copy = readDatabase(fs, kCopy);
            EXPECT_TRUE(same(copy, before) || same(copy, after)) << where << "\n" << describeDifference(copy, after);
            // The message is built only when the check fails, so front() is not called on an empty
            // list.
            EXPECT_TRUE(copy.problems.empty()) << where << ": " << copy.problems.front();
            EXPECT_TRUE(same(readDatabase(fs, kCampaignDatabase), database)) << where;
            // Has to follow the reads above: opening is what clears up an interrupted change, so
            // names ending in ~ may well be there before it.
            for (const std::string& name : fs.names())
                EXPECT_TRUE(name.back() != '~' && name.back() != '-') << name << " left, " << where;
            backups += same(copy, before) ? 0 : 1;
        }

        // Gives the place of a change counted from 1, as arm() takes it. A name that is not in the
        // log gives log.size() + 1, which the callers catch by comparing with points.
        long long pointOf(const std::string& what) const
        {
            return std::find(log.begin(), log.end(), what) - log.begin() + 1;
        }

        MemoryFileSystem baseline;
        DatabaseState database;
        DatabaseState before;
        DatabaseState after;
        long long points = 0;
        std::vector<std::string> log;
        int backups = 0;
    };

    TEST_F(BackupSwapTest, StoppedAfterAnyChangeTheCopyIsTheEarlierBackupOrTheNewOne)
    {
        // 0 lets no change through, points - 1 all but the last. The exit code is not looked at,
        // as only the files left behind matter here.
        for (long long stop = 0; stop < points; ++stop) {
            MemoryFileSystem fs = baseline.copy();
            StoppingFileSystem stopping(fs, stop);
            runCommand(stopping, backupCommand());
            expectWhole(fs, "stopped after " + std::to_string(stop) + " changes");
            if (HasFailure())
                return;
        }
        // A step that fails, and the machine stopping while the program puts the files back.
        for (long long failing = 1; failing <= points; ++failing)
            for (long long later = 0; later < 8; ++later) {
                MemoryFileSystem fs = baseline.copy();
                InjectingFileSystem injecting(fs);
                injecting.arm(failing, InjectingFileSystem::Fault::Error);
                // The program writes through the stopping layer, which passes on to the failing
                // one. With failing 5 and later 2 the limit is 7: the fifth change fails and the
                // stop comes two changes after it. If points were 20, this would make 20 x 8 = 160
                // runs.
                StoppingFileSystem stopping(injecting, failing + later);
                runCommand(stopping, backupCommand());
                expectWhole(
                    fs, "failed at " + log[std::size_t(failing - 1)] + ", stopped " + std::to_string(later) + " later");
                if (HasFailure())
                    return;
            }
        // Without this the test would also pass if every run had left the earlier backup in place.
        EXPECT_GT(backups, 0);
        std::cout << "[backup stopped] " << points << " moments, " << backups << " runs found the new backup\n";
    }

    TEST_F(BackupSwapTest, AFailedRenameOfTheAccountFilePutsTheEarlierTransactionFileBack)
    {
        const long long rename = pointOf("rename copy.ac~ -> copy.acc");
        ASSERT_LE(rename, points);
        // The transaction file took its place just before.
        ASSERT_LT(pointOf("rename copy.tr~ -> copy.trn"), rename);
        MemoryFileSystem fs = baseline.copy();
        InjectingFileSystem injecting(fs);
        // Only this rename is to fail. The changes after it must go through, or the transaction
        // file could not be put back.
        injecting.arm(rename, InjectingFileSystem::Fault::Error);
        const CommandResult result = runCommand(injecting, backupCommand());
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("Error replacing file " + kCopy + ".acc ("), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("Backup Failed"), std::string::npos) << result.err;
        // When the rename failed, copy.trn was new and copy.acc still old, a mix that equals
        // neither backup. Only putting copy.trn back gives the earlier state.
        EXPECT_TRUE(same(readDatabase(fs, kCopy), before));
        // The failure is reported: the database still counts as not backed up, and the next backup works.
        const CommandResult again = runCommand(fs, backupCommand());
        EXPECT_EQ(again.exitCode, 0) << again.err;
        EXPECT_TRUE(same(readDatabase(fs, kCopy), after));
    }

    TEST_F(BackupSwapTest, ACommittedBackupStoppedHalfWayIsCompletedByTheNextOpenOrBackup)
    {
        // From this rename on, the next open completes the backup instead of dropping it. commit +
        // 2 lets it and two more changes through: were it number 7, the run would stop after 9.
        const long long commit = pointOf("rename copy.pl~ -> copy.sw~");
        ASSERT_LE(commit, points);
        MemoryFileSystem stopped = baseline.copy();
        {
            // One file has its new content, the other not yet.
            StoppingFileSystem stopping(stopped, commit + 2);
            EXPECT_EQ(runCommand(stopping, backupCommand()).exitCode, 1);
        }
        // Makes sure that the stop fell between the commit and the clearing up; otherwise there
        // would be nothing left to complete.
        ASSERT_TRUE(stopped.exists(kCopy + ".sw~"));

        MemoryFileSystem opened = stopped.copy();
        const DatabaseState state = readDatabase(opened, kCopy);
        EXPECT_TRUE(same(state, after)) << describeDifference(state, after);
        EXPECT_NE(std::find(state.messages.begin(), state.messages.end(),
                            "Backup was interrupted before it finished. It has now been completed."),
                  state.messages.end());

        // A second copy of the stopped files, since the open above has already completed the
        // first.
        MemoryFileSystem backedUp = stopped.copy();
        const CommandResult again = runCommand(backedUp, backupCommand());
        EXPECT_EQ(again.exitCode, 0) << again.err;
        EXPECT_NE(again.err.find("Backup was interrupted before it finished. It has now been completed."),
                  std::string::npos)
            << again.err;
        expectWhole(backedUp, "backed up again");
        // expectWhole would accept the earlier backup as well; here only the new one will do.
        EXPECT_TRUE(same(readDatabase(backedUp, kCopy), after));
    }

    TEST(BackupPowerLossTest, APowerLossAtAnyChangeLeavesTheEarlierBackupOrTheNewOne)
    {
        SimulatedDisk disk;
        backedUpThenChanged(disk);
        // Makes the start durable. Without it a crash image could lack even the earlier backup.
        disk.syncFolder(kCampaignFolder);
        // The fixed seed gives the same crash images on each run, so a failing one can be looked
        // at again by its number.
        std::mt19937 random(20061215);
        MemoryFileSystem start = disk.crash(random, true);
        const DatabaseState before = readDatabase(start, kCopy);
        ASSERT_TRUE(before.opened);
        std::vector<MemoryFileSystem> crashes;
        // Keeps two images per call, one for each value of the flag, so images 6 and 7 belong to
        // the fourth call. The disk itself goes on, and the backup must still end with exit code
        // 0.
        disk.onChange = [&] {
            crashes.push_back(disk.crash(random, true));
            crashes.push_back(disk.crash(random, false));
        };
        const CommandResult result = runCommand(disk, backupCommand());
        // Taken off before the disk is read below: an open may change files too, and would add
        // images that do not belong to the backup.
        disk.onChange = nullptr;
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const DatabaseState after = readDatabase(disk, kCopy);
        ASSERT_FALSE(crashes.empty());
        ASSERT_FALSE(same(before, after));
        int found = 0;
        for (std::size_t i = 0; i < crashes.size(); ++i) {
            const DatabaseState copy = readDatabase(crashes[i], kCopy);
            EXPECT_TRUE(same(copy, before) || same(copy, after))
                << "crash image " << i << ": " << describeDifference(copy, after);
            found += same(copy, after) ? 1 : 0;
        }
        // At least one image must hold the new backup, or the loop would have shown only that the
        // earlier one survives.
        EXPECT_GT(found, 0);
        std::cout << "[backup power loss] " << crashes.size() << " crash images, " << found
                  << " found the new backup\n";
    }

} // namespace
} // namespace kestrava::test
