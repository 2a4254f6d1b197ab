// kestrava-cli import-csv: bank CSV statements through the statement import, with remembered mappings.
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace kestrava::test;

namespace {

// Runs import-csv on a corpus of sample statements and on small files written by the tests, and
// checks the exit code, the line printed for each record and what the account book holds
// afterwards. The fixture gives each test a new database with a Checking account and a Misc
// account as default source, plus its own settings folder, and importArgs builds the command line
// around them. Several tests run the same import more than once and depend on what the earlier run
// stored, so the order of their steps matters.
const std::filesystem::path kCorpus = std::filesystem::path(KESTRAVA_TEST_DATA) / "exchange" / "csv";

class CliImportCsv : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The mappings are saved in the user's settings: a folder of the test's own.
        cli.environment = { { "XDG_CONFIG_HOME", cli.dir.file("config") } };
        // The environment is set before this first command, so that every command of the test uses
        // the private folder. The database must exist before accounts can be added to it.
        cli.ok({ "new", db });
        cli.ok({ "account-add", db, "--name", "Checking", "--type", "C", "--open", "1990-01-01" });
        cli.ok({ "account-add", db, "--name", "Misc", "--type", "E", "--open", "1990-01-01" });
    }

    // Misc is named as default source so that a record without an earlier transaction like it
    // still has an account to be booked against. The options of the single case come last.
    std::vector<std::string> importArgs(const std::string& file, const std::string& options)
    {
        std::vector<std::string> args {
            "import-csv", db, file, "--account", "Checking", "--default-source", "Misc", "--ignore-balance"
        };
        // Splits at white space, so "--date 1 --amount 3" adds four arguments and an empty string
        // adds none. A value containing a space can't be passed this way.
        std::istringstream words(options);
        for (std::string word; words >> word;)
            args.push_back(word);
        return args;
    }

    // Each search starts one character after the previous hit, so overlapping hits count as well.
    // The tests pass phrases that occur once per record line, which makes the result a number of
    // records.
    static std::size_t count(const std::string& text, const std::string& what)
    {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }

    // Must stay declared before db, whose initializer calls it.
    CliRunner cli;
    std::string db = cli.db();
};

} // namespace

TEST_F(CliImportCsv, EveryCorpusFileImportsOnceAndASecondTimeAddsNothing)
{
    std::ifstream table(kCorpus / "expectations.txt");
    std::string line;
    std::string file;
    std::string options;
    std::size_t records = 0;
    // Imports the block collected so far, twice. All corpus files go into the same database, so a
    // file's records must also not be taken for those of a file before it.
    const auto check = [&] {
        // True at the first "file" line, when no block has been read yet.
        if (file.empty())
            return;
        SCOPED_TRACE(file);
        const std::string path = (kCorpus / file).string();
        const CliResult first = cli.run(importArgs(path, options));
        EXPECT_EQ(first.exitCode, 0) << first.err;
        EXPECT_EQ(count(first.out, ": imported as transaction"), records) << first.out;
        const CliResult second = cli.run(importArgs(path, options));
        EXPECT_EQ(second.exitCode, 0) << second.err;
        EXPECT_EQ(count(second.out, ": already imported, FITID"), records) << second.out;
        // The first import must have left nothing over for the second one to add.
        EXPECT_EQ(count(second.out, ": imported as"), 0u) << second.out;
    };
    // A "file" line closes the previous block and starts a new one, an "options" line holds extra
    // arguments, and a line starting with a digit stands for one expected record. Other lines are
    // ignored.
    while (std::getline(table, line)) {
        if (line.starts_with("file ")) {
            check();
            file = line.substr(5);
            options.clear();
            records = 0;
        } else if (line.starts_with("options")) {
            // Drops the 7 characters of the keyword; a space left in front is swallowed when
            // importArgs splits the words.
            options = line.substr(7);
        } else if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) {
            ++records;
        }
    }
    // No "file" line follows the last block, so it has to be checked here.
    check();
}

