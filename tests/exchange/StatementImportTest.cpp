/*
 * Drives the statement import record by record without a window. A list of records goes in, the
 * form shows a proposal for the current one, and ok, skip, back and cancel decide what becomes of
 * it, while the checks look at the form, the stored transactions and the messages. The import
 * writes the stored transaction back into the list as imported_trn, so the list has to outlive the
 * import. Imports in one test share the database and the remembered account, which is how the
 * effect of an earlier statement on a later one is tested. Callbacks have to be set before open,
 * since open already passes over records that need no answer.
 */
#include "exchange/StatementImport.h"

#include "ExchangeFixture.h"
#include "tests/support/ScriptedChooser.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// Makes a record in which a test states just the values it is about. The type DEBIT adds no prefix
// to the description, so with no memo the name alone becomes the item.
StatementTransaction record(std::string fitid, std::string amount, std::string date = "20050601",
                            std::string name = "Shop", std::string acctId = "111", std::string acctType = "CHECKING")
{
    StatementTransaction t;
    t.acct_type = acctType;
    t.acct_id = acctId;
    t.trn_type = "DEBIT";
    t.dt_posted = date;
    t.trn_amt = amount;
    t.fit_id = fitid;
    t.payee_name = name;
    return t;
}

class StatementImportTest : public ::testing::Test, protected ExchangeDatabase
{
protected:
    StatementImportTest()
    {
        checking = &addAccount("Checking", 'C');
        food = &addAccount("Food", 'E');
        visa = &addAccount("Visa", 'V');
        // The answer unless a test sets another; tests with several accounts extend or replace it.
        chooser.answers = { checking };
    }

    /// A transaction stored the way the account book stores one.
    TransactionRecord& store(AccountRecord& account, AccountRecord& source, DateValue date, double debit,
                             const std::string& item, const std::string& fitid = "")
    {
        TransactionRecord* t = ledger.newTransaction();
        // Taken before the fields are filled, since rebalance needs the state before the change
        // next to the new one.
        const TransactionRecord blank = *t;
        t->acc = account.acc_no;
        t->src_acc = source.acc_no;
        t->date = date;
        t->debit = debit;
        setField(t->item, item);
        setField(t->fitid, fitid);
        ledger.rebalance(account, *t, blank, FlagNew | FlagActiveBook);
        return *t;
    }

    // Returns an import that is already open. It may also be closed again by then, when the list
    // is empty, the chooser is cancelled or no record is left to show, so tests check closed
    // before relying on the form. The list is used in place and must live as long as the import.
    std::unique_ptr<StatementImport> start(StatementList& list)
    {
        // The callback is registered before open, because records known from earlier imports are
        // passed over during open and would otherwise go unreported.
        auto import = std::make_unique<StatementImport>(ledger, formats, ui, clock, chooser, remembered, list);
        import->onAlreadyImported([this](const StatementImport::Passed& passed) { this->passed.push_back(passed.fitid);
    });
    import->open();
    return import;
}

    /// OK >> with the proposal and the source account typed in.
    void okWith(StatementImport& import, const std::string& source)
{
    // Copies the form first, so the proposal goes back unchanged apart from the source account.
    StatementForm values = import.form();
    values.source_name = source;
    import.ok(values);
}

// Compares the stored text with the whole argument, so it suits ids short enough to fit the field.
int countWithFitid(const std::string& fitid)
{
    int n = 0;
    for (const auto& t : db.transactions.records())
        n += fieldText(t->fitid) == fitid;
    return n;
}

AccountRecord* checking = nullptr;
AccountRecord* food = nullptr;
AccountRecord* visa = nullptr;
ScriptedChooser chooser;
RememberedStatementAccount remembered;
std::vector<std::string> passed;
}; // namespace

TEST_F(StatementImportTest, DescriptionsJoinTypePayeeAndMemo)
{
    struct Case
    {
        const char* type;
        const char* name;
        const char* memo;
        const char* description;
    };
    // DEBIT and CREDIT add no prefix, other types do. A memo that already begins with the payee
    // replaces it, so Joe is not named twice. The separator depends on what stands before it,
    // prefix included: without a payee, CHECK gives "CHECK:  - Lunch" with two blanks, while
    // CREDIT gives plain "Lunch".
    const Case cases[] = {
        { "CHECK", "Joe", "Lunch", "CHECK: Joe - Lunch" },
        { "DEBIT", "Joe", "Joe Lunch", "Joe Lunch" },
        { "CHECK", "", "Lunch", "CHECK:  - Lunch" },
        { "CREDIT", "", "Lunch", "Lunch" },
        { "DEBIT", "Joe", "", "Joe" },
        { "POS", "", "", "POS: " },
    };
    for (const Case& c : cases) {
        StatementTransaction t;
        t.trn_type = c.type;
        t.payee_name = c.name;
        t.memo = c.memo;
        EXPECT_EQ(StatementImport::describe(t), c.description) << c.type << '|' << c.name << '|' << c.memo;
    }
}

