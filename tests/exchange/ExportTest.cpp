/*
 * Exports a small ledger to QIF and CSV and compares the files byte for byte with reference files
 * or literal text. The fixture loads seven transactions for January 2004, and the tests look at
 * the returned count, the messages and the hints sent to the views as well as at the file. The
 * last test imports an exported QIF file into a second database and compares the balances.
 */
#include "exchange/Export.h"
#include "exchange/QifImport.h"

#include "ExchangeFixture.h"
#include "tests/support/ScriptedChooser.h"
#include "tests/support/ScriptedConfirmer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace kestrava;
using namespace kestrava::test;

namespace {

std::string reference(const std::string& name)
{
    return readFile(std::string(KESTRAVA_TEST_DATA) + "/exchange/" + name);
}

/// A checking account with a payment, a deposit, transfers both ways and a split, dated January 2004.
class ExportTest : public ::testing::Test, protected ExchangeDatabase
{
protected:
    ExportTest()
    {
        checking = &addAccount("House Checking Account", 'C', 100);
        checking->open_date = exchangeDay(2004, 1, 1);
        savings = &addAccount("Savings", 'B');
        food = &addAccount("Food", 'E');
        phone = &addAccount("Phone", 'E');
        salary = &addAccount("Salary", 'I');
        TransactionRecord& shop = load(*checking, *food, 5, 25.5, 0, "Corner shop \"Best\"");
        shop.check_no = 101;
        shop.reconciled = 1;
        shop.flag = 'X';
        setField(shop.sub_cat, "Groceries");
        load(*checking, *salary, 6, 0, 1000, "Pay");
        load(*checking, *savings, 7, 200, 0, "Move");
        // This transfer belongs to Savings, with Checking as its source, so Checking sees it from
        // the other side. The test for the account in the book depends on that.
        load(*savings, *checking, 8, 50, 0, "Back");
        TransactionRecord& owner = load(*checking, kSplitAccount, 9, 80, 0, "Market");
        owner.is_split = 1;
        // The count must match the members loaded below, and their 60 and 20 must add up to the
        // owner's 80.
        owner.split_count = 2;
        TransactionRecord& fruit = load(*checking, *food, 9, 60, 0, "fruit");
        TransactionRecord& call = load(*checking, *phone, 9, 20, 0, "card");
        // Members point to the owner's number and account, so the owner has to be loaded first.
        // References to earlier records are still used after later loads, so records must not move
        // when others are added.
        for (TransactionRecord* member : { &fruit, &call }) {
            member->split_owner = owner.trn_no;
            member->split_acc = checking->acc_no;
        }
        // load() does not recalculate, so this is done once, after the split is linked.
        ledger.recalculate(true);
    }

    TransactionRecord& load(const AccountRecord& owner, const AccountRecord& source, int day, double debit,
                            double credit, const char* item)
    {
        return load(owner, source.acc_no, day, debit, credit, item);
    }
    // Takes the source as a number because kSplitAccount is a number and not an account record;
    // the other overload passes its account's number on to this one.
    TransactionRecord& load(const AccountRecord& owner, int source, int day, double debit, double credit,
                            const char* item)
    {
        TransactionRecord record;
        record.acc = owner.acc_no;
        record.src_acc = std::int16_t(source);
        record.date = exchangeDay(2004, 1, day) + 12 * 3600;
        record.debit = debit;
        record.credit = credit;
        setField(record.item, item);
        store.writeTransaction(record);
        // Returns the record in the table, not the local one, so the flags and split links that
        // the constructor sets afterwards reach the ledger.
        return *db.transactions.adopt(ui, record);
    }