TEST_F(CliImportCsv, BadRowsAreNamedAndNothingIsStoredUntilAsked)
{
    const std::string statement = cli.dir.file("bad.csv");
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the import reads it. Day 13 can't be a month, which settles the date order; 12,3,4 in the
    // third line is the one bad value.
    std::ofstream(statement) << "Date;Text;Amount\n13.02.2005;Shop;-12,50\n14.02.2005;Rent;12,3,4\n";
    const CliResult refused = cli.run(importArgs(statement, ""));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("Line 3, column Amount: '12,3,4' is not an amount"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("1 row(s) do not read: nothing was imported"), std::string::npos) << refused.err;
    // One bad row holds back the good one as well.
    EXPECT_EQ(cli.ok({ "book", db, "Checking" }).find("Shop"), std::string::npos);

    const std::string dry = cli.ok(importArgs(statement, "--dry-run"));
    EXPECT_NE(dry.find("#1 line 2 2005-02-13 -12.50 \"Shop\": would be imported"), std::string::npos) << dry;
    EXPECT_EQ(cli.ok({ "book", db, "Checking" }).find("Shop"), std::string::npos);

    // Number 1 shows that the refused import and the dry run before it used up no transaction.
    const std::string taken = cli.ok(importArgs(statement, "--skip-bad-rows"));
    EXPECT_NE(taken.find("#1 13-Feb-05 -12.50 \"Shop\": imported as transaction 1"), std::string::npos) << taken;
}

TEST_F(CliImportCsv, WhatIsNoStatementIsRefusedWithItsReason)
{
    const std::string empty = cli.dir.file("empty.csv");
    std::ofstream(empty) << "";
    const std::string headerOnly = cli.dir.file("header.csv");
    std::ofstream(headerOnly) << "Date,Description,Amount\n";
    EXPECT_NE(cli.run(importArgs(empty, "")).err.find(empty + " is empty: nothing was imported."), std::string::npos);
    // This device never reaches an end, so it has to be refused for what it is and not after
    // reading it.
    EXPECT_NE(cli.run(importArgs("/dev/zero", "")).err.find("is not a regular file"), std::string::npos);
    // With the columns given by number no question about the mapping is left, so the refusal is
    // about the missing records.
    const CliResult none = cli.run(importArgs(headerOnly, "--date 1 --amount 3"));
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("holds no records after its header row"), std::string::npos) << none.err;
}

TEST_F(CliImportCsv, AnUndecidableDayMonthOrderIsAskedAndASavedMappingGoesStraightOn)
{
    const std::string statement = cli.dir.file("bank.csv");
    // In both dates each of the first two numbers is 12 or less, so the file itself can't tell day
    // from month. Amounts are split over two columns, with one of them empty in each row.
    std::ofstream(statement) << "When,What,Out,In\n03/04/2005,Shop,12.00,\n05/06/2005,Pay,,100.00\n";
    const CliResult asked = cli.run(importArgs(statement, ""));
    EXPECT_EQ(asked.exitCode, 1);
    EXPECT_NE(asked.err.find("The dates in column When read both as day/month and as month/day"), std::string::npos)
        << asked.err;

    // The answers come as options: 12.00 in the debit column becomes -12.00, and 100.00 in the
    // credit column stays positive.
    const std::string first
        = cli.ok(importArgs(statement, "--date-format DD/MM/YYYY --debit Out --credit In --save-profile Mine"));
    EXPECT_NE(first.find("#1 03-Apr-05 -12.00 \"Shop\": imported"), std::string::npos) << first;
    EXPECT_NE(first.find("#2 05-Jun-05 100.00 \"Pay\": imported"), std::string::npos) << first;
    // Columns are counted from 1. The description column was not given as an option, yet it is
    // part of the saved mapping.
    EXPECT_EQ(cli.ok({ "csv-profiles" }),
              "Mine: separator ',', 0 lines before the header, date column 1 (DD/MM/YYYY), "
              "debit column 3, credit column 4, decimal '.', description 2\n");

    // The next export of the same bank: its header is known, so no question.
    std::ofstream(statement) << "When,What,Out,In\n05/06/2005,Pay,,100.00\n07/06/2005,Rent,50.00,\n";
    const CliResult next = cli.run(importArgs(statement, ""));
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_NE(next.err.find("with the saved mapping Mine"), std::string::npos) << next.err;
    // Pay was the second row of the first file and is the first row here, so a record is
    // recognised wherever it stands.
    EXPECT_NE(next.out.find("#1: already imported"), std::string::npos) << next.out;
    EXPECT_NE(next.out.find("#2 07-Jun-05 -50.00 \"Rent\": imported"), std::string::npos) << next.out;
    EXPECT_EQ(cli.run(importArgs(statement, "--profile Nobody")).exitCode, 1);
}
