// Statement files written to show one fault each: read from disk, imported through the statement
// import, and checked for the transactions stored and the messages shown.
#include "exchange/OfxStatementReader.h"
#include "exchange/StatementFileImport.h"
#include "exchange/StatementImport.h"

#include "ExchangeFixture.h"
#include "tests/support/ScriptedChooser.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// Builds a path below the directory given by KESTRAVA_TEST_DATA. An empty name yields the
// directory itself, which the test of refused paths relies on.
std::string written(const char* name)
{
    return (std::filesystem::path(KESTRAVA_TEST_DATA) / "exchange" / "written" / name).string();
}

// Runs whole imports against the database of the base class: importFile reads and confirms a
// statement, passed collects the records reported as left out, and storedFitids shows what was
// kept. The chooser, the remembered account and passed live as long as the fixture, so a second
// importFile in one test starts from what the first left behind and appends to passed.
class StatementFileTest : public ::testing::Test, protected ExchangeDatabase
{
protected:
    StatementFileTest()
    {
        checking = &addAccount("Checking", 'C');
        food = &addAccount("Food", 'E');
        chooser.answers = { checking };
    }

    /// Imports the file, answering each shown record with step; false when the file was refused.
    bool importFile(const std::string& path, const std::function<void(StatementImport&)>& steps)
    {
        OfxStatementReader reader;
        return importStatementFile(path, reader, ui, [&](StatementList& list) {
            // The import exists only inside this callback, so steps must not keep the reference it
            // is given.
            StatementImport import(ledger, formats, ui, clock, chooser, remembered, list);
            import.onAlreadyImported([this](const StatementImport::Passed& p) { passed.push_back(p);
        });
        import.open();
        if (steps)
            steps(import);
        // Confirms whatever the steps left open, with Food as the source. A refused OK keeps its
        // record current, so a record that cannot be accepted with Food would keep this loop
        // running; such records have to be dealt with in the steps.
        while (!import.closed())
            okWith(import, "Food");
    });
} static void okWith(StatementImport& import, const std::string& source)
{
    // Works on a copy of the form, so apart from the source account the values go back as they
    // were proposed.
    StatementForm values = import.form();
    values.source_name = source;
    import.ok(values);
}
// Lists the ids as the field holds them, cut where they were too long, in the order of the stored
// records.
std::vector<std::string> storedFitids() const
{
    std::vector<std::string> out;
    for (const TransactionRecord* t : db.transactions.records())
        out.emplace_back(fieldText(t->fitid));
    return out;
}

AccountRecord* checking = nullptr;
AccountRecord* food = nullptr;
ScriptedChooser chooser;
RememberedStatementAccount remembered;
std::vector<StatementImport::Passed> passed;
};

TEST_F(StatementFileTest, AValueContinuedOnTheNextLinesIsJoined)
{
    StatementList list;
    OfxStatementReader reader;
    // The file is first read without an import, which tells a fault in joining the lines apart
    // from one in interpreting the values.
    ASSERT_EQ(reader.read(written("value_over_lines.ofx"), list), StatementSource::Result::Read);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].fit_id, "987654321");
    EXPECT_EQ(list[0].trn_amt, "-12.50");
    EXPECT_EQ(list[0].payee_name, "Corner shop");
    ASSERT_TRUE(importFile(written("value_over_lines.ofx"), {}));
    EXPECT_EQ(storedFitids(), (std::vector<std::string> { "987654321" }));
    EXPECT_EQ(checking->balance, -12.5);
}

