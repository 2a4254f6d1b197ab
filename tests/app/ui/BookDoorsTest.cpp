/*
 * Drives the account book inside the running main window the way a user does: through menu items,
 * shortcuts, mouse clicks, the context menu of the account tree and modal dialogs. A typical test
 * opens a demo database, picks a row, acts on it and reads the result from the book, the document
 * or the widgets, and in one case from the pixels on the screen. A modal dialog blocks the call
 * that opens it, so the code answering it is always set up before the action.
 */
#include "AppUiFixture.h"
#include "MenuDoor.h"
#include "MenuDoors.h"

#include "app/CKvDoc.h"
#include "app/QuickRange.h"
#include "app/ui/HelpWindow.h"
#include "app/ui/MainToolBar.h"
#include "app/ui/SelectAccountDialog.h"
#include "book/ui/BookCommandActions.h"
#include "book/ui/CAccountsBar.h"
#include "book/ui/CMoveDialog.h"
#include "book/ui/CTrnFrame.h"
#include "book/ui/CTrnTopPane.h"
#include "book/ui/CTrnView.h"
#include "core/AccountRecord.h"
#include "core/Database.h"
#include "core/TextUtil.h"
#include "reports/ui/CAccSumView.h"
#include "resources/CommandIds.h"
#include "setup/ui/CAccountsDlg.h"
#include "setup/ui/NewAccountWizard.h"
#include "storage/DatabaseSession.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <csignal>
#include <cstring>
#include <sys/types.h>

namespace kestrava::test {
namespace {

    /// The account book's doors in the running program: menus, keys, the tree's menu, the dialogs.
    class BookDoorsTest : public AppUiFixture
    {
    protected:
        // Starts the program on the given database, or on a new demo database when none is given,
        // and returns the focused book, or null if it did not come up.
        CTrnFrame* openBook(const std::string& database = {})
        {
            const std::string path = database.empty() ? makeDatabase("home.trn") : database;
            // Chooses the Checking account only when the test has not stored an account itself. It
            // has to happen before the start, because the book reads its account from the settings
            // when it opens.
            if (settings->getString("Account Book", "Account", "").empty())
                settings->setString("Account Book", "Account", "Checking");
            startApp({ QString::fromStdString(path), {} });
            frame().show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&frame()));
            CPersistentFrame* child = frame().child(ChildKind::AccountBook);
            auto* book = child ? qobject_cast<CTrnFrame*>(child->view()) : nullptr;
            if (book)
                book->view()->setFocus();
            return book;
        }

        /// Presses OK in the question box that comes up next.
        static void answerOk()
        {
            // The call only prepares the answer, so it belongs directly before the step that
            // raises the question. Without it the test would hang in the open box.
            whenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
        }

        /// The first row showing an ordinary stored transaction (neither split owner nor member).
        static int ordinaryRow(CTrnFrame& book)
        {
            for (int row = 0; row < book.view()->book().rowCount(); ++row) {
                const TransactionRecord* t = book.view()->book().rowAt(row);
                // A positive src_acc means that the row has another account to refer to, which the
                // tests on moving, deleting and switching rely on. The result is -1 when no row
                // qualifies.
                if (!t->isSplitMember() && t->is_split == 0 && t->src_acc > 0)
                    return row;
            }
            return -1;
        }

