/*
 * Tests the accounts editor without its window: a test takes the fields shown for the current
 * account, changes some and hands them to done, select, add or remove, which commit or refuse
 * them. Accounts are first stored through a small in-memory store that assigns numbers and logs
 * writes, so tests can tell committed accounts from ones still being edited. openAt recalculates,
 * opens the editor on one account and clears that log, so afterwards it holds only the editor's
 * writes. Refusals are read from the fake interface and view updates from the recorded hints.
 */
#include "setup/AccountsEditor.h"

#include "core/Clock.h"
#include "core/Database.h"
#include "core/Formats.h"
#include "core/Hint.h"
#include "core/Ledger.h"
#include "core/LocaleFacilities.h"
#include "core/RecordStore.h"
#include "core/TextUtil.h"
#include "tests/support/FakeUserInterface.h"
#include "tests/support/FieldWidthTexts.h"

#include "tests/support/RecordingObserver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrava;

namespace {

DateValue day(int year, int month, int d)
{
    return DateValue(secondsFromCivil(year, month, d));
}

// Assigns numbers and positions on the first write, like the files do, and remembers every write.
class MemoryStore : public RecordStore
{
public:
    bool writeAccount(AccountRecord& account) override
    {
        // Fails before anything is assigned or logged, so a new account that fails to write keeps
        // position 0.
        if (failAccounts)
            return false;
        if (account.file_pos == 0) {
            // Position 0 stands for never written. The first account gets 1024 + 184 = 1208 and
            // number 1, the second 1392 and number 2; later writes keep both.
            account.file_pos = 1024 + 184 * std::int32_t(++m_accounts);
            account.acc_no = std::int16_t(m_accounts);
        }
        written.emplace_back(fieldText(account.name));
        return true;
    }
    bool writeTransaction(TransactionRecord& t) override
    {
        if (t.file_pos == 0) {
            t.file_pos = 36 + 184 * ++m_transactions;
            t.trn_no = m_transactions;
        }
        return true;
    }

    std::vector<std::string> written;
    bool failAccounts = false;

private:
    int m_accounts = 0;
    int m_transactions = 0;
};

using HintLog = kestrava::test::RecordingObserver;

class AccountsEditorTest : public ::testing::Test
{
protected:
    // Creates an account as if it had been read from a file: written once, so it has a number and
    // a position and the editor treats it as stored.
    AccountRecord& stored(const char* name, AccountType type, double startBalance = 0)
    {
        AccountRecord* a = db.accounts.createAccount(ui);
        setField(a->name, name);
        a->type = type;
        a->real_funds = realFundsOf(type);
        a->open_date = day(2000, 1, 1);
        a->start_bal = startBalance;
        store.writeAccount(*a);
        return *a;
    }
    // Money moved from `from` into `to`.
    TransactionRecord& transfer(AccountRecord& to, AccountRecord& from, DateValue date, double amount)
    {
        TransactionRecord* t = db.transactions.newTransaction(ui, date);
        // Both accounts need their numbers by now, so they must come from stored and not be fresh
        // ones.
        t->acc = to.acc_no;
        t->src_acc = from.acc_no;
        t->credit = amount;
        store.writeTransaction(*t);
        return *t;
    }
    // The order matters: balances and transaction lists are calculated first, and the book account
    // is set before open, because the editor starts on its row. Writes made while preparing are
    // then forgotten.
    void openAt(const AccountRecord& account)
    {
        ledger.recalculate(true);
        ledger.setActiveBookAccount(account.acc_no);
        editor.open();
        store.written.clear();
    }
    // Stands for what the dialog displays, and passing it back unchanged means that the user
    // edited nothing. The editor must be open on an account, as current is dereferenced.
    AccountFields shown() const { return editor.fieldsOf(*editor.current()); }
    // The index changes when rows are sorted, added or renamed, so tests look it up afresh. It is
    // -1 if no row has exactly this name.
    int rowOf(const char* name) const
    {
        for (std::size_t i = 0; i < editor.rows().size(); ++i) {
            if (fieldText(editor.rows()[i]->name) == name)
                return int(i);
        }
        return -1;
    }
    std::string currentName() const { return std::string(fieldText(editor.current()->name)); }