TEST_F(StatementFileTest, LongFitidsAreRecognisedAsStoredAndNeverConfused)
{
    // Both ids share their first 39 characters, the width of the stored field.
    ASSERT_TRUE(importFile(written("long_fitids.ofx"), {}));
    EXPECT_EQ(ui.takeMessages(),
              (std::vector<std::string> { "2 Transactions imported\n\n2 imported with a description, "
                                          "sub-category or FITID cut to its field's width" }));
    const std::string cut = "202506010000001234567890123456789012345";
    // Both rows now hold the same text, yet the second record was not passed over as a repeat of
    // the first within the same import.
    EXPECT_EQ(storedFitids(), (std::vector<std::string> { cut, cut }));

    // The second run compares ids of more than 39 characters with stored ids of 39, so both
    // records are known only if they are cut the same way before comparing.
    ASSERT_TRUE(importFile(written("long_fitids.ofx"), {}));
    EXPECT_EQ(db.transactions.size(), 2);
    ASSERT_EQ(passed.size(), 2u);
    // The reason quotes the statement's whole id, including the -B that the stored field lost.
    EXPECT_EQ(passed[1].reason, "already imported, FITID " + cut + "-B");
    EXPECT_EQ(ui.takeMessages(),
              (std::vector<std::string> { "0 Transactions imported\n\n2 already imported (same FITID)" }));
}

TEST_F(StatementFileTest, RecordsOfThePurgedPeriodAreSkippedWithTheRulesReason)
{
    db.purged_before = exchangeDay(2004, 1, 1);
    // The steps run after open, so the form they see is the first one offered, and it already
    // belongs to the record after the purge.
    ASSERT_TRUE(importFile(written("purged_period.ofx"),
                           [](StatementImport& import) { EXPECT_EQ(import.form().item, "After the purge"); }));
    EXPECT_EQ(storedFitids(), (std::vector<std::string> { "NEW1" }));
    // The refusal goes through the same callback as records already imported; the why field tells
    // the two apart.
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_EQ(passed[0].why, StatementImport::Passed::Why::Refused);
    EXPECT_EQ(passed[0].reason, "Transactions for that date have already been purged");
    EXPECT_EQ(ui.takeMessages(),
              (std::vector<std::string> {
                  "1 Transactions imported\n\n1 refused: Transactions for that date have already been purged" }));
}

TEST_F(StatementFileTest, AnAccountCreatedInTheChooserIsListedAndSelected)
{
    // The chooser makes the account after the dialog's lists were filled.
    struct Creating : ImportAccountChooser
    {
        ExchangeDatabase& db;
        explicit Creating(ExchangeDatabase& d)
            : db(d)
        {
        }
        // Adds the account in the middle of the import's own call, so the import has to pick up an
        // account that did not exist when it was constructed.
        AccountRecord* chooseAccount(std::string_view, AccountType, const std::optional<std::string>&) override
        {
            return &db.addAccount("Amex Card", 'V');
        }
    } creating(*this);
    StatementList list;
    OfxStatementReader reader;
    ASSERT_EQ(reader.read(written("value_over_lines.ofx"), list), StatementSource::Result::Read);
    // Built by hand because importFile passes the fixture's scripted chooser, while this test
    // needs its own.
    StatementImport import(ledger, formats, ui, clock, creating, remembered, list);
    ASSERT_TRUE(import.open());
    EXPECT_EQ(import.form().target_name, "Amex Card");
    EXPECT_EQ(import.form().account_name, "Amex Card");
    // The new account appears in its sorted place before Checking, and Food, which was added with
    // type 'E', is not offered as a target.
    EXPECT_EQ(import.accountChoices(), (std::vector<std::string> { "Amex Card", "Checking" }));
    okWith(import, "Food");
    EXPECT_TRUE(import.closed());
    const AccountRecord* amex = account("Amex Card");
    ASSERT_NE(amex, nullptr);
    ASSERT_EQ(db.transactions.size(), 1);
    EXPECT_EQ(db.transactions.records()[0]->acc, amex->acc_no);
    EXPECT_EQ(ui.takeMessages(), (std::vector<std::string> { "1 Transactions imported" }));
}

