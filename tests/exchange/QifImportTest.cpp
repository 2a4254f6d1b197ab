#include "exchange/QifImport.h"

#include "ExchangeFixture.h"
#include "tests/support/ScriptedChooser.h"
#include "tests/support/ScriptedConfirmer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// The database base class is constructed before the members, so the ledger, store, ui, views and
// formats it supplies exist when the importer is built from them.
class QifImportTest : public ::testing::Test, protected ExchangeDatabase
{
protected:
    // Sets up one account of each type the tests rely on: checking 'C', bank 'B', card 'V' and
    // expense 'E'. Unless a test replaces the answers, the chooser picks the checking account.
    QifImportTest()
    {
        checking = &addAccount("House Checking", 'C');
        bank = &addAccount("Savings", 'B');
        card = &addAccount("Visa", 'V');
        food = &addAccount("Food", 'E');
        chooser.answers = { checking };
    }

    // The stream lives only for this call, but the importer is the fixture's own, so what one call
    // stored is still there for the next call in the same test.
    bool run(const std::string& text, QifImportOptions options = {})
    {
        std::istringstream in(text);
        return import.importStream(in, static_cast<long long>(text.size()), options);
    }
    /// The stored transactions, in list order.
    std::vector<TransactionRecord*> stored() const
    {
        // Entries whose trn_no is 0 are left out, so a test that must prove nothing was left in
        // the table checks db.transactions.size() as well.
        std::vector<TransactionRecord*> out;
        for (TransactionRecord* t : db.transactions.records())
            if (t->trn_no != 0)
                out.push_back(t);
        return out;
    }
    // EXPECT_EQ records a failure but does not stop the test, so an empty list still needs
    // something to refer to. The static record serves for that and keeps the returned reference
    // valid.
    TransactionRecord& only()
    {
        const auto all = stored();
        EXPECT_EQ(all.size(), 1u);
        static TransactionRecord none;
        return all.empty() ? none : *all.front();
    }
    // Taking the messages also empties the list, so a second call returns only what was shown
    // since the first.
    std::vector<std::string> messages() { return ui.takeMessages(); }

    AccountRecord* checking = nullptr;
    AccountRecord* bank = nullptr;
    AccountRecord* card = nullptr;
    AccountRecord* food = nullptr;
    ScriptedChooser chooser;
    ScriptedConfirmer confirmer { ConfirmAnswer::Cancel };
    // Declared after the chooser and confirmer because members are constructed in declaration
    // order and the importer receives both.
    QifImport import { ledger, store, ui, views, formats, chooser, confirmer };
};

TEST_F(QifImportTest, ExportedFileSetsTheOpeningBalanceAndImportsTheRest)
{
    // The opening-balance record supplies the section's account name and its 100.00 becomes
    // start_bal; it is not stored or counted. The second record is the one transaction:
    // LFood:Groceries is divided at the colon into the existing Food account and the sub-category.
    EXPECT_TRUE(run("!Type:Bank\r\nD01/01/04\r\nT100.00\r\nCX\r\nPOpening Balance\r\nL[House Checking]\r\n^\r\n"
                    "D01/15/04\r\nT-12.50\r\nPCorner shop\r\nLFood:Groceries\r\n^\r\n"));
    ASSERT_EQ(chooser.asked.size(), 1u);
    EXPECT_EQ(chooser.asked[0].name, "House Checking");
    // The type asked for comes from the !Type:Bank header, so it is 'B' although the account of
    // that name is a checking account of type 'C'.
    EXPECT_EQ(chooser.asked[0].type, 'B');
    EXPECT_EQ(checking->start_bal, 100);
    TransactionRecord& t = only();
    EXPECT_EQ(t.acc, checking->acc_no);
    EXPECT_EQ(t.src_acc, food->acc_no);
    EXPECT_EQ(std::string(t.sub_cat), "Groceries");
    EXPECT_EQ(std::string(t.item), "Corner shop");
    EXPECT_EQ(t.debit, 12.5);
    EXPECT_EQ(t.credit, 0);
    // The account number is added to the date as seconds.
    EXPECT_EQ(t.date, exchangeDay(2004, 1, 15, checking->acc_no));
    // The opening balance and the imported debit both count: 100 - 12.5 = 87.5.
    EXPECT_EQ(checking->balance, 100 - 12.5);
    EXPECT_EQ(messages(), (std::vector<std::string> { "1 transactions imported. " }));
    ASSERT_FALSE(views.hints.empty());
    EXPECT_EQ(views.hints.back().flags, unsigned(CKvHint::hintReload));
}