    // Construction follows the order of declaration, so the editor comes after the ledger, store
    // and formats it is given.
    test::FakeUserInterface ui;
    MemoryStore store;
    HintLog views;
    StaticLocale locale = StaticLocale::enUS();
    FixedClock clock { secondsFromCivil(2005, 6, 10, 12) };
    Formats formats { ui, locale, clock };
    Database db;
    Ledger ledger { db, ui, store, views, formats, clock };
    AccountsEditor editor { ledger, store, ui, formats, views };
};

TEST_F(AccountsEditorTest, OpensSortedOnTheBookAccount)
{
    stored("Wages", 'I');
    AccountRecord& bank = stored("bank", 'B');
    stored("Car", 'E');
    openAt(bank);

    std::vector<std::string> names;
    for (const AccountRecord* a : editor.rows())
        names.emplace_back(fieldText(a->name));
    // "bank" before "Car" shows that case is ignored; in plain byte order the lower-case name
    // would come last.
    EXPECT_EQ(names, (std::vector<std::string> { "bank", "Car", "Wages" }));
    EXPECT_EQ(editor.current(), &bank);
    const AccountFields fields = shown();
    EXPECT_EQ(fields.type, 'B');
    EXPECT_FALSE(fields.closed);
    // For an open account the closing date field proposes the present time of the fixed clock.
    EXPECT_EQ(fields.closeDate, formats.localNow());
}

TEST_F(AccountsEditorTest, TwoUntitledAccountsInARow)
{
    AccountRecord& bank = stored("Bank", 'B');
    openAt(bank);

    ASSERT_TRUE(editor.add(shown()));
    AccountRecord& first = *editor.current();
    EXPECT_EQ(currentName(), "Untitled");
    // The open date is the first day of the clock's year: June 10, 2005 gives January 1, 2005.
    EXPECT_EQ(first.open_date, day(2005, 1, 1));
    EXPECT_EQ(first.type, 'E');
    EXPECT_EQ(first.reconcile, 'N');
    EXPECT_EQ(first.file_pos, 0);
    // A new account goes to the end and is not sorted in while it is being edited.
    EXPECT_EQ(editor.currentRow(), int(editor.rows().size()) - 1);

    // The second Add writes the first one as it is.
    ASSERT_TRUE(editor.add(shown()));
    EXPECT_NE(first.file_pos, 0);
    // Bank also went through an add, but unchanged, so it is not among the writes.
    EXPECT_EQ(store.written, (std::vector<std::string> { "Untitled" }));

    // The current account is the second "Untitled", so neither finishing nor moving to another row
    // is possible until it is renamed.
    EXPECT_FALSE(editor.done(shown()));
    EXPECT_EQ(ui.takeMessages(), (std::vector<std::string> { "Duplicate account name, please change the Name" }));
    EXPECT_FALSE(editor.select(rowOf("Bank"), shown()));
    ui.takeMessages();

    AccountFields renamed = shown();
    renamed.name = "  Fuel  ";
    EXPECT_TRUE(editor.select(rowOf("Bank"), renamed));
    EXPECT_TRUE(ui.messages.empty());
    // Only the second account was renamed, with the blanks around "Fuel" removed, so the first
    // still has its old name.
    EXPECT_NE(rowOf("Untitled"), -1);
    EXPECT_NE(rowOf("Fuel"), -1);
    EXPECT_EQ(store.written.back(), "Fuel");
}

TEST_F(AccountsEditorTest, TypeChangeAsksOnlyForAStoredAccount)
{
    AccountRecord& bank = stored("Bank", 'B');
    openAt(bank);

    ASSERT_TRUE(editor.add(shown()));
    AccountFields fields = shown();
    fields.type = 'C';
    EXPECT_TRUE(editor.done(fields)); // an unexpected question would fail the test
    // The funds flag follows the type: 1 for checking here, 0 for the credit card below.
    EXPECT_EQ(editor.current()->real_funds, 1);

    // Selecting the bank account gives a stored one, for which changing the type needs a
    // confirmation.
    ASSERT_TRUE(editor.select(rowOf("Bank"), shown()));
    fields = shown();
    fields.type = 'V';
    // The script holds the exact question and the answer to give. Cancel must make done fail and
    // leave the type alone.
    ui.expectOkCancel("Are You Sure you want to change Account Bank\nFrom type: 'Bank' to type: 'Credit Card'", false);
    EXPECT_FALSE(editor.done(fields));
    EXPECT_EQ(bank.type, 'B');
    ui.expectOkCancel("Are You Sure you want to change Account Bank\nFrom type: 'Bank' to type: 'Credit Card'", true);
    EXPECT_TRUE(editor.done(fields));
    EXPECT_EQ(bank.type, 'V');
    EXPECT_EQ(bank.real_funds, 0);
    // Confirms that both expected questions were really asked.
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(AccountsEditorTest, ClosingNeedsAZeroBalanceInCents)
{
    struct Case
    {
        double left;
        // An empty list means that closing is accepted.
        std::vector<std::string> messages;
    };
    // 0.004 and -0.004 are both 0.00 in cents and pass, while a single cent is refused and named
    // in the message.
    const Case cases[] = {
        { 0.004, {} },
        { -0.004, {} },
        { 0.01, { "Ending Balance must be zero to close this account.\nThe Current Balance is $0.01" } },
        { 1234.5, { "Ending Balance must be zero to close this account.\nThe Current Balance is $1,234.50" } },
    };
    int n = 0;
    for (const Case& c : cases) {
        // Accounts of earlier rounds stay in the database, so each round needs names of its own.
        const std::string name = "Checking " + std::to_string(++n);
        AccountRecord& checking = stored(name.c_str(), 'C');
        // The opening balance is 0, so the amount transferred here is the whole balance when the
        // account is closed.
        transfer(checking, stored(("Pay " + name).c_str(), 'I'), day(2004, 3, 1), c.left);
        openAt(checking);

        AccountFields fields = shown();
        fields.closed = true;
        // Later than both the open date and the transaction of March 2004, so only the balance can
        // be the reason for a refusal.
        fields.closeDate = day(2005, 1, 1);
        EXPECT_EQ(editor.done(fields), c.messages.empty()) << c.left;
        EXPECT_EQ(ui.takeMessages(), c.messages) << c.left;
        // After a refusal the account stays open, with a closing date of 0.
        EXPECT_EQ(checking.close_date, c.messages.empty() ? day(2005, 1, 1) : 0) << c.left;
        editor.cancel();
    }
}

TEST_F(AccountsEditorTest, IncomeAndAssetCloseWithoutTheBalanceCheck)
{
    for (AccountType type : { 'I', 'A' }) {
        AccountRecord& account = stored(type == 'I' ? "Wages" : "House", type, 50000);
        // Leaves a balance far from zero, 50000 at the start plus a transfer of 250, which would
        // stop a checking account from closing.
        transfer(account, stored(type == 'I' ? "Bank" : "Savings", 'E'), day(2004, 3, 1), 250);
        openAt(account);

        AccountFields fields = shown();
        fields.closed = true;
        fields.closeDate = day(2005, 1, 1);
        EXPECT_TRUE(editor.done(fields)) << type;
        EXPECT_TRUE(ui.messages.empty()) << type;
        EXPECT_EQ(account.close_date, day(2005, 1, 1)) << type;
    }
}

TEST_F(AccountsEditorTest, RefusalsInTheirOrder)
{
    AccountRecord& bank = stored("Bank", 'B');
    transfer(bank, stored("Wages", 'I'), day(2003, 5, 1), 10);
    struct Case
    {
        const char* what;
        void (*edit)(AccountFields&);
        const char* message;
    };
    // Each entry spoils one thing in otherwise acceptable fields. The lambdas capture nothing,
    // which lets them convert to the plain function pointer in Case.
    const Case cases[] = {
        { "bad balance", [](AccountFields& f) { f.openingBalance.reset(); }, "Please enter a number." },
        { "blank name", [](AccountFields& f) { f.name = "   "; }, "You must enter an Account name" },
        { "open after first", [](AccountFields& f) { f.openDate = day(2003, 5, 2); },
          "Cannot change open date to be after first transaction for this account" },
        { "no type", [](AccountFields& f) { f.type = 0; }, "You Must select an Account Type" },
        { "close before open",
          [](AccountFields& f) {
              // This date lies before the open date in 2000 and also before the transaction in
              // 2003; the message about the open date has to come first.
              f.closed = true;
              f.closeDate = day(1999, 1, 1);
          },
          "Invalid date. Closed date must be after open date" },
        { "close on last",
          [](AccountFields& f) {
              // Closing on the very day of the last transaction is too early. The balance of 10 is
              // not zero either, but the message expected is the one about the date.
              f.closed = true;
              f.closeDate = day(2003, 5, 1);
          },
          "Invalid date. Closed date must occur after last transaction in this account" },
    };
    openAt(bank);
    for (const Case& c : cases) {
        AccountFields fields = shown();
        c.edit(fields);
        EXPECT_FALSE(editor.done(fields)) << c.what;
        EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { c.message }) << c.what;
        // A refusal may leave some fields changed in memory, but nothing may have reached the
        // store.
        EXPECT_TRUE(store.written.empty()) << c.what;
        // Undoes what the refused call left in the account, so the next case starts from good
        // values again.
        editor.cancel();
        openAt(bank);
    }
}

TEST_F(AccountsEditorTest, UnchangedStoredAccountIsNotWritten)
{
    AccountRecord& bank = stored("Bank", 'B');
    stored("Car", 'E');
    openAt(bank);
    // Moving to another row commits the current account, but with unchanged fields there is
    // nothing to write.
    EXPECT_TRUE(editor.select(rowOf("Car"), shown()));
    EXPECT_TRUE(store.written.empty());
}

TEST_F(AccountsEditorTest, AccountWithTransactionsOutsideTheRangeCannotBeDeleted)
{
    AccountRecord& old = stored("Old Loan", 'V');
    transfer(old, stored("Bank", 'B'), day(2001, 2, 3), 75);
    // The range begins in 2005 and the only transaction is from 2001, so recalculating leaves the
    // account's own list empty.
    db.range = { day(2005, 1, 1), day(2006, 1, 1) };
    openAt(old);
    ASSERT_TRUE(old.trns.empty());

    // The refusal must come from looking at transactions outside the range too, since old.trns
    // would suggest that the account is unused.
    EXPECT_FALSE(editor.remove(shown()));
    EXPECT_EQ(ui.takeMessages(),
              (std::vector<std::string> { "You cannot delete an account that contains "
                                          "transactions.\nInstead, close the account by "
                                          "entering a Closed Date." }));
    EXPECT_EQ(db.accounts.byExactName("Old Loan"), &old);
    EXPECT_EQ(editor.current(), &old);
}

TEST_F(AccountsEditorTest, DeletingMovesToThePreviousRowAndTheBookAway)
{
    stored("Bank", 'B');
    AccountRecord& car = stored("Car", 'E');
    stored("Fuel", 'E');
    // Copied beforehand, because the account that car refers to is gone from the database after
    // the removal.
    const int number = car.acc_no;
    openAt(car);

    EXPECT_TRUE(editor.remove(shown()));
    EXPECT_EQ(db.accounts.all().size(), 2u);
    EXPECT_EQ(editor.rows().size(), 2u);
    // The rows were Bank, Car, Fuel; removing the middle one makes the row above it current.
    EXPECT_EQ(currentName(), "Bank");
    // The removal itself goes to the store as one write of the account.
    EXPECT_EQ(store.written, (std::vector<std::string> { "Car" }));
    EXPECT_NE(ledger.activeBookAccount(), number);
    ASSERT_FALSE(views.hints.empty());
    // Car was the active book account, so the views are told of the switch as well as the reload,
    // with the account now active in the hint.
    EXPECT_EQ(views.hints.back().flags, unsigned(CKvHint::hintReload | CKvHint::hintAccountSwitched));
    EXPECT_EQ(views.hints.back().account, ledger.activeBookAccount());
}

TEST_F(AccountsEditorTest, RaisingTheOpeningBalanceRaisesTheBalanceAtOnce)
{
    AccountRecord& checking = stored("Checking", 'C', 500);
    transfer(checking, stored("Wages", 'I'), day(2004, 3, 1), 120.25);
    openAt(checking);
    const double balance = checking.balance;
    const double reconciled = checking.reconciled_bal;
    const double rangeStart = checking.range_start_bal;

    AccountFields fields = shown();
    fields.openingBalance = 600;
    EXPECT_TRUE(editor.done(fields));
    // 500 plus 120.25 gives 620.25 before the edit and 720.25 after it. The three balances move by
    // the difference of 100 without a recalculation.
    EXPECT_DOUBLE_EQ(checking.balance, balance + 100);
    EXPECT_DOUBLE_EQ(checking.reconciled_bal, reconciled + 100);
    EXPECT_DOUBLE_EQ(checking.range_start_bal, rangeStart + 100);
    EXPECT_EQ(store.written, (std::vector<std::string> { "Checking" }));

    // A full recalculation must arrive at the same balance, which shows that the quick adjustment
    // and the calculation from the transactions agree.
    ledger.recalculate(true);
    EXPECT_DOUBLE_EQ(checking.balance, balance + 100);
}

TEST_F(AccountsEditorTest, FailedWriteDoesNotMoveTheBalanceTwice)
{
    AccountRecord& checking = stored("Checking", 'C', 500);
    openAt(checking);
    AccountFields fields = shown();
    fields.openingBalance = 600;
    store.failAccounts = true;
    // The failed call must leave the account in a state where trying again still writes it.
    EXPECT_FALSE(editor.done(fields));
    store.failAccounts = false;
    EXPECT_TRUE(editor.done(fields));
    // The difference of 100 counts once over both attempts; adding it each time would give 700.
    EXPECT_DOUBLE_EQ(checking.balance, 600);
}

TEST_F(AccountsEditorTest, CancelRestoresTheEditedAccountAndKeepsCommittedOnes)
{
    AccountRecord& bank = stored("Bank", 'B', 10);
    AccountRecord& car = stored("Car", 'E');
    openAt(bank);

    AccountFields fields = shown();
    // Twenty characters, of which the editor keeps the first 17.
    fields.accountNumber = "12345678901234567890";
    fields.reconcile = true;
    // Leaving the row commits Bank, so the later cancel no longer reaches it.
    ASSERT_TRUE(editor.select(rowOf("Car"), fields));

    fields = shown();
    fields.name = "Car Loan";
    fields.openingBalance = 99;
    fields.closed = true;
    fields.closeDate = day(1999, 1, 1); // refused, after name and balance were stored
    EXPECT_FALSE(editor.done(fields));
    // done stores fields as it goes, so a late refusal leaves the earlier ones changed in memory.
    // Only cancel brings the old values back.
    EXPECT_EQ(fieldText(car.name), "Car Loan");
    editor.cancel();

    EXPECT_EQ(fieldText(car.name), "Car");
    EXPECT_EQ(car.start_bal, 0);
    EXPECT_EQ(fieldText(bank.acc_number), "12345678901234567");
    EXPECT_EQ(bank.reconcile, 'Y');
    // Car's edits were never written, and cancelling does not write either.
    EXPECT_EQ(store.written, (std::vector<std::string> { "Bank" }));
}

TEST_F(AccountsEditorTest, CancelDropsANeverWrittenAccount)
{
    AccountRecord& bank = stored("Bank", 'B');
    openAt(bank);
    ASSERT_TRUE(editor.add(shown()));
    editor.cancel();
    // The untitled account has no position in the store yet, so cancelling removes it from the
    // database as well as from the rows.
    EXPECT_EQ(db.accounts.all().size(), 1u);
    EXPECT_EQ(editor.rows().size(), 1u);
    EXPECT_TRUE(store.written.empty());
}

TEST_F(AccountsEditorTest, AddIsRefusedInAnArchivedDatabase)
{
    AccountRecord& bank = stored("Bank", 'B');
    // Set before opening, as for a file loaded in that state; the refused add must leave the
    // number of accounts alone.
    db.archived = 1;
    openAt(bank);
    EXPECT_FALSE(editor.add(shown()));
    EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "Operation not allowed on Archived budget files" });
    EXPECT_EQ(db.accounts.all().size(), 1u);
}

