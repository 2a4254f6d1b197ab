// Every refusal of kestrava-cli gives its exact message on stderr and exit status 1; wrong usage gives 2.
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

using namespace kestrava::test;

namespace {

class CliRefusal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const auto& args : std::vector<std::vector<std::string>> {
                 { "new", db },
                 { "account-add", db, "--name", "Checking", "--type", "C", "--open", "2005-01-01" },
                 { "account-add", db, "--name", "Salary", "--type", "I", "--open", "2005-01-01" },
                 { "account-add", db, "--name", "Food", "--type", "E", "--open", "2005-01-01" },
                 { "account-add", db, "--name", "Fuel", "--type", "E", "--open", "2005-03-01" },
                 { "add", db, "--account", "Checking", "--source", "Food", "--item", "x", "--debit", "5", "--date",
                   "2005-06-01" },
             })
            ASSERT_EQ(cli.run(args).exitCode, 0) << args[0];
    }

    CliRunner cli;
    std::string db = cli.db();
};

} // namespace

TEST_F(CliRefusal, RefusalsGiveTheirMessageAndStatusOne)
{
    struct Case
    {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        { { "add", db, "--account", "Checking", "--source", "Nowhere", "--item", "x" },
          "Invalid or Ambiguous Account name" },
        { { "add", db, "--account", "Checking", "--source", "F", "--item", "x" }, "Invalid or Ambiguous Account name" },
        { { "add", db, "--account", "Checking", "--source", "checking", "--item", "x" },
          "Can't use current account as source for transaction" },
        { { "add", db, "--account", "Salary", "--source", "Food", "--item", "x" },
          "For Income or Asset type accounts, you cannot move funds to/from an Expense type account. First move "
          "them thru a real funds account such as Bank or Checking." },
        { { "add", db, "--account", "Checking", "--source", "Fuel", "--item", "x", "--date", "2005-02-01" },
          "That source account is not valid for transaction DATE specified" },
        { { "add", db, "--account", "Fuel", "--source", "Checking", "--item", "x", "--date", "2004-02-01" },
          "Either this Account or Source Account was not active during Transaction date." },
        { { "add", db, "--account", "Checking", "--source", "Food", "--item", "x", "--date", "32-Mar-05" },
          "Invalid date. Enter using format DD-MMM-YY" },
        { { "account-add", db, "--name", "food", "--type", "E" }, "Duplicate account name, please change the Name" },
        { { "account-delete", db, "Food" },
          "You cannot delete an account that contains transactions.\nInstead, close the account by entering a "
          "Closed Date." },
        { { "delete", db, "999" }, "Lost transaction in master list" },
        { { "book", db, "Nobody" }, "Invalid or Ambiguous Account name" },
    };
    for (const Case& c : cases) {
        const CliResult r = cli.run(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args[0] << " " << c.message;
        EXPECT_EQ(r.err, c.message + "\n") << c.args[0];
    }
    // Nothing was stored by the refused commands.
    const CliResult book = cli.run({ "book", db, "Checking", "--json" });
    EXPECT_EQ(std::count(book.out.begin(), book.out.end(), '{'), 1) << book.out;
}

TEST_F(CliRefusal, TypeChangeOfAStoredAccountNeedsYes)
{
    const CliResult refused = cli.run({ "account-edit", db, "Fuel", "--type", "V" });
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("[Cancel]"), std::string::npos) << refused.err;
    const CliResult agreed = cli.run({ "account-edit", db, "Fuel", "--type", "V", "--yes" });
    EXPECT_EQ(agreed.exitCode, 0) << agreed.err;
    EXPECT_NE(cli.run({ "accounts", db }).out.find("Credit Card"), std::string::npos);
}

TEST_F(CliRefusal, WrongUsageGivesStatusTwo)
{
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>> {
             {},
             { "frobnicate", db },
             { "add", db, "--account", "Checking" },
             { "book", db },
             { "accounts", db, "--bogus" },
             { "add", db, "--debit" },
             { "demo", db, "--transactions", "lots" },
         }) {
        const CliResult r = cli.run(args);
        EXPECT_EQ(r.exitCode, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(r.err.find("usage"), std::string::npos) << r.err;
    }
}

TEST_F(CliRefusal, ExistingDatabaseIsNotReplacedWithoutYes)
{
    EXPECT_EQ(cli.run({ "new", db }).exitCode, 1);
    EXPECT_NE(cli.run({ "accounts", db }).out.find("Checking"), std::string::npos);
}

TEST_F(CliRefusal, NewOverADatabaseOpenElsewhereWritesNothing)
{
    // This test process plays the other program: it holds the transaction file's lock.
    const std::string trn = db + ".trn";
    const auto sizeBefore = std::filesystem::file_size(trn);
    const int fd = ::open(trn.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const CliResult r = cli.run({ "new", db, "--yes" });
    ::close(fd);
    EXPECT_EQ(r.exitCode, 1);
    const std::string locked = "This database is already open in another program. It was not opened.\n";
    ASSERT_GE(r.err.size(), locked.size());
    EXPECT_EQ(r.err.substr(r.err.size() - locked.size()), locked) << r.err;
    EXPECT_EQ(std::filesystem::file_size(trn), sizeBefore);
    EXPECT_NE(cli.run({ "accounts", db }).out.find("Checking"), std::string::npos);
    EXPECT_NE(cli.run({ "book", db, "Checking" }).out.find("x"), std::string::npos);
}
