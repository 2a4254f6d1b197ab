// kestrava-cli budget: the list and totals, Do and Undo Budget, amounts and averages.
#include "CliRunner.h"

#include <gtest/gtest.h>

using namespace kestrava::test;

namespace {

// Drives the budget command through the real command line and compares its JSON, its text and its
// messages with sums worked out by hand. The fixture gives every test a new database with one
// funded account, two budgeted envelopes and a single payment, so the expected figures follow from
// SetUp alone. A helper runs commands that must succeed and keeps the whole result, because the
// counts of created and removed transactions arrive on stderr while the listing arrives on stdout.
// Refusals bypass that helper and check the exit code themselves.
class CliBudget : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ok({ "new", db });
        ok({ "account-add", db, "--name", "Checking", "--type", "C", "--balance", "2000", "--open", "2005-01-01" });
        ok({ "account-add", db, "--name", "Groceries", "--type", "E", "--budget", "300", "--open", "2005-01-01" });
        ok({ "account-add", db, "--name", "Rent", "--type", "E", "--budget", "800", "--open", "2005-01-01" });
        // This payment moves Checking from 2000 to 1880 and Groceries from 0 to -120, the two
        // figures the tests build on.
        ok({ "add", db, "--account", "Checking", "--source", "Groceries", "--item", "Market", "--debit", "120",
             "--date", "2005-05-20", "--check", "0" });
    }

    std::string ok(const std::vector<std::string>& args)
    {
        last = cli.run(args);
        // EXPECT is needed here because gtest's ASSERT macros cannot be used in a function that
        // returns a value; after a failure the test carries on.
        EXPECT_EQ(last.exitCode, 0) << args[0] << ": " << last.err;
        return last.out;
    }
    double field(const std::string& json, const std::string& name, const std::string& key)
    {
        return jsonNumber(json, "name", name, key);
    }
    // The totals entry is looked up by its kind, where the envelopes are looked up by name.
    double total(const std::string& json, const std::string& key) { return jsonNumber(json, "kind", "totals", key); }

    CliRunner cli;
    // Initialised from cli, so cli has to stay declared above it.
    std::string db = cli.db();
    CliResult last;
};

} // namespace

TEST_F(CliBudget, ListsTheEnvelopesAndTotals)
{
    const std::string json = ok({ "budget", db, "--json" });
    EXPECT_DOUBLE_EQ(field(json, "Groceries", "budget_amt"), 300);
    EXPECT_DOUBLE_EQ(field(json, "Groceries", "balance"), -120);
    // The budget amount is added to the present balance: -120 + 300 = 180.
    EXPECT_DOUBLE_EQ(field(json, "Groceries", "new_balance"), 180);
    // The 120 spent, spread over twelve months, gives 10.
    EXPECT_DOUBLE_EQ(field(json, "Groceries", "budget_avg"), 10);
    EXPECT_DOUBLE_EQ(total(json, "total_budgeted"), 1100);
    // Checking holds 2000 - 120 = 1880, and the two budgets take 300 + 800 = 1100 of it, which
    // leaves 780.
    EXPECT_DOUBLE_EQ(total(json, "remaining"), 1880 - 1100);
    EXPECT_NE(json.find("\"average_label\": \"Ave. / Month\""), std::string::npos) << json;

    const std::string text = ok({ "budget", db });
    EXPECT_NE(text.find("Total Budgeted: $1,100.00"), std::string::npos) << text;
    EXPECT_NE(text.find("Remaining: $780.00"), std::string::npos);
    EXPECT_NE(text.find("Ave. / Month: $10.00"), std::string::npos);
}