// A negative amount is a debit in a checking account but a credit on a card, where it raises the
// debt. Thousands separators and a leading dollar sign are dropped before the number is read, so
// $-1,234.56 in checking gives a debit of 1234.56.
TEST_F(QifImportTest, AmountSignsFollowTheAccountType)
{
    struct Case
    {
        AccountRecord* account;
        const char* amount;
        double debit, credit;
    };
    const Case cases[] = { { checking, "-12.50", 12.5, 0 },      { checking, "12.50", 0, 12.5 },
                           { card, "-12.50", 0, 12.5 },          { card, "12.50", 12.5, 0 },
                           { checking, "1,234.56", 0, 1234.56 }, { checking, "$-1,234.56", 1234.56, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        chooser.answers = { c.account };
        ASSERT_TRUE(run(std::string("!Type:Bank\nD01/15/04\nT") + c.amount + "\nLFood\n^\nD01/16/04\nT" + c.amount
                        + "\nLFood\n^\n"));
        // Earlier cases leave their records in the table, so the last one in the list belongs to
        // the case being checked.
        const TransactionRecord& t = *stored().back();
        EXPECT_EQ(t.debit, c.debit);
        EXPECT_EQ(t.credit, c.credit);
    }
}

TEST_F(QifImportTest, SplitsStoreTheOwnerAndItsMembers)
{
    chooser.answers = { card };
    // The zero-amount record with L[Visa] only names the section's account. The second record has
    // no L line; its S lines make it a split, with parts of 60 and 1040 that add up to the 1100 on
    // the T line.
    EXPECT_TRUE(
        run("!Type:CCard\nD01/15/04\nT0\nPFirst\nL[Visa]\n^\n"
            "D02/01/04\nT-1,100.00\nPMarket\nSFood:Fruit\nEapples\n$-60.00\nSBills:Phone:Mobile\n$-1,040.00\n^\n"));
    const auto all = stored();
    // One owner followed by its two members, in the order of the S lines.
    ASSERT_EQ(all.size(), 3u);
    const TransactionRecord& owner = *all[0];
    EXPECT_EQ(owner.src_acc, kSplitAccount);
    EXPECT_EQ(owner.is_split, 1);
    EXPECT_EQ(owner.split_count, 2);
    EXPECT_EQ(owner.acc, card->acc_no);
    EXPECT_EQ(owner.credit, 1100);
    // The table and the store are checked separately, because a value changed in memory after the
    // record was written would otherwise go unnoticed.
    EXPECT_EQ(store.transactions.at(owner.trn_no).credit, 1100);
    const TransactionRecord& fruit = *all[1];
    EXPECT_EQ(fruit.split_owner, owner.trn_no);
    EXPECT_EQ(fruit.split_acc, card->acc_no);
    EXPECT_EQ(fruit.src_acc, food->acc_no);
    EXPECT_EQ(std::string(fruit.sub_cat), "Fruit");
    EXPECT_EQ(std::string(fruit.item), "apples");
    EXPECT_EQ(fruit.credit, 60);
    // The E and $ values reach the file when the next S line stores the member again.
    EXPECT_EQ(store.transactions.at(fruit.trn_no).credit, 60);
    const TransactionRecord& phone = *all[2];
    // Only the last part of Bills:Phone:Mobile is the sub-category. The rest, colon included, is
    // the account name, and the missing account is created as an expense account.
    AccountRecord* bills = account("Bills:Phone");
    ASSERT_NE(bills, nullptr);
    EXPECT_EQ(bills->type, 'E');
    EXPECT_EQ(phone.src_acc, bills->acc_no);
    EXPECT_EQ(std::string(phone.sub_cat), "Mobile");
    // A split amount with a thousands separator reads as the T line's does.
    EXPECT_EQ(phone.credit, 1040);
    EXPECT_EQ(store.transactions.at(phone.trn_no).credit, 1040);
    // A split counts as one transaction however many members it has, and creating Bills:Phone from
    // an S line adds no message of its own.
    EXPECT_EQ(messages(), (std::vector<std::string> { "1 transactions imported. " }));
}

TEST_F(QifImportTest, ClearedCheckNumbersAndDescriptions)
{
    // The string holds 40 characters. Used for both P and M and joined by a space it makes 81,
    // more than the item field takes.
    const std::string sixty(40, 'x');
    EXPECT_TRUE(run("!Type:Bank\nD01/15/04\nT0\nL[House Checking]\n^\n"
                    "D01/16/04\nT-1\nCX\nP1024\nMmemo\nLFood\n^\n"
                    "D01/17/04\nT-2\nC*\nP65535\nLFood\n^\n"
                    "D01/18/04\nT-3\nP"
                    + sixty + "\nM" + sixty + "\nLFood\n^\n"));
    const auto all = stored();
    ASSERT_EQ(all.size(), 3u);
    // CX marks a record as reconciled, while C* in the next one does not.
    EXPECT_EQ(all[0]->reconciled, 1);
    EXPECT_EQ(all[0]->check_no, 1024);
    // A numeric P line fills check_no and still stays in the description, joined to the memo by a
    // space.
    EXPECT_EQ(std::string(all[0]->item), "1024 memo");
    EXPECT_EQ(all[1]->reconciled, 0);
    EXPECT_EQ(all[1]->check_no, 0);
    // The joined text is cut at 60 characters: 40 from P, one space and 19 from M.
    EXPECT_EQ(std::string(all[2]->item), sixty + " " + std::string(19, 'x'));
}

// The limit is that of a signed 16-bit number: 32767 is kept and 32768 is already too large.
// Wrapping would turn 40000 into 40000 - 65536 = -25536.
TEST_F(QifImportTest, ACheckNumberTheFieldCannotHoldIsNotStoredNeverWrapped)
{
    // 40000 was stored as -25536 and shown so in the book and the CSV export.
    EXPECT_TRUE(run("!Type:Bank\nD01/15/04\nT0\nL[House Checking]\n^\n"
                    "D01/16/04\nT-1\nP32767\nLFood\n^\n"
                    "D01/17/04\nT-2\nP32768\nLFood\n^\n"
                    "D01/18/04\nT-3\nP40000\nLFood\n^\n"
                    "D01/19/04\nT-4\nP65534\nLFood\n^\n"));
    const auto all = stored();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0]->check_no, 32767);
    // A refused number leaves check_no at 0 and does not fail the import; the digits remain
    // readable in the description.
    for (std::size_t i = 1; i < all.size(); ++i)
        EXPECT_EQ(all[i]->check_no, 0) << all[i]->item;
    EXPECT_EQ(std::string(all[2]->item), "40000");
}

