/*
 * Drives the account dialog through its widgets, much of it with simulated mouse clicks and
 * typing, against an in-memory database, and then checks the widgets, the records and the store. A
 * test first creates accounts with stored(), then open() sorts and recalculates them, picks the
 * book account and builds the dialog on that account's row. Edits stay in the widgets until the
 * row changes or Done is pressed, so tests look at the record on both sides of that moment.
 * References returned by stored() point into the same database the dialog edits, which is how a
 * commit becomes visible to a test.
 */
#include "setup/ui/CAccountsDlg.h"

#include "core/Clock.h"
#include "core/Database.h"
#include "core/Formats.h"
#include "core/Hint.h"
#include "core/Ledger.h"
#include "core/LocaleFacilities.h"
#include "core/TextUtil.h"
#include "tests/support/FakeUserInterface.h"
#include "tests/support/MemoryRecordStore.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "tests/support/RecordingObserver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace kestrava;

namespace {

using HintLog = kestrava::test::RecordingObserver;

// Members are destroyed in reverse order, so the dialog goes before the ledger, store, formats and
// views it was built from. Keep it declared after them.
class AccountsDialogTest : public ::testing::Test
{
protected:
    // Tests keep the returned reference while they add more accounts and sort, so they depend on
    // records staying at the same address. Fields changed after this call still reach the dialog,
    // because it is built later, in open().
    AccountRecord& stored(const char* name, AccountType type, double startBalance = 0)
    {
        AccountRecord* a = db.accounts.createAccount(ui);
        setField(a->name, name);
        a->type = type;
        a->real_funds = realFundsOf(type);
        a->open_date = DateValue(secondsFromCivil(2001, 2, 3));
        a->start_bal = startBalance;
        store.writeAccount(*a);
        return *a;
    }
    // Sorting comes first because the dialog's rows follow the table's order, not the order of
    // creation. A test may call this twice: the new dialog replaces the old one, while the
    // accounts stay.
    CAccountsDlg& open(const AccountRecord& book)
    {
        db.accounts.sortAllByName();
        ledger.recalculate(true);
        ledger.setActiveBookAccount(book.acc_no);
        dialog = std::make_unique<CAccountsDlg>(ledger, store, ui, formats, views);
        // Taken after construction, so the writes made by stored() and while opening don't count,
        // and a test can expect exactly writesBefore + 1 for one commit.
        writesBefore = store.accountWrites;
        return *dialog;
    }
    // Looks up by class and object name, so both are part of what the dialog must keep: renaming a
    // widget or changing its type makes the lookup fail here, with the name in the message.
    template <typename T> T* find(const char* name) const
    {
        T* widget = dialog->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QListWidget* list() const { return find<QListWidget>("accountList"); }
    QStringList rowTexts() const
    {
        QStringList texts;
        for (int i = 0; i < list()->count(); ++i)
            texts << list()->item(i)->text();
        return texts;
    }
    void click(const char* button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
    // Selecting everything first lets the first key replace the old text. Real key events also
    // emit textEdited, which QLineEdit::setText does not.
    void retype(const char* edit, const QString& text)
    {
        QLineEdit* line = find<QLineEdit>(edit);
        line->selectAll();
        QTest::keyClicks(line, text);
    }

    test::FakeUserInterface ui;
    test::MemoryRecordStore store;
    HintLog views;
    StaticLocale locale = StaticLocale::enUS();
    // Dates derived from today follow this clock: an account without a close date shows 10-Jun-05,
    // and a new account opens on 01-Jan-05.
    FixedClock clock { secondsFromCivil(2005, 6, 10, 12) };
    Formats formats { ui, locale, clock };
    Database db;
    Ledger ledger { db, ui, store, views, formats, clock };
    std::unique_ptr<CAccountsDlg> dialog;
    int writesBefore = 0;
};

TEST_F(AccountsDialogTest, OpensOnTheBookAccountWithItsFields)
{
    stored("Wages", 'I');
    AccountRecord& bank = stored("bank", 'B', 12.5);
    bank.reconcile = 'Y';
    setField(bank.acc_number, "0042");
    open(bank);

    EXPECT_EQ(dialog->windowTitle(), "Accounts and Expense Catagories");
    // "Wages" was created first and its capital W precedes b in byte order, so this row order
    // shows that sorting ignores case.
    EXPECT_EQ(rowTexts(), (QStringList { "bank", "Wages" }));
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_EQ(find<QLineEdit>("nameEdit")->text(), "bank");
    EXPECT_EQ(find<QLineEdit>("openingBalanceEdit")->text(), "12.50");
    EXPECT_EQ(find<QDateEdit>("openDateEdit")->text(), "03-Feb-01");
    EXPECT_TRUE(find<QCheckBox>("reconcileCheck")->isChecked());
    EXPECT_EQ(find<QLineEdit>("accountNumberEdit")->text(), "0042");
    EXPECT_TRUE(find<QRadioButton>("typeB")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("closedCheck")->isChecked());
    EXPECT_FALSE(find<QDateEdit>("closeDateEdit")->isEnabled());
    EXPECT_EQ(find<QDateEdit>("closeDateEdit")->text(), "10-Jun-05");
    EXPECT_TRUE(find<QPushButton>("doneButton")->isDefault());
}

TEST_F(AccountsDialogTest, TypingANameRenamesTheRowAndMovingCommitsIt)
{
    AccountRecord& bank = stored("Bank", 'B');
    stored("Car", 'E');
    open(bank);

    retype("nameEdit", "Savings");
    EXPECT_EQ(list()->item(0)->text(), "Savings");
    // The row text follows each key, but the record keeps its old name until the row is left.
    EXPECT_EQ(fieldText(bank.name), "Bank");

    list()->setCurrentRow(1);
    EXPECT_EQ(fieldText(bank.name), "Savings");
    EXPECT_EQ(store.accountWrites, writesBefore + 1);
    EXPECT_EQ(find<QLineEdit>("nameEdit")->text(), "Car");
    EXPECT_TRUE(find<QRadioButton>("typeE")->isChecked());
}

TEST_F(AccountsDialogTest, AFailedCommitKeepsThePreviousRow)
{
    AccountRecord& bank = stored("Bank", 'B');
    stored("Car", 'E');
    open(bank);

    // Differs from the other account's name by case alone, which is still a duplicate.
    retype("nameEdit", "car");
    list()->setCurrentRow(1);
    EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "Duplicate account name, please change the Name" });
    // The selection returns to the refused account and the typed text stays, so the user can
    // correct it. Nothing has been written.
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_EQ(find<QLineEdit>("nameEdit")->text(), "car");
    EXPECT_EQ(store.accountWrites, writesBefore);
}

TEST_F(AccountsDialogTest, ClosedEnablesTheCloseDate)
{
    AccountRecord& bank = stored("Bank", 'B');
    open(bank);
    QCheckBox* closed = find<QCheckBox>("closedCheck");
    // Clicks near the left edge, on the box itself. The default is the widget's centre, which can
    // miss the clickable part when the layout stretches the check box beyond its label.
    QTest::mouseClick(closed, Qt::LeftButton, {}, QPoint(4, closed->height() / 2));
    EXPECT_TRUE(closed->isChecked());
    EXPECT_TRUE(find<QDateEdit>("closeDateEdit")->isEnabled());
}

TEST_F(AccountsDialogTest, TwoDigitYearsFollowTheProgramsCentury)
{
    AccountRecord& car = stored("Car", 'E');
    car.open_date = DateValue(secondsFromCivil(1998, 5, 1, 9, 30));
    open(car);
    // "03" typed over the year of 01-May-98 is read by the program's parser: 2003, not 1903.
    auto* edit = find<QDateEdit>("openDateEdit");
    edit->setFocus();
    // QDateEdit does its typing in an inner line edit, so the keys go straight to that child.
    auto* text = edit->findChild<QLineEdit*>();
    text->selectAll();
    QTest::keyClicks(text, "01-May-03");
    click("doneButton");
    // The widget shows no time, yet the 9:30 of the old value must survive a change of date.
    EXPECT_EQ(car.open_date, DateValue(secondsFromCivil(2003, 5, 1, 9, 30)));
}

TEST_F(AccountsDialogTest, AnOpeningBalanceLeftAsShownIsKeptExactlyAndATypoIsRefused)
{
    AccountRecord& car = stored("Car", 'A');
    car.start_bal = 1234.5678; // shown to the cent
    open(car);
    // Reading this text back would give 1234.57 and lose 0.0022 less than a cent at a time, so an
    // unchanged field must leave the stored value alone.
    EXPECT_EQ(find<QLineEdit>("openingBalanceEdit")->text(), "1234.57");
    click("doneButton");
    EXPECT_EQ(car.start_bal, 1234.5678);

    open(car);
    // The last character is a capital letter O, not a zero. The whole text is refused instead of
    // being read as 12.5.
    find<QLineEdit>("openingBalanceEdit")->setText("12.5O");
    click("doneButton");
    EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "Please enter a number." });
    EXPECT_EQ(car.start_bal, 1234.5678);
}

