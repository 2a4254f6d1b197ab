/*
 * Drives the confirm dialog through its real widgets, first on its own and then from inside a
 * scheduled run. Where a test opens the dialog itself, it fills it with ConfirmValues, works the
 * fields by object name and reads back answer(), values() and the messages that ui collected.
 * Where the engine opens it, the dialog is modal and blocks the call, so the clicks are queued on
 * a timer before the run starts. Accounts, session, engine and ui are shared state from
 * ScheduleFixture.
 */
#include "budget/ui/CConfirmTrnDlg.h"

#include "tests/budget/ScheduleFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace kestrava::test {
namespace {

    class ConfirmTrnDlgTest : public testing::Test, public ScheduleFixture
    {
    protected:
        // Uses show() rather than a modal call, so the test keeps control and can look at the
        // dialog after a refused OK. Calling it again destroys the previous dialog, which gives
        // loops a fresh one per case but ends any reference or widget pointer taken from the old
        // one.
        CConfirmTrnDlg& open(const ConfirmValues& values)
        {
            dialog = std::make_unique<CConfirmTrnDlg>(session.db().accounts, session.formats(), ui);
            dialog->setValues(values);
            dialog->show();
            return *dialog;
        }
        // A valid debit-only payment that OK accepts as it stands, so a test has to spoil just the
        // one field it is about. Credit is left at its default.
        ConfirmValues rentPayment()
        {
            ConfirmValues values;
            values.date = day(2005, 6, 1);
            values.acc = std::int16_t(checking);
            values.src_acc = std::int16_t(rent);
            values.check_no = 12;
            values.item = "Rent";
            values.debit = 450;
            return values;
        }
        // EXPECT does not end the test, so an unknown object name is reported by name and null
        // still goes back to the caller.
        template <typename T> T* find(const char* name) const
        {
            T* widget = dialog->findChild<T*>(name);
            EXPECT_NE(widget, nullptr) << name;
            return widget;
        }
        void click(const char* button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
        // The first key replaces the selected text. Real key events are sent, so the field reacts
        // as it does to a user.
        void retype(const char* edit, const QString& text)
        {
            QLineEdit* line = find<QLineEdit>(edit);
            line->selectAll();
            QTest::keyClicks(line, text);
        }
        // findText gives -1 for a name that is not listed, and setting index -1 clears the choice.
        // The refusal cases use this by passing an empty name.
        void choose(const char* combo, const QString& name)
        {
            QComboBox* box = find<QComboBox>(combo);
            box->setCurrentIndex(box->findText(name));
        }

        // Being a member of the derived class, it is destroyed before the fixture base that holds
        // the session, formats and ui it was built with.
        std::unique_ptr<CConfirmTrnDlg> dialog;
    };

    TEST_F(ConfirmTrnDlgTest, ShowsTheTransactionWithSortedListsAndFocusInDebit)
    {
        open(rentPayment());
        EXPECT_EQ(dialog->windowTitle(), "Confirm Transaction");
        EXPECT_EQ(find<QLineEdit>("dateEdit")->text(), "01-Jun-05");
        EXPECT_TRUE(find<QLineEdit>("dateEdit")->isReadOnly());
        EXPECT_EQ(find<QLineEdit>("itemEdit")->text(), "Rent");
        EXPECT_EQ(find<QComboBox>("accountCombo")->currentText(), "Checking");
        EXPECT_EQ(find<QComboBox>("sourceCombo")->currentText(), "Rent");
        EXPECT_EQ(find<QLineEdit>("checkNoEdit")->text(), "12");
        EXPECT_EQ(find<QLineEdit>("debitEdit")->text(), "450.00");
        QStringList sources;
        for (int i = 0; i < find<QComboBox>("sourceCombo")->count(); ++i)
            sources << find<QComboBox>("sourceCombo")->itemText(i);
        // The list is compared in order, so this checks the sorting as well as the content.
        EXPECT_EQ(sources, QStringList({ "ASSET", "BUDGET", "Checking", "Food", "Rent", "Salary" }));
        // BUDGET may be a source, as the list above shows, but it is not offered as the owning
        // account.
        EXPECT_EQ(find<QComboBox>("accountCombo")->findText("BUDGET"), -1);
        QApplication::setActiveWindow(dialog.get());
        EXPECT_EQ(dialog->focusWidget(), find<QLineEdit>("debitEdit"));
    }