TEST_F(QifImportTest, CheckNumbersOnlyInCheckingAccounts)
{
    chooser.answers = { bank };
    // The same P1024 that gives a check number in a checking account is ignored here because the
    // chosen account has type 'B'.
    EXPECT_TRUE(run("!Type:Bank\nD01/15/04\nT0\nL[Savings]\n^\nD01/16/04\nT-1\nP1024\nLFood\n^\n"));
    EXPECT_EQ(only().check_no, 0);
}

TEST_F(QifImportTest, UnknownCategoriesAreCreatedWithAMessage)
{
    // The three forms lead to different accounts: a plain L name becomes an expense account, a
    // bracketed one a bank account, and a record with a Y line and no L line goes to kAssetAccount
    // without a creation message.
    EXPECT_TRUE(run("!Type:Bank\nD01/15/04\nT0\nL[House Checking]\n^\nD01/16/04\nT-1\nLRent\n^\n"
                    "D01/17/04\nT-1\nL[Brokerage]\n^\nD01/18/04\nT-1\nYShares\n^\n"));
    ASSERT_NE(account("Rent"), nullptr);
    EXPECT_EQ(account("Rent")->type, 'E');
    ASSERT_NE(account("Brokerage"), nullptr);
    EXPECT_EQ(account("Brokerage")->type, 'B');
    const auto all = stored();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2]->src_acc, kAssetAccount);
    // The budget note goes with the count. The tests here expect it with two or three imported
    // records and not with none or one, even in the split test, where a single record created an
    // account.
    EXPECT_EQ(
        messages(),
        (std::vector<std::string> { "Creating Expense account name 'Rent'", "Creating Expense account name 'Brokerage'",
                                    "3 transactions imported. \n\nNote: You may want to create "
                                    "budget transactions for any expense accounts that you "
                                    "created during the import process." }));
}

TEST_F(QifImportTest, InvestmentSectionsTakeTheBracketAsATransfer)
{
    chooser.answers = { checking };
    // In a bank section a bracketed name on the first record can name the section. Here the
    // chooser is asked with an empty name and Savings becomes the other side of the transaction.
    EXPECT_TRUE(run("!Type:Invst\nD01/16/04\nT-5\nPBuy\nL[Savings]\n^\n"));
    ASSERT_EQ(chooser.asked.size(), 1u);
    EXPECT_EQ(chooser.asked[0].name, "");
    EXPECT_EQ(only().src_acc, bank->acc_no);
}

TEST_F(QifImportTest, ListSectionsAreNotRecords)
{
    // The D lines in the category and class lists hold descriptions, so reading them as records
    // would end in a date error. The account list must not raise a chooser question either: the
    // single one comes from the bank section.
    EXPECT_TRUE(run("!Type:Cat\nNFood\nDFood expenses\nE\n^\n!Type:Class\nNHome\nDHome things\n^\n"
                    "!Option:AutoSwitch\n!Account\nNHouse Checking\nTBank\nB10.00\n^\n!Clear:AutoSwitch\n"
                    "!Type:Bank\nD01/15/04\nT0\nL[House Checking]\n^\nD01/16/04\nT-1\nLFood\n^\n"));
    EXPECT_EQ(chooser.asked.size(), 1u);
    EXPECT_TRUE(confirmer.shown.empty());
    EXPECT_EQ(stored().size(), 1u);
    EXPECT_EQ(messages(), (std::vector<std::string> { "1 transactions imported. " }));
}