TEST_F(AccountsDialogTest, AddPutsUntitledAtTheEndAndDoneSortsEverything)
{
    stored("Bank", 'B');
    AccountRecord& car = stored("Car", 'E');
    open(car);
    dialog->show();
    // Qt gives keyboard focus only within an active window, so the focus checks below would fail
    // without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    EXPECT_TRUE(list()->hasFocus());

    click("addButton");
    EXPECT_EQ(rowTexts(), (QStringList { "Bank", "Car", "Untitled" }));
    EXPECT_EQ(list()->currentRow(), 2);
    QLineEdit* name = find<QLineEdit>("nameEdit");
    EXPECT_TRUE(name->hasFocus());
    // The placeholder is selected as a whole, so typing "Apples" replaces it without any deleting.
    EXPECT_EQ(name->selectedText(), "Untitled");
    EXPECT_EQ(find<QDateEdit>("openDateEdit")->text(), "01-Jan-05");

    QTest::keyClicks(name, "Apples");
    EXPECT_EQ(list()->item(2)->text(), "Apples");
    // Return in the name field presses the default button, Done, which commits the new account and
    // closes the dialog.
    QTest::keyClick(name, Qt::Key_Return);

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_EQ(db.accounts.all().size(), 3u);
    // The new account stood last while the dialog was open. Closing with Done sorts the table, and
    // "Apples" moves to the front.
    EXPECT_EQ(fieldText(db.accounts.all().front()->name), "Apples");
    EXPECT_EQ(db.accounts.range().size(), 3u);
    ASSERT_FALSE(views.hints.empty());
    EXPECT_EQ(views.hints.back().flags, unsigned(CKvHint::hintReload));
}

