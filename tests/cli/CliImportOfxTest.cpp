// kestrava-cli import-ofx: every statement record gets a line saying what happened and why.
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace kestrava::test;

namespace {

// Feeds import-ofx a statement of three records and checks the reason given for each one being
// imported, skipped or refused. The setup stores two earlier transactions that steer those
// decisions: one lets the import propose a source account, the other makes a record look like a
// duplicate. Later runs on the same database then depend on which records the earlier runs took. A
// separate test builds its own database to cover dates that have already been purged.
class CliImportOfx : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cli.ok({ "new", db });
        // The number matches ACCTID in the statement, so the imports below find this account
        // without --account.
        cli.ok({ "account-add", db, "--name", "Checking", "--type", "C", "--open", "2005-01-01", "--number", "777" });
        cli.ok({ "account-add", db, "--name", "Groceries", "--type", "E", "--open", "2005-01-01" });
        cli.ok({ "account-add", db, "--name", "Misc", "--type", "E", "--open", "2005-01-01" });
        // Becomes transaction 1. Its item equals the name in record S1, which is where the
        // proposed source Groceries comes from.
        cli.ok({ "add", db, "--account", "Checking", "--source", "Groceries", "--item", "Corner Shop", "--debit", "9",
                 "--date", "2005-05-01" });
        // Becomes transaction 2: the same amount as record S2 and one day earlier. The texts
        // Cinema and Film differ, so the similarity does not rest on the description.
        cli.ok({ "add", db, "--account", "Checking", "--source", "Misc", "--item", "Cinema", "--debit", "12", "--date",
                 "2005-06-02" });
        // The simple elements have no closing tags, as in the SGML form of OFX. S1 resembles
        // transaction 1, S2 resembles transaction 2, and S3 resembles neither.
        std::ofstream(statement) << "OFXHEADER:100\n<OFX>\n<BANKMSGSRSV1>\n<STMTTRNRS>\n<STMTRS>\n<BANKACCTFROM>\n"
                                    "<ACCTID>777\n<ACCTTYPE>CHECKING\n</BANKACCTFROM>\n<BANKTRANLIST>\n"
                                    "<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20050601\n<TRNAMT>-20.00\n<FITID>S1\n"
                                    "<NAME>Corner Shop\n</STMTTRN>\n"
                                    "<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20050603\n<TRNAMT>-12.00\n<FITID>S2\n"
                                    "<NAME>Film\n</STMTTRN>\n"
                                    "<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20050604\n<TRNAMT>-3.00\n<FITID>S3\n"
                                    "<NAME>Kiosk\n</STMTTRN>\n"
                                    "</BANKTRANLIST>\n</STMTRS>\n</STMTTRNRS>\n</BANKMSGSRSV1>\n</OFX>\n";
    }

    CliRunner cli;
    std::string db = cli.db();
    // Built from cli, so cli has to be declared first.
    std::string statement = cli.dir.file("statement.ofx");
};

} // namespace

TEST_F(CliImportOfx, ExplainsEveryDecision)
{
    // Without a default source, S1 takes Groceries and becomes transaction 3, S2 is left out as
    // similar, and S3 finds no source.
    const std::string first = cli.ok({ "import-ofx", db, statement, "--skip-similar" });
    EXPECT_EQ(first,
              "#1 01-Jun-05 -20.00 \"Corner Shop\": imported as transaction 3 (proposed source Groceries)\n"
              "#2 03-Jun-05 -12.00 \"Film\": skipped: similar to transaction 2 of 02-Jun-05\n"
              "#3 04-Jun-05 -3.00 \"Kiosk\": skipped: no source account (no earlier transaction like it; see "
              "--default-source)\n");

    // Only S1 counts as imported from the first run. The skipped S2 and S3 are looked at afresh,
    // and this time both go in: Misc supplies the source, and without --skip-similar the likeness
    // is only reported.
    const std::string second = cli.ok({ "import-ofx", db, statement, "--default-source", "Misc", "--json" });
    EXPECT_NE(second.find("\"fitid\": \"S1\", \"outcome\": \"already-imported\", \"reason\": \"already imported, "
                          "FITID S1\""),
              std::string::npos)
        << second;
    EXPECT_NE(second.find("\"outcome\": \"imported\", \"reason\": \"imported as transaction 4 (default source Misc; "
                          "similar to transaction 2 of 02-Jun-05, kept (no --skip-similar))\""),
              std::string::npos)
        << second;
    EXPECT_NE(second.find("\"fitid\": \"S3\", \"outcome\": \"imported\""), std::string::npos) << second;

    // Checking can't be its own source, but all three records are recognised by their FITID before
    // that matters, so the command succeeds.
    const CliResult refused = cli.run({ "import-ofx", db, statement, "--default-source", "Checking" });
    EXPECT_EQ(refused.exitCode, 0);
    EXPECT_EQ(refused.out,
              "#1: already imported, FITID S1\n#2: already imported, FITID S2\n#3: already imported, "
              "FITID S3\n");
}