TEST_F(QifImportTest, UncategorizedRecordsAreConfirmed)
{
    // An earlier transaction with the same item suggests its account.
    TransactionRecord* earlier = ledger.newTransaction();
    // A copy taken before the fields are filled, because rebalance is given both the finished
    // record and its state beforehand.
    const TransactionRecord blank = *earlier;
    AccountTable::append(*checking, earlier);
    earlier->acc = checking->acc_no;
    earlier->src_acc = food->acc_no;
    earlier->date = exchangeDay(2003, 1, 1);
    setField(earlier->item, "Corner shop");
    ASSERT_TRUE(ledger.rebalance(*checking, *earlier, blank, FlagNew));

    // Expectations are used in file order, one for each of the three records without a category.
    // The LFood record needs no question and takes none.
    confirmer.expect(ConfirmAnswer::Skip);
    confirmer.expect(ConfirmAnswer::Ok, [&](ConfirmValues& v) {
        v.debit = 7;
        v.item = "Changed";
    });
    confirmer.expect(ConfirmAnswer::Skip);
    EXPECT_TRUE(run("!Type:Bank\nD01/15/04\nT0\nL[House Checking]\n^\n"
                    "D01/16/04\nT-1\nPSkipped\n^\nD01/17/04\nT-2\nPCorner shop\nN12\n^\n"
                    "D01/18/04\nT-3\nPAlso skipped\n^\nD01/19/04\nT-4\nLFood\n^\n"));
    ASSERT_EQ(confirmer.shown.size(), 3u);
    // The N value is appended to the description. The earlier Corner shop transaction still
    // supplies Food as the suggested account, but the record is confirmed all the same.
    EXPECT_EQ(confirmer.shown[1].item, "Corner shop 12");
    EXPECT_EQ(confirmer.shown[1].src_acc, food->acc_no);
    EXPECT_EQ(confirmer.shown[1].acc, checking->acc_no);
    EXPECT_EQ(confirmer.shown[1].debit, 2);
    EXPECT_EQ(confirmer.shown[0].src_acc, 0);
    const auto all = stored();
    // The earlier transaction plus two imported ones. The confirmed record carries the edits made
    // in the dialog, 7 and Changed, in place of the 2 and Corner shop 12 it was offered with.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(std::string(all[1]->item), "Changed");
    EXPECT_EQ(all[1]->debit, 7);
    EXPECT_EQ(all[1]->src_acc, food->acc_no);
    EXPECT_EQ(all[2]->debit, 4);
    // The raw table size shows that the two skipped records left no entry behind, which stored()
    // alone could hide.
    EXPECT_EQ(db.transactions.size(), 3);
    // Finding the text at position 0 is a starts-with test, so whatever follows the count is left
    // open.
    EXPECT_EQ(messages().back().rfind("2 transactions imported. ", 0), 0u);
}

// Cancel in the confirmation, or the import's own cancel, undoes everything the import stored, in
// the tables and in the store: importing the file again then enters each record once.
TEST_F(QifImportTest, CancelUndoesTheWholeImport)
{
    // The LFood record is stored before the record without a category raises the question, so
    // cancelling there has something to undo.
    const std::string text = "!Type:Bank\nD01/15/04\nT0\nL[House Checking]\n^\nD01/16/04\nT-1\nLFood\n^\n"
                             "D01/17/04\nT-2\nPNo category\n^\nD01/18/04\nT-3\nLNew category\n^\n";
    const std::size_t accountsBefore = db.accounts.all().size();
    confirmer.expect(ConfirmAnswer::Cancel);
    EXPECT_FALSE(run(text));
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(db.transactions.size(), 0);
    EXPECT_EQ(db.accounts.all().size(), accountsBefore);
    EXPECT_EQ(import.imported(), 0);
    const std::vector<std::string> shown = messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().rfind("0 transactions imported. ", 0), 0u);
    // Undone records may keep their image in the store, but it has to be marked deleted.
    for (const auto& [number, image] : store.transactions)
        EXPECT_TRUE(image.deleted) << number;

    import.cancel();
    chooser.answers = { checking };
    // Cancel was requested before this run began. The run fails, stores nothing and still reports
    // itself as cancelled afterwards.
    EXPECT_FALSE(run(text));
    EXPECT_TRUE(stored().empty());
    EXPECT_TRUE(import.cancelled());
}

TEST_F(QifImportTest, TransfersListedUnderBothAccountsAreStoredOnce)
{
    chooser.answers = { checking, bank };
    // Both sections describe the same move of 50 with opposite signs, as a file covering two
    // accounts does. The first listing is stored and the second is recognised as its other half.
    const std::string file = "!Type:Bank\nD01/15/04\nT0\nL[House Checking]\n^\n"
                             "D01/16/04\nT-50\nPMove\nL[Savings]\n^\n"
                             "!Type:Bank\nD01/15/04\nT0\nL[Savings]\n^\n"
                             "D01/16/04\nT50\nPMove\nL[House Checking]\n^\n";
    EXPECT_TRUE(run(file));
    TransactionRecord& t = only();
    EXPECT_EQ(t.acc, checking->acc_no);
    EXPECT_EQ(t.src_acc, bank->acc_no);
    // One stored transfer moves both balances, so storing the second listing as well would double
    // them.
    EXPECT_EQ(bank->balance, 50);
    EXPECT_EQ(checking->balance, -50);

    QifImportOptions keepBoth;
    keepBoth.preventDuplicates = false;
    chooser.answers = { checking, bank };
    EXPECT_TRUE(run(file, keepBoth));
    // With duplicate prevention off, both listings are stored on top of the one from the first
    // run: 1 + 2 = 3.
    EXPECT_EQ(stored().size(), 3u);
}

TEST_F(QifImportTest, ATransferStoredInWindows1252ByAnOlderVersionIsNotImportedAgain)
{
    chooser.answers = { checking };
    EXPECT_TRUE(
        run("!Type:Bank\nD01/15/04\nT0\nL[House Checking]\n^\nD01/16/04\nT-50\nP\u00c9pargne\nL[Savings]\n^\n"));
    TransactionRecord& t = only();
    // The field is cleared first so that no bytes of the longer UTF-8 text remain after the seven
    // copied ones. The accented letter is the single byte C9 here but two bytes in the second
    // file, so the duplicate check has to match across encodings.
    std::memset(t.item, 0, sizeof t.item);
    std::memcpy(t.item, "\xC9pargne", 7);
    chooser.answers = { bank };
    EXPECT_TRUE(run("!Type:Bank\nD01/15/04\nT0\nL[Savings]\n^\nD01/16/04\nT50\nP\u00c9pargne\nL[House Checking]\n^\n"));
    EXPECT_EQ(stored().size(), 1u);
}

