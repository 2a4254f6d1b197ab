// kestrava-cli import-qif, export-qif and export-csv: the chooser and the confirmation answered by
// options, exit codes, and a file exported and read back.
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace kestrava::test;

namespace {

// Imports small QIF files into a new database, exports an account again as CSV and QIF, and checks
// exit codes, messages and file contents. The fixture writes a bank file with one categorized and
// one uncategorized record, and the tests settle the open questions about account and category
// through options. Repeated imports within a test see what the earlier ones stored. The last test
// closes the circle by reading an exported file into a second database.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class CliQif : public ::testing::Test
{
protected:
    // The members are initialized before this body runs, so db and qif can be used here. The
    // checks are EXPECT because the ASSERT macros return from the function, which a constructor
    // does not allow.
    CliQif()
    {
        for (const auto& args : std::vector<std::vector<std::string>> {
                 { "new", db },
                 { "account-add", db, "--name", "Checking", "--type", "C", "--open", "2000-01-01" },
                 { "account-add", db, "--name", "Food", "--type", "E", "--open", "2000-01-01" },
             })
            EXPECT_EQ(cli.run(args).exitCode, 0) << args[0];
        std::ofstream(qif, std::ios::binary) << "!Type:Bank\nD01/15/04\nT-5.00\nPShop\nLFood\n^\n"
                                             << "D01/16/04\nT-7.00\nPNo category\n^\n";
    }

    // Comes first because both paths below are obtained from it.
    CliRunner cli;
    const std::string db = cli.db();
    const std::string qif = cli.dir.file("in.qif");
};

TEST_F(CliQif, ImportAnswersTheQuestionsFromItsOptions)
{
    // The file names no account ("LFood" is the first record's category), so nothing is guessed.
    CliResult refused = cli.run({ "import-qif", db, qif });
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("give --account NAME"), std::string::npos) << refused.err;

    // With --account the record without a category is skipped, or booked to the account --uncategorized
    // gives; every record says what became of it.
    CliResult skipped
        = cli.run({ "import-qif", db, qif, "--account", "Checking", "--uncategorized", "skip", "--json" });
    EXPECT_EQ(skipped.exitCode, 0) << skipped.err;
    // Shop is imported and the record without a category is the one skipped.
    EXPECT_NE(skipped.out.find("\"imported\": 1"), std::string::npos) << skipped.out;
    EXPECT_NE(skipped.out.find("\"outcome\": \"skipped\""), std::string::npos) << skipped.out;

    // Without --skip-identical the Shop record goes in a second time, and Food now serves the
    // other one: hence 2.
    CliResult booked = cli.run({ "import-qif", db, qif, "--account", "Checking", "--uncategorized", "Food" });
    EXPECT_EQ(booked.exitCode, 0) << booked.err;
    EXPECT_NE(booked.err.find("2 transactions imported."), std::string::npos) << booked.err;

    // A date format that is not accepted counts as wrong usage (2), a file that is not there as a
    // failure (1).
    EXPECT_EQ(cli.run({ "import-qif", db, qif, "--date-format", "yy-MM-dd" }).exitCode, 2);
    EXPECT_EQ(cli.run({ "import-qif", db, cli.dir.file("missing.qif"), "--account", "Checking" }).exitCode, 1);
}

