// Every value given on the command line goes through the program's one reader for its kind: what does not
// read or does not fit is refused with its message and the three files stay byte for byte as they were.
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

using namespace kestrava::test;

namespace {

// Every test starts from a new database with a Checking account, a Food expense account and one
// transaction of 42.60 between them.
class CliValues : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: the transaction names both accounts, which must exist by then. A
        // failed ASSERT in SetUp keeps the test body from running on a half-built database.
        for (const auto& args : std::vector<std::vector<std::string>> {
                 { "new", db },
                 { "account-add", db, "--name", "Checking", "--type", "C", "--open", "2005-01-01" },
                 { "account-add", db, "--name", "Food", "--type", "E", "--open", "2005-01-01" },
                 { "add", db, "--account", "Checking", "--source", "Food", "--item", "x", "--debit", "42.60", "--date",
                   "2005-06-01", "--flag", "a" },
             })
            ASSERT_EQ(cli.run(args).exitCode, 0) << args[0];
    }

    // Joins the bytes of the three files into one text for comparison before and after. The '|'
    // closes each file's part, so bytes moving from the end of one file to the start of the next
    // would still show. A file that cannot be opened counts as empty.
    std::string files() const
    {
        std::string all;
        for (const char* extension : { ".trn", ".acc", ".atp" }) {
            std::ifstream in(db + extension, std::ios::binary);
            all += std::string(std::istreambuf_iterator<char>(in), {}) + '|';
        }
        return all;
    }

    CliRunner cli;
    std::string db = cli.db();
};

// The hostile amounts: none is a number the files can hold.
const char* const kBadAmounts[]
    = { "nan", "inf", "-inf", "1e308", "1e400", "12.5O", "1,2,3", "", " ", "99999999999999999999.99", "0x10" };

// The amounts cover words a floating-point parser may accept, values too large, a letter O for a
// zero, misplaced commas, blanks and hexadecimal. 1e308 still fits a double and must be refused
// all the same.
TEST_F(CliValues, AmountsThatDoNotReadAreRefusedAtEveryOption)
{
    const std::string before = files();
    for (const char* amount : kBadAmounts) {
        struct Door
        {
            std::vector<std::string> args;
            std::string message;
        };
        // Built anew for each amount, since the amount is part of both the arguments and the
        // message. Only the budget command has a fixed message; the others name the option and
        // repeat the text as typed, so for "" nothing follows the colon.
        const std::vector<Door> doors = {
            { { "budget", db, "--set", "Food", amount }, "Please enter a number." },
            { { "schedule-add", db, "--account", "Checking", "--source", "Food", "--item", "Rent", "--debit", amount,
                "--date", "2005-07-01" },
              std::string("Invalid amount for --debit: ") + amount },
            { { "account-add", db, "--name", "Car", "--type", "A", "--balance", amount },
              std::string("Invalid amount for --balance: ") + amount },
            { { "add", db, "--account", "Checking", "--source", "Food", "--item", "y", "--debit", amount },
              std::string("Invalid amount for --debit: ") + amount },
            { { "add", db, "--account", "Checking", "--source", "Food", "--item", "y", "--credit", amount },
              std::string("Invalid amount for --credit: ") + amount },
        };
        for (const Door& door : doors) {
            const CliResult r = cli.run(door.args);
            EXPECT_NE(r.exitCode, 0) << door.args[0] << " " << amount;
            EXPECT_NE(r.err.find(door.message), std::string::npos) << door.args[0] << " " << amount << ": " << r.err;
        }
    }
    // One comparison after all 55 runs (11 amounts at 5 doors): a refused command must not have
    // written anything first, not even the new "Car" account.
    EXPECT_EQ(files(), before);
}

// Values just outside a limit stand beside ones far from it: 1001 and 0 lie on either side of the
// 1 to 1000 allowed for --every. 31 February does not exist, and a date in 2040 is refused in both
// spellings.
TEST_F(CliValues, WholeNumbersDatesAndCheckNumbersOutOfRangeAreRefused)
{
    const std::string before = files();
    const std::vector<std::vector<std::string>> refused = {
        { "add", db, "--account", "Checking", "--source", "Food", "--item", "y", "--check", "32768" },
        { "add", db, "--account", "Checking", "--source", "Food", "--item", "y", "--check", "-1" },
        { "add", db, "--account", "Checking", "--source", "Food", "--item", "y", "--date", "31-Feb-25" },
        { "add", db, "--account", "Checking", "--source", "Food", "--item", "y", "--date", "15-Mar-2040" },
        { "add", db, "--account", "Checking", "--source", "Food", "--item", "y", "--date", "2040-03-15" },
        { "schedule-add", db, "--account", "Checking", "--source", "Food", "--item", "Rent", "--check", "40000" },
        { "schedule-add", db, "--account", "Checking", "--source", "Food", "--item", "Rent", "--every", "1001" },
        { "schedule-add", db, "--account", "Checking", "--source", "Food", "--item", "Rent", "--every", "0" },
        { "options", db, "--default-range-months", "128" },
        { "options", db, "--default-range-months", "999" },
    };
    for (const auto& args : refused) {
        const CliResult r = cli.run(args);
        EXPECT_NE(r.exitCode, 0) << args[0] << " " << args.back();
        // Here some message is enough; its wording is checked only for the row run again below.
        EXPECT_FALSE(r.err.empty()) << args[0] << " " << args.back();
    }
    // Row 6, counted from 0, is "--every 1001". A row inserted above it moves the index.
    const CliResult every = cli.run(refused[6]);
    EXPECT_NE(every.err.find("Please enter an integer between 1 and 1000."), std::string::npos) << every.err;
    EXPECT_EQ(files(), before);
}

// SetUp passed the flag as a lower-case "a"; the listing must give it back as "A".
TEST_F(CliValues, AFlagIsStoredUpperCaseSoSearchFindsIt)
{
    const CliResult book = cli.run({ "book", db, "Checking", "--json" });
    EXPECT_NE(book.out.find("\"flag\": \"A\""), std::string::npos) << book.out;
}

} // namespace
