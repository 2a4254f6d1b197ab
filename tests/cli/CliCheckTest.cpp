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

std::vector<char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

void writeFile(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

/// The byte offset of the record with the transaction number in a native 1.04 transaction file.
std::size_t recordOf(const std::vector<char>& file, int trnNo)
{
    for (std::size_t at = 36; at + 184 <= file.size(); at += 184) {
        std::int32_t number;
        std::memcpy(&number, &file[at + 4], 4);
        if (number == trnNo)
            return at;
    }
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
    ASSERT_EQ(cli.run({ "check", db }).exitCode, 0);

    const std::string trn = db + ".trn";
    std::vector<char> file = readFile(trn);
    file[recordOf(file, 1) + 12] = 99; // the payment's owner no longer exists
    const std::size_t member = recordOf(file, 3); // the first member: 10 becomes 15
    const double fifteen = 15;
    std::memcpy(&file[member + 32], &fifteen, 8);
    writeFile(trn, file);

    const CliResult r = cli.run({ "check", db });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("transaction 1 (Shop) refers to a missing account 99"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("split transaction 2 (Pharmacy): its members do not add up"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2 problem(s) found"), std::string::npos) << r.out;
    EXPECT_EQ(readFile(trn), file) << "the check must not change the files";

    file[recordOf(file, 2) + 29] = 3; // the owner now claims three members
    writeFile(trn, file);
    EXPECT_NE(cli.run({ "check", db }).out.find("counts 3 members but has 2"), std::string::npos);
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
    std::memcpy(&file[recordOf(file, 1) + 32], &nan, 8);
    std::memcpy(&file[recordOf(file, 2) + 40], &huge, 8);
    writeFile(trn, file);

    const CliResult r = cli.run({ "check", db });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("transaction 1 (Shop) has a debit that is not a number"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("transaction 2 (Rent) has a credit that is 1e+308, outside the currency range"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(readFile(trn), file) << "the check must not change the files";

    // Any command that opens the database tells once, and names the first.
    const CliResult opened = cli.run({ "accounts", db });
    const std::string warning = "2 amounts in this database are not numbers the program can use";
    const std::size_t at = opened.err.find(warning);
    EXPECT_NE(at, std::string::npos) << opened.err;
    EXPECT_EQ(opened.err.find(warning, at + 1), std::string::npos) << opened.err;
}
