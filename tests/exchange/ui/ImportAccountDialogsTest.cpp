/*
 * Tests how an import finds its target account through modal dialogs: picking one from a list,
 * cancelling, or creating a new one. As chooseAccount does not return until its dialog closes, a
 * test first queues the steps to perform and then makes the call; the dialog's own event loop runs
 * them. A step that opens a further dialog queues the step for that one before it clicks. The
 * chooser works on the fixture's database and message recorder, so results are checked as account
 * records and message texts.
 */
#include "exchange/ImportAccountChoice.h"
#include "exchange/ui/CImportAccountDlg.h"
#include "exchange/ui/CNewImportAccountDlg.h"
#include "exchange/ui/DialogImportAccountChooser.h"

#include "tests/exchange/ExchangeFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// Inheriting the database gives the tests direct use of db, ui and store. As a base class it is
// built before the members, so the chooser can bind to its parts.
class ImportAccountDialogsTest : public ::testing::Test, protected ExchangeDatabase
{
protected:
    ImportAccountDialogsTest()
    {
        checking = &addAccount("House Checking", 'C');
        addAccount("Visa", 'V');
        // An expense account can't be the target of an import. It is here so that the list's count
        // of 2 shows it was left out.
        addAccount("Groceries", 'E');
    }

    /// Runs step on the modal dialog of that class that opens next.
    template <typename Dialog> void onNextDialog(std::function<void(Dialog&)> step)
    {
        // A zero timer fires only when an event loop runs next, which here is the loop of the
        // dialog about to open. It must therefore be set before the call or click that opens the
        // dialog. The lambda holds its own copy of step, as onNextDialog has returned by then.
        QTimer::singleShot(0, [step] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            step(*dialog);
        });
    }
    // Finds the button by its visible caption, so a changed caption fails the test with a message
    // instead of passing without a click.
    static void click(QWidget& dialog, const QString& text)
    {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == text) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no button " << text.toStdString();
    }

    DialogImportAccountChooser chooser { db.accounts, ui, store, nullptr };
    AccountRecord* checking = nullptr;
};

TEST_F(ImportAccountDialogsTest, OkTakesThePreselectedAccount)
{
    onNextDialog<CImportAccountDlg>([](CImportAccountDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Select account");
        EXPECT_EQ(dialog.list()->count(), 2);
        // The file says "House Check", which is no account's full name, yet the similar "House
        // Checking" is selected.
        EXPECT_EQ(dialog.selectedName(), "House Checking");
        EXPECT_EQ(dialog.findChild<QLabel*>("accountNumber")->text(), "Account Number: 998877");
        click(dialog, "OK");
    });
    EXPECT_EQ(chooser.chooseAccount("House Check", 'B', std::string("998877")), checking);
}

TEST_F(ImportAccountDialogsTest, CancelGivesNone)
{
    onNextDialog<CImportAccountDlg>([](CImportAccountDlg& dialog) { click(dialog, "Cancel"); });
    EXPECT_EQ(chooser.chooseAccount("", 0, std::nullopt), nullptr);
}

// Walks through four dialogs in one chooseAccount call: list, create, list again, create again.
// The steps are nested because each is queued from inside the one before it.
TEST_F(ImportAccountDialogsTest, CreateNewAccountAfterARefusalAndABackStep)
{
    // Create, cancel back to the list, create again: first without a type, then with one.
    onNextDialog<CImportAccountDlg>([this](CImportAccountDlg& dialog) {
        onNextDialog<CNewImportAccountDlg>([this](CNewImportAccountDlg& create) {
            // The name and the kind both come from the file: type 'B' ticks the bank button.
            EXPECT_EQ(create.nameEdit()->text(), "Joint Savings");
            EXPECT_TRUE(create.findChild<QRadioButton*>("bankButton")->isChecked());
            onNextDialog<CImportAccountDlg>([this](CImportAccountDlg& again) {
                onNextDialog<CNewImportAccountDlg>([](CNewImportAccountDlg& second) {
                    // Selecting the prefilled name first makes the typed text replace it instead
                    // of adding to it.
                    second.nameEdit()->selectAll();
                    QTest::keyClicks(second.nameEdit(), "Visa");
                    click(second, "OK");
                    // The fixture already has an account named "Visa", so OK is refused and the
                    // dialog stays open with its contents for another try.
                    EXPECT_TRUE(second.isVisible());
                    second.nameEdit()->selectAll();
                    QTest::keyClicks(second.nameEdit(), "My Card");
                    auto* card = second.findChild<QRadioButton*>("creditCardButton");
                    // Clicks near the left edge, where the round mark is. The middle of a wide
                    // radio button can lie beyond its label, where a click has no effect.
                    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(6, card->height() / 2));
                    click(second, "OK");
                });
                QTest::mouseClick(again.createButton(), Qt::LeftButton);
            });
            click(create, "Cancel");
        });
        QTest::mouseClick(dialog.createButton(), Qt::LeftButton);
    });
    AccountRecord* made = chooser.chooseAccount("Joint Savings", 'B', std::nullopt);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::string(made->name), "My Card");
    // The button ticked by hand wins over the file's type 'B'.
    EXPECT_EQ(made->type, 'V');
    EXPECT_EQ(made->reconcile, 'Y');
    // Just the refused name left a message; stepping back and creating the account are silent.
    EXPECT_EQ(ui.takeMessages(), (std::vector<std::string> { "An account with that name already exists" }));
}

TEST_F(ImportAccountDialogsTest, NoButtonCheckedForOtherTypes)
{
    ImportAccountChoice choice(db.accounts, ui, store);
    // Built and accepted directly without being shown, so no queued step is needed. Type 'E' fits
    // none of the buttons, which leaves the account type at 0 and makes accept ask for one.
    CNewImportAccountDlg dialog(choice, "Name", 'E');
    EXPECT_EQ(dialog.accountType(), 0);
    dialog.accept();
    EXPECT_EQ(ui.takeMessages(), (std::vector<std::string> { "You Must select an Account Type" }));
}

// With no name to compare, the file's account type decides where the list starts, and OK depends
// on whether that found anything.
TEST_F(ImportAccountDialogsTest, WithoutANameTheListStartsAtAnAccountOfTheFilesKind)
{
    // A credit-card file without a name starts at the card; Enter then takes it.
    onNextDialog<CImportAccountDlg>([](CImportAccountDlg& dialog) {
        EXPECT_EQ(dialog.selectedName(), "Visa");
        EXPECT_TRUE(dialog.okButton()->isEnabled());
        click(dialog, "OK");
    });
    AccountRecord* card = chooser.chooseAccount("", 'V', std::nullopt);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(std::string(card->name), "Visa");

    // Without an account of the kind nothing is selected and OK waits for a choice: no
    // "Error locating account".
    onNextDialog<CImportAccountDlg>([this](CImportAccountDlg& dialog) {
        EXPECT_EQ(dialog.selectedName(), "");
        EXPECT_FALSE(dialog.okButton()->isEnabled());
        // Return must not get past the disabled OK button: with nothing selected there is no
        // account to give back.
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        dialog.list()->setCurrentRow(0);
        EXPECT_TRUE(dialog.okButton()->isEnabled());
        click(dialog, "OK");
    });
    // No account of type 'A' exists, so the result can only come from the row chosen by hand.
    EXPECT_EQ(chooser.chooseAccount("", 'A', std::nullopt), checking);
    EXPECT_TRUE(ui.takeMessages().empty());
}

} // namespace