TEST_F(StatementImportTest, AmountsGoByTheirSignAndTheKindOfStatement)
{
    struct Case
    {
        const char* amount;
        const char* type;
        double debit;
        double credit;
    };
    // On a bank account a negative amount is a debit; on a card, marked CC in either case, the
    // sides are swapped, so -25.00 becomes a credit of 25. A comma counts as the decimal mark and
    // blanks around the value are dropped. Text that is not a number, such as "$120", gives zero
    // on both sides.
    const Case cases[] = {
        { "-25.00", "CHECKING", 25, 0 },
        { "-25.00", "CC", 0, 25 },
        { "-25.00", "cc", 0, 25 },
        { "100", "SAVINGS", 0, 100 },
        { "100", "CC", 100, 0 },
        { "+7.5", "CHECKING", 0, 7.5 },
        { "$120", "CHECKING", 0, 0 },
        { "-2,60", "CHECKING", 2.6, 0 },
        { "", "CHECKING", 0, 0 },
        { " -7.50 ", "CHECKING", 7.5, 0 },
        { "300,01", "CHECKING", 0, 300.01 },
    };
    for (const Case& c : cases) {
        StatementTransaction t;
        t.trn_amt = c.amount;
        t.acct_type = c.type;
        // Both start at -1, which no case expects, so a side that amounts left unset would fail
        // the check and not pass for zero.
        double debit = -1;
        double credit = -1;
        StatementImport::amounts(t, debit, credit);
        EXPECT_EQ(debit, c.debit) << c.amount << ' ' << c.type;
        EXPECT_EQ(credit, c.credit) << c.amount << ' ' << c.type;
    }
}

TEST_F(StatementImportTest, ChooserProposesTheAccountWithTheBankNumberElseTheFirstOfTheType)
{
    // Gives this account the bank number that the record carries, so that it is proposed ahead of
    // Checking, which was added first.
    setField(addAccount("Joint", 'B').acc_number, "555");
    StatementList list { record("1", "-5", "20050601", "Shop", "555") };
    // The question has to be scripted before cancel asks it. It counts 0 transactions because
    // nothing was confirmed.
    ui.expectOkCancel("Are you sure you want to cancel importing the remaining transactions.\n\n0 Transactions have "
                      "been imported.",
                      true);
    auto import = start(list);
    ASSERT_EQ(chooser.asked.size(), 1u);
    // The proposal is Joint, while the scripted answer is still Checking: what is proposed and
    // what is chosen are independent.
    EXPECT_EQ(chooser.asked[0], (ScriptedChooser::Question { "Joint", 'B', "555" }));
    EXPECT_TRUE(import->cancel());

    // Forgets the account chosen in the first import, so the second one starts with nothing
    // remembered.
    remembered.clear();
    StatementList other { record("2", "-5", "20050601", "Shop", "999", "CHECKING"),
                          record("3", "-5", "20050601", "Shop", "4000", "CC") };
    chooser.answers.clear(); // cancelled: the import closes at once
    import = start(other);
    EXPECT_TRUE(import->closed());
    // The last question is still the one for 999: after the cancelled choice the card record
    // behind it is not asked about.
    EXPECT_EQ(chooser.asked.back(), (ScriptedChooser::Question { "Checking", 'B', "999" }));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(StatementImportTest, ShowsTheProposalAndStoresWhatIsConfirmed)
{
    // An earlier transaction with the same item, from which the proposal takes its source account
    // and sub-category. Its amount of 3 and its date a month before keep it from counting as
    // similar.
    store(*checking, *food, exchangeDay(2005, 5, 1), 3, "Shop");
    const_cast<char&>(db.transactions.records().back()->sub_cat[0]) = 'x';
    // The posting date carries a time and a zone, but the form shows just the day.
    StatementList list { record("F1", "-25.00", "20050601120000[-5:EST]") };
    list[0].check_num = "1001";
    auto import = start(list);
    const StatementForm& form = import->form();
    EXPECT_EQ(form.target_name, "Checking");
    EXPECT_EQ(form.date_text, "01-Jun-05");
    EXPECT_EQ(form.item, "Shop");
    EXPECT_EQ(form.account_name, "Checking");
    EXPECT_EQ(form.source_name, "Food"); // from the earlier "Shop"
    EXPECT_EQ(form.sub_cat, "x");
    EXPECT_EQ(form.debit, 25);
    EXPECT_EQ(form.credit, 0);
    EXPECT_EQ(form.check_num, "1001");
    EXPECT_EQ(form.position_text, "1 of 1 Transactions.");
    EXPECT_EQ(form.message, "Ensure the Source Account is set to the correct account and press OK");
    EXPECT_FALSE(form.warning);
    EXPECT_EQ(import->subCategories(), std::vector<std::string> { "x" });

    import->ok(form);
    EXPECT_TRUE(import->closed());
    EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "1 Transactions imported" });
    const TransactionRecord& t = *db.transactions.records().back();
    EXPECT_EQ(fieldText(t.fitid), "F1");
    EXPECT_EQ(t.acc, checking->acc_no);
    EXPECT_EQ(t.src_acc, food->acc_no);
    EXPECT_EQ(t.debit, 25);
    // The statement's check number is text and is stored as a number.
    EXPECT_EQ(t.check_no, 1001);
    EXPECT_NE(t.trn_no, 0);
    // The day from the statement, the time of day of the moment of the import.
    EXPECT_EQ(t.date, exchangeDay(2005, 6, 1) + 12 * 3600);
}

