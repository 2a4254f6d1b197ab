// The reports through kestrava-cli: search, account summaries and the net worth page.
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace kestrava::test;

namespace {

class CliReports : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cli.ok({ "new", db });
        for (const auto& [name, type] : std::vector<std::pair<std::string, std::string>> {
                 { "Checking", "C" }, { "Savings", "B" }, { "Salary", "I" }, { "Food", "E" } })
            cli.ok({ "account-add", db, "--name", name, "--type", type, "--open", "2005-01-01" });
        cli.ok({ "add", db, "--account", "Checking", "--source", "Salary", "--item", "Pay", "--credit", "50", "--date",
                 "2005-06-01", "--check", "0" });
        cli.ok({ "add", db, "--account", "Checking", "--source", "Savings", "--item", "To savings", "--debit", "20",
                 "--date", "2005-06-02", "--check", "0" });
        cli.ok({ "add", db, "--account", "Checking", "--source", "Food", "--item", "Market", "--debit", "12.5",
                 "--date", "2005-06-03", "--check", "0", "--flag", "T" });
    }

    CliRunner cli;
    std::string db = cli.db();
};

} // namespace

TEST_F(CliReports, SearchListsATransferOnceAndTotalsSeveralResults)
{
    const std::string transfer = cli.ok({ "search", db, "--item", "savings", "--json" });
    EXPECT_EQ(transfer.find("\"total\": true"), std::string::npos);
    EXPECT_NE(transfer.find("\"account_from\": \"Checking\""), std::string::npos);
    const std::string debits = cli.ok({ "search", db, "--account", "Checking", "--amount-from", "10" });
    EXPECT_NE(debits.find("TOTAL Debit/Credit:"), std::string::npos);
    EXPECT_NE(debits.find("32.50"), std::string::npos);
    EXPECT_NE(debits.find("2 Transactions found."), std::string::npos);
    EXPECT_EQ(debits.find("Pay"), std::string::npos); // a deposit of 50 has no debit
}

TEST_F(CliReports, SearchRefusesWhatItCannotFind)
{
    const CliResult none = cli.run({ "search", db, "--flag", "q", "--account", "Savings" });
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("No transactions found"), std::string::npos);
    EXPECT_EQ(cli.run({ "search", db, "--reconciled", "maybe" }).exitCode, 2);
    const std::string flagged = cli.ok({ "search", db, "--flag", "t", "--json" });
    EXPECT_NE(flagged.find("\"item\": \"Market\""), std::string::npos);
}

TEST_F(CliReports, SummariesFollowTypesAndSort)
{
    const std::string rows = cli.ok({ "summaries", db, "--types", "CI", "--sort", "6", "--desc", "--json" });
    EXPECT_NE(rows.find("\"name\": \"Checking\""), std::string::npos);
    EXPECT_EQ(rows.find("\"name\": \"Food\""), std::string::npos);
    EXPECT_DOUBLE_EQ(jsonNumber(rows, "name", "Checking", "end_bal"), 17.5);
    const std::string table = cli.ok({ "summaries", db });
    EXPECT_NE(table.find("n/a"), std::string::npos);
}

TEST_F(CliReports, NetWorthWritesThePage)
{
    const std::string file = cli.dir.file("networth.htm");
    cli.ok({ "networth", db, "--to", "2005-06-30", "--html", file });
    std::ifstream in(file);
    std::stringstream page;
    page << in.rdbuf();
    EXPECT_NE(page.str().find("<h1>NetWorth Summary as of 30-Jun-05</h1>"), std::string::npos);
    EXPECT_NE(page.str().find("bgcolor=\"#F1FAF1\""), std::string::npos);
    EXPECT_EQ(page.str().find("Please wait"), std::string::npos);
    EXPECT_NE(cli.ok({ "networth", db, "--json" }).find("\"bank_total\": 37.50"), std::string::npos);
}
