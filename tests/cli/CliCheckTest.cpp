// The integrity check finds damage in files made for the test and changes nothing.
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

using namespace kestrava::test;

namespace {

// Builds sound databases through the command line, overwrites chosen bytes in their files and
// expects the check command to report precisely that damage. The helpers load and store whole
// files as raw bytes and locate a transaction record by its number. Tests that plant damage first
// run the check on the untouched database, so later complaints can be put down to the altered
// bytes. They then compare the file with what was written, since checking must leave it as it was.
// One further test covers the password, which has to be accepted before the check says anything
// about the records.
std::vector<char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

void writeFile(const std::string& path, const std::vector<char>& bytes)
{
    // Opening for output truncates, so a shorter version replaces a longer one completely. The
    // temporary stream is closed at the end of this statement, which puts the bytes in the file
    // before the next command reads it.
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

/// The byte offset of the record with the transaction number in a native 1.04 transaction file.
std::size_t recordOf(const std::vector<char>& file, int trnNo)
{
    // Records of 184 bytes follow a 36-byte header, so they start at 36, 220, 404 and so on. The
    // bound demands a whole record, which keeps the reads below inside the buffer even when the
    // file has a partial tail.
    for (std::size_t at = 36; at + 184 <= file.size(); at += 184) {
        std::int32_t number;
        // The number sits 4 bytes into the record; copying it out avoids reading an int through a
        // possibly misaligned address.
        std::memcpy(&number, &file[at + 4], 4);
        if (number == trnNo)
            return at;
    }
    // ADD_FAILURE records the failure without returning, as FAIL cannot be used in a function with
    // a result.
    ADD_FAILURE() << "no record " << trnNo;
    return 0;
}

} // namespace

TEST(CliCheck, FindsADamagedSplitAndAnOrphan)
{
    CliRunner cli;
    const std::string db = cli.db();
    for (const auto& args : std::vector<std::vector<std::string>> {
             { "new", db },
             { "account-add", db, "--name", "Checking", "--type", "C", "--open", "2005-01-01" },
             { "account-add", db, "--name", "Food", "--type", "E", "--open", "2005-01-01" },
             { "account-add", db, "--name", "Medicine", "--type", "E", "--open", "2005-01-01" },
             { "add", db, "--account", "Checking", "--source", "Food", "--item", "Shop", "--debit", "5" },
             { "add", db, "--account", "Checking", "--item", "Pharmacy", "--split", "Food=10", "--split",
               "Medicine=20" },
         })
        ASSERT_EQ(cli.run(args).exitCode, 0) << args[0];
    // The undamaged database must pass, otherwise the failures below would prove nothing about the
    // patches.
    ASSERT_EQ(cli.run({ "check", db }).exitCode, 0);

    const std::string trn = db + ".trn";
    std::vector<char> file = readFile(trn);
    // Transaction 1 is the Shop payment. The split then takes number 2 for its owner and 3 and 4
    // for its members.
    file[recordOf(file, 1) + 12] = 99; // the payment's owner no longer exists
    const std::size_t member = recordOf(file, 3); // the first member: 10 becomes 15
    const double fifteen = 15;
    // The debit is a double at offset 32. The members now come to 15 + 20 = 35, while the owner
    // still stands at 30.
    std::memcpy(&file[member + 32], &fifteen, 8);
    writeFile(trn, file);

    const CliResult r = cli.run({ "check", db });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("transaction 1 (Shop) refers to a missing account 99"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("split transaction 2 (Pharmacy): its members do not add up"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2 problem(s) found"), std::string::npos) << r.out;
    EXPECT_EQ(readFile(trn), file) << "the check must not change the files";

    // The byte at offset 29 holds the member count. The earlier damage is still in the buffer, so
    // this test looks for the new message and not for a total.
    file[recordOf(file, 2) + 29] = 3; // the owner now claims three members
    writeFile(trn, file);
    EXPECT_NE(cli.run({ "check", db }).out.find("counts 3 members but has 2"), std::string::npos);
}

TEST(CliCheck, AsksForThePasswordFirst)
{
    CliRunner cli;
    const std::string db = cli.db();
    ASSERT_EQ(cli.run({ "new", db }).exitCode, 0);
    ASSERT_EQ(cli.run({ "options", db, "--new-password-stdin" }, "secret\n").exitCode, 0);
    // Empty input and a mistyped password must be refused alike.
    for (const char* typed : { "", "wrong\n" }) {
        const CliResult refused = cli.run({ "check", db, "--password-stdin" }, typed);
        EXPECT_EQ(refused.exitCode, 1) << typed;
        EXPECT_EQ(refused.out, "") << "nothing about the records is told";
        EXPECT_NE(refused.err.find("Password Verification failed"), std::string::npos) << refused.err;
    }
    // Leaving out the password option altogether is refused too.
    EXPECT_EQ(cli.run({ "check", db }).exitCode, 1);
    const CliResult right = cli.run({ "check", db, "--password-stdin" }, "secret\n");
    EXPECT_EQ(right.exitCode, 0) << right.err;
    EXPECT_NE(right.out.find("no problems found"), std::string::npos) << right.out;
}

TEST(CliCheck, ReadsTheScheduleFileAsTheOpenDoes)
{
    CliRunner cli;
    const std::string db = cli.db();
    for (const auto& args : std::vector<std::vector<std::string>> {
             { "new", db },
             { "account-add", db, "--name", "Checking", "--type", "C", "--open", "2005-01-01" },
             { "account-add", db, "--name", "Rent", "--type", "E", "--open", "2005-01-01" },
             { "schedule-add", db, "--account", "Checking", "--source", "Rent", "--item", "Rent", "--debit", "400",
               "--date", "2005-07-01" },
             { "schedule-add", db, "--account", "Checking", "--source", "Rent", "--item", "Garage", "--debit", "40",
               "--date", "2005-07-01" },
         })
        ASSERT_EQ(cli.run(args).exitCode, 0) << args[0];
    ASSERT_EQ(cli.run({ "check", db }).exitCode, 0);
    const std::string atp = db + ".atp";
    const std::vector<char> whole = readFile(atp);
    // A 24-byte header and two records of 152 bytes make 328. The offsets patched below depend on
    // this layout, so a change of format stops the test here.
    ASSERT_EQ(whole.size(), 24u + 2 * 152);

    struct Case
    {
        const char* what;
        std::vector<char> file;
        const char* problem;
    };
    // Every case starts from its own copy of the intact file and so carries a single kind of
    // damage.
    std::vector<Case> cases;
    // Cut short: the second scheduled transaction is lost at the next open.
    cases.push_back({ "cut", std::vector<char>(whole.begin(), whole.end() - 10),
                      "the schedule file ends with 142 bytes that are no whole record" });
    std::vector<char> header = whole;
    header[0] = 'X';
    cases.push_back({ "header", header, "is damaged (no schedule file's header or version)" });
    std::vector<char> account = whole;
    // The second record starts at 24 + 152 = 176 and its account lies 8 bytes in, at 184.
    account[24 + 152 + 8] = 99; // the second record's account
    cases.push_back({ "account", account, "scheduled transaction 2 (Garage) refers to a missing account 99" });
    std::vector<char> amount = whole;
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    std::memcpy(&amount[24 + 32], &notANumber, 8); // the first record's debit
    cases.push_back({ "amount", amount, "scheduled transaction 1 (Rent) has a debit that is not a number" });

    for (const Case& c : cases) {
        // Each pass overwrites the schedule file in full, so the damage of the previous case does
        // not linger.
        writeFile(atp, c.file);
        const CliResult r = cli.run({ "check", db });
        EXPECT_EQ(r.exitCode, 1) << c.what;
        EXPECT_NE(r.out.find(c.problem), std::string::npos) << c.what << ": " << r.out;
        EXPECT_EQ(readFile(atp), c.file) << "the check must not change the files";
    }
}

TEST(CliCheck, FindsAmountsThatAreNotNumbersOrOutOfRangeAndOpeningSaysSoOnce)
{
    CliRunner cli;
    const std::string db = cli.db();
    for (const auto& args : std::vector<std::vector<std::string>> {
             { "new", db },
             { "account-add", db, "--name", "Checking", "--type", "C", "--open", "2005-01-01" },
             { "account-add", db, "--name", "Food", "--type", "E", "--open", "2005-01-01" },
             { "add", db, "--account", "Checking", "--source", "Food", "--item", "Shop", "--debit", "5" },
             { "add", db, "--account", "Checking", "--source", "Food", "--item", "Rent", "--debit", "7" },
         })
        ASSERT_EQ(cli.run(args).exitCode, 0) << args[0];
    ASSERT_EQ(cli.run({ "check", db }).exitCode, 0);

    // What an older version stored for "nan" typed as a budget debit, and for "1e308".
    const std::string trn = db + ".trn";
    std::vector<char> file = readFile(trn);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double huge = 1e308;
    // Debit and credit are neighbouring doubles at offsets 32 and 40; one record gets a bad debit,
    // the other a bad credit, so both fields are covered.
    std::memcpy(&file[recordOf(file, 1) + 32], &nan, 8);
    std::memcpy(&file[recordOf(file, 2) + 40], &huge, 8);
    writeFile(trn, file);

    const CliResult r = cli.run({ "check", db });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("transaction 1 (Shop) has a debit that is not a number"), std::string::npos) << r.out;
    // 1e308 is a finite double, so a test for NaN alone would let it through; the range has to be
    // checked as well.
    EXPECT_NE(r.out.find("transaction 2 (Rent) has a credit that is 1e+308, outside the currency range"),
              std::string::npos)
        << r.out;
    // The comparison works on raw bytes, so the NaN does not upset it; as a double it would
    // compare unequal to itself.
    EXPECT_EQ(readFile(trn), file) << "the check must not change the files";

    // Any command that opens the database tells once, and names the first.
    const CliResult opened = cli.run({ "accounts", db });
    const std::string warning = "2 amounts in this database are not numbers the program can use";
    const std::size_t at = opened.err.find(warning);
    EXPECT_NE(at, std::string::npos) << opened.err;
    // Searching again from just past the first hit shows that the warning is not repeated.
    EXPECT_EQ(opened.err.find(warning, at + 1), std::string::npos) << opened.err;
}