TEST_F(CliImportOfx, RefusalsAndFailures)
{
    // The same command as at the end of the previous test, now on a database that has none of the
    // records: the default source is really used and the record is refused.
    const CliResult self = cli.run({ "import-ofx", db, statement, "--default-source", "Checking" });
    EXPECT_NE(self.out.find("#2 03-Jun-05 -12.00 \"Film\": skipped: refused: Can't use current account as source for "
                            "transaction\n"),
              std::string::npos)
        << self.out;

    const CliResult missing = cli.run({ "import-ofx", db, cli.dir.file("none.ofx") });
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("Error opening ofx file"), std::string::npos);

    // Only an investment section, so there is no statement the command can work on.
    std::ofstream(cli.dir.file("invest.ofx")) << "<OFX><INVSTMTMSGSRSV1></INVSTMTMSGSRSV1></OFX>";
    const CliResult none = cli.run({ "import-ofx", db, cli.dir.file("invest.ofx") });
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("No banking or credit-card statement in"), std::string::npos);

    // Here the elements are closed and there is no header, and the account number is still read.
    // No account of the fixture has the number 1, and --account is not given.
    std::ofstream(cli.dir.file("other.ofx")) << "<BANKMSGSRSV1><BANKACCTFROM><ACCTID>1</ACCTID><ACCTTYPE>SAVINGS"
                                                "</ACCTTYPE></BANKACCTFROM><STMTTRN><FITID>Z</FITID></STMTTRN>";
    const CliResult unknown = cli.run({ "import-ofx", db, cli.dir.file("other.ofx") });
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find("No account found for the statement's account 1; name one with --account"),
              std::string::npos);
    // The file argument is left out, which is wrong usage (2) and not a failed import (1).
    EXPECT_EQ(cli.run({ "import-ofx", db }).exitCode, 2);
}

TEST(CliImportOfxPurged, RecordsOfThePurgedPeriodAreRefusedWithTheRulesReason)
{
    CliRunner cli;
    const std::string db = cli.db();
    const std::string statement = cli.dir.file("purged.ofx");
    // One record on each side of the purge date 2004-01-01: 31 December 2003 and 2 January 2004.
    std::ofstream(statement) << "OFXHEADER:100\n<OFX>\n<BANKMSGSRSV1>\n<STMTTRNRS>\n<STMTRS>\n<BANKACCTFROM>\n"
                                "<ACCTID>111\n<ACCTTYPE>CHECKING\n</BANKACCTFROM>\n<BANKTRANLIST>\n"
                                "<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20031231\n<TRNAMT>-10.00\n<FITID>OLD1\n"
                                "<NAME>Before the purge\n</STMTTRN>\n"
                                "<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20040102\n<TRNAMT>-20.00\n<FITID>NEW1\n"
                                "<NAME>After the purge\n</STMTTRN>\n"
                                "</BANKTRANLIST>\n</STMTRS>\n</STMTTRNRS>\n</BANKMSGSRSV1>\n</OFX>\n";
    cli.ok({ "new", db });
    // Opened in 2003, so that the early record is not dated before its account. It is given no
    // number, so the import has to name it with --account.
    cli.ok({ "account-add", db, "--name", "Checking", "--type", "C", "--open", "2003-01-01" });
    cli.ok({ "account-add", db, "--name", "Food", "--type", "E", "--open", "2003-01-01" });
    // A reconciled transaction of 2003 to move into the history database.
    cli.ok({ "add", db, "--account", "Checking", "--source", "Food", "--item", "Old", "--debit", "1", "--date",
             "2003-06-01" });
    // Has to come before the purge, which is meant to find this transaction reconciled.
    cli.ok({ "reconcile", db, "1" });
    cli.ok({ "purge", db, "--before", "2004-01-01", "--yes" });
    const std::string out
        = cli.ok({ "import-ofx", db, statement, "--account", "Checking", "--default-source", "Food" });
    // The refusal concerns this record alone: the import goes on, and the next record is stored.
    EXPECT_NE(out.find("#1: skipped: refused: Transactions for that date have already been purged\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\"After the purge\": imported as transaction"), std::string::npos) << out;
}
