/*
 * Checks behaviour on file systems that the kernel itself limits: a tiny tmpfs that really fills
 * up, and a bind mount that is really read-only. A small guard class makes the mount, keeps the
 * reason if that fails and unmounts on destruction. Each test builds its own database with
 * commands, runs into the limit, and then reads the database back to see that the refused change
 * left no trace.
 */
#include "storage/FileSystem.h"
#include "tests/support/DatabaseState.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/mount.h>

namespace kestrava::test {
namespace {

    /// A file system mounted for one test and unmounted at its end; the test is skipped, with
    /// the system's reason, where this machine does not allow mounting.
    class Mount
    {
    public:
        Mount(const std::string& source, const std::string& target, const char* type, unsigned long flags,
              const char* options)
            : m_target(target)
        {
            // The reason is saved at once, since a later library call may overwrite errno before
            // the test prints it.
            if (::mount(source.c_str(), target.c_str(), type, flags, options) == 0)
                m_mounted = true;
            else
                m_error = std::strerror(errno);
        }
        ~Mount()
        {
            // MNT_DETACH takes the mount out of the tree even if something still has a file open
            // on it, so the directory underneath can then be removed.
            if (m_mounted)
                ::umount2(m_target.c_str(), MNT_DETACH);
        }
        bool remountReadOnly()
        {
            // Linux ignores MS_RDONLY in the call that first makes a bind mount, hence this second
            // step. MS_REMOUNT together with MS_BIND changes the flags of this mount point alone,
            // so the original folder stays writable.
            return ::mount(nullptr, m_target.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        }
        bool mounted() const { return m_mounted; }
        const std::string& error() const { return m_error; }

    private:
        std::string m_target;
        bool m_mounted = false;
        std::string m_error;
    };

    std::vector<std::string> add(const std::string& db, int i)
    {
        // Checking and Food must already exist in the database; the number only sets the item
        // apart, as in "Entry 7".
        return { "add",       db,
                 "--account", "Checking",
                 "--source",  "Food",
                 "--item",    "Entry " + std::to_string(i),
                 "--date",    "2005-06-01T10:00",
                 "--debit",   "1.25" };
    }

    TEST(MountedFileSystemTest, AFullDiskRefusesWithAReasonAndLosesNothing)
    {
        // Declared before the mount so that it is destroyed after it: the tmpfs is unmounted
        // first, then the empty directory is removed.
        TempDir dir;
        Mount disk("tmpfs", dir.path().string(), "tmpfs", 0, "size=32k");
        if (!disk.mounted())
            GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.error();
        FileSystem& fs = systemFileSystem();
        const std::string db = dir.file("home");
        ASSERT_EQ(runCommand(fs, { "new", db }).exitCode, 0);
        ASSERT_EQ(
            runCommand(fs, { "account-add", db, "--name", "Checking", "--type", "C", "--open", "2000-01-01" }).exitCode,
            0);
        ASSERT_EQ(
            runCommand(fs, { "account-add", db, "--name", "Food", "--type", "E", "--open", "2000-01-01" }).exitCode, 0);
        // Counts the entries reported as stored. If entry 150 is the first one refused, entries 0
        // to 149 went in, stored is 150, and the file must hold exactly 150 transactions.
        int stored = 0;
        CommandResult refused;
        for (int i = 0; i < 2000; ++i) {
            const CommandResult result = runCommand(fs, add(db, i));
            if (result.exitCode != 0) {
                refused = result;
                break;
            }
            ++stored;
        }
        // The loop leaves refused untouched if all 2000 entries fit, so -1, the code of a result
        // no command has filled in, means the limit was not reached.
        ASSERT_NE(refused.exitCode, -1) << "the disk never filled";
        EXPECT_NE(refused.err.find("No space left on device"), std::string::npos) << "[" << refused.err << "]";
        DatabaseState state = readDatabase(fs, db);
        ASSERT_TRUE(state.opened);
        EXPECT_TRUE(state.problems.empty()) << state.problems.front();
        EXPECT_EQ(int(state.transactions.size()), stored);

        // Optimize needs room for a second copy: it is refused and the database stays as it was.
        const CommandResult optimize = runCommand(fs, { "optimize", db });
        EXPECT_EQ(optimize.exitCode, 1);
        EXPECT_NE(optimize.err.find("Operation Aborted"), std::string::npos) << optimize.err;
        const DatabaseState after = readDatabase(fs, db);
        EXPECT_TRUE(after.sameContent(state)) << describeDifference(after, state);
        EXPECT_TRUE(after.problems.empty());
    }

    TEST(MountedFileSystemTest, AReadOnlyDatabaseCanBeViewedAndRefusesChangesWithTheReason)
    {
        TempDir dir, view;
        FileSystem& fs = systemFileSystem();
        const std::string db = dir.file("home");
        ASSERT_EQ(runCommand(fs, { "new", db }).exitCode, 0);
        ASSERT_EQ(
            runCommand(fs, { "account-add", db, "--name", "Checking", "--type", "C", "--open", "2000-01-01" }).exitCode,
            0);
        ASSERT_EQ(
            runCommand(fs, { "account-add", db, "--name", "Food", "--type", "E", "--open", "2000-01-01" }).exitCode, 0);
        ASSERT_EQ(runCommand(fs, add(db, 1)).exitCode, 0);
        // Both folders now show the same files: dir remains the writable side and view becomes the
        // read-only one. The database is filled beforehand through dir.
        Mount bind(dir.path().string(), view.path().string(), nullptr, MS_BIND, nullptr);
        if (!bind.mounted())
            GTEST_SKIP() << "cannot bind-mount a folder here: " << bind.error();
        if (!bind.remountReadOnly())
            GTEST_SKIP() << "cannot make a bind mount read-only here: " << std::strerror(errno);
        const std::string ro = view.file("home");
        // The first list names its type so that the type of the whole list can be deduced from it.
        // The backup reads through the read-only view but writes its copy to dir, which still
        // accepts files.
        for (const std::vector<std::string>& look : { std::vector<std::string> { "accounts", ro },
                                                      { "book", ro, "Checking" },
                                                      { "stats", ro },
                                                      { "check", ro },
                                                      { "backup", ro, dir.file("copy"), "--yes" } }) {
            const CommandResult result = runCommand(fs, look);
            EXPECT_EQ(result.exitCode, 0) << look.front() << ": " << result.err;
        }
        const CommandResult change = runCommand(fs, add(ro, 2));
        EXPECT_EQ(change.exitCode, 1);
        // The whole text is compared, so the message must name the file by the path the user gave,
        // add the system's reason and be the only line printed.
        EXPECT_EQ(change.err, "Error opening transaction file: " + ro + ".trn (Read-only file system)\n");
        // The one entry made through dir before mounting is there, and the refused second one is
        // not.
        EXPECT_EQ(readDatabase(fs, ro).transactions.size(), 1u);
    }

} // namespace
} // namespace kestrava::test
