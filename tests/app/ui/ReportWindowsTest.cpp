// The report windows inside the program: account summaries, net worth, search and its results,
// driven through the menus, keys and dialogs the user has.
#include "AppUiFixture.h"

#include "app/CKvDoc.h"
#include "book/ui/CTrnFrame.h"
#include "book/ui/CTrnTopPane.h"
#include "book/ui/CTrnView.h"
#include "core/AccountRecord.h"
#include "core/Database.h"
#include "core/Ledger.h"
#include "core/TextUtil.h"
#include "exchange/ui/CExportDlg.h"
#include "reports/AccountSummaries.h"
#include "reports/ui/BudgetAmountDialog.h"
#include "reports/ui/CAccSumView.h"
#include "reports/ui/CNetWorthView.h"
#include "reports/ui/CRptView.h"
#include "reports/ui/CSearchDialog.h"
#include "resources/CommandIds.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>

namespace kestrava::test {
namespace {

    // Runs the program on the demo database with its main window shown, and offers helpers to
    // reach a child window, choose a menu item and answer a modal window.
    class ReportWindowsTest : public AppUiFixture
    {
    protected:
        void SetUp() override
        {
            startApp({ QString::fromStdString(makeDatabase("home.trn")), {} });
            frame().show();
            // Keyboard shortcuts such as Ctrl+W only work in an active window, so no test starts
            // before this one is.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
        }

        CKvDoc& doc() { return app->doc(); }

        // Null both when no window of the kind is open and when its view has another type, so
        // callers check the result before using it.
        template <typename View> View* viewOf(ChildKind kind)
        {
            CPersistentFrame* child = frame().child(kind);
            return child ? qobject_cast<View*>(child->view()) : nullptr;
        }

        // Brings up the account summaries by their shortcut and gives the view the focus, so that
        // the menu commands chosen next act on it.
        CAccSumView* summaries()
        {
            QTest::keyClick(&frame(), Qt::Key_W, Qt::ControlModifier);
            auto* view = viewOf<CAccSumView>(ChildKind::AccountSummaries);
            if (view)
                view->setFocus();
            return view;
        }

        /// Chooses the menu item of the menu bar shown now, as the user would.
        bool choose(int id)
        {
            for (QAction* top : frame().menuBar()->actions()) {
                if (QMenu* menu = top->menu()) {
                    // The menu never really opens here, so the signal is sent by hand; anything
                    // that fills the menu or sets its states on opening has then run before the
                    // search.
                    emit menu->aboutToShow();
                    // trigger() does nothing on a disabled action, so a disabled item counts as
                    // not found and the caller's check fails instead of the test going on without
                    // effect.
                    if (QAction* item = find(menu, id); item && item->isEnabled()) {
                        // Returns only after the command has run, with any modal dialog it opens.
                        // An answer to that dialog has to be queued before choose() is called.
                        item->trigger();
                        return true;
                    }
                }
            }
            return false;
        }

        // Searches depth first by the command number kept in the action's data. A submenu entry is
        // entered but never returned itself. Actions without data read as 0, so 0 is no usable id
        // here.
        QAction* find(QMenu* menu, int id)
        {
            for (QAction* action : menu->actions()) {
                if (action->menu()) {
                    emit action->menu()->aboutToShow();
                    if (QAction* inner = find(action->menu(), id))
                        return inner;
                } else if (action->data().toInt() == id) {
                    return action;
                }
            }
            return nullptr;
        }

        /// Runs `answer` on the next modal window, once it is up.
        void whenModal(std::function<void(QWidget*)> answer)
        {
            // The timer fires on the next pass of an event loop, which is the one the modal window
            // runs. It must be set directly before the command that opens the window; if no modal
            // window is up when it fires, the answer is dropped, and the test has to notice that
            // from its results.
            QTimer::singleShot(0, [answer] {
                QWidget* modal = QApplication::activeModalWidget();
                if (modal)
                    answer(modal);
            });
        }

        static std::vector<std::string> names(const CAccSumView& view)
        {
            std::vector<std::string> out;
            for (const AccountRecord* a : view.summaries().rows())
                out.emplace_back(fieldText(a->name));
            return out;
        }
    };