TEST_F(StatementImportTest, RefusalsKeepTheRecord)
{
    // No stored transaction has this description, so no source account can be proposed and the
    // field stays empty.
    StatementList list { record("F1", "-25.00", "20050601", "Nothing like it") };
    auto import = start(list);
    EXPECT_EQ(import->form().source_name, "");
    import->ok(import->form());
    EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "You must provide a Source account for this transaction" });

    // The source-account rules refuse the account itself; the new transaction is discarded.
    const std::size_t before = db.transactions.size();
    // Checking is the account being imported into, so it cannot be its own source.
    okWith(*import, "Checking");
    EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "Can't use current account as source for transaction" });
    EXPECT_EQ(db.transactions.size(), before);
    // A null pointer marks the record as not imported. It has to stay null after a refusal, or the
    // record would count as stored.
    EXPECT_EQ(list[0].imported_trn, nullptr);

    // Closed a month before the record's date. The account is closed while the import is open, so
    // the check has to be made at OK and not when the record is first shown.
    checking->close_date = exchangeDay(2005, 5, 1);
    okWith(*import, "Food");
    EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "This Account was not active during Transaction date." });
    // After three refusals the first record is still current and can be confirmed with other
    // values.
    EXPECT_EQ(import->current(), 0u);
    EXPECT_FALSE(import->closed());
}

TEST_F(StatementImportTest, SimilarTransactionWarningWithinFiveDays)
{
    // Four days after record A and with the same debit of 25, so inside the window.
    store(*checking, *food, exchangeDay(2005, 6, 5), 25, "Corner shop");
    store(*checking, *food, exchangeDay(2005, 7, 1), 40, "Corner shop");
    StatementList list { record("A", "-25.00", "20050601"), record("B", "-40.00", "20050626") };
    auto import = start(list);
    EXPECT_TRUE(import->form().warning);
    EXPECT_TRUE(import->form().message_bold);
    EXPECT_EQ(import->form().message,
              "A Similar Transaction (same credit/debit values) already exists in this account "
              "within a week of this transaction: [Corner shop]\nPress SKIP if you wish to not "
              "import this transaction.");
    import->skip();
    // Exactly five days away is not similar.
    EXPECT_FALSE(import->form().warning);
    EXPECT_FALSE(import->form().message_bold);
}

