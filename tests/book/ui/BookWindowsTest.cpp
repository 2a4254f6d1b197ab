/*
 * Drives the account book through a real main window and checks the rows, the summary page, the
 * accounts tree and the settings that result. Tests load records first; openFrame() then
 * recalculates and connects view, commands, menu actions, summary pane and accounts bar, so
 * records loaded later need another openFrame(). A pick in the bar goes through the commands to
 * the book and then refills the pane, while signals from the view carry changes back to the bar.
 * Questions are answered from a script in the fake user interface, and steps for dialogs are
 * queued, both before the command that needs them.
 */
#include "book/BookCommandIds.h"
#include "book/BookCommands.h"
#include "book/ui/BookCommandActions.h"
#include "book/ui/CAccountsBar.h"
#include "book/ui/CFindDialog.h"
#include "book/ui/CModifySel.h"
#include "book/ui/CMoveDialog.h"
#include "book/ui/CTrnTopPane.h"
#include "book/ui/CTrnView.h"
#include "book/ui/QtCommandDialogs.h"
#include "tests/book/BookFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QSplitter>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>

namespace kestrava::test {
namespace {

    /// The account book frame as the program builds it: summary pane over the view, accounts bar beside.
    class BookWindowsTest : public ::testing::Test, protected BookDatabase
    {
    protected:
        // The type letter matters to the tree test, which looks for Checking, type C, under the
        // first group and Salary, type I, under the second.
        BookWindowsTest()
            : checking(addAccount("Checking", 'C'))
            , groceries(addAccount("Groceries", 'E'))
            , rent(addAccount("Rent", 'E'))
            , salary(addAccount("Salary", 'I'))
        {
            checking.start_bal = 1000;
            document.attachLedger(ledger);
        }

        // This overload hides the load() of the base class, which is why the call below is
        // qualified. It fixes month and year and lets the test choose the owning account.
        TransactionRecord& load(const AccountRecord& owner, int source, int day, double debit, const std::string& item)
        {
            return BookDatabase::load(owner, source, bookDay(2005, 6, day), debit, 0, item);
        }

        // Can be called again within a test: the old window is replaced, and the plain pointers to
        // view, actions, pane and bar are set anew because they belong to one window.
        void openFrame(const std::string& account = "Checking")
        {
            ledger.recalculate(true);
            db.accounts.rebuildRange(db.range);
            frame = std::make_unique<QMainWindow>();
            view = new CTrnView(ledger, ui, formats, settings, document, true);
            document.attach(ledger, view->book());
            document.forwardTo(view);
            dialogs = std::make_unique<QtCommandDialogs>(frame.get());
            commands = std::make_unique<BookCommands>(view->book(), *dialogs);
            actions = new BookCommandActions(*view, *commands, frame.get());
            pane = new CTrnTopPane(ui, formats);
            // The pane is given a function and not an account, so a later fill() can show
            // whichever account the book is on by then.
            pane->setAccountSource([this]() -> const AccountRecord* { return view->book().currentAccount(); });
            // The pane is added first and so sits on top. The splitter takes over both widgets,
            // and the frame in turn takes over the splitter.
            auto* splitter = new QSplitter(Qt::Vertical);
            splitter->addWidget(pane);
            splitter->addWidget(view);
            frame->setCentralWidget(splitter);
            accountsBar = new CAccountsBar(db.accounts, formats, frame.get());
            accountsBar->restorePlacement(*frame, settings);
            accountsBar->rebuild();
            QObject::connect(view, &CTrnView::accountsBarSelect, accountsBar, &CAccountsBar::selectAccount);
            QObject::connect(view, &CTrnView::accountsBarRebuild, accountsBar, &CAccountsBar::rebuild);
            QObject::connect(view, &CTrnView::accountsBarRefresh, accountsBar, &CAccountsBar::refreshAccount);
            QObject::connect(accountsBar, &CAccountsBar::accountPicked, [this](int accountNo) {
                // When the book switches by itself, the bar's selection follows and may report a
                // pick of the account already shown. Returning here keeps that echo from switching
                // again and from being counted.
                if (view->book().currentAccount() && view->book().currentAccount()->acc_no == accountNo)
                    return;
                ++picks;
                commands->switchTo(accountNo);
                // Switching the book does not refill the pane in this setup, so it is done here;
                // tests that call switchTo() themselves have to call fill() too.
                pane->fill();
            });
            settings.setString("Account Book", "Account", account);
            frame->resize(1000, 420);
            frame->show();
            frame->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
            pane->initialUpdate();
            splitter->setSizes({ CTrnTopPane::preferredHeight(view->font()), 400 });
            view->start();
            // The book takes up its account in view->start(), so the pane is filled after it.
            pane->fill();
            view->setFocus();
        }

