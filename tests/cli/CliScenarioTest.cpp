// A household month through kestrava-cli, with balances checked against hand-computed values.
#include "CliRunner.h"

#include "storage/FileHeaders.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>

using namespace kestrava::test;

namespace {

class CliScenario : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cli.ok({ "new", db });
        cli.ok({ "account-add", db, "--name", "Checking", "--type", "C", "--balance", "1000", "--open", "2005-01-01",
                 "--reconcile" });
        cli.ok({ "account-add", db, "--name", "Savings", "--type", "B", "--balance", "500", "--open", "2005-01-01" });
        cli.ok({ "account-add", db, "--name", "Salary", "--type", "I", "--open", "2005-01-01" });
        cli.ok({ "account-add", db, "--name", "Groceries", "--type", "E", "--budget", "300", "--open", "2005-01-01" });
        cli.ok({ "account-add", db, "--name", "Rent", "--type", "E", "--budget", "800", "--open", "2005-01-01" });
        cli.ok({ "account-add", db, "--name", "Visa", "--type", "V", "--open", "2005-01-01" });
        cli.ok({ "account-add", db, "--name", "House", "--type", "A", "--balance", "200000", "--open", "2005-01-01" });
    }

    int add(std::vector<std::string> args)
    {
        args.insert(args.begin(), { "add", db });
        return std::stoi(cli.ok(args));
    }
    double balance(const std::string& account, const char* field = "balance")
    {
        return jsonNumber(cli.ok({ "accounts", db, "--json" }), "name", account, field);
    }

    CliRunner cli;
    std::string db = cli.db();
};

} // namespace

TEST_F(CliScenario, BalancesFollowPaymentsTransfersBudgetSplitsAndChanges)
{
    add({ "--account", "Groceries", "--source", "BUDGET", "--item", "Budget Allocation", "--credit", "300", "--date",
          "2005-06-01" });
    add({ "--account", "Rent", "--source", "BUDGET", "--item", "Budget Allocation", "--credit", "800", "--date",
          "2005-06-01" });
    add({ "--account", "Checking", "--source", "Salary", "--item", "Payroll", "--credit", "2000", "--date",
          "2005-06-02", "--check", "0" });
    const int store = add({ "--account", "Checking", "--source", "Groc", "--item", "Fresh Market", "--debit", "50",
                            "--date", "2005-06-03", "--check", "0" });
    const int transfer = add({ "--account", "Checking", "--source", "Savings", "--item", "To savings", "--debit", "100",
                               "--date", "2005-06-04", "--check", "0" });
    add({ "--account", "Visa", "--source", "Groceries", "--item", "Card purchase", "--credit", "25", "--date",
          "2005-06-05" });
    const int rent = add({ "--account", "Checking", "--source", "Rent", "--item", "Landlord", "--debit", "800",
                           "--date", "2005-06-05" });
    add({ "--account", "Checking", "--item", "Pharmacy", "--split", "Groceries=30", "--split", "Rent=70:Deposit",
          "--date", "2005-06-06", "--check", "0" });

    EXPECT_DOUBLE_EQ(balance("Checking"), 1000 + 2000 - 50 - 100 - 800 - 100);
    EXPECT_DOUBLE_EQ(balance("Savings"), 600);
    EXPECT_DOUBLE_EQ(balance("Salary"), 2000);
    EXPECT_DOUBLE_EQ(balance("Groceries"), 300 - 50 - 25 - 30);
    EXPECT_DOUBLE_EQ(balance("Rent"), 800 - 800 - 70);
    EXPECT_DOUBLE_EQ(balance("Visa"), 25);
    EXPECT_DOUBLE_EQ(balance("House"), 200000);
    EXPECT_DOUBLE_EQ(balance("Groceries", "range_budget"), 300);
    EXPECT_DOUBLE_EQ(balance("Checking", "range_debits"), 1050);

    // The first payment by check got the proposed number.
    const std::string book = cli.ok({ "book", db, "Checking", "--json" });
    EXPECT_DOUBLE_EQ(jsonNumber(book, "item", "Landlord", "check_no"), 1);
    EXPECT_DOUBLE_EQ(jsonNumber(book, "item", "Landlord", "running_bal"), 2050);

    // New payments in a reconciled account start unreconciled.
    EXPECT_DOUBLE_EQ(balance("Checking", "reconciled_bal"), 1000);
    cli.ok({ "reconcile", db, std::to_string(rent) });
    EXPECT_DOUBLE_EQ(balance("Checking", "reconciled_bal"), 200);

    cli.ok({ "move", db, std::to_string(store), "Rent", "--account", "Groceries" });
    EXPECT_DOUBLE_EQ(balance("Groceries"), 300 - 25 - 30);
    EXPECT_DOUBLE_EQ(balance("Rent"), 800 - 800 - 70 - 50);

    cli.ok({ "delete", db, std::to_string(transfer) });
    EXPECT_DOUBLE_EQ(balance("Checking"), 1000 + 2000 - 50 - 800 - 100);
    EXPECT_DOUBLE_EQ(balance("Savings"), 500);

    cli.ok({ "edit", db, std::to_string(rent), "--debit", "750" });
    EXPECT_DOUBLE_EQ(balance("Checking"), 1000 + 2000 - 50 - 750 - 100);
    EXPECT_DOUBLE_EQ(balance("Rent"), 800 - 750 - 70 - 50);

    const CliResult check = cli.run({ "check", db });
    EXPECT_EQ(check.exitCode, 0) << check.out;
}