TEST_F(StatementImportTest, ImportingTheSameStatementTwiceImportsNothingTheSecondTime)
{
    StatementList list { record("A1", "-1", "20050601", "Shop", "111"), record("A2", "-2", "20050602", "Shop", "111"),
                         record("V1", "-3", "20050603", "Shop", "4000", "CC") };
    // Copied before the import runs, so its imported_trn pointers are still null and it stands for
    // the same file read afresh.
    StatementList copy = list;
    chooser.card = visa;
    auto import = start(list);
    okWith(*import, "Food");
    okWith(*import, "Food");
    EXPECT_EQ(import->form().target_name, "Visa");
    okWith(*import, "Food");
    EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "3 Transactions imported" });
    // One question for the bank account and one for the card; the second bank record goes where
    // the first one went.
    EXPECT_EQ(chooser.asked.size(), 2u);
    EXPECT_EQ(visa->trn_count(), 1);

    // The remembered account is the card's now: the bank account is asked for again, and when the card's
    // records begin the bank account is reported as having had nothing new.
    import = start(copy);
    // All three records are known, so the import closes during open and no form is shown.
    EXPECT_TRUE(import->closed());
    EXPECT_EQ(ui.takeMessages(),
              (std::vector<std::string> { "No new transactions to import for Account Checking\n",
                                          "0 Transactions imported\n\n3 already imported (same FITID)" }));
    // Reported in the order of the statement, across both accounts.
    EXPECT_EQ(passed, (std::vector<std::string> { "A1", "A2", "V1" }));
    EXPECT_EQ(countWithFitid("A1"), 1);
}

TEST_F(StatementImportTest, ASecondStatementOfTheSameBankAccountGoesToTheSameAccountWithoutAsking)
{
    StatementList first { record("A1", "-1") };
    auto import = start(first);
    okWith(*import, "Food");
    StatementList second { record("A2", "-2") };
    import = start(second);
    // The single question comes from the first import. The second finds bank account 111
    // remembered and takes its account without asking.
    EXPECT_EQ(chooser.asked.size(), 1u);
    EXPECT_EQ(import->form().target_name, "Checking");
}

TEST_F(StatementImportTest, RecordsWithoutFitidAreNotTakenForImportedOnes)
{
    // This transaction has no FITID either. Equal empty ids must not make a match by themselves:
    // here both the day and the amount differ from the record's.
    store(*checking, *food, exchangeDay(2005, 1, 1), 9, "Typed by hand");
    StatementList list { record("", "-4") };
    auto import = start(list);
    EXPECT_FALSE(import->closed());
    EXPECT_TRUE(passed.empty());
}

TEST_F(StatementImportTest, BackToAnImportedRecordThenSkipDeletesItsTransaction)
{
    StatementList list { record("A1", "-1"), record("A2", "-2") };
    auto import = start(list);
    okWith(*import, "Food");
    EXPECT_EQ(import->importedCount(), 1);
    EXPECT_EQ(import->current(), 1u);
    import->back();
    EXPECT_EQ(import->current(), 0u);
    // A record that was already confirmed shows what was stored for it, not a fresh proposal.
    EXPECT_EQ(import->form().source_name, "Food");
    EXPECT_EQ(import->form().message, "");
    import->skip();
    // Skipping an imported record takes it back: the transaction is deleted, the count drops from
    // 1 to 0, and the import moves on to the next record.
    EXPECT_EQ(import->importedCount(), 0);
    EXPECT_EQ(countWithFitid("A1"), 0);
    // The pointer has to be cleared together with the deletion, or the record would point to a
    // transaction that is gone.
    EXPECT_EQ(list[0].imported_trn, nullptr);
    EXPECT_EQ(import->current(), 1u);
}

TEST_F(StatementImportTest, BackToAnImportedRecordThenOkChangesItsTransaction)
{
    AccountRecord& fuel = addAccount("Fuel", 'E');
    StatementList list { record("A1", "-1"), record("A2", "-2") };
    auto import = start(list);
    okWith(*import, "Food");
    // Kept to show that a second OK edits the same transaction and does not replace it with a new
    // one.
    const TransactionRecord* first = list[0].imported_trn;
    import->back();
    import->back(); // stays at the first record
    EXPECT_EQ(import->current(), 0u);
    okWith(*import, "Fuel");
    EXPECT_EQ(list[0].imported_trn, first);
    EXPECT_EQ(first->src_acc, fuel.acc_no);
    EXPECT_EQ(countWithFitid("A1"), 1);
    // The count stays at 1, since the record was counted at its first OK.
    EXPECT_EQ(import->importedCount(), 1);
    EXPECT_EQ(import->current(), 1u);
}