TEST_F(AccountsDialogTest, CancelRestoresTheShownAccountAndKeepsCommittedOnes)
{
    AccountRecord& bank = stored("Bank", 'B', 10);
    AccountRecord& car = stored("Car", 'E');
    open(bank);

    retype("openingBalanceEdit", "110");
    list()->setCurrentRow(1);
    EXPECT_EQ(bank.start_bal, 110);
    // The commit also recalculates: with no transactions, the balance equals the new opening
    // balance.
    EXPECT_EQ(bank.balance, 110);

    retype("nameEdit", "Truck");
    find<QRadioButton>("typeA")->setChecked(true);
    click("cancelButton");

    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // Moving to the second row had already committed this change, so Cancel does not take it back.
    // It drops the edits to the account on show, here the name and the type.
    EXPECT_EQ(bank.start_bal, 110);
    EXPECT_EQ(fieldText(car.name), "Car");
    EXPECT_EQ(car.type, 'E');
    EXPECT_EQ(db.accounts.all().size(), 2u);
}

TEST_F(AccountsDialogTest, DeleteRemovesTheRowAndShowsThePreviousOne)
{
    stored("Bank", 'B');
    AccountRecord& car = stored("Car", 'E');
    stored("Fuel", 'E');
    open(car);

    click("deleteButton");
    EXPECT_EQ(rowTexts(), (QStringList { "Bank", "Fuel" }));
    // Row 1 is deleted and "Fuel" moves up into it, but the selection goes to row 0, the one
    // before.
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_EQ(find<QLineEdit>("nameEdit")->text(), "Bank");
}