    Exporter exporter { ledger, ui, views, formats };
    TempDir dir;
    AccountRecord *checking = nullptr, *savings = nullptr, *food = nullptr, *phone = nullptr, *salary = nullptr;
};

TEST_F(ExportTest, QifMatchesTheReferenceFile)
{
    const std::string path = dir.file("checking.qif");
    EXPECT_EQ(exporter.exportQif(*checking, path, "MM/dd/yy", true), 6);
    EXPECT_EQ(readFile(path), reference("checking.qif"));
    EXPECT_EQ(ui.takeMessages(), (std::vector<std::string> { "6 Transactions exported" }));
    EXPECT_EQ(ui.notices, (std::vector<std::string> { "6 Transactions exported" })) << "told, not warned";
    EXPECT_EQ(views.hints.back().flags, unsigned(CKvHint::hintReload));
    // Grouping is back as it was.
    EXPECT_TRUE(formats.useCommas());
}

TEST_F(ExportTest, CsvMatchesTheReferenceFile)
{
    const std::string path = dir.file("checking.txt");
    // Seven rows: the owner of the split and its two members are each written as a row.
    EXPECT_EQ(exporter.exportCsv(checking->trns, path, "dd-MMM-yyyy"), 7);
    EXPECT_EQ(readFile(path), reference("checking.csv"));
    EXPECT_EQ(ui.takeMessages(), (std::vector<std::string> { "7 Transactions exported" }));
}

TEST_F(ExportTest, CsvOfTheAccountInTheBookShowsItsRowsTurnedTowardsIt)
{
    // "Back" is held from Savings' side: as it is for any account, turned for the one in the book.
    const std::string held = dir.file("held.txt");
    const std::string shown = dir.file("shown.txt");
    EXPECT_EQ(exporter.exportAccountCsv(*checking, held, "dd-MMM-yyyy"), 7);
    EXPECT_EQ(readFile(held), reference("checking.csv"));
    // The only change between the two exports, so a difference in the text comes from the account
    // in the book.
    ledger.setActiveBookAccount(checking->acc_no);
    EXPECT_EQ(exporter.exportAccountCsv(*checking, shown, "dd-MMM-yyyy"), 7);
    const std::string text = readFile(shown);
    // The columns after the item are the account from and the account to. The row held as Savings
    // to Checking must now read the other way round, and the old form must be gone.
    EXPECT_NE(text.find("\"Back\",\"House Checking Account\",\"Savings\""), std::string::npos) << text;
    EXPECT_EQ(text.find("\"Back\",\"Savings\""), std::string::npos) << text;
}

TEST_F(ExportTest, EmptyAccountWritesTheOpeningBalanceOnly)
{
    AccountRecord& card = addAccount("A Credit Card Of Twenty", 'V', -5);
    const std::string path = dir.file("card.qif");
    // The opening balance is written but not counted, hence 0. It carries the date that
    // addAccount() gives, and the name is cut to 15 characters: "A Credit Card O".
    EXPECT_EQ(exporter.exportQif(card, path, "dd/MM/yyyy", true), 0);
    EXPECT_EQ(readFile(path),
              "!Type:CCard\r\nD01/01/1971\r\nT-5.00\r\nCX\r\nPOpening Balance\r\n"
              "L[A Credit Card O]\r\n^\r\n");
    EXPECT_EQ(ui.takeMessages(), (std::vector<std::string> { "0 Transactions exported" }));
}

TEST_F(ExportTest, WholeUnitsWithoutDecimals)
{
    formats.setUseDecimals(false);
    const std::string path = dir.file("whole.txt");
    // The first record is the corner shop payment: its debit of 25.5 is written as 26, and the
    // quotes in its item are doubled.
    std::vector<TransactionRecord*> shop { checking->trns.front() };
    exporter.exportCsv(shop, path, "MM/dd/yy");
    EXPECT_EQ(readFile(path),
              "Date,\"Item\",\"Account From\",\"Account To\",\"Sub Category\",Flag,Num,Debit,Credit,"
              "Reconciled\r\n01/05/04,\"Corner shop \"\"Best\"\"\",\"House Checking Account\","
              "\"Food\",\"Groceries\",\"X\",101,26,0,Y\r\n");
}

TEST_F(ExportTest, UnwritableFileSaysSoAndLeavesTheLedger)
{
    const double balance = checking->balance;
    // Failure gives -1, so it can be told from an export of 0 transactions.
    EXPECT_EQ(exporter.exportQif(*checking, dir.file("missing/folder/x.qif"), "MM/dd/yy", true), -1);
    EXPECT_EQ(exporter.exportCsv(checking->trns, dir.file("missing/folder/x.txt"), "MM/dd/yy"), -1);
    EXPECT_EQ(ui.takeMessages(),
              (std::vector<std::string> {
                  "Cannot open file " + dir.file("missing/folder/x.qif") + " (No such file or directory)",
                  "Cannot open file " + dir.file("missing/folder/x.txt") + " (No such file or directory)" }));
    EXPECT_EQ(checking->balance, balance);
    // No hint was sent, so the views are not told to reload after a failed export.
    EXPECT_TRUE(views.hints.empty());
}

TEST_F(ExportTest, DefaultExtension)
{
    // A point counts as the start of an extension only within the last part of the path and not as
    // its first character. So "/home/me/.local/out" and "keep/.hidden" both get the default, while
    // "a.b" and "in.QIF" stay as they are.
    EXPECT_EQ(withDefaultExtension("/data/out", ".txt"), "/data/out.txt");
    EXPECT_EQ(withDefaultExtension("/data/out.csv", ".txt"), "/data/out.csv");
    EXPECT_EQ(withDefaultExtension("a.b", ".qif"), "a.b");
    EXPECT_EQ(withDefaultExtension("abc.d", ".qif"), "abc.d");
    EXPECT_EQ(withDefaultExtension("in.QIF", ".qif"), "in.QIF");
    EXPECT_EQ(withDefaultExtension("ab", ".txt"), "ab.txt");
    EXPECT_EQ(withDefaultExtension("/home/me/.local/out", ".txt"), "/home/me/.local/out.txt");
    EXPECT_EQ(withDefaultExtension("keep/.hidden", ".qif"), "keep/.hidden.qif");
    EXPECT_EQ(withDefaultExtension("./x", ".qif"), "./x.qif");
}

TEST_F(ExportTest, RoundTripKeepsBalancesAndSplits)
{
    const std::string path = dir.file("round.qif");
    ASSERT_EQ(exporter.exportQif(*checking, path, "MM/dd/yyyy", false), 7);

    ExchangeDatabase copy;
    // Only this account exists before the import, with an opening balance of 0. Savings, Food and
    // Phone have to be created by the import, and the 100 has to come from the file.
    AccountRecord& target = copy.addAccount("House Checking Account", 'C');
    ScriptedChooser chooser;
    chooser.answers = { &target };
    ScriptedConfirmer confirmer { ConfirmAnswer::Cancel };
    QifImport import(copy.ledger, copy.store, copy.ui, copy.views, copy.formats, chooser, confirmer);
    QifImportOptions options;
    // Must be the format the file was exported with, or days and months could be mixed up.
    options.dateFormat = "MM/dd/yyyy";
    ASSERT_TRUE(import.importFile(path, options));
    // The file holds the account name cut to 15 characters, here with a blank at the end, so the
    // chooser is asked for the account.
    EXPECT_EQ(chooser.asked.front().name, "House Checking ");
    // Seven transactions were loaded, but the two split members count as part of their owner,
    // which leaves five.
    EXPECT_EQ(import.imported(), 5);
    EXPECT_EQ(target.start_bal, 100);
    EXPECT_DOUBLE_EQ(target.balance, checking->balance);
    EXPECT_DOUBLE_EQ(copy.account("Savings")->balance, savings->balance);
    EXPECT_DOUBLE_EQ(copy.account("Food")->balance, food->balance);
    EXPECT_DOUBLE_EQ(copy.account("Phone")->balance, phone->balance);
    const TransactionRecord* owner = nullptr;
    // Members are added up as debit less credit, so the sum is right whichever side the import
    // puts an amount on, as long as it comes to 60 + 20 = 80.
    double members = 0;
    for (const TransactionRecord* t : copy.db.transactions.records()) {
        if (t->is_split)
            owner = t;
        else if (t->isSplitMember())
            members += t->debit - t->credit;
    }
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->split_count, 2);
    EXPECT_EQ(owner->debit, 80);
    EXPECT_EQ(members, 80);
}

} // namespace