        /// Adds an account, closed on a date, to a database before the program opens it.
        void addClosedAccount(const std::string& path, const std::string& name, DateValue closed)
        {
            // Works through a session of its own with a silent interface and closes it at the end,
            // so that the program later opens the finished file. The assertions leave only this
            // helper when they fail, not the calling test.
            FakeUserInterface quiet;
            NullViewObserver views;
            DatabaseSession session(quiet, locale, clock, views, cheapPasswords());
            ASSERT_TRUE(session.open(path));
            AccountRecord* account = session.db().accounts.findOrCreate(quiet, session.files(), name, 'B', 100, false,
                                                                        gmtDate(2004, 1, 1));
            ASSERT_NE(account, nullptr);
            // The closing date is set on the record in memory first and reaches the file only
            // through writeAccount.
            account->close_date = closed;
            ASSERT_TRUE(session.files().writeAccount(*account));
            session.close();
        }
    };

    TEST_F(BookDoorsTest, TheMainMenusUndoItemNamesWhatItUndoes)
    {
        CTrnFrame* book = openBook();
        ASSERT_NE(book, nullptr);
        const int row = ordinaryRow(*book);
        ASSERT_GE(row, 0);
        book->view()->selectRow(row, false, 0);
        QAction* undo = openMenuItem(frame(), cmd::EditUndo);
        ASSERT_NE(undo, nullptr);
        EXPECT_EQ(undo->text(), "&Undo\tCtrl+Z");

        QAction* remove = openMenuItem(frame(), cmd::Delete);
        ASSERT_NE(remove, nullptr);
        answerOk();
        remove->trigger();
        // The menu is opened anew before each look at the item, because its text depends on what
        // can be undone at that moment. After the undo the text is back to the plain form.
        undo = openMenuItem(frame(), cmd::EditUndo);
        EXPECT_EQ(undo->text(), "&Undo Delete Transaction\tCtrl+Z");
        EXPECT_TRUE(undo->isEnabled());
        undo->trigger();
        EXPECT_EQ(openMenuItem(frame(), cmd::EditUndo)->text(), "&Undo\tCtrl+Z");
    }

    /// Remembers the parts of a widget that are painted.
    class PaintWatch : public QObject
    {
    public:
        // Qt drops the filter by itself when this object is destroyed, so a watch may live shorter
        // than the widget it observes.
        explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
        QRegion painted;

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent*>(event)->region();
            // Returning false lets the event go on to the widget, so painting is observed but not
            // suppressed.
            return false;
        }
    };

    TEST_F(BookDoorsTest, ADeletionRedrawsTheOtherAccountsRowInTheSummaries)
    {
        CTrnFrame* book = openBook();
        ASSERT_NE(book, nullptr);
        ASSERT_TRUE(chooseMenu(frame(), cmd::WindowAccountSummaries));
        auto* sums = qobject_cast<CAccSumView*>(frame().child(ChildKind::AccountSummaries)->view());
        ASSERT_NE(sums, nullptr);
        // Tiling makes both windows visible side by side. A summaries window covered by the book
        // would receive no paint events, and the test would fail for the wrong reason.
        ASSERT_TRUE(chooseMenu(frame(), cmd::WindowTile));
        frame().activateChild(ChildKind::AccountBook);
        book->view()->setFocus();
        const int row = ordinaryRow(*book);
        ASSERT_GE(row, 0);
        // The other account is noted now, because the row that names it is gone after the
        // deletion.
        const int other = book->view()->book().rowAt(row)->src_acc;
        const int otherRow = sums->summaries().rowOf(other);
        ASSERT_GE(otherRow, 0);
        // Lets paints still waiting from the tiling and activation happen before the watch is set
        // up, so that they are not taken for the effect of the deletion.
        QApplication::processEvents();
        book->view()->selectRow(row, false, 0);
        PaintWatch watch(sums->viewport());
        answerOk();
        ASSERT_TRUE(chooseMenu(frame(), cmd::Delete));
        // Repainting is only requested during the command; the paint events arrive when the event
        // loop runs.
        QApplication::processEvents();
        // A strip over the full width of the view at the height of the other account's row. Any
        // painted part touching it is enough.
        const QRect otherRect(0, sums->rowTop(otherRow), sums->viewport()->width(), sums->rowHeight());
        EXPECT_TRUE(watch.painted.intersects(otherRect));
    }

    TEST_F(BookDoorsTest, TheMainMenusAccountItemNamesTheRowsOtherAccount)
    {
        CTrnFrame* book = openBook();
        ASSERT_NE(book, nullptr);
        const int row = ordinaryRow(*book);
        ASSERT_GE(row, 0);
        book->view()->selectRow(row, false, 0);
        const TransactionRecord* t = book->view()->book().currentTransaction();
        // The name is copied before the switch, since the current transaction is a different one
        // once the other account is shown.
        const std::string other = app->doc().database().accounts.nameOf(t->src_acc);
        QAction* item = openMenuItem(frame(), cmd::OtherAccount);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text().toStdString(), other);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        ASSERT_NE(book->view()->book().currentAccount(), nullptr);
        EXPECT_EQ(fieldText(book->view()->book().currentAccount()->name), other);
    }

    TEST_F(BookDoorsTest, TheWindowButtonsOfTheToolbarHaveTheirPromptsAndTips)
    {
        ASSERT_NE(openBook(), nullptr);
        const struct
        {
            int id;
            const char* prompt;
            const char* tip;
        } expected[] = {
            { cmd::WindowNetWorth, "Select the Net Worth Summary window", "NetWorth Window" },
            { cmd::WindowGraphs, "Select the Graph window", "Graphs Window" },
        };
        for (const auto& e : expected) {
            QAction* button = nullptr;
            // Toolbar buttons carry their command number as action data, which is how they are
            // matched with the table. Menu and toolbar must show the same prompt, but the tip
            // belongs to the button alone.
            for (QAction* action : frame().toolBar()->actions()) {
                if (action->data().toInt() == e.id)
                    button = action;
            }
            ASSERT_NE(button, nullptr) << e.id;
            EXPECT_EQ(button->statusTip(), e.prompt);
            EXPECT_EQ(button->toolTip(), e.tip);
            EXPECT_EQ(openMenuItem(frame(), e.id)->statusTip(), e.prompt);
        }
    }

    TEST_F(BookDoorsTest, StatusPromptsOfTheBookCommandsAreTheProgramsOwnTexts)
    {
        CTrnFrame* book = openBook();
        ASSERT_NE(book, nullptr);
        // The prompts are compared letter for letter, spelling and capitals included, so a change
        // to a text in the program has to be repeated here.
        const std::pair<int, const char*> prompts[] = {
            { cmd::Add, "Add a new Transactions, press <ESC> to exit add mode" },
            { cmd::Delete, "Delete Selected Transaction" },
            { cmd::Move, "Move selected transaction to another account" },
            { cmd::Split, "Splits Current transaction" },
            { cmd::Reconcile, "Reconcile current Transaction" },
            { cmd::UnReconcile, "UnReconcile the current transaction" },
            { cmd::Find, "Search for Transaction" },
            { cmd::FindNext, "Find Next transaction containing search string" },
            { cmd::NextAccount, "Move to next account" },
            { cmd::PreviousAccount, "Move to previous account" },
            { cmd::GotoAccount, "Display a specific account" },
            { cmd::DateRange, "Change the date range displayed" },
            { cmd::OtherAccount, "Switch to the associated account" },
            { cmd::FlagField, "Toggles the display of the optional Flag Column" },
            { cmd::DescendingSort, "Either ascending or descending sort" },
            { cmd::SortDate, "Sort Transactions by date" },
            { cmd::SortItem, "Sort alphabetically by item description" },
            { cmd::SortAccount, "Sort transactions Alphabetically by source account" },
            { cmd::SortCheckNumber, "Sort transactions according to check number" },
            { cmd::SortDebit, "Sort Transactions according to Debit amount" },
            { cmd::SortCredit, "Sort Transactioins according to Credit amount" },
            { cmd::SortReconciled, "Sort by reconciled flag" },
            { cmd::SortFlag, "Sort by value of flag field" },
        };
        for (const auto& [id, prompt] : prompts) {
            QAction* item = openMenuItem(frame(), id);
            ASSERT_NE(item, nullptr) << id;
            EXPECT_EQ(item->statusTip(), prompt) << id;
            // The same prompt on the book's own right-click menu.
            if (QAction* own = book->actions()->action(id)) {
                EXPECT_EQ(own->statusTip(), prompt) << id;
            }
        }

        // Moving onto an item in an open menu puts its prompt into the status bar.
        QAction* add = openMenuItem(frame(), cmd::Add);
        // The lookup of the menu relies on the action being a child object of the menu that shows
        // it; otherwise the cast gives null.
        QMenu* menu = qobject_cast<QMenu*>(add->parent());
        ASSERT_NE(menu, nullptr);
        // Opening the menu from the menu bar and then making the item active imitates the pointer
        // moving onto it, without triggering the command.
        frame().menuBar()->setActiveAction(menu->menuAction());
        menu->setActiveAction(add);
        EXPECT_EQ(frame().statusText(), "Add a new Transactions, press <ESC> to exit add mode");
        menu->close();

        // The toolbar's buttons keep their short tips.
        for (QAction* button : frame().toolBar()->actions()) {
            if (button->data().toInt() == cmd::Add) {
                EXPECT_EQ(button->toolTip(), "Add");
            }
        }
    }

    TEST_F(BookDoorsTest, TheTreesBudgetAmountAndAddAccountAreOfferedAndThePanesChartLinksOpenTheGraphs)
    {
        CTrnFrame* book = openBook();
        ASSERT_NE(book, nullptr);
        CAccountsBar* bar = book->accountsBar();
        const AccountRecord* groceries = app->doc().database().accounts.byName("Groceries");
        ASSERT_NE(groceries, nullptr);
        QTreeWidgetItem* item = bar->itemOf(groceries->acc_no);
        ASSERT_NE(item, nullptr);
        QTreeWidget* tree = bar->tree();
        // The item has to be scrolled into view first: the position sent with the menu request is
        // the centre of its rectangle in the visible area, and that position selects the account.
        tree->scrollToItem(item);
        emit tree->customContextMenuRequested(tree->visualItemRect(item).center());
        // Looking up a command that is not in the menu inserts false, so a missing item fails the
        // checks below just as a disabled one does.
        std::map<int, bool> enabled;
        for (QAction* action : bar->contextMenu()->actions())
            enabled[action->data().toInt()] = action->isEnabled();
        bar->contextMenu()->close();
        EXPECT_TRUE(enabled[cmd::Accounts]);
        EXPECT_TRUE(enabled[cmd::ModifyAccountBudget]);
        EXPECT_TRUE(enabled[cmd::NewAccountWizard]);

        // "Add Account" leads to the New Account Wizard.
        bool wizardShown = false;
        // The wizard runs modally inside the trigger call, so this timer is the only way to see it
        // and close it again.
        QTimer::singleShot(0, [&wizardShown] {
            auto* wizard = qobject_cast<NewAccountWizard*>(QApplication::activeModalWidget());
            wizardShown = wizard != nullptr;
            if (wizard)
                wizard->reject();
        });
        // The loop goes through the menu once more because the first pass only noted the enabled
        // states.
        for (QAction* action : bar->contextMenu()->actions()) {
            if (action->data().toInt() == cmd::NewAccountWizard)
                action->trigger();
        }
        EXPECT_TRUE(wizardShown);

        CTrnTopPane* pane = book->pane();
        EXPECT_NE(pane->pageText().find("app:BudgetVsActual"), std::string::npos);
        bool requested = false;
        QObject::connect(pane, &CTrnTopPane::chartRequested, [&requested] { requested = true; });
        // Stands for a click on the link in the pane. The signal must be passed on as a chart
        // request, and the main frame must answer it by bringing the graphs to the front.
        emit pane->anchorClicked(QUrl("app:BudgetVsActual"));
        EXPECT_TRUE(requested);
        EXPECT_EQ(frame().activeChild(), frame().child(ChildKind::Graphs));
    }

    TEST_F(BookDoorsTest, ANewDatabaseShowsNoAccountWithoutMarkupInThePane)
    {
        startApp();
        // The program starts without a file here, and the new database has no account yet, so the
        // pane has to show its text for that case.
        ASSERT_TRUE(app->newDatabase(QString::fromStdString(dir.file("empty.trn"))));
        CPersistentFrame* child = frame().child(ChildKind::AccountBook);
        auto* book = child ? qobject_cast<CTrnFrame*>(child->view()) : nullptr;
        ASSERT_NE(book, nullptr);
        const QString text = book->pane()->toPlainText();
        EXPECT_TRUE(text.contains("No Account Selected")) << text.toStdString();
        // An entity visible in the plain text would mean that the markup was escaped or shown raw
        // instead of being interpreted.
        EXPECT_FALSE(text.contains("&nbsp")) << text.toStdString();
    }

    TEST_F(BookDoorsTest, AnAccountThatLeavesTheRangeLeavesTheBookWithoutAnAccount)
    {
        const std::string path = makeDatabase("home.trn");
        addClosedAccount(path, "Old Savings", gmtDate(2005, 5, 1));
        // Has to be stored before openBook, which would otherwise choose Checking.
        settings->setString("Account Book", "Account", "Old Savings");
        CTrnFrame* book = openBook(path);
        ASSERT_NE(book, nullptr);
        // An account closed on 1 May 2005 still belongs to the range the book opens with. This is
        // the starting point for the change below, which moves the start of the range to 1 June.
        ASSERT_NE(book->view()->book().currentAccount(), nullptr);
        ASSERT_EQ(fieldText(book->view()->book().currentAccount()->name), "Old Savings");

        whenModal<QDialog>([](QDialog* dialog) {
            // The quick range buttons are found by object name, "quick" followed by the number of
            // the enum value. If the button is missing the dialog is rejected, so the test fails
            // on the date check instead of hanging.
            if (auto* button = dialog->findChild<QPushButton*>(QString("quick%1").arg(int(QuickRange::CurrentMonth))))
                button->click();
            else
                dialog->reject();
        });
        QTest::keyClick(book->view(), Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(app->doc().dateRange().from, gmtDate(2005, 6, 1));
        EXPECT_EQ(book->view()->book().currentAccount(), nullptr);
        EXPECT_EQ(book->view()->rowCount(), 0);
        EXPECT_TRUE(book->pane()->toPlainText().contains("No Account Selected"));
    }

    TEST_F(BookDoorsTest, OneEnterTakesAUniqueBeginningInMoveAndGotoAccount)
    {
        CTrnFrame* book = openBook();
        ASSERT_NE(book, nullptr);
        const int row = ordinaryRow(*book);
        ASSERT_GE(row, 0);
        book->view()->selectRow(row, false, 0);
        // The number identifies the transaction after the move, when its row in this book no
        // longer exists.
        const int trnNo = book->view()->book().currentTransaction()->trn_no;
        const int rows = book->view()->book().rowCount();

        // Move: "Sav" is the beginning of Savings only.
        bool stayedOpen = false;
        whenModal<CMoveDialog>([&stayedOpen](CMoveDialog* dialog) {
            QTest::keyClicks(dialog->combo()->lineEdit(), "Sav");
            QTest::keyClick(dialog->combo()->lineEdit(), Qt::Key_Return);
            // One press of Enter must both complete the name and accept the dialog. If it is still
            // visible, a second press would have been needed; rejecting it lets the test go on and
            // report that.
            stayedOpen = dialog->isVisible();
            if (stayedOpen)
                dialog->reject();
        });
        QTest::keyClick(book->view(), Qt::Key_M, Qt::ControlModifier);
        EXPECT_FALSE(stayedOpen);
        EXPECT_EQ(book->view()->book().rowCount(), rows - 1);
        const AccountRecord* savings = app->doc().database().accounts.byName("Savings");
        ASSERT_NE(savings, nullptr);
        bool moved = false;
        // The row count alone would also fall after a deletion, so the transaction is looked up by
        // its number in the target account.
        for (const TransactionRecord* t : savings->trns)
            moved = moved || t->trn_no == trnNo;
        EXPECT_TRUE(moved);

        // Goto Account: "Vi" is the beginning of Visa only.
        stayedOpen = false;
        whenModal<SelectAccountDialog>([&stayedOpen](SelectAccountDialog* dialog) {
            // This dialog opens with the other account of the current row already filled in, and
            // typing into that text would not give the beginning "Vi".
            dialog->combo()->lineEdit()->clear();
            QTest::keyClicks(dialog->combo()->lineEdit(), "Vi");
            QTest::keyClick(dialog->combo()->lineEdit(), Qt::Key_Return);
            stayedOpen = dialog->isVisible();
            if (stayedOpen)
                dialog->reject();
        });
        QTest::keyClick(book->view(), Qt::Key_G, Qt::ControlModifier);
        EXPECT_FALSE(stayedOpen);
        ASSERT_NE(book->view()->book().currentAccount(), nullptr);
        EXPECT_EQ(fieldText(book->view()->book().currentAccount()->name), "Visa");
    }

    TEST_F(BookDoorsTest, AbortingAnAddedRowByClickingAnotherLeavesOnlyThatRowSelected)
    {
        CTrnFrame* book = openBook();
        ASSERT_NE(book, nullptr);
        CTrnView* view = book->view();
        const int rows = view->book().rowCount();
        ASSERT_GT(rows, 2);
        // Moves to the last row, so that the added row comes directly below the row whose colour
        // is examined at the end.
        QTest::keyClick(view, Qt::Key_End);
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(view->book().rowCount(), rows + 1);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Tab);
        // Typing into the second field gives the new row some content. Leaving it by a click then
        // raises a question, which is answered further down.
        QTest::keyClicks(QApplication::focusWidget(), "Lunch");
        QTest::qWait(50);

        const int target = view->firstVisibleRow();
        answerOk();
        // The click lands 2 pixels below the top edge of the target row. It has to abort the added
        // row and select the clicked one in a single step.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(30, view->rowTop(target) + 2));
        ASSERT_EQ(view->book().rowCount(), rows);
        ASSERT_EQ(view->book().currentRow(), target);
        // Gives the window system time to show the repainted view before the screen is captured.
        QTest::qWait(100);

        // What the screen shows, from the window's backing store: the old last row is plain again.
        const int oldLast = rows - 1;
        // The old last row must lie completely between the header and the lower edge of the view;
        // otherwise the pixel picked below would belong to something else.
        ASSERT_GE(view->rowTop(oldLast), view->headerHeight());
        ASSERT_LT(view->rowTop(oldLast) + view->rowHeight(), view->viewport()->height());
        const QImage shot = frame().screen()->grabWindow(frame().winId()).toImage();
        // The point lies 2 pixels from the left edge at half the height of the row. It is
        // translated to window coordinates and, for the image, multiplied by the pixel ratio: at a
        // ratio of 2, (10, 200) becomes (20, 400).
        const QPoint spot = view->viewport()->mapTo(&frame(), QPoint(2, view->rowTop(oldLast) + view->rowHeight() / 2));
        const QColor seen = shot.pixelColor(spot * shot.devicePixelRatio());
        // Rows alternate between two greens, the darker one on odd row numbers, counted from 0.
        const QColor plain = oldLast % 2 ? QColor(224, 239, 224) : QColor(241, 250, 241);
        const bool highlighted = view->book().rowAt(oldLast)->highlight != 0;
        // A row with a highlight has a colour of its own, so only the check against the grey value
        // applies to it.
        if (!highlighted) {
            EXPECT_EQ(seen.name(), plain.name());
        }
        EXPECT_NE(seen.name(), QColor(200, 200, 200).name());
    }

    TEST_F(BookDoorsTest, ThePasswordPromptTakesAnOlderVersionsTwelveCharactersWhole)
    {
        const std::string path = dir.file("locked.trn");
        // The callback changes the header while the demo database is being made, so the program
        // finds the old form of password in the file.
        ASSERT_TRUE(makeDemoDatabase(path, clock, [](AccountFileHeader& header) {
            // A password kept as text from an older version: twelve letters, bit 7 set.
            const std::string password = "ABCDEFGHIJKL";
            std::memset(header.password, 0, sizeof header.password);
            // Each letter is stored with its top bit set: 'A' is 0x41 and becomes 0xC1. The rest
            // of the field stays zero from the line above.
            for (std::size_t i = 0; i < password.size(); ++i)
                header.password[i] = char(password[i] | 0x80);
        }));
        int prompts = 0;
        // The prompt comes up inside startApp, which does not return until it is answered. A
        // repeating timer looks for an open dialog every 20 ms and can also deal with a message
        // box or a second prompt.
        QTimer answers;
        answers.setInterval(20);
        QObject::connect(&answers, &QTimer::timeout, [&prompts] {
            if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
                ++prompts;
                auto* edit = dialog->findChild<QLineEdit*>();
                // A second prompt means that the password was refused. It is cancelled so that
                // startApp can return, and the count then makes the test fail.
                if (prompts > 1 || !edit) {
                    dialog->reject();
                } else {
                    // The prompt takes as many characters as a password can be set with (64), so the
                    // twelve of an older version are taken whole.
                    EXPECT_EQ(edit->maxLength(), 64);
                    // The letters are typed in lower case although the stored password is in
                    // capitals, so the comparison has to ignore case for the old form too.
                    QTest::keyClicks(edit, "abcdefghijkl");
                    dialog->accept();
                }
            } else if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                box->button(QMessageBox::Ok)->click();
            }
        });
        answers.start();
        startApp({ QString::fromStdString(path), {} });
        answers.stop();
        EXPECT_EQ(prompts, 1);
        EXPECT_TRUE(app->doc().isOpen());
    }

    TEST_F(BookDoorsTest, HelpFromTheAccountsDialogComesUpInFrontOfIt)
    {
        CTrnFrame* book = openBook();
        ASSERT_NE(book, nullptr);
        QWidget* helpOwner = nullptr;
        bool helpShown = false;
        whenModal<CAccountsDlg>([&](CAccountsDlg* dialog) {
            auto* help = dialog->findChild<QPushButton*>("helpButton");
            if (help)
                help->click();
            // The help window has to be a child of the dialog: a modal dialog blocks the windows
            // that are not below it, and help owned by the main window could be neither used nor
            // kept in front.
            auto* window = dialog->findChild<HelpWindow*>();
            helpShown = window && window->isVisible();
            helpOwner = window ? window->parentWidget() : nullptr;
            // Waiting here, while the dialog is still open, makes sure that the help really
            // reaches the screen and is not merely marked as visible.
            EXPECT_TRUE(window && QTest::qWaitForWindowExposed(window));
            dialog->reject();
        });
        QAction* accounts = openMenuItem(frame(), cmd::Accounts);
        ASSERT_NE(accounts, nullptr);
        accounts->trigger();
        EXPECT_TRUE(helpShown);
        EXPECT_NE(helpOwner, nullptr);
        EXPECT_NE(helpOwner, &frame());
        // It stays open for reading once the dialog is gone.
        auto* help = frame().findChild<HelpWindow*>();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
    }

    TEST_F(BookDoorsTest, ArrangeIconsMovesOnlyMinimizedWindows)
    {
        CTrnFrame* book = openBook();
        ASSERT_NE(book, nullptr);
        CPersistentFrame* bookFrame = frame().child(ChildKind::AccountBook);
        CPersistentFrame* graphs = frame().child(ChildKind::Graphs);
        ASSERT_NE(graphs, nullptr);
        bookFrame->showNormal();
        // A position that arranging could not produce by chance, so an unwanted move of the open
        // window would be noticed.
        bookFrame->setGeometry(50, 40, 500, 300);
        graphs->showMinimized();
        // The reference is taken after the graphs were minimized, so that any effect of that step
        // is not blamed on the arranging.
        const QRect normal = bookFrame->geometry();
        QAction* arrange = openMenuItem(frame(), cmd::WindowArrange);
        ASSERT_NE(arrange, nullptr);
        arrange->trigger();
        EXPECT_EQ(bookFrame->geometry(), normal);
        EXPECT_TRUE(graphs->isMinimized());
        // QRect::bottom is the last row inside the rectangle: in an area 600 pixels high, an icon
        // resting on the lower edge has its bottom at 599.
        EXPECT_EQ(graphs->geometry().bottom(), frame().mdiArea()->viewport()->height() - 1);
        EXPECT_EQ(graphs->geometry().left(), 0);
    }

    TEST_F(BookDoorsTest, TheCalculatorStartedBeforeIsRaisedRatherThanStartedAgain)
    {
        // A stand-in calculator on a PATH of its own, which notes each start and then waits.
        const QString bin = QString::fromStdString(dir.file("bin"));
        QDir().mkpath(bin);
        const QString starts = QString::fromStdString(dir.file("starts"));
        QFile script(bin + "/xcalc");
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The shell replaces itself with sleep, so the process number the program holds remains
        // that of the waiting process. Sleep is given with its full path because PATH holds only
        // the folder of the script.
        script.write(QString("#!/bin/sh\necho started >> '%1'\nexec /bin/sleep 30\n").arg(starts).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin));
        // Puts the old PATH back on leaving the test, also when an assertion ends it early, so
        // later tests do not inherit the changed one.
        const auto restorePath = qScopeGuard([path] { qputenv("PATH", path); });
        ASSERT_NE(openBook(), nullptr);
        std::vector<long long> raised;
        // The raiser is replaced so that no real window is needed. It notes the process number and
        // returns true to report that the calculator was brought forward.
        frame().calculator().setRaiser([&raised](long long pid) {
            raised.push_back(pid);
            return true;
        });
        QAction* calculator = openMenuItem(frame(), cmd::Calculator);
        ASSERT_NE(calculator, nullptr);
        calculator->trigger();
        // The shell creates the file before it writes the line: wait for the line itself.
        const auto started = [&starts] {
            QFile file(starts);
            return file.open(QIODevice::ReadOnly) && file.readAll().contains("started");
        };
        // The second trigger must not come before the script is known to run, or a second start
        // could not be told from a slow first one.
        ASSERT_TRUE(QTest::qWaitFor(started, 5000));
        calculator->trigger();
        // Of the two triggers only the second may reach the raiser; the first had no running
        // calculator to raise.
        ASSERT_EQ(raised.size(), 1u);
        QFile noted(starts);
        ASSERT_TRUE(noted.open(QIODevice::ReadOnly));
        EXPECT_EQ(noted.readAll().count("started"), 1);
        ::kill(pid_t(raised.front()), SIGTERM);
    }

    TEST_F(BookDoorsTest, TheAboutBoxTellsWhatTheProgramDoesNow)
    {
        startApp();
        QString text;
        // The text is copied while the box is open, and accepting it lets the trigger below
        // return. If the label is missing the text stays empty and the feature checks fail.
        whenModal<QDialog>([&text](QDialog* dialog) {
            if (auto* label = dialog->findChild<QLabel*>("aboutText"))
                text = label->text();
            dialog->accept();
        });
        QAction* about = openMenuItem(frame(), cmd::About);
        ASSERT_NE(about, nullptr);
        about->trigger();
        // The features are matched without regard to case, so they may stand at the start of a
        // sentence or in the middle.
        for (const char* feature :
             { "account books", "scheduled transactions", "statement import", "graphs", "yearly archives", "backups" })
            EXPECT_TRUE(text.contains(feature, Qt::CaseInsensitive)) << feature << ": " << text.toStdString();
    }

    TEST_F(BookDoorsTest, TheAboutBoxNamesTheLicenceAndTheMissingWarranty)
    {
        startApp();
        QString text;
        whenModal<QDialog>([&text](QDialog* dialog) {
            if (auto* label = dialog->findChild<QLabel*>("aboutText"))
                text = label->text();
            dialog->accept();
        });
        QAction* about = openMenuItem(frame(), cmd::About);
        ASSERT_NE(about, nullptr);
        about->trigger();
        // Unlike the feature names, these notices have to appear with exactly this wording and
        // these capitals.
        for (const char* notice :
             { "Copyright ©", "GNU General Public License, version 3 or (at your option) any later",
               "ABSOLUTELY NO WARRANTY" })
            EXPECT_TRUE(text.contains(notice)) << notice << ": " << text.toStdString();
    }

} // namespace
} // namespace kestrava::test