    TEST_F(ReportWindowsTest, StandardWindowsExistFromTheStartWithTheirContent)
    {
        auto* sums = viewOf<CAccSumView>(ChildKind::AccountSummaries);
        ASSERT_NE(sums, nullptr);
        // One row for each account, as nothing is filtered yet.
        EXPECT_EQ(sums->rowCount(), int(doc().database().accounts.range().size()));
        auto* worth = viewOf<CNetWorthView>(ChildKind::NetWorth);
        ASSERT_NE(worth, nullptr);
        EXPECT_NE(worth->pageText().find("<h1>NetWorth Summary as of"), std::string::npos);
        // The page is already complete at this point, not the placeholder shown while it is being
        // built.
        EXPECT_EQ(worth->pageText().find("Please wait"), std::string::npos);
        // The results window is not one of the standard windows; it appears with the first search.
        EXPECT_EQ(frame().child(ChildKind::SearchResults), nullptr);
    }

    TEST_F(ReportWindowsTest, SummariesSortFilterAndOpenAnAccountFromTheMenus)
    {
        CAccSumView* view = summaries();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(frame().menuNumber(), 121);
        // Income accounts are listed at first, so choosing the item once takes them out.
        ASSERT_TRUE(choose(cmd::ShowIncome));
        for (const AccountRecord* a : view->summaries().rows())
            EXPECT_NE(a->type, 'I');
        ASSERT_TRUE(choose(cmd::SumSortBalance));
        ASSERT_TRUE(choose(cmd::SumDescending));
        const auto& rows = view->summaries().rows();
        // Compares each row with the one before it, from the second on. Equal balances may stand
        // in either order.
        for (std::size_t i = 1; i < rows.size(); ++i)
            EXPECT_GE(rows[i - 1]->balance, rows[i]->balance);
        EXPECT_TRUE(frame().commandState(cmd::SumDescending).checked);

        // A double click on a row opens its account in the account book.
        const int row = 2;
        // Copied before the double click, since the row list is a reference into the view and the
        // click changes the current account and the active window.
        const std::string name(fieldText(rows[std::size_t(row)]->name));
        // The vertical middle of the third row, in the coordinates of the viewport. The click goes
        // to the viewport because that is the widget which receives the mouse in a scrolling view.
        const QPoint cell(20, view->rowTop(row) + view->rowHeight() / 2);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
        EXPECT_EQ(doc().database().accounts.nameOf(doc().currentAccount()), name);
        EXPECT_EQ(frame().activeChild(), frame().child(ChildKind::AccountBook));
    }

    // Choosing the same column twice has to end where it began: eight columns, seven with the type
    // hidden, eight again.
    TEST_F(ReportWindowsTest, HidingAColumnAndShowingItAgainComesBackToTheComputedLayout)
    {
        CAccSumView* view = summaries();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(choose(cmd::ColumnType));
        EXPECT_EQ(view->columns().size(), 7u);
        ASSERT_TRUE(choose(cmd::ColumnType));
        EXPECT_EQ(view->columns().size(), 8u);
        // The round trip must not leave stored column positions behind, which would take the place
        // of the computed ones.
        EXPECT_FALSE(view->savedPositionsValid());
    }