TEST_F(CliBudget, DoTwiceThenOneUndoRemovesBothSetsAndHandMadeOnes)
{
    ok({ "budget", db, "--do", "2005-06-01" });
    EXPECT_NE(last.err.find("2 Budget Transactions Created"), std::string::npos) << last.err;
    ok({ "budget", db, "--do", "2005-06-01" });
    ok({ "add", db, "--account", "Rent", "--source", "BUDGET", "--item", "By hand", "--credit", "5", "--date",
         "2005-06-01" });
    // Two runs of 800 and the 5 entered by hand: 800 + 800 + 5 = 1605.
    EXPECT_DOUBLE_EQ(field(ok({ "budget", db, "--json" }), "Rent", "balance"), 1605);

    const std::string json = ok({ "budget", db, "--undo", "2005-06-01", "--json" });
    // Two runs of two transactions plus the manual one make five; the ordinary payment of
    // 2005-05-20 is not counted and still shows as -120 below.
    EXPECT_NE(last.err.find("5 Budget Transactions Removed"), std::string::npos) << last.err;
    EXPECT_DOUBLE_EQ(field(json, "Rent", "balance"), 0);
    EXPECT_DOUBLE_EQ(field(json, "Groceries", "balance"), -120);
}

TEST_F(CliBudget, RefusalsAndWrongUsage)
{
    // Before Rent opens: the run stops there and Groceries, funded before it, is not kept either.
    ok({ "account-edit", db, "Rent", "--open", "2005-06-05" });
    CliResult r = cli.run({ "budget", db, "--do", "2005-06-01" });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("is out of range for account Rent"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("0 Budget Transactions Created"), std::string::npos);
    // The allocation text must be absent from the Groceries book, which shows that the run left
    // nothing half done.
    EXPECT_EQ(ok({ "book", db, "Groceries" }).find("Budget Allocation"), std::string::npos);

    // The date to fund lies before the start given with --from.
    r = cli.run({ "budget", db, "--do", "2004-12-01", "--from", "2005-01-01" });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Invalid Date for Budget Transactions"), std::string::npos);

    r = cli.run({ "budget", db, "--set", "Checking", "5" });
    EXPECT_EQ(r.exitCode, 1);
    r = cli.run({ "budget", db, "--set", "Rent", "lots" });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Please enter a number."), std::string::npos);

    // Exit code 2 marks a command line that is not accepted, while the refusals above return 1.
    EXPECT_EQ(cli.run({ "budget", db, "--average", "Fortnight" }).exitCode, 2);
    // Week is accepted with period 2 in the next test, so it is the combination with 3 that is
    // turned down.
    EXPECT_EQ(cli.run({ "budget", db, "--average", "Week", "--period", "3" }).exitCode, 2);
    EXPECT_EQ(cli.run({ "budget", db, "--do", "2005-06-01", "--undo", "2005-06-01" }).exitCode, 2);
}

TEST_F(CliBudget, SetsAmountsAndAverages)
{
    ok({ "budget", db, "--set", "Rent", "812.5" });
    std::string json = ok({ "budget", db, "--json" });
    EXPECT_DOUBLE_EQ(field(json, "Rent", "budget_amt"), 812.5);
    // Groceries keeps its 300, so 300 + 812.5 = 1112.5.
    EXPECT_DOUBLE_EQ(total(json, "total_budgeted"), 1112.5);

    // Weekly, two years back: 120 over 104 weeks.
    json = ok({ "budget", db, "--average", "Week", "--period", "2", "--json" });
    // 120 / 104 is about 1.1538 and prints as 1.15; the difference of 0.0038 stays inside the
    // tolerance.
    EXPECT_NEAR(field(json, "Groceries", "budget_avg"), 120.0 / 104, 0.005); // amounts print in cents
    EXPECT_NE(json.find("\"average_label\": \"Ave. / Week\""), std::string::npos);
    json = ok({ "budget", db, "--average", "6 Months", "--period", "2", "--json" });
    // Two years hold four half-years, so 120 / 4 = 30 exactly and no tolerance is needed.
    EXPECT_DOUBLE_EQ(field(json, "Groceries", "budget_avg"), 30);
}