TEST_F(QifImportTest, DateFormats)
{
    struct Case
    {
        const char* format;
        const char* text;
        DateValue expected;
    };
    // An apostrophe before the year means 2000 or later, and a day may be padded with a space.
    // With the two-digit year format, the unpadded 1/15/2004 yields 2020 while the padded
    // 01/15/2004 yields 2004.
    const Case cases[] = {
        { "MM/dd/yy", "1/15'04", exchangeDay(2004, 1, 15) },   { "MM/dd/yy", "01/15/2004", exchangeDay(2004, 1, 15) },
        { "MM/dd/yy", "1/15/2004", exchangeDay(2020, 1, 15) }, { "dd/MM/yyyy", "15/01/2004", exchangeDay(2004, 1, 15) },
        { "dd/MM/yy", "15/01/04", exchangeDay(2004, 1, 15) },  { "MM/dd/yy", "1/ 1'00", exchangeDay(2000, 1, 1) }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QifImportOptions options;
        options.dateFormat = c.format;
        chooser.answers = { checking };
        // The date appears in both the naming record and the stored one, so it has to be readable
        // in either place.
        ASSERT_TRUE(
            run(std::string("!Type:Bank\nD") + c.text + "\nT0\nL[House Checking]\n^\nD" + c.text + "\nT-1\nLFood\n^\n",
                options));
        EXPECT_EQ(stored().back()->date, c.expected + checking->acc_no);
    }
}

TEST_F(QifImportTest, AWrongDateStopsTheImportAtItsLine)
{
    EXPECT_FALSE(run("!Type:Bank\nD01/15/04\nT0\nL[House Checking]\n^\nD01/16/04\nT-1\nLFood\n^\n"
                     "D15/31/04\nT-1\nLFood\n^\nD01/18/04\nT-1\nLFood\n^\n"));
    EXPECT_EQ(stored().size(), 0u);
    EXPECT_EQ(db.transactions.size(), 0);
    EXPECT_EQ(messages(),
              (std::vector<std::string> { "Invalid date. Enter using format MM/DD/YY",
                                          "Invalid date found on line 10, check date format setting. Import aborted.",
                                          "0 transactions imported. " }));
}

TEST_F(QifImportTest, CancelledChooserOnAnAccountLineEndsAtOnce)
{
    chooser.answers = {};
    // The bracketed L line raises the account question while the record is still being read.
    // Declining it ends the import without even the closing count.
    EXPECT_FALSE(run("!Type:Bank\nD01/15/04\nT0\nL[House Checking]\n^\nD01/16/04\nT-1\nLFood\n^\n"));
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(db.transactions.size(), 0);
    EXPECT_TRUE(messages().empty());
}

TEST_F(QifImportTest, CancelledChooserAtTheRecordEndStopsReading)
{
    chooser.answers = {};
    // With no L line in the first record, the question waits until its ^ line. Declining then
    // still produces the closing count, and the second record does not ask again.
    EXPECT_FALSE(run("!Type:Bank\nD01/16/04\nT-1\n^\nD01/17/04\nT-1\nLFood\n^\n"));
    EXPECT_EQ(chooser.asked.size(), 1u);
    EXPECT_EQ(db.transactions.size(), 0);
    EXPECT_EQ(messages(), (std::vector<std::string> { "0 transactions imported. " }));
}

TEST_F(QifImportTest, CancelStopsTheReadingOnTheFailurePathAndSaysSo)
{
    ui.cancelAfterEvents = 0; // the user pressed Cancel before the first line was read
    EXPECT_FALSE(run("!Type:Bank\nD01/16/04\nT-1\nLFood\n^\nD01/17/04\nT-1\nLFood\n^\n"));
    EXPECT_TRUE(import.cancelled());
    EXPECT_EQ(db.transactions.size(), 0);
    // The cancel notice and the count arrive as a single message, the notice first.
    EXPECT_EQ(messages(), (std::vector<std::string> { "The QIF import was cancelled.\n\n0 transactions imported. " }));
    // The next import starts afresh.
    ui.cancelAfterEvents = -1;
    EXPECT_TRUE(run("!Type:Bank\nD01/16/04\nT-1\nLFood\n^\n"));
    EXPECT_FALSE(import.cancelled());
}

TEST_F(QifImportTest, MissingFileSaysSo)
{
    // A file that cannot be opened ends the import before any reading, so no count follows the
    // error.
    EXPECT_FALSE(import.importFile("/nonexistent/folder/file.qif", {}));
    EXPECT_EQ(messages(), (std::vector<std::string> { "Error opening file" }));
}

