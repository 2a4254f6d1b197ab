/*
 * Checks the account book as it appears inside the main window: its parts, the shortcuts it shares
 * with the main menu, the account bar and two dialogs reached from it. Commands are sent through
 * the main frame or as key presses, and the effect is read from the book's own state. The main
 * frame passes commands on to the active book, so the tests need the book open and focused first.
 */
#include "AppUiFixture.h"

#include "app/CKvDoc.h"
#include "app/ui/SelectAccountDialog.h"
#include "book/ui/CAccountsBar.h"
#include "book/ui/CTrnFrame.h"
#include "book/ui/CTrnTopPane.h"
#include "book/ui/CTrnView.h"
#include "core/Database.h"
#include "resources/CommandIds.h"
#include "setup/ui/CAccountsDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace kestrava::test {
namespace {

    /// The account book window as the program opens it inside the main window.
    class AccountBookWindowTest : public AppUiFixture
    {
    protected:
        CTrnFrame* openBook()
        {
            startApp({ QString::fromStdString(makeDatabase("home.trn")), {} });
            frame().show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&frame()));
            CPersistentFrame* child = frame().child(ChildKind::AccountBook);
            // The result is null when the child window is missing or shows some other view;
            // callers check it before going on.
            auto* book = child ? qobject_cast<CTrnFrame*>(child->view()) : nullptr;
            if (book)
                book->view()->setFocus();
            return book;
        }
    };

    TEST_F(AccountBookWindowTest, OpensWithPaneBarAndBookAndTakesTheBookKeysFromTheMainMenu)
    {
        CTrnFrame* book = openBook();
        ASSERT_NE(book, nullptr);
        EXPECT_TRUE(book->pane()->isVisible());
        EXPECT_TRUE(book->accountsBar()->isVisible());
        ASSERT_NE(book->view()->book().currentAccount(), nullptr);
        EXPECT_EQ(book->accountsBar()->boldAccount(), book->view()->book().currentAccount()->acc_no);

        // Ctrl+A is a key of the main window's Transaction menu as well: it must run once, in the book.
        const int rows = book->view()->book().rowCount();
        // Two actions bound to the same key would make the shortcut ambiguous in Qt, and neither
        // would run. One extra row and the Adding mode prove that exactly one of them did.
        QTest::keyClick(book->view(), Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(book->view()->book().entryMode(), EntryMode::Adding);
        EXPECT_EQ(book->view()->book().rowCount(), rows + 1);
        EXPECT_FALSE(frame().commandState(cmd::Add).enabled);
    }

    TEST_F(AccountBookWindowTest, TheViewMenusAccountListHidesTheBarForTheNextRun)
    {
        CTrnFrame* book = openBook();
        ASSERT_NE(book, nullptr);
        EXPECT_TRUE(frame().commandState(cmd::AccountList).checked);
        frame().runCommand(cmd::AccountList);
        EXPECT_FALSE(book->accountsBar()->isVisible());
        EXPECT_FALSE(frame().commandState(cmd::AccountList).checked);
        // The choice is written to the settings at once, which is what the next run starts from.
        EXPECT_EQ(settings->getInt("AccBar", "Enabled", 1), 0);
    }

    TEST_F(AccountBookWindowTest, PropertiesInTheTreeMenuOpensTheAccountsDialog)
    {
        CTrnFrame* book = openBook();
        ASSERT_NE(book, nullptr);
        bool opened = false;
        // The trigger below does not return while the dialog is open. The timer is therefore set
        // beforehand and fires inside the dialog's own event loop, where it also has to dismiss
        // the dialog.
        QTimer::singleShot(0, [&opened] {
            auto* dialog = qobject_cast<CAccountsDlg*>(QApplication::activeModalWidget());
            opened = dialog != nullptr;
            if (dialog)
                dialog->reject();
        });
        book->accountsBar()->contextMenu()->actions().front()->trigger();
        EXPECT_TRUE(opened);
    }

    TEST_F(AccountBookWindowTest, GotoAccountOpensWithTheCurrentRowsOtherAccount)
    {
        CTrnFrame* book = openBook();
        ASSERT_NE(book, nullptr);
        ASSERT_GT(book->view()->book().rowCount(), 0);
        book->view()->book().selectRow(0, false, 0);
        // The name of the row's other account is looked up before the command runs, as the text
        // the dialog should open with.
        const TransactionRecord* row = book->view()->book().currentTransaction();
        ASSERT_NE(row, nullptr);
        const QString expected = QString::fromStdString(app->doc().database().accounts.nameOf(row->src_acc));
        QString preset;
        QTimer::singleShot(0, [&preset] {
            auto* dialog = qobject_cast<SelectAccountDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            preset = dialog->combo()->currentText();
            dialog->reject();
        });
        frame().runCommand(cmd::GotoAccount);
        // Guards the comparison that follows: if the dialog did not open, the preset would be
        // empty and would match an empty name.
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(preset, expected);
    }

} // namespace
} // namespace kestrava::test