TEST_F(StatementImportTest, EmptyListAndCancel)
{
    StatementList empty;
    auto import = start(empty);
    // There is no record to show, so the import closes at once after the message.
    EXPECT_TRUE(import->closed());
    EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "Emtpy Transaction List" });

    StatementList list { record("A1", "-1"), record("A2", "-2") };
    import = start(list);
    okWith(*import, "Food");
    const std::string question
        = "Are you sure you want to cancel importing the remaining transactions.\n\n1 Transactions have been imported.";
    // The first answer declines, so cancel returns false and the import stays open for the second
    // attempt.
    ui.expectOkCancel(question, false);
    EXPECT_FALSE(import->cancel());
    ui.expectOkCancel(question, true);
    EXPECT_TRUE(import->cancel());
    // Cancelling gives up just the remaining records; what was confirmed before stays stored.
    EXPECT_EQ(countWithFitid("A1"), 1);
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(StatementImportTest, ChoicesListTheAccountsSorted)
{
    addAccount("bank", 'B');
    addAccount("Salary", 'I');
    StatementList list { record("A1", "-1") };
    auto import = start(list);
    // Sorted without regard to case: by character code "bank" would come after "Visa". The
    // accounts of type 'E' and 'I' are left out here, but they are valid sources below.
    EXPECT_EQ(import->accountChoices(), (std::vector<std::string> { "bank", "Checking", "Visa" }));
    EXPECT_EQ(import->sourceChoices(),
              (std::vector<std::string> { "ASSET", "bank", "BUDGET", "Checking", "Food", "Salary", "Visa" }));
}

} // namespace

TEST_F(StatementImportTest, RecordsWhoseAmountOrDateCannotBeStoredAreSkippedWithTheirReason)
{
    // A statement's nan, infinities, exponents and 20-digit amounts were stored as they read (1e20 for the
    // last); DTPOSTED past 2038 came back as 2000, and a date that did not parse became today.
    StatementList list {
        record("A1", "nan"),
        record("A2", "-inf"),
        record("A3", "1e308"),
        record("A4", "99999999999999999999.99"),
        record("A5", "12.5O"),
        record("A6", ""),
        record("D1", "-1.00", "21000101"),
        record("D2", "-1.00", "20380120"),
        record("D3", "-1.00", "99999999"),
        record("D4", "-1.00", "20261341"),
        record("D5", "-1.00", ""),
        record("D6", "-1.00", "20250231"),
        record("OK", " -2,60 ", "20050601"),
    };
    std::vector<std::size_t> refused;
    // Built without start, because the callback for refused records has to be set before open,
    // where all the refusals of this list happen.
    auto import = std::make_unique<StatementImport>(ledger, formats, ui, clock, chooser, remembered, list);
    const std::function<void(const StatementImport::Refused&)> note
        = [&refused](const StatementImport::Refused& r) { refused.push_back(r.record); };
    import->onRefused(note);
    import->open();
    // Record numbers count from zero, so these are the first twelve records, from A1 to D6, in the
    // order of the list.
    EXPECT_EQ(refused, (std::vector<std::size_t> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }));
    ASSERT_FALSE(import->closed());
    // The thirteenth record is the first to be shown, with the import still open.
    EXPECT_EQ(import->current(), 12u);
    // A decimal comma is the decimal mark, and blanks around the value are not part of it.
    EXPECT_EQ(import->form().debit, 2.6);
    EXPECT_EQ(import->form().credit, 0);
    okWith(*import, "Food");
    ASSERT_TRUE(import->closed());
    const std::vector<std::string> messages = ui.takeMessages();
    ASSERT_EQ(messages.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks how the
    // message begins.
    EXPECT_EQ(messages[0].rfind("1 Transactions imported\n", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find("Transaction 1 not imported: the amount 'nan' is not a number that can be stored"),
              std::string::npos);
    // The message counts from one: D1 is at index 6 and is named Transaction 7. The upper limit is
    // the last whole day before a signed 32-bit count of seconds from 1970 runs out, early on 19
    // January 2038.
    EXPECT_NE(messages[0].find("Transaction 7 not imported: the date '21000101' is not a date between 01-Jan-70 "
                               "and 18-Jan-38"),
              std::string::npos);
    // An assertion, because front must not be called on an empty list.
    ASSERT_EQ(db.transactions.records().size(), 1u);
    EXPECT_EQ(db.transactions.records().front()->debit, 2.6);
    EXPECT_EQ(countWithFitid("A1") + countWithFitid("D1"), 0);
}