TEST_F(AccountsEditorTest, FinishSortsRecalculatesAndReloadsTheViews)
{
    AccountRecord& bank = stored("Bank", 'B');
    openAt(bank);
    ASSERT_TRUE(editor.add(shown()));
    AccountFields fields = shown();
    fields.name = "Auto";
    ASSERT_TRUE(editor.done(fields));
    editor.finish();

    // "Auto" was added as the last row, so it stands before "Bank" only because finish sorts.
    EXPECT_EQ(fieldText(db.accounts.all().front()->name), "Auto");
    EXPECT_EQ(db.accounts.range().size(), 2u);
    ASSERT_FALSE(views.hints.empty());
    // The active account is not replaced here, so the hint is a plain reload without the account
    // switch that a removal sends.
    EXPECT_EQ(views.hints.back().flags, unsigned(CKvHint::hintReload));
}

TEST(AccountsEditorAmountText, ShowsCents)
{
    // A value that rounds to zero loses its minus sign.
    EXPECT_EQ(AccountsEditor::amountText(-0.001), "0.00");
    // No thousands separator, unlike the amounts in messages such as $1,234.50.
    EXPECT_EQ(AccountsEditor::amountText(1234.5), "1234.50");
}

} // namespace

TEST_F(AccountsEditorTest, NamesAndNumbersOfEveryCharacterWidthAreCutAtACharacterBoundary)
{
    AccountRecord& bank = stored("Bank", 'B');
    stored("Other", 'E');
    openAt(bank);
    for (const test::FieldWidthText& c : test::fieldWidthTexts(25)) {
        SCOPED_TRACE(c.label);
        AccountFields fields = shown();
        fields.name = c.text;
        fields.accountNumber = c.text;
        // Moving to the other row is what commits the two texts. "Other" stays unchanged, so going
        // back writes nothing new for it.
        ASSERT_TRUE(editor.select(rowOf("Other"), fields));
        test::expectFitted(std::string(fieldText(bank.name)), c.text, 25);
        // At most 17 characters of an account number, which must then fit the field.
        test::expectFitted(std::string(fieldText(bank.acc_number)), utf8Left(c.text, 17), 25);
        // The row is found by the stored name, because that may be a shortened form of the text
        // just entered.
        ASSERT_TRUE(editor.select(rowOf(std::string(fieldText(bank.name)).c_str()), shown()));
    }
}

TEST_F(AccountsEditorTest, AnOlderNameInWindows1252IsShownAndKeptWhenUnchanged)
{
    // The byte E9 is é in Windows-1252, but alone at the end of a text it is not valid UTF-8.
    AccountRecord& old = stored("Caf\xE9", 'E');
    stored("Bank", 'B');
    openAt(old);
    EXPECT_EQ(shown().name, "Café");
    // Another field changed: the name keeps its bytes.
    AccountFields fields = shown();
    fields.reconcile = !fields.reconcile;
    ASSERT_TRUE(editor.select(rowOf("Bank"), fields));
    // Writing back the displayed text would replace the single byte by the two UTF-8 bytes C3 A9,
    // so an unchanged name must not be stored again.
    EXPECT_EQ(std::string(old.name), "Caf\xE9");
    EXPECT_EQ(old.reconcile, fields.reconcile ? 'Y' : 'N');
}