TEST_F(CliQif, ImportSaysWhyForEachRecordAndCanSkipIdenticalOnes)
{
    CliResult first = cli.run({ "import-qif", db, qif, "--account", "Checking", "--uncategorized", "skip" });
    EXPECT_EQ(first.exitCode, 0) << first.err;
    // The dates are written in the user's format; what follows them is fixed.
    EXPECT_NE(first.out.find("line 6: "), std::string::npos) << first.out;
    // The search text runs across the line break, so it also checks that the second record's line
    // follows directly.
    EXPECT_NE(first.out.find(" -5.00 \"Shop\" in Checking: imported as transaction 1\nline 10: "), std::string::npos)
        << first.out;
    EXPECT_NE(first.out.find(" -7.00 \"No category\" in Checking: skipped when asked for its missing category\n"),
              std::string::npos)
        << first.out;

    // The same file again with the check: nothing is doubled, and each record names its twin.
    CliResult again
        = cli.run({ "import-qif", db, qif, "--account", "Checking", "--uncategorized", "Food", "--skip-identical" });
    EXPECT_EQ(again.exitCode, 0) << again.err;
    // Transaction 1 is the one stored by the first run, with the same day, amount and description.
    EXPECT_NE(again.out.find(" -5.00 \"Shop\" in Checking: left out: identical to transaction 1 (same day, amount "
                             "and description)\nline 10: "),
              std::string::npos)
        << again.out;
    // This record was skipped the first time, so nothing identical is stored. With Food as its
    // category it now becomes transaction 2.
    EXPECT_NE(again.out.find(" -7.00 \"No category\" in Checking: imported as transaction 2\n"), std::string::npos)
        << again.out;
    // The total goes to standard error, while the lines for the records are on standard output.
    EXPECT_NE(again.err.find("1 left out: identical to a transaction already in the account"), std::string::npos)
        << again.err;
}

TEST_F(CliQif, ACardFileMakesACreditCardAccount)
{
    const std::string card = cli.dir.file("card.qif");
    // The opening balance record names the account in square brackets, so the import needs no
    // --account. The fixture has no account of that name; Food in the second record does exist.
    std::ofstream(card, std::ios::binary) << "!Type:CCard\nD01/01/04\nT0.00\nPOpening Balance\nL[Amex Card]\n^\n"
                                          << "D01/15/04\nT-25.00\nPCoffee\nLFood\n^\n";
    CliResult imported = cli.run({ "import-qif", db, card });
    EXPECT_EQ(imported.exitCode, 0) << imported.err;
    CliResult accounts = cli.run({ "accounts", db, "--json" });
    EXPECT_NE(accounts.out.find("\"Amex Card\""), std::string::npos) << accounts.out;
    CliResult book = cli.run({ "book", db, "Amex Card", "--json" });
    // The charge of -25.00 appears in the book as a positive amount in the credit field.
    EXPECT_NE(book.out.find("\"credit\": 25"), std::string::npos) << book.out;
}

TEST_F(CliQif, ExportsReadBack)
{
    // The quotes in the item are there to test the escaping in the CSV file below.
    ASSERT_EQ(cli.run({ "add", db, "--account", "Checking", "--source", "Food", "--item", "Say \"hi\"", "--debit",
                        "12.5", "--date", "2005-06-01" })
                  .exitCode,
              0);
    // The target is given without an extension, and the file is then read as out.txt.
    CliResult csv = cli.run({ "export-csv", db, "Checking", cli.dir.file("out"), "--date-format", "dd-MMM-yyyy" });
    EXPECT_EQ(csv.exitCode, 0) << csv.err;
    // Quotes inside a field are doubled, so Say "hi" is written as "Say ""hi""".
    EXPECT_NE(readFile(cli.dir.file("out.txt")).find("01-Jun-2005,\"Say \"\"hi\"\"\",\"Checking\",\"Food\""),
              std::string::npos);

    // Food is an expense account, and exporting it as QIF fails; Checking works.
    EXPECT_EQ(cli.run({ "export-qif", db, "Food", cli.dir.file("food.qif") }).exitCode, 1);
    CliResult exported = cli.run({ "export-qif", db, "Checking", cli.dir.file("out.qif") });
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_NE(exported.err.find("1 Transactions exported"), std::string::npos);

    // A second database that has Checking but no Food account.
    const std::string copy = cli.db("copy");
    ASSERT_EQ(cli.run({ "new", copy }).exitCode, 0);
    ASSERT_EQ(cli.run({ "account-add", copy, "--name", "Checking", "--type", "C", "--open", "2000-01-01" }).exitCode,
              0);
    // No --account is given, so the exported file itself must lead the import to Checking, unlike
    // the file written by the fixture.
    CliResult imported = cli.run({ "import-qif", copy, cli.dir.file("out.qif") });
    EXPECT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_NE(imported.err.find("1 transactions imported."), std::string::npos) << imported.err;
}

} // namespace