TEST_F(QifImportTest, MalformedInputLeavesTheDatabaseAsBeforeOrWhole)
{
    const std::string start = "!Type:Bank\nD01/15/04\nT0\nL[House Checking]\n^\nD01/16/04\nT-1\nLFood\n^\n";
    struct Case
    {
        const char* name;
        // A std::string because some cases contain NUL bytes, at which a plain C string would end.
        std::string text;
        bool succeeds;
        std::size_t stored;
        std::vector<std::string> messages;
    };
    // A bad amount or date takes back the good record from the start text as well, so 0 remain. A
    // split cut off by the end of the file is milder: the unfinished split is dropped, the earlier
    // record stays and the import succeeds.
    const Case cases[] = {
        { "long line",
          start + "D01/17/04\nP" + std::string(10000, 'D') + "\nLFood\n^\nD01/18/04\nP" + std::string(300, 'E')
              + "\nLFood\n^\n",
          true,
          3,
          { "Line 11 is longer than 255 characters: its text was cut to fit. Longer lines after it are cut the same "
            "way.",
            "3 transactions imported. \n\nNote: You may want to create budget transactions for any expense "
            "accounts that you created during the import process.\n\n2 imported with a description or "
            "sub-category cut to its field's width" } },
        { "NUL bytes", std::string(4096, '\0'), true, 0, { "0 transactions imported. " } },
        { "NUL bytes after records",
          start + std::string(300, '\0') + "\n" + std::string(300, '\0'),
          true,
          1,
          { "1 transactions imported. " } },
        { "amount of letters",
          start + "D01/17/04\nTabc\nLFood\n^\n",
          false,
          0,
          { "Invalid amount found on line 11. Import aborted.", "0 transactions imported. " } },
        { "amount with an exponent",
          start + "D01/17/04\nT1e308\nLFood\n^\n",
          false,
          0,
          { "Invalid amount found on line 11. Import aborted.", "0 transactions imported. " } },
        { "amount past the range",
          start + "D01/17/04\nT99999999999999999999999999\nLFood\n^\n",
          false,
          0,
          { "Invalid amount found on line 11. Import aborted.", "0 transactions imported. " } },
        { "amount not a number",
          start + "D01/17/04\nTnan\nLFood\n^\n",
          false,
          0,
          { "Invalid amount found on line 11. Import aborted.", "0 transactions imported. " } },
        { "split amount of letters",
          start + "D01/17/04\nT-10\nSFood\n$-5\nSFood\n$x5\n^\n",
          false,
          0,
          { "Invalid amount found on line 15. Import aborted.", "Warning: Uncomplete transaction on import",
            "0 transactions imported. " } },
        { "split lines without an owner", start + "SFood\n$-5\nEmemo\n^\n", false, 0, { "0 transactions imported. " } },
        { "split cut off by a bad date",
          start + "D01/17/04\nT-10\nSFood\n$-5\nSFood\n$-5\nD99/99/99\n^\n",
          false,
          0,
          { "Invalid date. Enter using format MM/DD/YY",
            "Invalid date found on line 16, check date format setting. Import aborted.",
            "Warning: Uncomplete transaction on import", "0 transactions imported. " } },
        { "split cut off by the end of the file",
          start + "D01/17/04\nT-10\nSFood\n$-5\n",
          true,
          1,
          { "Warning: Uncomplete transaction on import", "1 transactions imported. " } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExchangeDatabase fresh;
        AccountRecord& account = fresh.addAccount("House Checking", 'C');
        fresh.addAccount("Food", 'E');
        ScriptedChooser picks;
        picks.answers = { &account };
        ScriptedConfirmer confirms { ConfirmAnswer::Cancel };
        // Within the loop this name hides the fixture's run helper, so the stream is passed to
        // importStream directly.
        QifImport run(fresh.ledger, fresh.store, fresh.ui, fresh.views, fresh.formats, picks, confirms);
        std::istringstream in(c.text);
        EXPECT_EQ(run.importStream(in, static_cast<long long>(c.text.size()), {}), c.succeeds);
        std::size_t live = 0;
        // Goes through the raw list without the trn_no filter of stored(), so a half-made entry
        // left by an aborted import would be caught.
        for (const TransactionRecord* t : fresh.db.transactions.records()) {
            EXPECT_NE(t->trn_no, 0);
            EXPECT_NE(t->acc, 0);
            ++live;
        }
        EXPECT_EQ(live, c.stored);
        EXPECT_EQ(fresh.ui.takeMessages(), c.messages);
        // Whatever is in the file is either live or marked deleted.
        for (const auto& [number, image] : fresh.store.transactions) {
            if (!image.deleted) {
                EXPECT_NE(fresh.db.transactions.findQuiet(number), nullptr) << number;
            }
        }
    }
}

} // namespace

// Adds imports from files on disk to the same fixture; tests with short inputs still use the
// inherited run.
class WrittenQifTest : public QifImportTest
{
protected:
    bool runFile(const char* name, QifImportOptions options = {})
    {
        const auto path = std::filesystem::path(KESTRAVA_TEST_DATA) / "exchange" / "written" / name;
        return import.importFile(path.string(), options);
    }
    // Descriptions in list order, which lets a test check which records were kept and their
    // sequence in one comparison.
    std::vector<std::string> items() const
    {
        std::vector<std::string> out;
        for (const TransactionRecord* t : stored())
            out.emplace_back(fieldText(t->item));
        return out;
    }
};

