// The ways to the budget: the Setup menu and the accounts bar's Budget Amount.
#include "AppUiFixture.h"

#include "app/CKvDoc.h"
#include "book/ui/CAccountsBar.h"
#include "book/ui/CTrnFrame.h"
#include "budget/ui/CBudgetAmountDlg.h"
#include "budget/ui/CBudgetListBox.h"
#include "budget/ui/CBudgetSetupDlg.h"
#include "core/AccountRecord.h"
#include "core/Database.h"
#include "core/TextUtil.h"
#include "resources/CommandIds.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace kestrava::test {
namespace {

    // Opens a test database in the real main window and reaches the budget dialogs as a user does,
    // from a menu entry or from the accounts bar's context menu. Triggering either entry blocks in
    // a modal dialog, so the tests queue a zero timer first; it fires inside the dialog's own
    // event loop, reads or fills the dialog and closes it. Results come back through locals
    // captured by reference, which the checks after the trigger read. openBook has to run before
    // the other helpers, because they work on the running frame and its open database. The last
    // test is disabled and writes a picture and a PDF instead.
    class BudgetDoorsTest : public AppUiFixture
    {
    protected:
        CTrnFrame* openBook()
        {
            startApp({ QString::fromStdString(makeDatabase("home.trn")), {} });
            frame().show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&frame()));
            CPersistentFrame* child = frame().child(ChildKind::AccountBook);
            // Null when no account book window came up or its view is of another class, so callers
            // assert on the result before they go on.
            return child ? qobject_cast<CTrnFrame*>(child->view()) : nullptr;
        }

        QAction* menuAction(const QString& menuTitle, const QString& text)
        {
            for (QAction* top : frame().menuBar()->actions()) {
                if (top->text() != menuTitle || !top->menu())
                    continue;
                // The menu is not popped up here, so its signal is sent by hand; whatever updates
                // the entries on opening runs before the action is looked up and its state read.
                emit top->menu()->aboutToShow();
                for (QAction* action : top->menu()->actions())
                    if (action->text() == text)
                        return action;
            }
            return nullptr;
        }

        AccountRecord* firstOfType(AccountType type)
        {
            for (AccountRecord* a : app->doc().database().accounts.range())
                if (a->type == type)
                    return a;
            return nullptr;
        }
    };

    TEST_F(BudgetDoorsTest, SetupMenuOpensBudgetSetupOnTheOpenDatabase)
    {
        ASSERT_NE(openBook(), nullptr);
        QAction* budget = menuAction("&Setup", "&Budget");
        ASSERT_NE(budget, nullptr);
        EXPECT_TRUE(budget->isEnabled());
        EXPECT_EQ(budget->statusTip(), "Setup or View Budget information");
        // Stays -1 if the timer finds no budget setup dialog, which makes the check for more than
        // zero rows fail.
        int rows = -1;
        QTimer::singleShot(0, [&rows] {
            auto* dialog = qobject_cast<CBudgetSetupDlg*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            rows = dialog->list()->count();
            QTest::mouseClick(dialog->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
        });
        budget->trigger();
        EXPECT_GT(rows, 0);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }

    TEST_F(BudgetDoorsTest, BudgetAmountInTheAccountsBarChangesTheExpenseAccount)
    {
        CTrnFrame* book = openBook();
        ASSERT_NE(book, nullptr);
        AccountRecord* expense = firstOfType('E');
        AccountRecord* checking = firstOfType('C');
        ASSERT_TRUE(expense && checking);

        // Right-click on a Checking account: the menu's Budget Amount is disabled, and so is the command.
        CAccountsBar* bar = book->accountsBar();
        QTreeWidget* tree = bar->tree();
        const auto rightClick = [&](int accountNo) {
            QTreeWidgetItem* item = bar->itemOf(accountNo);
            // The click position is the centre of the row in viewport coordinates, so the row is
            // scrolled into view before its rectangle is taken.
            tree->scrollToItem(item);
            emit tree->customContextMenuRequested(tree->visualItemRect(item).center());
            bar->contextMenu()->hide();
        };
        // Fetched by position, so the text check below guards against a reordered menu.
        QAction* budgetAmount = bar->contextMenu()->actions().at(1);
        ASSERT_EQ(budgetAmount->text(), "Budget Amount");
        rightClick(checking->acc_no);
        EXPECT_FALSE(budgetAmount->isEnabled());
        EXPECT_FALSE(frame().commandState(cmd::ModifyAccountBudget).enabled);

        rightClick(expense->acc_no);
        EXPECT_TRUE(budgetAmount->isEnabled());
        EXPECT_EQ(app->doc().currentAccount(), expense->acc_no);
        QString named;
        QTimer::singleShot(0, [&named] {
            auto* dialog = qobject_cast<CBudgetAmountDlg*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (auto* label = dialog->findChild<QLabel*>("accountName"))
                named = label->text();
            dialog->field()->setText("123.45");
            dialog->accept();
        });
        budgetAmount->trigger();
        // The record was fetched before the dialog ran, so this also relies on the edit being made
        // in that same record.
        EXPECT_DOUBLE_EQ(expense->budget_amt, 123.45);
        // The dialog names the envelope it changes.
        EXPECT_EQ(named,
                  QString("Budget amount for %1:").arg(QString::fromStdString(std::string(fieldText(expense->name)))));
    }

    // Not part of the normal run: the dialog and its printout on the demo database, for looking at
    // by eye. Run with --gtest_also_run_disabled_tests and KESTRAVA_SHOTS=<folder>.
    TEST_F(BudgetDoorsTest, DISABLED_BudgetSetupPictures)
    {
        const QString folder = qEnvironmentVariable("KESTRAVA_SHOTS", QDir::tempPath());
        ASSERT_NE(openBook(), nullptr);
        CKvDoc& doc = app->doc();
        CBudgetSetupDlg dialog({ doc.ledger(), doc.ui(), doc.session().files(), doc.formats(), doc.settings(), {} },
                               &frame());
        dialog.show();
        // Gives the event loop 200 ms to lay out and paint the dialog before it is grabbed.
        QTest::qWait(200);
        EXPECT_TRUE(dialog.grab().save(folder + "/budget_setup.png"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder + "/budget_print.pdf");
        printer.setPageSize(QPageSize(QPageSize::Letter));
        EXPECT_TRUE(dialog.print(printer));
    }

} // namespace
} // namespace kestrava::test