    TEST_F(ReportWindowsTest, ModifyAccountBudgetOnAnExpenseRowOnly)
    {
        CAccSumView* view = summaries();
        ASSERT_NE(view, nullptr);
        const auto& rows = view->summaries().rows();
        int expense = -1;
        int checking = -1;
        for (int i = 0; i < int(rows.size()); ++i) {
            // Keeps the first expense row, while the search below keeps the last row of type 'C'.
            // Both start at -1, so a missing type fails the assertions after the loop.
            if (rows[std::size_t(i)]->type == 'E' && expense < 0)
                expense = i;
            if (rows[std::size_t(i)]->type == 'C')
                checking = i;
        }
        ASSERT_GE(expense, 0);
        ASSERT_GE(checking, 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          QPoint(20, view->rowTop(checking) + view->rowHeight() / 2));
        // The command follows the selected row: it is disabled here, on an account that is not an
        // expense.
        EXPECT_FALSE(frame().commandState(cmd::ModifyAccountBudget).enabled);

        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          QPoint(20, view->rowTop(expense) + view->rowHeight() / 2));
        AccountRecord* account = view->currentAccount();
        ASSERT_EQ(account, rows[std::size_t(expense)]);
        // Each text that is not an amount the files can hold is refused with its message, the dialog
        // stays and the account keeps its amount.
        const double stored = account->budget_amt;
        std::vector<QString> refusals;
        QString named;
        // Everything in this handler happens while choose() below is still waiting for the dialog,
        // so the local variables it refers to are alive.
        whenModal([&refusals, &named](QWidget* modal) {
            auto* dialog = qobject_cast<BudgetAmountDialog*>(modal);
            if (!dialog)
                return;
            if (auto* label = dialog->findChild<QLabel*>("accountName"))
                named = label->text();
            // Several of these would pass a plain conversion to double: "nan" and "inf" are read
            // as such, and 1e308 is finite but huge. 1e400 is beyond the range of a double,
            // "12.5O" ends in the letter O, and "1,2,3" has commas that do not group thousands.
            for (const char* text : { "not a number", "nan", "inf", "-inf", "1e308", "1e400", "12.5O", "1,2,3", "",
                                      "  ", "99999999999999999999.99" }) {
                dialog->field()->setText(text);
                // Queued before accept(), because the message box opens inside that call and
                // blocks it until this timer closes the box.
                QTimer::singleShot(0, [&refusals] {
                    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                        refusals.push_back(box->text());
                        box->accept();
                    }
                });
                dialog->accept();
                EXPECT_TRUE(dialog->isVisible()) << text;
            }
            // A valid amount at last closes the dialog; without it the menu command would never
            // return.
            dialog->field()->setText("321.50");
            dialog->accept();
        });
        ASSERT_TRUE(choose(cmd::ModifyAccountBudget));
        // One message for each of the eleven texts, and none for the amount that was accepted.
        EXPECT_EQ(refusals, std::vector<QString>(11, "Please enter a number."));
        // Makes sure the account did not hold 321.50 already, as the next check would then prove
        // nothing.
        EXPECT_NE(stored, 321.5);
        EXPECT_DOUBLE_EQ(account->budget_amt, 321.5);
        EXPECT_EQ(named,
                  QString("Enter new Budget Amount for %1:")
                      .arg(QString::fromStdString(std::string(fieldText(account->name)))));
    }

    TEST_F(ReportWindowsTest, ATypedChangeRedrawsTheRowsWithoutRebuildingTheSummaries)
    {
        CAccSumView* view = summaries();
        ASSERT_NE(view, nullptr);
        const int rebuilds = view->rebuildCount();
        AccountRecord* checking = doc().database().accounts.byName("Checking");
        ASSERT_NE(checking, nullptr);
        TransactionRecord& t = *checking->trns.back();
        // The ledger needs the transaction as it was before the change, so a copy is taken before
        // the debit is raised by 10.
        const TransactionRecord before = t;
        t.debit += 10;
        doc().ledger().rebalance(*checking, t, before, FlagModified);
        // The summaries keep their row list when only amounts change; a rebuild would raise this
        // count.
        EXPECT_EQ(view->rebuildCount(), rebuilds);
        const int row = view->summaries().rowOf(checking->acc_no);
        ASSERT_GE(row, 0);
        // The cell text is compared with the live balance put through the same formatting, so it
        // shows that the row reads the account's current amount and no copy from the last rebuild.
        EXPECT_EQ(AccountSummaries::cellText(*view->summaries().rows()[std::size_t(row)], AccountSummaries::colEndBal,
                                             doc().formats()),
                  doc().formats().plainAmount(checking->balance));
    }

    TEST_F(ReportWindowsTest, NetWorthFollowsChangesButNotAnAccountSwitch)
    {
        auto* worth = viewOf<CNetWorthView>(ChildKind::NetWorth);
        ASSERT_NE(worth, nullptr);
        // Builds whatever page is still due from the start, so that the count taken next stays put
        // until the test itself causes a change.
        worth->takeInUpdates();
        const int generations = worth->generations();
        doc().updateViews(nullptr, 0, -1, CKvHint::hintAccountSwitched);
        // Switching the account changes no amount, so no new page may be queued for it.
        EXPECT_FALSE(worth->generationPending());
        DateRange range = doc().dateRange();
        // The last day of the range gives the page its "as of" date, which the final check looks
        // for as 31-May-05.
        range.to = gmtDate(2005, 5, 31, 23);
        doc().setDateRange(range);
        // Updates one after the other build no page each: one follows once they pause.
        const int during = worth->generations();
        doc().updateViews(nullptr, 0, -1, 0);
        doc().updateViews(nullptr, 0, -1, CKvHint::hintReload);
        // Neither update has built a page on the spot; together they leave one pending.
        EXPECT_EQ(worth->generations(), during);
        EXPECT_TRUE(worth->generationPending());
        // Waits with the event loop running, which the delayed build needs, and returns as soon as
        // it is done or after five seconds.
        EXPECT_TRUE(QTest::qWaitFor([worth] { return !worth->generationPending(); }, 5000));
        EXPECT_GT(worth->generations(), generations);
        EXPECT_NE(worth->pageText().find("as of 31-May-05"), std::string::npos);
    }

    TEST_F(ReportWindowsTest, NetWorthIsTitledNetWorthAndShowsNoCreditCardsForARoundingRest)
    {
        ASSERT_TRUE(choose(cmd::WindowNetWorth));
        ASSERT_EQ(frame().activeChild(), frame().child(ChildKind::NetWorth));
        EXPECT_EQ(frame().activeChild()->windowTitle(), "NetWorth");
        auto* worth = viewOf<CNetWorthView>(ChildKind::NetWorth);
        ASSERT_NE(worth, nullptr);
        int cards = 0;
        for (AccountRecord* a : doc().database().accounts.all()) {
            // In doubles 0.1 + 0.2 - 0.3 is about 5.6e-17 and not zero. The first credit card gets
            // this remainder and the others exactly 0, so their sum is nonzero but far below a
            // cent.
            if (a->type == 'V')
                a->balance = cards++ == 0 ? 0.1 + 0.2 - 0.3 : 0.0;
        }
        // Without a credit card account the line would be missing from the page for another reason
        // and the test would show nothing.
        ASSERT_GT(cards, 0);
        doc().updateViews(nullptr, 0, -1, 0);
        // The update only marks the page as due; this builds it at once instead of waiting for the
        // pause.
        worth->takeInUpdates();
        EXPECT_EQ(worth->pageText().find("<td>Credit cards</td>"), std::string::npos);
    }

    TEST_F(ReportWindowsTest, TheWindowsShowDigitGroupingAgainAfterTheExportDialog)
    {
        ASSERT_TRUE(doc().useCommas());
        auto* worth = viewOf<CNetWorthView>(ChildKind::NetWorth);
        ASSERT_NE(worth, nullptr);
        auto* book = viewOf<CTrnFrame>(ChildKind::AccountBook);
        ASSERT_NE(book, nullptr);
        // Matches a grouped amount such as 1,234.56: a digit, a comma, three digits, a point and
        // two digits.
        const QRegularExpression grouped("[0-9],[0-9]{3}\\.[0-9]{2}");
        worth->takeInUpdates();
        ASSERT_TRUE(QString::fromStdString(worth->pageText()).contains(grouped));
        // Starts as true, so the check after the dialog fails if the handler never ran.
        bool groupedWhileOpen = true;
        whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<CExportDlg*>(modal);
            if (!dialog)
                return;
            // The windows behind the dialog redraw while exported amounts are ungrouped.
            doc().updateViews(nullptr, 0, -1, 0);
            worth->takeInUpdates();
            groupedWhileOpen = QString::fromStdString(worth->pageText()).contains(grouped);
            // The dialog is left without exporting, and digit grouping has to come back on this
            // way out as well.
            dialog->reject();
        });
        ASSERT_TRUE(choose(cmd::Export));
        EXPECT_FALSE(groupedWhileOpen);
        EXPECT_TRUE(doc().useCommas());
        // The page was last built without grouping while the dialog was open, so it is brought up
        // to date before it is read again.
        worth->takeInUpdates();
        EXPECT_TRUE(QString::fromStdString(worth->pageText()).contains(grouped));
        EXPECT_TRUE(QString::fromStdString(book->pane()->pageText()).contains(grouped)) << book->pane()->pageText();
    }

    TEST_F(ReportWindowsTest, NetWorthPrintedRightAfterAChangeShowsIt)
    {
        auto* worth = viewOf<CNetWorthView>(ChildKind::NetWorth);
        ASSERT_NE(worth, nullptr);
        DateRange range = doc().dateRange();
        range.to = gmtDate(2005, 4, 30, 23);
        doc().setDateRange(range);
        // The new page must still be due when printing starts; otherwise the test would not show
        // that printing takes in the change by itself.
        ASSERT_TRUE(worth->generationPending());
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const std::string path = dir.file("worth.pdf");
        printer.setOutputFileName(QString::fromStdString(path));
        ASSERT_TRUE(worth->printTo(printer));
        QProcess process;
        // The PDF is turned back into text by the external tool pdftotext, with "-" sending it to
        // standard output. If the tool is missing the text is empty and the check below fails.
        process.start("pdftotext", { "-layout", QString::fromStdString(path), "-" });
        process.waitForFinished(30000);
        const QString page = QString::fromUtf8(process.readAllStandardOutput());
        EXPECT_TRUE(page.contains("as of 30-Apr-05")) << page.left(400).toStdString();
    }

    /// Opens the Search dialog with Ctrl+S and fills it in; `fill` runs on the dialog before OK.
    void search(CMainFrame& main, const std::function<void(CSearchDialog&)>& fill)
    {
        // The filling function is copied into the timer, which runs inside the dialog's own event
        // loop and does nothing if another window is up.
        QTimer::singleShot(0, [fill] {
            auto* dialog = qobject_cast<CSearchDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            fill(*dialog);
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            // A refusal keeps the dialog: close it after its message.
            if (QApplication::activeModalWidget() == dialog)
                dialog->reject();
        });
        // The dialog runs inside this key press, so search() returns only after it has closed and
        // a caller can look for the results window straight away.
        QTest::keyClick(&main, Qt::Key_S, Qt::ControlModifier);
    }

    TEST_F(ReportWindowsTest, SearchListsResultsWithTotalsAndReconcilingUpdatesTheAccountBook)
    {
        search(frame(), [](CSearchDialog& dialog) {
            dialog.itemField()->setText("payroll");
            // Choosing specific accounts makes the selection in the list count; the loop then
            // picks just Checking.
            dialog.specificAccountsButton()->click();
            for (int i = 0; i < dialog.accountList()->count(); ++i) {
                if (dialog.accountList()->item(i)->text() == "Checking")
                    dialog.accountList()->item(i)->setSelected(true);
            }
        });
        auto* results = viewOf<CRptView>(ChildKind::SearchResults);
        ASSERT_NE(results, nullptr);
        // At least two results are needed, because a single one has no totals row to check.
        ASSERT_GT(results->results().foundCount(), 1);
        EXPECT_TRUE(results->results().isTotalsRow(results->rowCount() - 1));
        // Differs from the number the summaries give, 121, so the menu bar has changed with the
        // active window.
        EXPECT_EQ(frame().menuNumber(), 206);
        EXPECT_EQ(frame().statusText(), QString::fromStdString(results->results().foundText()));

        // Open original shows the transaction in the account book.
        results->setFocus();
        QTest::mouseDClick(results->viewport(), Qt::LeftButton, {},
                           QPoint(20, results->rowTop(0) + results->rowHeight() / 2));
        auto* book = viewOf<CTrnFrame>(ChildKind::AccountBook);
        ASSERT_NE(book, nullptr);
        // The transaction number identifies the same transaction in both windows, whatever row it
        // has in each.
        const int trnNo = results->results().row(0).trn_no;
        ASSERT_NE(book->view()->book().currentTransaction(), nullptr);
        EXPECT_EQ(book->view()->book().currentTransaction()->trn_no, trnNo);

        // Back in the results, Ctrl+U unreconciles: the book's row reads it at once.
        frame().activateChild(ChildKind::SearchResults);
        // The double click moved the focus to the account book, so the results need it back before
        // they can take Ctrl+U.
        results->setFocus();
        QTest::keyClick(results, Qt::Key_U, Qt::ControlModifier);
        EXPECT_EQ(results->results().row(0).reconciled, 0);
        // The book is read without any refresh by the test, so the change made in the results must
        // have reached its current transaction.
        EXPECT_EQ(book->view()->book().currentTransaction()->reconciled, 0);
        // Column 8 of the book shows an asterisk for a transaction that is not reconciled.
        EXPECT_EQ(book->view()->book().cellText(book->view()->book().currentRow(), 8), "*");
    }

    TEST_F(ReportWindowsTest, HidingOneOfTwoResultsRemovesTheTotalsRow)
    {
        search(frame(), [](CSearchDialog& dialog) { dialog.itemField()->setText("Interest"); });
        auto* results = viewOf<CRptView>(ChildKind::SearchResults);
        ASSERT_NE(results, nullptr);
        // Hides one result per turn until two are left; the loop relies on each Ctrl+H lowering
        // the count. Fewer than two to begin with would fail the assertion on the row count.
        while (results->results().foundCount() > 2) {
            results->setFocus();
            QTest::keyClick(results, Qt::Key_H, Qt::ControlModifier);
        }
        // Two results and the totals row.
        ASSERT_EQ(results->rowCount(), 3);
        QTest::keyClick(results, Qt::Key_H, Qt::ControlModifier);
        // From three rows to one: the hidden result goes, and the totals go with it because one
        // result needs none.
        EXPECT_EQ(results->rowCount(), 1);
        EXPECT_FALSE(results->results().hasTotals());
        // The last result cannot be hidden, so the list never becomes empty this way.
        EXPECT_FALSE(frame().commandState(cmd::HideFromSearch).enabled);
    }

    TEST_F(ReportWindowsTest, ASearchWithoutAccountsIsRefusedAndTheDialogStays)
    {
        bool stayed = false;
        QTimer::singleShot(0, [&stayed] {
            auto* dialog = qobject_cast<CSearchDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Switches to specific accounts and selects none, which is the state that must be
            // refused.
            dialog->specificAccountsButton()->click();
            QTimer::singleShot(0, [] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    EXPECT_EQ(box->text(), "You must select at least one account to search");
                    box->accept();
                }
            });
            dialog->accept();
            // The message box is closed when accept() returns, so the active modal window is the
            // search dialog again if it stayed open.
            stayed = QApplication::activeModalWidget() == dialog;
            dialog->reject();
        });
        QTest::keyClick(&frame(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(stayed);
        // The refused search must not have created a results window either.
        EXPECT_EQ(frame().child(ChildKind::SearchResults), nullptr);
    }

    TEST_F(ReportWindowsTest, ExportSearchResultsFromTheRightClickMenuWritesOneLinePerFoundRow)
    {
        search(frame(), [](CSearchDialog& dialog) { dialog.itemField()->setText("Interest"); });
        auto* results = viewOf<CRptView>(ChildKind::SearchResults);
        ASSERT_NE(results, nullptr);
        ASSERT_GT(results->results().foundCount(), 1);
        ASSERT_TRUE(results->results().hasTotals());
        // Given without an extension; the file is opened further down as found.txt, so the export
        // adds it.
        const QString path = QString::fromStdString(dir.file("found"));
        QString entry, notice;
        // The right-click menu, then its "&Export Search Results..." by its letter, the dialog's
        // Export button and the closing notice.
        QTimer::singleShot(0, [&] {
            // A popup menu is not a modal widget and has to be looked up separately.
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Each step is queued before the action that opens its window, because that action
            // blocks until the window is closed. The timers therefore nest in the order menu,
            // dialog, notice.
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<CExportDlg*>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                entry = dialog->accountCombo()->currentText();
                dialog->fileEdit()->setText(path);
                QTimer::singleShot(0, [&] {
                    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                        notice = box->text();
                        box->accept();
                    }
                });
                QTest::mouseClick(dialog->findChild<QPushButton*>("exportButton"), Qt::LeftButton);
                // Closes the dialog if the export left it open, as the test would otherwise wait
                // for it for ever.
                if (QApplication::activeModalWidget() == dialog)
                    dialog->reject();
            });
            QTest::keyClick(menu, Qt::Key_E);
        });
        results->setFocus();
        QTest::mouseClick(results->viewport(), Qt::RightButton, {},
                          QPoint(20, results->rowTop(0) + results->rowHeight() / 2));
        EXPECT_EQ(entry, CExportDlg::kSearchEntry);
        const int found = results->results().foundCount();
        EXPECT_EQ(notice, QString("%1 Transactions exported").arg(found));

        QFile file(path + ".txt");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Lines end in CR LF; skipping empty parts drops the empty piece after the last one.
        const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
        // One line for each found transaction and one for the column headings.
        ASSERT_EQ(lines.size(), found + 1) << lines.join('|').toStdString();
        EXPECT_TRUE(lines.front().startsWith("Date,\"Item\""));
        for (int i = 0; i < found; ++i) {
            const TransactionRecord& row = results->results().row(i);
            const QStringList fields = lines[i + 1].split(',');
            ASSERT_GE(fields.size(), 3);
            EXPECT_EQ(fields[1], "\"" + QString::fromUtf8(row.item) + "\"") << i;
            EXPECT_EQ(fields[2], "\"" + QString::fromStdString(doc().database().accounts.nameOf(row.acc)) + "\"") << i;
        }
        // The totals row exists only on the screen and must not be written as if it were a
        // transaction.
        EXPECT_FALSE(lines.join('\n').contains("TOTAL"));
    }

    // Prints the view to a PDF file at the path and returns the text pdftotext reads from it. The
    // text is empty if that tool fails, so a caller should look for something that must be there
    // before trusting that something else is absent.
    QString printedText(CRowView& view, const std::string& path)
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
        EXPECT_TRUE(view.print(printer));
        QProcess process;
        process.start("pdftotext", { "-layout", QString::fromStdString(path), "-" });
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    TEST_F(ReportWindowsTest, EveryReportWindowPrintsFromTheFileMenu)
    {
        CAccSumView* sums = summaries();
        ASSERT_NE(sums, nullptr);
        EXPECT_TRUE(frame().commandState(cmd::FilePrint).enabled);
        EXPECT_TRUE(frame().commandState(cmd::FilePrintPreview).enabled);
        const QString page = printedText(*sums, dir.file("summaries.pdf"));
        // The printed page carries the date range of the document, from its first to its last day.
        EXPECT_TRUE(page.contains(QString::fromStdString(doc().fromLabel()))) << page.left(400).toStdString();
        EXPECT_TRUE(page.contains(QString::fromStdString(doc().toLabel())));
        EXPECT_TRUE(page.contains("Account Name"));
        EXPECT_TRUE(page.contains("Checking"));
        // Summaries print without a page number, unlike the search results below. The earlier
        // checks on the same text show that it is not simply empty.
        EXPECT_FALSE(page.contains("Page 1"));

        // Net worth is only checked for its enabled print command here; its printed page has a
        // test of its own.
        frame().activateChild(ChildKind::NetWorth);
        EXPECT_TRUE(frame().commandState(cmd::FilePrint).enabled);

        search(frame(), [](CSearchDialog& dialog) { dialog.itemField()->setText("payroll"); });
        auto* results = viewOf<CRptView>(ChildKind::SearchResults);
        ASSERT_NE(results, nullptr);
        EXPECT_TRUE(frame().commandState(cmd::FilePrintPreview).enabled);
        const QString rows = printedText(*results, dir.file("results.pdf"));
        EXPECT_TRUE(rows.contains("Account From"));
        EXPECT_TRUE(rows.contains("TOTAL Debit/Credit:"));
        EXPECT_TRUE(rows.contains("Page 1"));
    }

    // Not part of the normal run: pictures of the report windows for looking at by eye. Run with
    // --gtest_also_run_disabled_tests and KESTRAVA_SHOTS=<folder>.
    TEST_F(ReportWindowsTest, DISABLED_Pictures)
    {
        // Pictures go to the system's temporary folder when the variable is not set.
        const QString folder = qEnvironmentVariable("KESTRAVA_SHOTS", QDir::tempPath());
        frame().resize(1024, 700);
        for (ChildKind kind : { ChildKind::AccountSummaries, ChildKind::NetWorth }) {
            frame().activateChild(kind);
            frame().child(kind)->showMaximized();
            // Lets layout and painting finish after the window is maximized, so the picture does
            // not catch a half-drawn state.
            QTest::qWait(200);
            EXPECT_TRUE(frame().grab().save(folder + "/report_"
                                            + QString::fromStdString(frameName(kind)).replace(' ', '_') + ".png"));
        }
        // Set before Ctrl+S, with a short delay so that the dialog is up and drawn when its
        // picture is taken.
        QTimer::singleShot(100, [folder] {
            auto* dialog = qobject_cast<CSearchDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->itemField()->setText("market");
            EXPECT_TRUE(dialog->grab().save(folder + "/report_search_dialog.png"));
            // Runs the search, which creates the results window pictured next.
            dialog->accept();
        });
        QTest::keyClick(&frame(), Qt::Key_S, Qt::ControlModifier);
        auto* results = viewOf<CRptView>(ChildKind::SearchResults);
        ASSERT_NE(results, nullptr);
        frame().child(ChildKind::SearchResults)->showMaximized();
        results->markRange(3, false);
        QTest::qWait(200);
        EXPECT_TRUE(frame().grab().save(folder + "/report_search_results.png"));
    }

} // namespace
} // namespace kestrava::test