        void saveShot(QWidget* widget, const char* name)
        {
            // Pictures are written only when this variable names a directory. Unset and empty both
            // give an empty array, and no check depends on the pictures.
            const QByteArray dir = qgetenv("KESTRAVA_SHOT_DIR");
            if (!dir.isEmpty())
                widget->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
        }

        /// Runs `step` on the dialog that opens next, then lets the command go on.
        template <typename Dialog> void onNextDialog(std::function<void(Dialog&)> step)
        {
            // Has to be called before the command that opens the dialog, since that command does
            // not return until the dialog is closed.
            QTimer::singleShot(0, [step] {
                auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
                ASSERT_NE(dialog, nullptr);
                step(*dialog);
            });
        }

        // Item texts from the top row to the bottom one, so a single comparison checks both which
        // rows are shown and their order.
        std::vector<std::string> items() const
        {
            std::vector<std::string> out;
            for (int row = 0; row < view->book().rowCount(); ++row)
                out.push_back(view->book().cellText(row, BookColumns::Item));
            return out;
        }
        QString plainPane() const { return pane->document()->toPlainText(); }

        AccountRecord &checking, &groceries, &rent, &salary;
        std::unique_ptr<QMainWindow> frame;
        CTrnView* view = nullptr;
        std::unique_ptr<QtCommandDialogs> dialogs;
        std::unique_ptr<BookCommands> commands;
        BookCommandActions* actions = nullptr;
        CTrnTopPane* pane = nullptr;
        CAccountsBar* accountsBar = nullptr;
        // Counts the picks that really switched the account; those stopped by the check in
        // openFrame() are left out.
        int picks = 0;
    };

    TEST_F(BookWindowsTest, DeleteKeyOnMarkedRowsAndUndoThroughTheMenuAction)
    {
        load(checking, groceries.acc_no, 1, 10, "bread");
        load(checking, rent.acc_no, 2, 700, "rent");
        load(checking, groceries.acc_no, 3, 20, "milk");
        openFrame();
        view->toggleMark(0);
        view->toggleMark(2);
        ASSERT_EQ(view->marks().count(), 2);
        ui.expectOkCancel("Are you sure want to delete the selected Transactions?", true);
        QTest::keyClick(view, Qt::Key_Delete);
        EXPECT_EQ(items(), std::vector<std::string> { "rent" });
        EXPECT_EQ(view->marks().count(), 0);

        // Brings the action's text and enabled state up to date after the deletion; a disabled
        // action would ignore the trigger below.
        actions->updateStates();
        EXPECT_EQ(actions->action(bookcmd::Undo)->text(), "&Undo Delete Transaction");
        EXPECT_TRUE(actions->action(bookcmd::Undo)->isEnabled());
        actions->action(bookcmd::Undo)->trigger();
        // Of the two deleted rows a single one, milk, comes back and bread stays deleted. After
        // that there is nothing more to undo, so the menu text loses its "Delete Transaction".
        EXPECT_EQ(items(), (std::vector<std::string> { "rent", "milk" }));
        EXPECT_EQ(actions->action(bookcmd::Undo)->text(), "&Undo");
        EXPECT_TRUE(ui.scriptDone());
    }