TEST_F(WrittenQifTest, TheFirstRecordsCategoryIsNotTheSectionsAccount)
{
    EXPECT_TRUE(runFile("bank_without_opening_balance.qif"));
    ASSERT_EQ(chooser.asked.size(), 1u);
    // The empty name shows that the category of the first record was not offered as the section's
    // account.
    EXPECT_EQ(chooser.asked[0], (ScriptedChooser::Question { "", 'B', "-" }));
    EXPECT_EQ(items(), (std::vector<std::string> { "Shop", "Bakery" }));
    const AccountRecord* groceries = account("Groceries");
    ASSERT_NE(groceries, nullptr);
    for (const TransactionRecord* t : stored()) {
        EXPECT_EQ(t->acc, checking->acc_no);
        EXPECT_EQ(t->src_acc, groceries->acc_no);
    }
    EXPECT_EQ(checking->balance, -15);
    EXPECT_EQ(messages(),
              (std::vector<std::string> {
                  "Creating Expense account name 'Groceries'",
                  "2 transactions imported. \n\nNote: You may want to create budget transactions for any expense "
                  "accounts that you created during the import process." }));
}

TEST_F(WrittenQifTest, ABracketedExistingAccountOrAnOpeningBalanceNamesTheSection)
{
    struct Case
    {
        const char* text;
        const char* asked; ///< the name the chooser was asked with
        double startBalance;
        std::vector<std::string> items;
    };
    // Only two things name a section here: a bracketed existing account that is not an expense
    // account, on a record of zero amount, or an opening balance. Otherwise the chooser is asked
    // without a name and the record is kept as a transaction.
    const Case cases[] = {
        // An existing account of the program's kind in brackets names the section: no money moves.
        { "!Type:Bank\nD01/15/04\nT0\nL[House Checking]\n^\nD01/16/04\nT-1\nPShop\nLFood\n^\n",
          "House Checking",
          0,
          { "Shop" } },
        // An opening balance names its account even before the account exists.
        { "!Type:Bank\nD01/01/04\nT9\nPOpening Balance\nL[New Bank]\n^\nD01/16/04\nT-1\nPShop\nLFood\n^\n",
          "New Bank",
          9,
          { "Shop" } },
        // A bracketed name that is no account yet is a transfer: the record is kept.
        { "!Type:Bank\nD01/15/04\nT-4\nPTo broker\nL[Broker]\n^\n", "", 0, { "To broker" } },
        // An expense account in brackets is the record's category, not the section's account.
        { "!Type:Bank\nD01/15/04\nT-3\nPLunch\nL[Food]\n^\n", "", 0, { "Lunch" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ExchangeDatabase fresh;
        AccountRecord& main = fresh.addAccount("House Checking", 'C');
        fresh.addAccount("Food", 'E');
        ScriptedChooser answers;
        answers.answers = { &main };
        ScriptedConfirmer never { ConfirmAnswer::Cancel };
        QifImport other(fresh.ledger, fresh.store, fresh.ui, fresh.views, fresh.formats, answers, never);
        std::istringstream in(c.text);
        // The size is given as 0, and the stream is still expected to be read to its end.
        EXPECT_TRUE(other.importStream(in, 0, {}));
        ASSERT_EQ(answers.asked.size(), 1u);
        EXPECT_EQ(answers.asked[0].name, c.asked);
        // The opening balance goes to the account the chooser returned. In the New Bank case House
        // Checking is picked and receives the 9, although the file names another account.
        EXPECT_EQ(main.start_bal, c.startBalance);
        std::vector<std::string> items;
        for (const TransactionRecord* t : fresh.db.transactions.records()) {
            EXPECT_EQ(t->acc, main.acc_no);
            // A naming record stored by mistake would show up as a transaction whose two sides are
            // the same account.
            EXPECT_NE(t->src_acc, main.acc_no);
            items.emplace_back(fieldText(t->item));
        }
        EXPECT_EQ(items, c.items);
        EXPECT_TRUE(never.shown.empty());
    }
}

TEST_F(WrittenQifTest, ARecordNamingItsOwnAccountWithAnAmountIsAskedAbout)
{
    // The amount is what makes the difference: a zero-amount record with this bracket would just
    // name the section. With -20 the money would move from the account to itself, so the
    // confirmation has to supply another account.
    confirmer.expect(ConfirmAnswer::Ok, [&](ConfirmValues& v) { v.src_acc = std::int16_t(food->acc_no); });
    EXPECT_TRUE(run("!Type:Bank\nD01/15/04\nT-20\nPWithdrawal\nL[House Checking]\n^\n"));
    ASSERT_EQ(confirmer.shown.size(), 1u);
    EXPECT_EQ(confirmer.shown[0].item, "Withdrawal");
    TransactionRecord& t = only();
    EXPECT_EQ(t.src_acc, food->acc_no);
    EXPECT_EQ(t.debit, 20);
}

TEST_F(WrittenQifTest, SkipDropsExactlyTheSkippedRecord)
{
    confirmer.expect(ConfirmAnswer::Skip);
    // The callback writes into this local vector while the importer belongs to the fixture and
    // outlives it, so no import may run after the test body ends.
    std::vector<QifRecordOutcome> outcomes;
    import.onRecord([&](const QifRecordOutcome& o) { outcomes.push_back(o);
});
EXPECT_TRUE(runFile("skip_then_category.qif"));
EXPECT_EQ(confirmer.shown.size(), 1u);
EXPECT_EQ(items(), (std::vector<std::string> { "Bakery", "Butcher" }));
for (const TransactionRecord* t : stored())
    EXPECT_EQ(t->src_acc, food->acc_no);
EXPECT_EQ(db.transactions.size(), 2);
// Skipped records are reported as well as imported ones, so three outcomes stand against two
// stored transactions.
ASSERT_EQ(outcomes.size(), 3u);
EXPECT_EQ(outcomes[0].kind, QifRecordOutcome::Kind::Skipped);
EXPECT_EQ(outcomes[0].item, "No category");
EXPECT_EQ(outcomes[0].line, 5);
EXPECT_EQ(outcomes[1].kind, QifRecordOutcome::Kind::Imported);
EXPECT_EQ(import.counts().skipped, 1);
EXPECT_EQ(messages(),
          (std::vector<std::string> { "2 transactions imported. \n\nNote: You may want to create budget "
                                      "transactions for any expense accounts that you created during the import "
                                      "process.\n\n1 skipped when asked for a missing category" }));
}

// An import is one change: ended at once part way, it keeps nothing of what it had stored, and the
// balances and views show the database as before.
TEST_F(WrittenQifTest, AnImportEndedAtOnceKeepsNothingAndTheViewsShowIt)
{
    // The null second answer declines the account question of a later section, after records of
    // the first one have been handled.
    chooser.answers = { checking, nullptr };
    EXPECT_FALSE(runFile("chooser_cancelled_midway.qif"));
    EXPECT_TRUE(items().empty());
    EXPECT_EQ(checking->balance, 0);
    EXPECT_EQ(food->balance, 0);
    ASSERT_FALSE(views.hints.empty());
    // The reload hint is sent even though nothing is kept, so that views drop the records that
    // were taken back.
    EXPECT_EQ(views.hints.back().flags, unsigned(CKvHint::hintReload));
    EXPECT_TRUE(messages().empty());
}

TEST_F(WrittenQifTest, ACardSectionAsksForACreditCardAccount)
{
    chooser.answers = { card };
    EXPECT_TRUE(runFile("card_section.qif"));
    ASSERT_EQ(chooser.asked.size(), 1u);
    // The name comes from the file and the type from the card section, while the account used is
    // the one the chooser returns, here Visa.
    EXPECT_EQ(chooser.asked[0], (ScriptedChooser::Question { "Amex Card", 'V', "-" }));
    TransactionRecord& t = only();
    EXPECT_EQ(t.acc, card->acc_no);
    // A charge raises what is owed on the card.
    EXPECT_EQ(t.credit, 25);
    // Without a name the chooser is still told the section's type.
    ExchangeDatabase fresh;
    ScriptedChooser answers;
    ScriptedConfirmer never { ConfirmAnswer::Cancel };
    QifImport other(fresh.ledger, fresh.store, fresh.ui, fresh.views, fresh.formats, answers, never);
    std::istringstream in("!Type:CCard\nD01/15/04\nT-25.00\nPCoffee\nLFood\n^\n");
    // Without scripted answers the import fails, but the question has been recorded by then, and
    // that is all this part checks.
    EXPECT_FALSE(other.importStream(in, 0, {}));
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(answers.asked[0], (ScriptedChooser::Question { "", 'V', "-" }));
}

TEST_F(WrittenQifTest, IdenticalRecordsAreLeftOutOnlyWhenAsked)
{
    QifImportOptions skipping;
    skipping.skipIdentical = true;
    // Two equal coffees of one day in one file are both kept: only earlier records count.
    const std::string file = "!Type:Bank\nD01/15/04\nT-3\nPCoffee\nLFood\n^\nD01/15/04\nT-3\nPCoffee\nLFood\n^\n"
                             "D01/16/04\nT-3\nPCoffee\nLFood\n^\n";
    // Identical records are compared with what was there before the import began, so the equal
    // pair inside this file is stored twice and all three records remain.
    ASSERT_TRUE(run(file, skipping));
    EXPECT_EQ(stored().size(), 3u);
    // Discards the messages of the first import so that the later comparison sees only the second.
    messages();
    std::vector<QifRecordOutcome> outcomes;
    import.onRecord([&](const QifRecordOutcome& o) { outcomes.push_back(o);
});
// The same file again: everything is left out, saying which transaction it matched.
ASSERT_TRUE(run(file + "D01/17/04\nT-3\nPCoffee\nLFood\n^\n", skipping));
// Three records match earlier ones and only the added one of 17 January is new: 3 + 1 = 4.
EXPECT_EQ(stored().size(), 4u);
ASSERT_EQ(outcomes.size(), 4u);
EXPECT_EQ(outcomes[0].kind, QifRecordOutcome::Kind::Identical);
// An outcome for a record left out carries the number of the transaction it matched.
EXPECT_NE(outcomes[0].transaction, 0);
EXPECT_EQ(outcomes[3].kind, QifRecordOutcome::Kind::Imported);
EXPECT_EQ(messages(),
          (std::vector<std::string> { "1 transactions imported. \n\n3 left out: identical to a "
                                      "transaction already in the account" }));
// Without the option a second import doubles the records, as the user asked.
ASSERT_TRUE(run(file));
// The default options do not skip identical records, so all three from the file are added again: 4
// + 3 = 7.
EXPECT_EQ(stored().size(), 7u);
}