    TEST_F(ConfirmTrnDlgTest, OkTakesTheChangedValues)
    {
        open(rentPayment());
        retype("debitEdit", "475.25");
        retype("itemEdit", "Rent June");
        choose("sourceCombo", "Food");
        retype("checkNoEdit", "13");
        click("okButton");
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        // The accept code of QDialog and the dialog's own answer are separate values, and both
        // have to agree.
        EXPECT_EQ(dialog->answer(), ConfirmAnswer::Ok);
        const ConfirmValues values = dialog->values();
        EXPECT_DOUBLE_EQ(values.debit, 475.25);
        EXPECT_EQ(values.item, "Rent June");
        EXPECT_EQ(values.src_acc, food);
        // The account and the date were not touched, so they must come back as they were set.
        EXPECT_EQ(values.acc, checking);
        EXPECT_EQ(values.check_no, 13u);
        EXPECT_EQ(values.date, day(2005, 6, 1));
        EXPECT_TRUE(ui.messages.empty());
    }

    // One pair of choices, where an empty name means no choice, and the single message that OK
    // must answer with.
    struct RefusalCase
    {
        const char* account;
        const char* source;
        const char* message;
    };

    // The first two rows fix the order: with both accounts empty only the source is reported, and
    // once the source is Rent the missing account is. The last two rows hit the account type rule
    // from either side, first with the barred partner as source and then as owner.
    TEST_F(ConfirmTrnDlgTest, OkChecksTheAccountsInOrderAndStaysOpen)
    {
        const RefusalCase cases[] = {
            { "", "", "Invalid or Ambiguous source Account name" },
            { "", "Rent", "Invalid or Ambiguous Account name" },
            { "Checking", "Checking", "Account and Source Account must be different" },
            { "Salary", "Rent",
              "For Income or Asset type accounts, you cannot move funds to/from an Expense type account. First move "
              "them "
              "thru a real funds account such as Bank or Checking." },
            { "Food", "ASSET",
              "For Income or Asset type accounts, you cannot move funds to/from an Expense type account. First move "
              "them "
              "thru a real funds account such as Bank or Checking." },
        };
        for (const RefusalCase& c : cases) {
            open(rentPayment());
            choose("accountCombo", c.account);
            choose("sourceCombo", c.source);
            click("okButton");
            EXPECT_TRUE(dialog->isVisible()) << c.message;
            // Exactly one message means that OK stops at the first failed check. Taking the
            // messages also empties the list, or the next case would see this one's too.
            EXPECT_THAT(ui.takeMessages(), ElementsAre(c.message));
        }
    }

    TEST_F(ConfirmTrnDlgTest, UnknownAccountShowsNoChoiceUntilOneIsChosen)
    {
        ConfirmValues values = rentPayment();
        // No account has this id, so the combo has nothing to select and stays at -1.
        values.acc = 77;
        open(values);
        EXPECT_EQ(find<QComboBox>("accountCombo")->currentIndex(), -1);
        click("okButton");
        EXPECT_THAT(ui.takeMessages(), ElementsAre("Invalid or Ambiguous Account name"));
        choose("accountCombo", "Checking");
        click("okButton");
        EXPECT_EQ(dialog->answer(), ConfirmAnswer::Ok);
        EXPECT_EQ(dialog->values().acc, checking);
    }

    // QDialog itself tells just accepted from rejected, so a third outcome such as Skip has to be
    // read from answer().
    TEST_F(ConfirmTrnDlgTest, SkipAndCancelAreTheirOwnAnswers)
    {
        open(rentPayment());
        click("skipButton");
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->answer(), ConfirmAnswer::Skip);
        open(rentPayment());
        click("cancelButton");
        EXPECT_EQ(dialog->answer(), ConfirmAnswer::Cancel);
    }