    TEST_F(BookWindowsTest, ClickingTheDebitTitleTwiceSortsAscendingThenDescending)
    {
        load(checking, groceries.acc_no, 1, 30, "a");
        load(checking, groceries.acc_no, 2, 10, "b");
        load(checking, groceries.acc_no, 3, 20, "c");
        openFrame();
        // The position of Debit among the visible columns depends on whether the flag column is
        // hidden, so it is worked out and not written as a fixed number.
        const int column = BookColumns::visibleIndexOf(BookColumns::Debit, view->book().hideFlag());
        const ColumnSpec& titleColumn = view->columns()[std::size_t(column)];
        // A point a little inside the title and halfway down the header, clear of the column's
        // edge.
        const QPoint title(titleColumn.x + 10, view->headerHeight() / 2);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, title);
        // The amounts are a 30, b 10 and c 20, so ascending order gives b, c, a. The second click
        // on the same title reverses it.
        EXPECT_EQ(items(), (std::vector<std::string> { "b", "c", "a" }));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, title);
        EXPECT_EQ(items(), (std::vector<std::string> { "a", "c", "b" }));
        actions->updateStates();
        // The sort was chosen by mouse, yet the menu has to show the same column and direction.
        EXPECT_TRUE(actions->action(bookcmd::DescendingSort)->isChecked());
        EXPECT_TRUE(actions->action(bookcmd::SortDebit)->isChecked());
    }

    TEST_F(BookWindowsTest, FindThroughItsDialogFindsTheGroupedAmount)
    {
        load(checking, groceries.acc_no, 1, 30, "a");
        load(checking, rent.acc_no, 2, 1234.5, "big");
        openFrame();
        onNextDialog<CFindDialog>([this](CFindDialog& d) {
            // The title ends in a space, and the comparison is exact.
            EXPECT_EQ(d.windowTitle(), "Find Transaction ");
            saveShot(&d, "find-dialog.png");
            // Typed without a thousands separator and with one decimal, although amounts are shown
            // in the form 1,500.00. The search has to find row 1 all the same.
            d.edit()->setText("1234.5");
            d.accept();
        });
        QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(view->book().currentRow(), 1);
        EXPECT_EQ(ui.statuses.back(), "Ready");
    }

    TEST_F(BookWindowsTest, MoveAndModifyDialogsCheckAndCollectTheirFields)
    {
        load(checking, groceries.acc_no, 1, 30, "a");
        load(checking, groceries.acc_no, 2, 10, "b");
        openFrame();
        onNextDialog<CMoveDialog>([this](CMoveDialog& d) {
            saveShot(&d, "move-dialog.png");
            // No account matches "zz", so accept() reports the name and leaves the dialog open.
            // "Ren" fits Rent alone among the four accounts and is enough to close it.
            d.combo()->setEditText("zz");
            d.accept();
            EXPECT_TRUE(d.isVisible());
            d.combo()->setEditText("Ren");
            d.accept();
        });
        QTest::keyClick(view, Qt::Key_M, Qt::ControlModifier);
        EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "Invalid or Ambiguous Account name" });
        // The move applied to the current row, which was a, so b is left in Checking.
        EXPECT_EQ(items(), std::vector<std::string> { "b" });

        load(checking, groceries.acc_no, 3, 5, "c");
        // The new record was loaded behind the open view, so a fresh window is needed to
        // recalculate and show b and c together.
        openFrame();
        view->book().selectRow(0, false, 0);
        view->clearMarks();
        view->markAll();
        onNextDialog<CModifySel>([this](CModifySel& d) {
            saveShot(&d, "modify-selected-dialog.png");
            EXPECT_EQ(d.windowTitle(), "Modify Selected Transactions");
            d.flagEdit()->setText("Q");
            d.accept();
        });
        ui.expectOkCancel(
            "Are you sure you want to modify the selected Transactions?\n\nThis operation cannot be undone.", true);
        actions->updateStates();
        // Triggering a disabled action does nothing, and the loop below would then fail without
        // showing why.
        ASSERT_TRUE(actions->action(bookcmd::ModifySelected)->isEnabled());
        actions->action(bookcmd::ModifySelected)->trigger();
        for (int row = 0; row < view->book().rowCount(); ++row)
            EXPECT_EQ(view->book().rowAt(row)->flag, 'Q');
    }

    // A lower-case flag could never be found (Search upper-cases its criterion), and "nan" in Debit was stored.
    TEST_F(BookWindowsTest, ModifySelectedStaysOpenOnANumberThatDoesNotReadAndStoresFlagsUpperCase)
    {
        load(checking, groceries.acc_no, 1, 10, "a");
        load(checking, rent.acc_no, 2, 20, "b");
        openFrame();
        view->book().selectRow(0, false, 0);
        view->clearMarks();
        view->markAll();
        // Both variables are filled inside the step, which runs while trigger() is still waiting
        // on the dialog, so capturing them by reference works.
        bool stayed = false;
        std::vector<std::string> refusals;
        onNextDialog<CModifySel>([&](CModifySel& d) {
            d.flagEdit()->setText("z");
            d.debitEdit()->setText("nan");
            d.accept();
            // Read between the two attempts, because after trigger() returns the dialog is closed
            // either way. Taking the messages here ties them to the refused attempt.
            stayed = d.isVisible();
            refusals = ui.takeMessages();
            // An empty field asks for no change of the amount, so the second accept() goes through
            // with just the flag.
            d.debitEdit()->clear();
            d.accept();
        });
        // One answer is queued, since the refused first attempt must not lead to the question.
        ui.expectOkCancel(
            "Are you sure you want to modify the selected Transactions?\n\nThis operation cannot be undone.", true);
        actions->updateStates();
        actions->action(bookcmd::ModifySelected)->trigger();
        EXPECT_TRUE(stayed);
        EXPECT_EQ(refusals, std::vector<std::string> { "Please enter a number." });
        for (int row = 0; row < view->book().rowCount(); ++row) {
            // The flag typed as "z" has to arrive as 'Z' in both records.
            EXPECT_EQ(view->book().rowAt(row)->flag, 'Z');
            EXPECT_TRUE(std::isfinite(view->book().rowAt(row)->debit));
        }
    }

    TEST_F(BookWindowsTest, SummaryPaneShowsTheFiguresWithRedNegativesAndRunsAppLinksInAnyCase)
    {
        load(checking, groceries.acc_no, 1, 1500, "laptop");
        openFrame();
        saveShot(frame.get(), "account-book-frame.png");
        saveShot(pane, "summary-pane.png");
        const std::string page = pane->pageText();
        EXPECT_NE(page.find("<span id=\"accname\">Checking</span>"), std::string::npos);
        // The account starts at 1000 and pays 1500, which gives -500. The markup is searched in
        // pageText() because the colour is lost in the plain text.
        EXPECT_NE(page.find("id=\"EndBal\"><font color=red>-500.00</font>"), std::string::npos);
        EXPECT_NE(page.find("id=\"Debit\">1,500.00<"), std::string::npos);
        EXPECT_TRUE(plainPane().contains("(Checking account)"));

        QStringList charts;
        QObject::connect(pane, &CTrnTopPane::chartRequested, [&](const QString& chart, int accountNo) {
            charts << chart;
            EXPECT_EQ(accountNo, checking.acc_no);
        });
        pane->appCommand("SubCatChart");
        // The link's scheme comes in capitals and must still be recognised, while the chart's name
        // keeps its own upper and lower case.
        emit pane->anchorClicked(QUrl("APP:BudgetVsActual"));
        EXPECT_EQ(charts, (QStringList { "SubCatChart", "BudgetVsActual" }));
        // Following a link must not make the pane leave its page, so the account's name is still
        // there.
        EXPECT_TRUE(plainPane().contains("Checking"));
    }

    TEST_F(BookWindowsTest, AccountsBarTreeFollowsTheBookAndPickingAGroupChangesNothing)
    {
        load(checking, groceries.acc_no, 1, 10, "a");
        openFrame();
        saveShot(accountsBar, "accounts-bar.png");
        QTreeWidget* tree = accountsBar->tree();
        ASSERT_EQ(tree->topLevelItemCount(), 5);
        EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(0), "Salary");
        // 1000 less the payment of 10 is 990, and the tree shows it without decimals.
        EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), "Checking  $990");
        EXPECT_TRUE(accountsBar->itemOf(checking.acc_no)->font(0).bold());

        // A group heading stands for no account, so the book stays on Checking and no pick is
        // counted.
        tree->setCurrentItem(tree->topLevelItem(3));
        EXPECT_EQ(view->book().currentAccount(), &checking);
        EXPECT_EQ(picks, 0);

        tree->setCurrentItem(accountsBar->itemOf(rent.acc_no));
        EXPECT_EQ(view->book().currentAccount(), &rent);
        // One pick gives one switch. A count of 2 would mean that the bar's own update after the
        // switch was taken for another pick.
        EXPECT_EQ(picks, 1);
        EXPECT_TRUE(accountsBar->itemOf(rent.acc_no)->font(0).bold());
        EXPECT_FALSE(accountsBar->itemOf(checking.acc_no)->font(0).bold());
        EXPECT_TRUE(plainPane().contains("Rent"));

        accountsBar->savePlacement(*frame, settings);
        // The default passed is 0, which is no dock area, so a setting that was never written
        // fails the check.
        EXPECT_EQ(settings.getInt("AccBar", "Area", 0), int(Qt::LeftDockWidgetArea));
        EXPECT_TRUE(CAccountsBar::enabledSetting(settings));
    }

    TEST_F(BookWindowsTest, AnAccountNameWithMarkupIsTextInTheTreeAndThePane)
    {
        setField(groceries.name, "<a href=\"app:SubCatChart\">x</a>");
        // The field keeps 25 bytes: what is left is still markup.
        const std::string hostile(fieldText(groceries.name));
        // The rest of the test means something only if the shortened name still looks like the
        // start of a link, so it stops here otherwise.
        ASSERT_EQ(hostile, "<a href=\"app:SubCatChart\"");
        load(checking, groceries.acc_no, 1, 10, "a");
        openFrame("Checking");
        // The switch goes straight to the commands and not through the bar, so nothing else
        // refills the pane.
        commands->switchTo(groceries.acc_no);
        pane->fill();
        saveShot(pane, "summary-pane-markup-name.png");
        // The name appears letter for letter in the rendered text only if its markup was not read
        // as HTML.
        EXPECT_TRUE(plainPane().contains(QString::fromStdString(hostile)));
        // The page keeps exactly its own two links, and the name is in neither.
        QStringList links;
        // Links are kept as a character format on pieces of text, so every fragment of every block
        // is visited to collect them.
        for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().anchorHref().isEmpty())
                    continue;
                // The text of a link would contain "app:" if the account's name had become part of
                // one.
                EXPECT_FALSE(it.fragment().text().contains("app:"));
                // One link can be spread over several fragments, so each target is listed once, in
                // the order of the page.
                if (!links.contains(it.fragment().charFormat().anchorHref()))
                    links << it.fragment().charFormat().anchorHref();
            }
        }
        EXPECT_EQ(links, (QStringList { "app:BudgetVsActual", "app:SubCatChart" }));
        // The balance follows the name in the item's text, hence a comparison of the start only.
        EXPECT_TRUE(accountsBar->itemOf(groceries.acc_no)->text(0).startsWith(QString::fromStdString(hostile)));
    }

} // namespace
} // namespace kestrava::test
