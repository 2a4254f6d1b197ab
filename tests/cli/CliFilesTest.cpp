// The files kestrava-cli reads and writes: short relative names, upper-case extensions, and writes
// that fail (a full device) reported as failures.
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace kestrava::test;

namespace {

// Runs the commands that import, export and back up, then looks at which files appeared and what
// they contain. The fixture sets up two accounts and one payment in its constructor, and the tests
// work with names in the runner's folder or with device paths. The helper reads a file whole, so
// that backups can be compared byte for byte before and after a command. Failure cases check both
// that the message names the path the user chose and that no success is reported.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class CliFiles : public ::testing::Test
{
protected:
    CliFiles()
    {
        // The members below are initialised before this body runs, so the runner and the path are
        // ready. EXPECT is used because gtest's ASSERT macros cannot appear in a constructor.
        for (const auto& args : std::vector<std::vector<std::string>> {
                 { "new", db },
                 { "account-add", db, "--name", "Checking", "--type", "C", "--open", "2000-01-01" },
                 { "account-add", db, "--name", "Food", "--type", "E", "--open", "2000-01-01" },
                 { "add", db, "--account", "Checking", "--source", "Food", "--item", "Shop", "--debit", "5", "--date",
                   "2005-06-01" },
             })
            EXPECT_EQ(cli.run(args).exitCode, 0) << args[0];
    }

    bool exists(const std::string& name) const { return std::filesystem::exists(cli.dir.file(name)); }

    CliRunner cli;
    const std::string db = cli.db();
};

TEST_F(CliFiles, ShortRelativeNamesKeepTheirExtension)
{
    // The runner works in the database's folder, so these are names relative to it.
    for (const char* name : { "a.qif", "in.qif", "q.qif" }) {
        // The unnamed stream closes at the end of the statement, so the two transactions are on
        // disk before the import starts.
        std::ofstream(cli.dir.file(name), std::ios::binary) << "!Type:Bank\nD01/15/04\nT-5.00\nPShop\nLFood\n^\n"
                                                            << "D01/16/04\nT-7.00\nPMarket\nLFood\n^\n";
        const CliResult r = cli.run({ "import-qif", db, name, "--account", "Checking" });
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
        EXPECT_NE(r.err.find("2 transactions imported."), std::string::npos) << name << ": " << r.err;
    }
    EXPECT_EQ(cli.run({ "export-csv", db, "Checking", "ab.csv" }).exitCode, 0);
    EXPECT_TRUE(exists("ab.csv"));
    // An extension already given must not have the default one added after it.
    EXPECT_FALSE(exists("ab.csv.txt"));
    EXPECT_EQ(cli.run({ "export-qif", db, "Checking", "b.QIF" }).exitCode, 0);
    EXPECT_TRUE(exists("b.QIF"));
    // A name without an extension still gets one.
    EXPECT_EQ(cli.run({ "export-qif", db, "Checking", "q" }).exitCode, 0);
    EXPECT_TRUE(exists("q.qif"));
    EXPECT_EQ(cli.run({ "export-csv", db, "Checking", "c" }).exitCode, 0);
    // The default extension for a CSV export is .txt, not .csv.
    EXPECT_TRUE(exists("c.txt"));
}

TEST_F(CliFiles, DevicesAndPipesAreTakenAsTheyAreNamed)
{
    // The second argument is what the command receives on standard input, which it reads here
    // through a path. A .qif added to that path would name a file that does not exist.
    const CliResult imported
        = cli.run({ "import-qif", db, "/dev/stdin", "--account", "Checking" },
                  "!Type:Bank\nD01/15/04\nT-5.00\nPShop\nLFood\n^\nD01/16/04\nT-7.00\nPMarket\nLFood\n^\n");
    EXPECT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_NE(imported.err.find("2 transactions imported."), std::string::npos) << imported.err;
    const CliResult exported = cli.run({ "export-csv", db, "Checking", "/dev/stdout" });
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
    // rfind with position 0 can match only at the start, so this is a prefix test: nothing may
    // precede the column headings on stdout.
    EXPECT_EQ(exported.out.rfind("Date,\"Item\",", 0), 0u) << exported.out;
    // Market comes from the import above, so the export shows that the piped transactions were
    // stored.
    EXPECT_NE(exported.out.find("\"Market\""), std::string::npos) << exported.out;
}

TEST_F(CliFiles, AnUpperCaseBackupNameIsTheBackupItNames)
{
    ASSERT_EQ(cli.run({ "backup", db, "copy" }).exitCode, 0);
    ASSERT_TRUE(exists("copy.trn"));
    // Kept to tell later whether the first backup was left alone or replaced.
    const std::string earlier = readFile(cli.dir.file("copy.trn"));
    // Without a new transaction the second backup could equal the first, and the comparisons below
    // could not tell them apart.
    ASSERT_EQ(cli.run({ "add", db, "--account", "Checking", "--source", "Food", "--item", "More", "--debit", "7",
                        "--date", "2005-06-02" })
                  .exitCode,
              0);

    // The upper-case name has to be recognised as the existing copy.trn, so without --yes the
    // command must stop and leave it untouched.
    const CliResult refused = cli.run({ "backup", db, "copy.TRN" });
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("Overwrite existing file [Cancel]"), std::string::npos) << refused.err;
    EXPECT_EQ(readFile(cli.dir.file("copy.trn")), earlier);
    EXPECT_FALSE(exists("copy.TRN"));

    const CliResult replaced = cli.run({ "backup", db, "copy.TRN", "--yes" });
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
    // The replacement goes into the lower-case file, which now matches the live database.
    EXPECT_EQ(readFile(cli.dir.file("copy.trn")), readFile(cli.dir.file("home.trn")));
    EXPECT_NE(readFile(cli.dir.file("copy.trn")), earlier);
}

TEST_F(CliFiles, BackupErrorsNameTheChosenFile)
{
    // The account file's copy cannot be created under its temporary name.
    std::filesystem::create_directory(cli.dir.file("copy.ac~"));
    const CliResult r = cli.run({ "backup", db, "copy" });
    EXPECT_EQ(r.exitCode, 1);
    // Temporary names are an internal detail, so neither may leak into the message; the error
    // speaks of copy.acc instead.
    EXPECT_EQ(r.err.find(".ac~"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(".tr~"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Error creating file: copy.acc ("), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Backup Failed"), std::string::npos) << r.err;
}

TEST_F(CliFiles, WritesToAFullDeviceFail)
{
    // The device accepts being opened but fails writes with a "no space" error, which makes a full
    // disk easy to imitate. Systems without it skip the test.
    if (!std::filesystem::is_character_file("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const std::vector<std::vector<std::string>> commands {
        { "export-csv", db, "Checking", "/dev/full" },
        { "export-qif", db, "Checking", "/dev/full" },
        { "graph", db, "--rows", "0", "--columns", "0", "--csv", "/dev/full" },
        { "graph", db, "--rows", "0", "--columns", "0", "--png", "/dev/full" },
        { "networth", db, "--html", "/dev/full" },
    };
    for (const auto& args : commands) {
        const CliResult r = cli.run(args);
        EXPECT_EQ(r.exitCode, 1) << args[0];
        EXPECT_NE(r.err.find("Error while writing file: /dev/full (No space left on device)"), std::string::npos)
            << args[0] << ": " << r.err;
        // A command that announced its export before the data was really written would be caught
        // here.
        EXPECT_EQ(r.err.find("exported"), std::string::npos) << args[0] << ": " << r.err;
    }
    // The device must still be there afterwards: a command that writes a temporary file and
    // renames it over the target would have replaced it.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

} // namespace