    TEST_F(ConfirmTrnDlgTest, ScheduledRunAsksThroughTheDialog)
    {
        ScheduledRecord& record = addScheduled(checking, rent, day(2005, 6, 1), 45, 0, "Rent");
        record.confirm = 1;
        QtTransactionConfirmer confirmer(session.db().accounts, session.formats(), ui, nullptr);
        bool asked = false;
        // Must be queued before runDueScheduled, which does not return while the dialog is open.
        // The timer fires in the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto* shown = qobject_cast<CConfirmTrnDlg*>(QApplication::activeModalWidget());
            // ASSERT leaves just this lambda, not the test. The flag then stays false and the
            // check after the run fails as well.
            ASSERT_NE(shown, nullptr);
            asked = true;
            QLineEdit* debit = shown->findChild<QLineEdit*>("debitEdit");
            debit->selectAll();
            QTest::keyClicks(debit, "46");
            QTest::mouseClick(shown->findChild<QPushButton*>("okButton"), Qt::LeftButton);
        });
        EXPECT_EQ(engine.runDueScheduled(false, confirmer), 1);
        EXPECT_TRUE(asked);
        EXPECT_DOUBLE_EQ(lastTransaction().debit, 46);
        // The amount typed in the dialog goes into the new transaction and also back into the
        // schedule: 45 becomes 46 in both.
        EXPECT_DOUBLE_EQ(record.debit, 46);
        EXPECT_THAT(ui.messages, ElementsAre("1 Scheduled Transactions were created"));
    }

    // The hostile table of amounts and check numbers, typed into the dialog's own fields.
    TEST_F(ConfirmTrnDlgTest, NumbersThatDoNotReadAreRefusedAndTheDialogStaysOpen)
    {
        struct Case
        {
            const char* field;
            const char* text;
            const char* message;
        };
        const char* amount = "Please enter a number.";
        const char* check = "Please enter an integer between 0 and 32767.";
        // Several texts hold the letter O in place of a zero. Others are forms that a plain number
        // parser may accept, such as nan and inf, or are out of range: 1e400 overflows a double,
        // while 1e308 fits one and is still refused. The check number 32768 is one above the
        // limit.
        const Case cases[] = {
            { "debitEdit", "12.5O", amount },    { "debitEdit", "nan", amount },
            { "debitEdit", "inf", amount },      { "creditEdit", "-inf", amount },
            { "debitEdit", "1e308", amount },    { "debitEdit", "1e400", amount },
            { "debitEdit", "1,2,3", amount },    { "creditEdit", "1O0", amount },
            { "debitEdit", "12,34.5x", amount }, { "debitEdit", "99999999999999999999.99", amount },
            { "checkNoEdit", "32768", check },
        };
        for (const Case& c : cases) {
            open(rentPayment());
            retype(c.field, c.text);
            click("okButton");
            EXPECT_TRUE(dialog->isVisible()) << c.text;
            EXPECT_THAT(ui.takeMessages(), ElementsAre(c.message)) << c.text;
            // The focus must land on the refused field, so the user can correct it at once.
            EXPECT_EQ(dialog->focusWidget(), find<QLineEdit>(c.field)) << c.text;
        }
        // Blank is no amount at all, which a debit-only payment has in Credit.
        open(rentPayment());
        retype("creditEdit", "");
        click("okButton");
        EXPECT_EQ(dialog->answer(), ConfirmAnswer::Ok);
        EXPECT_TRUE(ui.takeMessages().empty());
    }

    TEST_F(ConfirmTrnDlgTest, ATypoNeitherStoresZeroNorOverwritesTheSchedule)
    {
        ScheduledRecord& record = addScheduled(checking, rent, day(2005, 6, 1), 45, 0, "Rent");
        record.confirm = 1;
        QtTransactionConfirmer confirmer(session.db().accounts, session.formats(), ui, nullptr);
        bool stayed = false;
        QTimer::singleShot(0, [&] {
            auto* shown = qobject_cast<CConfirmTrnDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(shown, nullptr);
            QLineEdit* debit = shown->findChild<QLineEdit*>("debitEdit");
            debit->selectAll();
            QTest::keyClicks(debit, "12.5O");
            QTest::mouseClick(shown->findChild<QPushButton*>("okButton"), Qt::LeftButton);
            stayed = shown->isVisible();
            // Cancel ends the modal loop that the refused OK left running. Without it
            // runDueScheduled would not return.
            QTest::mouseClick(shown->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
        });
        const int before = transactionCount();
        engine.runDueScheduled(false, confirmer);
        EXPECT_TRUE(stayed);
        EXPECT_EQ(transactionCount(), before);
        EXPECT_DOUBLE_EQ(record.debit, 45);
        // The refusal comes first, ahead of anything the run itself may report when it ends.
        EXPECT_EQ(ui.messages.front(), "Please enter a number.");
    }

    // Decimals off shows 42.60 as "43" and a regional format as "42,60": OK keeps the stored value.
    TEST_F(ConfirmTrnDlgTest, AStoredAmountLeftAloneComesBackExactly)
    {
        for (const bool regional : { false, true }) {
            locale = regional ? StaticLocale::deDE() : StaticLocale::enUS();
            // Set before open(), since the amounts are turned into text when the dialog is filled.
            // The first pass shows 42.60 as "43", the second as "42,60".
            session.formats().setFixedMode(!regional);
            session.formats().setUseDecimals(regional);
            ConfirmValues values = rentPayment();
            values.debit = 42.60;
            values.credit = 1234567.89;
            open(values);
            EXPECT_EQ(find<QLineEdit>("debitEdit")->text(), regional ? "42,60" : "43");
            click("okButton");
            EXPECT_EQ(dialog->answer(), ConfirmAnswer::Ok) << regional;
            // Compared exactly, not within a tolerance. Reading the shown "43" back would give 43
            // and change an amount the user never touched.
            EXPECT_EQ(dialog->values().debit, 42.60) << regional;
            EXPECT_EQ(dialog->values().credit, 1234567.89) << regional;
        }
    }

} // namespace
} // namespace kestrava::test