TEST_F(AccountsDialogTest, WithoutAccountsTheFieldsAreDisabled)
{
    stored("Bank", 'B');
    open(*db.accounts.all().front());
    click("deleteButton");
    EXPECT_EQ(list()->count(), 0);
    // With the last account gone there is no record behind the fields, so they must not accept
    // input.
    for (const char* name : { "nameEdit", "openingBalanceEdit", "accountNumberEdit" })
        EXPECT_FALSE(find<QLineEdit>(name)->isEnabled()) << name;
    EXPECT_FALSE(find<QDateEdit>("openDateEdit")->isEnabled());
    EXPECT_FALSE(find<QDateEdit>("closeDateEdit")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("deleteButton")->isEnabled());
    EXPECT_FALSE(find<QCheckBox>("reconcileCheck")->isEnabled());
}

TEST_F(AccountsDialogTest, HelpAsksForTopic212)
{
    AccountRecord& bank = stored("Bank", 'B');
    open(bank);
    QSignalSpy spy(dialog.get(), &CAccountsDlg::helpRequested);
    click("helpButton");
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 212);
}

// Set KESTRAVA_SCREENSHOT to a PNG path to look at the dialog.
TEST_F(AccountsDialogTest, Screenshot)
{
    const char* path = std::getenv("KESTRAVA_SCREENSHOT");
    // Skipped in ordinary runs, since it produces a picture for a person to look at and checks
    // little by itself.
    if (!path)
        GTEST_SKIP() << "KESTRAVA_SCREENSHOT not set";
    stored("Groceries", 'E');
    AccountRecord& checking = stored("Main Checking", 'C', 1520.75);
    checking.reconcile = 'Y';
    setField(checking.acc_number, "000123456789");
    stored("Salary", 'I');
    stored("Visa", 'V');
    stored("House", 'A');
    open(checking);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    EXPECT_TRUE(dialog->grab().save(path));
}

} // namespace

TEST_F(AccountsDialogTest, OlderWindows1252NamesShowAsLettersAndTypedNamesAreCutAtACharacterBoundary)
{
    AccountRecord& old = stored("D\xE9penses caf\xE9", 'E');
    AccountRecord& bank = stored("Bank", 'B');
    // The literal is split because a hex escape takes in every hex digit that follows: "\x9634"
    // would be one oversized escape, not the byte 0x96 and then "34".
    setField(old.acc_number,
             "N\xB0 12\x96"
             "34");
    open(old);
    EXPECT_EQ(rowTexts(), (QStringList { "Bank", "Dépenses café" }));
    EXPECT_EQ(find<QLineEdit>("nameEdit")->text(), "Dépenses café");
    EXPECT_EQ(find<QLineEdit>("accountNumberEdit")->text(), "N° 12–34");
    // Moving on without a change keeps the older bytes.
    list()->setCurrentRow(0);
    EXPECT_EQ(std::string(old.name), "D\xE9penses caf\xE9");
    EXPECT_EQ(std::string(old.acc_number),
              "N\xB0 12\x96"
              "34");

    // 25 "ö" typed (key events with their text, as a keyboard layout sends them) are 50 bytes: the
    // name keeps the 12 that fit whole.
    QLineEdit* name = find<QLineEdit>("nameEdit");
    name->selectAll();
    for (int i = 0; i < 25; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0xF6)));
        QApplication::sendEvent(name, &press);
    }
    // The edit field accepts all 25 letters. The cut happens when the name is committed, on the
    // row change below.
    ASSERT_EQ(name->text(), QString(25, QChar(0xF6)));
    list()->setCurrentRow(1);
    // Each letter takes two bytes in UTF-8: twelve make 24 and a thirteenth would end at 26. A cut
    // at an odd byte would leave half a letter in the record.
    EXPECT_EQ(std::string(bank.name), QString(12, QChar(0xF6)).toStdString());
    EXPECT_EQ(rowTexts().count(QString(12, QChar(0xF6))), 1);
}