TEST_F(StatementFileTest, BackKeepsEachRecordsTarget)
{
    AccountRecord& savings = addAccount("Savings", 'B');
    // The answers follow the order in which the accounts appear in the file: two records for
    // Checking, then two for Savings.
    chooser.answers = { checking, &savings };
    ASSERT_TRUE(importFile(written("two_accounts.ofx"), [&](StatementImport& import) {
        okWith(import, "Food");
        okWith(import, "Food");
        EXPECT_EQ(import.form().target_name, "Savings");
        // Back over the account boundary and forwards again: nobody is asked, nothing moves.
        import.back();
        // The third record was showing, so one step back is the second record, the last one for
        // Checking. Another step back reaches the first, and two OKs lead to the third again.
        EXPECT_EQ(import.form().target_name, "Checking");
        EXPECT_EQ(import.form().account_name, "Checking");
        import.back();
        okWith(import, "Food");
        okWith(import, "Food");
        EXPECT_EQ(import.form().target_name, "Savings");
        EXPECT_EQ(import.form().account_name, "Savings");
    }));
    // Still one question per account after crossing the boundary three times.
    EXPECT_EQ(chooser.asked.size(), 2u);
    // The two Checking records were confirmed twice, but the second OK changed the stored
    // transaction and added none.
    EXPECT_EQ(checking->trn_count(), 2);
    EXPECT_EQ(savings.trn_count(), 2);
    EXPECT_EQ(ui.takeMessages(), (std::vector<std::string> { "4 Transactions imported" }));

    // Again: every record is known, and the message says why nothing was imported.
    chooser.answers = { checking, &savings };
    // No steps are needed: with all four records known, the import has closed by itself before the
    // confirming loop is reached.
    ASSERT_TRUE(importFile(written("two_accounts.ofx"), {}));
    EXPECT_EQ(db.transactions.size(), 4);
    EXPECT_EQ(ui.takeMessages(),
              (std::vector<std::string> { "No new transactions to import for Account Checking\n",
                                          "0 Transactions imported\n\n4 already imported (same "
                                          "FITID)" }));
}

TEST_F(StatementFileTest, WhatIsNotARegularFileIsRefused)
{
    // Reading /dev/zero to its end would never finish, so it has to be refused for what it is and
    // not for its content. The other path is a directory.
    for (const std::string& path : { std::string("/dev/zero"), written("") }) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(importFile(path, {}));
        EXPECT_EQ(ui.takeMessages(), (std::vector<std::string> { "Error opening ofx file" }));
    }
    EXPECT_EQ(db.transactions.size(), 0);
}

TEST_F(StatementFileTest, SkippedRecordsAreCountedByReason)
{
    store.writeAccount(*checking);
    TransactionRecord* earlier = ledger.newTransaction();
    // The blank copy must be taken before the fields are filled, because rebalance is handed both
    // the filled transaction and the state before it.
    const TransactionRecord blank = *earlier;
    earlier->acc = checking->acc_no;
    earlier->src_acc = food->acc_no;
    // One day after B1 and with the same debit of 1, which is what makes B1 similar to it.
    earlier->date = exchangeDay(2005, 6, 2);
    earlier->debit = 1;
    setField(earlier->item, "Earlier");
    ASSERT_TRUE(ledger.rebalance(*checking, *earlier, blank, FlagNew | FlagActiveBook));
    AccountRecord& savings = addAccount("Savings", 'B');
    chooser.answers = { checking, &savings };
    ASSERT_TRUE(importFile(written("two_accounts.ofx"), [&](StatementImport& import) {
        // B1 (1.00 on 1 June) is next to the earlier 1.00: skipped beside it; B2 skipped plainly.
        EXPECT_TRUE(import.form().warning);
        import.skip();
        EXPECT_FALSE(import.form().warning);
        import.skip();
    }));
    // Of four records two are skipped in the steps and two confirmed by importFile. Each kind of
    // skip gets its own count, depending on whether the warning was showing at that moment.
    EXPECT_EQ(ui.takeMessages(),
              (std::vector<std::string> { "2 Transactions imported\n\n1 skipped beside a similar transaction\n1 "
                                          "skipped" }));
}

} // namespace
