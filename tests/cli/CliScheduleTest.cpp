// kestrava-cli schedule: the listing, the dialog's fields and checks, and unattended runs.
#include "CliRunner.h"

#include <gtest/gtest.h>

using namespace kestrava::test;

namespace {

class CliSchedule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const auto& args : std::vector<std::vector<std::string>> {
                 { "new", db },
                 { "account-add", db, "--name", "Checking", "--type", "C", "--open", "2005-01-01", "--balance",
                   "1000" },
                 { "account-add", db, "--name", "Salary", "--type", "I", "--open", "2005-01-01" },
                 { "account-add", db, "--name", "Rent", "--type", "E", "--open", "2005-01-01", "--balance", "900" },
                 { "account-add", db, "--name", "Fuel", "--type", "E", "--open", "2005-03-01", "--balance", "50" },
             })
            ASSERT_EQ(cli.run(args).exitCode, 0) << args[0];
    }
    CliResult add(std::vector<std::string> options)
    {
        std::vector<std::string> args { "schedule-add", db };
        args.insert(args.end(), options.begin(), options.end());
        return cli.run(args);
    }
    std::string listing() { return cli.run({ "schedule", db, "--json" }).out; }

    CliRunner cli;
    std::string db = cli.db();
};

TEST_F(CliSchedule, AddListsWithTheDialogsFields)
{
    const CliResult added = add({ "--account", "Checking", "--source", "Rent", "--item", "Rent", "--debit", "400",
                                  "--date", "2005-07-01", "--check", "100", "--remaining", "12", "--confirm" });
    ASSERT_EQ(added.exitCode, 0) << added.err;
    const std::string json = listing();
    EXPECT_NE(json.find("\"next_date\": \"2005-07-01T00:00:00\", \"due\": false, \"account\": \"Checking\", "
                        "\"source\": \"Rent\", \"item\": \"Rent\""),
              std::string::npos)
        << json;
    EXPECT_EQ(jsonNumber(json, "item", "Rent", "remaining"), 12);
    EXPECT_EQ(jsonNumber(json, "item", "Rent", "check_no"), 100);
    EXPECT_EQ(jsonNumber(json, "item", "Rent", "debit"), 400);
    EXPECT_NE(json.find("\"confirm\": true"), std::string::npos);
    const CliResult table = cli.run({ "schedule", db });
    EXPECT_NE(table.out.find("01-Jul-05  Checking  Rent"), std::string::npos) << table.out;
}

TEST_F(CliSchedule, RefusalsGiveTheDialogsMessages)
{
    struct Case
    {
        std::vector<std::string> options;
        std::string message;
    };
    const std::vector<Case> cases = {
        { { "--account", "Nowhere", "--source", "Rent" }, "You must specify both originating and source accounts" },
        { { "--account", "Checking", "--source", "Fuel", "--date", "2005-02-01" },
          "Transaction date out of Range for this account" },
        { { "--account", "Checking", "--source", "checking", "--date", "2005-06-01" },
          "Both owner account, and source account must not be the same" },
        { { "--account", "Checking", "--source", "Rent", "--every", "1001" },
          "Please enter an integer between 1 and 1000." },
    };
    for (const Case& c : cases) {
        const CliResult result = add(c.options);
        EXPECT_EQ(result.exitCode, 1) << c.message;
        EXPECT_EQ(result.err, c.message + "\n");
    }
    EXPECT_EQ(listing(), "[]\n");
}

TEST_F(CliSchedule, EditAndDelete)
{
    ASSERT_EQ(add({ "--account", "Checking", "--source", "Rent", "--item", "Rent", "--date", "2005-07-01" }).exitCode,
              0);
    ASSERT_EQ(add({ "--account", "Checking", "--source", "Fuel", "--item", "Fuel", "--date", "2005-07-02" }).exitCode,
              0);
    EXPECT_EQ(cli.run({ "schedule-edit", db, "1", "--remaining", "0" }).exitCode, 0);
    std::string json = listing();
    EXPECT_NE(json.find("\"number\": 1, \"next_date\": \"\", \"due\": false"), std::string::npos) << json;
    EXPECT_EQ(cli.run({ "schedule-edit", db, "1", "--remaining=", "--date", "2005-08-01" }).exitCode, 0);
    json = listing();
    EXPECT_NE(json.find("\"number\": 1, \"next_date\": \"2005-08-01T00:00:00\""), std::string::npos) << json;
    EXPECT_EQ(jsonNumber(json, "item", "Rent", "remaining"), -1);

    const CliResult unasked = cli.run({ "schedule-delete", db, "1" });
    EXPECT_EQ(unasked.exitCode, 1);
    EXPECT_EQ(cli.run({ "schedule-delete", db, "1", "--yes" }).exitCode, 0);
    json = listing();
    EXPECT_EQ(json.find("\"Rent\""), std::string::npos);
    EXPECT_NE(json.find("\"item\": \"Fuel\""), std::string::npos);
    const CliResult missing = cli.run({ "schedule-edit", db, "2", "--debit", "1" });
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "No scheduled transaction number 2\n");
}

TEST_F(CliSchedule, RunEntersTheDueOnesAndSkipsConfirmationsWithoutYes)
{
    ASSERT_EQ(add({ "--account", "Checking", "--source", "Rent", "--item", "Rent", "--debit", "400", "--date",
                    "2005-05-01", "--check", "100" })
                  .exitCode,
              0);
    ASSERT_EQ(add({ "--account", "Checking", "--source", "Fuel", "--item", "Fuel", "--debit", "5", "--date",
                    "2005-06-01", "--confirm" })
                  .exitCode,
              0);
    const CliResult first = cli.run({ "schedule", db, "--run" });
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.err, "2 Scheduled Transactions were created\n");
    std::string json = listing();
    EXPECT_EQ(jsonNumber(json, "item", "Rent", "check_no"), 102);
    EXPECT_NE(json.find("\"item\": \"Fuel\""), std::string::npos);
    EXPECT_NE(json.find("\"next_date\": \"2005-06-01T00:00:00\", \"due\": true"), std::string::npos) << json;

    const CliResult confirmed = cli.run({ "schedule", db, "--run", "--yes", "--json" });
    EXPECT_EQ(confirmed.exitCode, 0);
    EXPECT_EQ(confirmed.err, "1 Scheduled Transactions were created\n");
    EXPECT_NE(confirmed.out.find("{\"created\": 1, \"failed\": 0, \"skipped\": 0}"), std::string::npos)
        << confirmed.out;
    const CliResult quiet = cli.run({ "schedule", db, "--run" });
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.err, "");
    const CliResult all = cli.run({ "schedule", db, "--run", "--confirm-all" });
    EXPECT_EQ(all.err, "No Scheduled Transactions were due.\n");
    const CliResult book = cli.run({ "book", db, "Checking" });
    EXPECT_NE(book.out.find("Rent  (A)"), std::string::npos) << book.out;
}

TEST_F(CliSchedule, RunFailsWhenAnAccountIsClosed)
{
    ASSERT_EQ(
        add({ "--account", "Checking", "--source", "Salary", "--item", "Pay", "--credit", "5", "--date", "2005-06-01" })
            .exitCode,
        0);
    ASSERT_EQ(cli.run({ "account-edit", db, "Salary", "--close", "2005-05-15" }).exitCode, 0);
    const CliResult result = cli.run({ "schedule", db, "--run" });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "Scheduled Transaction Failed, Account not valid\n0 Scheduled Transactions were created\n");
    EXPECT_NE(listing().find("\"due\": true"), std::string::npos);
}

} // namespace
