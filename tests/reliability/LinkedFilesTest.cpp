/*
 * Exercises a database whose files are symbolic links to files in another folder, using the real
 * file system in a temporary directory. The fixture builds the database at the real place and
 * links to it, and the tests then reach the same data by either path. They check that maintenance
 * and new entries work through the links, that a lock taken by one path holds against the other,
 * and that links leading to different folders are refused.
 */
#include "WritingOperations.h"

#include "storage/DatabaseFiles.h"
#include "storage/FileSystem.h"
#include "tests/support/DatabaseState.h"
#include "tests/support/FakeUserInterface.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestrava::test {
namespace {

    namespace fs = std::filesystem;

    /// A database kept in one folder (a synced one, say) and opened through links to its files
    /// from another.
    class LinkedFilesTest : public ::testing::Test
    {
    protected:
        // Only the two data files get links. Whatever else appears during a test is created by the
        // commands, so where it lands shows which folder the program works in.
        void SetUp() override
        {
            fs::create_directory(temp.path() / "real");
            fs::create_directory(temp.path() / "linked");
            startingDatabase(files, real);
            for (const char* extension : { ".trn", ".acc" })
                fs::create_symlink(real + extension, linked + extension);
        }
        // Uses EXPECT because the fatal ASSERT macros need a function returning void; a failed
        // step is therefore reported and the test goes on.
        CommandResult ok(const std::vector<std::string>& args)
        {
            const CommandResult result = runCommand(files, args);
            EXPECT_EQ(result.exitCode, 0) << result.err;
            return result;
        }
        std::vector<std::string> add(const std::string& database, const char* item)
        {
            return { "add",    database, "--account", "Checking",         "--source", "Food",
                     "--item", item,     "--date",    "2005-06-09T09:00", "--debit",  "4" };
        }

        // Must stay above real and linked: members are initialized in order of declaration, and
        // both paths are built from temp.
        TempDir temp;
        FileSystem& files = systemFileSystem();
        std::string real = (temp.path() / "real" / "home").string();
        std::string linked = (temp.path() / "linked" / "home").string();
    };

    TEST_F(LinkedFilesTest, OptimizeThroughTheLinksKeepsThemAndTheRealFilesTakeEveryChange)
    {
        ok({ "delete", linked, "3" });
        ok({ "optimize", linked });
        ok(add(linked, "After the optimize"));
        ok({ "schedule-add", linked, "--account", "Checking", "--source", "Rent", "--item", "Rent", "--debit", "600",
             "--date", "2030-01-01" });
        ok({ "backup", linked, (temp.path() / "copy").string(), "--yes" });
        // is_symlink and symlink_status look at the name itself without following it. A plain file
        // put in place of a link fails the first check, and even a dangling link under one of the
        // other names would fail the second.
        for (const char* extension : { ".trn", ".acc" })
            EXPECT_TRUE(fs::is_symlink(linked + extension)) << extension;
        // Everything the program makes beside the files is made where they are.
        for (const char* extension : { ".lck", ".atp", ".tr~", ".bt~" })
            EXPECT_FALSE(fs::exists(fs::symlink_status(linked + extension))) << extension;
        EXPECT_TRUE(fs::exists(real + ".lck"));
        EXPECT_TRUE(fs::exists(real + ".atp"));
        const DatabaseState atTheRealPlace = readDatabase(files, real);
        EXPECT_TRUE(atTheRealPlace.problems.empty());
        EXPECT_TRUE(atTheRealPlace.sameContent(readDatabase(files, linked)));
        // The six of the start, less the one deleted, and the one added.
        EXPECT_EQ(atTheRealPlace.transactions.size(), 6u);
        EXPECT_EQ(atTheRealPlace.schedule.size(), 1u);
        EXPECT_TRUE(readDatabase(files, (temp.path() / "copy").string()).sameContent(atTheRealPlace));
    }

    TEST_F(LinkedFilesTest, AWriterThroughTheLinksAndOneAtTheRealPlaceExcludeEachOther)
    {
        // The lock is tried both ways round: first held through the links against a command at the
        // real path, then the reverse. The first holder has to be closed in between, or the second
        // openAndLock could not succeed.
        FakeUserInterface ui;
        DatabaseFiles first(ui, files);
        first.setNames(linked + ".trn");
        ASSERT_TRUE(first.openAndLock());
        const CommandResult second = runCommand(files, add(real, "Second writer"));
        EXPECT_EQ(second.exitCode, 1);
        EXPECT_NE(second.err.find("already open in another program"), std::string::npos) << second.err;
        first.close();

        DatabaseFiles atTheRealPlace(ui, files);
        atTheRealPlace.setNames(real + ".trn");
        ASSERT_TRUE(atTheRealPlace.openAndLock());
        EXPECT_EQ(runCommand(files, add(linked, "Through the links")).exitCode, 1);
    }

    TEST_F(LinkedFilesTest, LinksToFilesOfDifferentPlacesAreRefused)
    {
        // Removes the link alone, not its target, and frees the name for the new link. Afterwards
        // .trn leads to the real folder and .acc to elsewhere; both targets are still called home,
        // so only the folders differ.
        fs::remove(linked + ".acc");
        fs::create_directory(temp.path() / "elsewhere");
        fs::copy_file(real + ".acc", temp.path() / "elsewhere" / "home.acc");
        fs::create_symlink(temp.path() / "elsewhere" / "home.acc", linked + ".acc");
        const CommandResult result = runCommand(files, add(linked, "Nowhere"));
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("The files of this database are links to files of different names or places"),
                  std::string::npos)
            << result.err;
        // Still the six starting transactions: the refused entry did not reach the real file
        // through the .trn link, which was left valid.
        EXPECT_EQ(readDatabase(files, real).transactions.size(), 6u);
    }

} // namespace
} // namespace kestrava::test