TEST_F(CliScenario, RangeLimitsTheFigures)
{
    add({ "--account", "Checking", "--source", "Salary", "--item", "May pay", "--credit", "1000", "--date",
          "2005-05-15" });
    add({ "--account", "Checking", "--source", "Salary", "--item", "June pay", "--credit", "2000", "--date",
          "2005-06-02" });
    const std::string june = cli.ok({ "accounts", db, "--from", "2005-06-01", "--json" });
    EXPECT_DOUBLE_EQ(jsonNumber(june, "name", "Checking", "range_start_bal"), 2000);
    EXPECT_DOUBLE_EQ(jsonNumber(june, "name", "Checking", "range_credits"), 2000);
    const std::string may = cli.ok({ "accounts", db, "--to", "2005-05-31", "--json" });
    EXPECT_DOUBLE_EQ(jsonNumber(may, "name", "Checking", "balance"), 2000);
}

TEST_F(CliScenario, HumanListingsShowTheProgramsFormats)
{
    add({ "--account", "Checking", "--source", "Salary", "--item", "Payroll", "--credit", "1234.5", "--date",
          "2005-06-02" });
    const std::string book = cli.ok({ "book", db, "Checking" });
    EXPECT_NE(book.find("02-Jun-05  Payroll"), std::string::npos) << book;
    EXPECT_NE(book.find("1,234.50"), std::string::npos) << book;
    EXPECT_NE(book.find("2,234.50"), std::string::npos) << book;
    const std::string accounts = cli.ok({ "accounts", db });
    EXPECT_NE(accounts.find("Totals"), std::string::npos);
    EXPECT_NE(accounts.find("Credit Card"), std::string::npos);
}

TEST(CliDemo, BuildsAConsistentHouseholdDeterministically)
{
    CliRunner cli;
    ASSERT_EQ(cli.run({ "demo", cli.db("a"), "--transactions", "3000", "--seed", "7" }).exitCode, 0);
    ASSERT_EQ(cli.run({ "demo", cli.db("b"), "--transactions", "3000", "--seed", "7" }).exitCode, 0);
    const CliResult a = cli.run({ "accounts", cli.db("a"), "--json" });
    EXPECT_EQ(a.out, cli.run({ "accounts", cli.db("b"), "--json" }).out);
    const CliResult check = cli.run({ "check", cli.db("a") });
    EXPECT_EQ(check.exitCode, 0) << check.out;
    const CliResult stats = cli.run({ "stats", cli.db("a") });
    EXPECT_NE(stats.out.find("DB Version: 1.04"), std::string::npos) << stats.out;
}

TEST_F(CliScenario, ACheckNumberAddedIsTheOneTheNextProposalFollows)
{
    add({ "--account", "Checking", "--source", "Groceries", "--item", "Corner shop", "--debit", "12", "--date",
          "2005-06-03", "--check", "1041" });
    const int next = add({ "--account", "Checking", "--source", "Groceries", "--item", "Market", "--debit", "20",
                           "--date", "2005-06-04" });
    const std::string book = cli.ok({ "book", db, "Checking", "--json" });
    const std::string entry = "\"trn_no\": " + std::to_string(next);
    const std::size_t at = book.find(entry);
    ASSERT_NE(at, std::string::npos) << book;
    EXPECT_NE(book.find("\"check_no\": 1042", at), std::string::npos) << book;
}

TEST_F(CliScenario, AHistoryDatabaseTakesChangesWithinItsRangeAsItsAccountBookDoes)
{
    const int kept = add({ "--account", "Checking", "--source", "Groceries", "--item", "Corner shop", "--debit", "12",
                           "--date", "2005-06-03" });
    {
        // What a purge writes into the history database's header: archived, the year it holds.
        std::fstream acc(db + ".acc", std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(acc.good());
        const std::int32_t from = 1104537600; // 1 January 2005 00:00:00
        const std::int32_t to = 1136073599; // 31 December 2005 23:59:59
        const std::int32_t archived = 1;
        acc.seekp(std::streamoff(offsetof(kestrava::AccountFileHeader, purged_before)));
        acc.write(reinterpret_cast<const char*>(&from), sizeof from);
        acc.seekp(std::streamoff(offsetof(kestrava::AccountFileHeader, archive_to)));
        acc.write(reinterpret_cast<const char*>(&to), sizeof to);
        acc.seekp(std::streamoff(offsetof(kestrava::AccountFileHeader, archived)));
        acc.write(reinterpret_cast<const char*>(&archived), sizeof archived);
    }
    add({ "--account", "Checking", "--source", "Rent", "--item", "June rent", "--debit", "700", "--date",
          "2005-06-05" });
    cli.ok({ "edit", db, std::to_string(kept), "--debit", "15" });
    cli.ok({ "reconcile", db, std::to_string(kept) });
    EXPECT_DOUBLE_EQ(balance("Checking"), 1000 - 15 - 700);

    const CliResult late = cli.run({ "add", db, "--account", "Checking", "--source", "Rent", "--item", "x", "--debit",
                                     "1", "--date", "2006-01-02" });
    EXPECT_EQ(late.exitCode, 1);
    EXPECT_EQ(late.err,
              "That date is greater than the current Range 'To:' Setting.\nChange the Range To: setting "
              "first and then try again.\n");
    const CliResult early = cli.run({ "add", db, "--account", "Checking", "--source", "Rent", "--item", "x", "--debit",
                                      "1", "--date", "2004-12-31" });
    EXPECT_EQ(early.exitCode, 1);
    EXPECT_EQ(early.err, "Transactions for that date have already been purged\n");
}
