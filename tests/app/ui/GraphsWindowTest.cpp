// The graphs window inside the program, driven through the Window menu, its bar, its dialogs, the
// summary pane's chart links and the View menu's "Graph &Font...".
#include "AppUiFixture.h"
#include "MenuDoor.h"
#include "MenuDoors.h"

#include "app/CKvDoc.h"
#include "book/ui/CTrnFrame.h"
#include "book/ui/CTrnTopPane.h"
#include "core/AccountTable.h"
#include "core/Database.h"
#include "reports/ui/CChartFrame.h"
#include "reports/ui/CChartView.h"
#include "reports/ui/ChartDialogs.h"
#include "resources/CommandIds.h"
#include "storage/DatabaseFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

namespace kestrava::test {
namespace {

    /// Chooses the entry of a drop-down list with the keyboard, as the user does.
    void pick(QComboBox* box, int index)
    {
        // Home gives a known starting point, whatever was selected before, and each Down moves one
        // entry on: index 2 is Home, Down, Down. The entries passed on the way are selected for a
        // moment too, so the listeners of the box see them as well.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(box, Qt::Key_Down);
    }

    QPushButton* button(QWidget* dialog, const char* name)
    {
        // Finds the button by its object name, so a new caption does not matter; nullptr if the
        // dialog has none of that name.
        return dialog->findChild<QPushButton*>(name);
    }

    QPushButton* standardButton(QWidget* dialog, QDialogButtonBox::StandardButton which)
    {
        // Takes the first button box found in the dialog. The result is nullptr if there is no box
        // or if the box lacks that button.
        auto* box = dialog->findChild<QDialogButtonBox*>();
        return box ? box->button(which) : nullptr;
    }

    QStringList entries(QComboBox* box)
    {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    }

    class GraphsWindowTest : public AppUiFixture
    {
    protected:
        // The tests type into widgets and rely on the keyboard focus, which a widget gets only in
        // an active window, so the setup waits for that. If the wait fails, the fatal assertion
        // keeps the test body from running.
        void SetUp() override
        {
            startApp({ QString::fromStdString(makeDatabase("home.trn")), {} });
            frame().show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
        }

        CChartFrame* graphs()
        {
            // The main window holds each child in a frame, and the chart frame is that child's
            // view. The result is nullptr if there is no graphs window or if its view is of
            // another type.
            CPersistentFrame* child = frame().child(ChildKind::Graphs);
            return child ? qobject_cast<CChartFrame*>(child->view()) : nullptr;
        }

        /// Window > Graphs.
        CChartFrame* openGraphs()
        {
            // Expectations rather than assertions, because a function that returns a value cannot
            // use the fatal kind. Callers get the result of graphs() even after a failure.
            EXPECT_TRUE(chooseMenu(frame(), cmd::WindowGraphs));
            EXPECT_EQ(frame().activeChild(), frame().child(ChildKind::Graphs));
            return graphs();
        }

        /// "Set Parameters" with the dialog handled by `fill`, which closes it.
        void setParameters(CChartFrame* charts, std::function<void(CChartParamsDlg*)> fill)
        {
            // The click returns only after the dialog has closed, so the handler is armed first. A
            // `fill` that leaves the dialog open would block the test, and `shown` exposes the
            // case where no dialog came up at all.
            bool shown = false;
            whenModalShows<CChartParamsDlg>([&shown, fill](CChartParamsDlg* dialog) {
                shown = true;
                fill(dialog);
            });
            QTest::mouseClick(charts->setParametersButton(), Qt::LeftButton);
            EXPECT_TRUE(shown);
        }

        // Counts the accounts of type 'E' in the open database, so the expected rows and columns
        // follow the demo data instead of a fixed number.
        int expenseAccounts()
        {
            int n = 0;
            for (const AccountRecord* a : app->doc().database().accounts.all())
                n += a->type == 'E';
            return n;
        }
    };

    TEST_F(GraphsWindowTest, TheWindowMenuBringsUpTheGraphsWithTheirBarAndNoChartYet)
    {
        CChartFrame* charts = openGraphs();
        ASSERT_NE(charts, nullptr);
        EXPECT_EQ(frame().child(ChildKind::Graphs)->windowTitle(), "Graphs");
        EXPECT_EQ(charts->setParametersButton()->text(), "Set Parameters");
        // A fresh database comes with eight favourites. Later tests count from there: adding one
        // makes nine, deleting one makes eight again.
        EXPECT_EQ(entries(charts->favoritesList()).size(), 8);
        EXPECT_EQ(entries(charts->favoritesList()).front(), "Amount Spent - This Year");
        EXPECT_EQ(charts->chartTypeList()->currentText(), "3D Vert Bar");
        // The order matters as well as the names: other tests choose a chart type by its position,
        // such as 1 for Line and 5 for Pie.
        EXPECT_EQ(entries(charts->chartTypeList()),
                  (QStringList { "3D Vert Bar", "Line", "Bar (Vertical)", "Bar (Horizontal)", "3D Horiz Bar", "Pie",
                                 "Gantt (Vertical)", "Gantt (Horizontal)" }));
        // Opening the window computes nothing; the grid stays empty until parameters or a
        // favourite are chosen.
        EXPECT_TRUE(charts->view()->grid().empty());
        EXPECT_TRUE(menuAction(frame(), cmd::WindowGraphs)->isChecked());
    }

    TEST_F(GraphsWindowTest, SetParametersComputesTheChosenChart)
    {
        CChartFrame* charts = openGraphs();
        // The enum constants serve as positions in the lists, so these picks hold as long as the
        // entries stand in the order of the enum values.
        setParameters(charts, [](CChartParamsDlg* dialog) {
            pick(dialog->findChild<QComboBox*>("columns"), ColumnsMonths);
            pick(dialog->findChild<QComboBox*>("rows"), RowsExpenseAccounts);
            pick(dialog->findChild<QComboBox*>("dates"), DatesLast12Months);
            EXPECT_TRUE(dialog->findChild<QRadioButton*>("budgeted")->isEnabled());
            QTest::mouseClick(standardButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        });
        const ChartGrid& grid = charts->view()->grid();
        EXPECT_EQ(grid.rows, expenseAccounts());
        // The twelve months are the complete ones before the current June: June 2004 to May 2005.
        // The first column is therefore 06/04, and the range runs to the last second of 31 May.
        EXPECT_EQ(grid.columns, 12);
        EXPECT_EQ(grid.title, "Expense Accounts Total Spent");
        EXPECT_EQ(grid.subtitle, "01-Jun-04 Through 31-May-05");
        EXPECT_EQ(grid.columnLabels.front(), "06/04");
        EXPECT_EQ(charts->parameters().to, DateValue(secondsFromCivil(2005, 5, 31, 23, 59, 59)));
        EXPECT_EQ(frame().statusText(), "Ready");
    }

    TEST_F(GraphsWindowTest, ConflictingSettingsAreRefusedAndTheDialogStays)
    {
        CChartFrame* charts = openGraphs();
        bool stayed = false;
        QString message;
        setParameters(charts, [&](CChartParamsDlg* dialog) {
            pick(dialog->findChild<QComboBox*>("columns"), ColumnsIncomeAccounts);
            pick(dialog->findChild<QComboBox*>("rows"), RowsBudgetVsActual);
            // Armed before OK is pressed, because that click opens the message box and does not
            // return until the box is closed.
            whenModalShows<QMessageBox>([&message](QMessageBox* box) {
                message = box->text();
                box->accept();
            });
            QTest::mouseClick(standardButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
            // By now the box has been answered, so this tells whether the refusal left the dialog
            // open. It is then rejected to let the outer click return.
            stayed = dialog->isVisible();
            dialog->reject();
        });
        EXPECT_TRUE(stayed);
        EXPECT_EQ(message, "Row and Column values are conflicting. Change one or the other.");
        // Refused settings must not reach the chart, so the grid is as empty as before.
        EXPECT_TRUE(charts->view()->grid().empty());
    }

    TEST_F(GraphsWindowTest, SubCategoriesFixRowsAndExpenseType)
    {
        CChartFrame* charts = openGraphs();
        setParameters(charts, [](CChartParamsDlg* dialog) {
            auto* rows = dialog->findChild<QComboBox*>("rows");
            auto* budgeted = dialog->findChild<QRadioButton*>("budgeted");
            auto* spent = dialog->findChild<QRadioButton*>("spent");
            pick(dialog->findChild<QComboBox*>("columns"), ColumnsExpenseAccounts);
            pick(rows, RowsTotal);
            // The opposite choice is made first, so that the switch to sub categories below has
            // something to change back.
            budgeted->click();
            pick(dialog->findChild<QComboBox*>("columns"), ColumnsSubCategories);
            EXPECT_EQ(rows->currentIndex(), RowsTotal);
            // Sub categories allow no choice between budgeted and spent: the setting jumps to
            // spent and both buttons are locked.
            EXPECT_TRUE(spent->isChecked());
            EXPECT_FALSE(budgeted->isEnabled());
            EXPECT_FALSE(spent->isEnabled());
            // All Dates turns the pickers off; changing a picker chooses Custom Dates.
            auto* dates = dialog->findChild<QComboBox*>("dates");
            pick(dates, DatesAll);
            EXPECT_FALSE(dialog->findChild<QDateEdit*>("from")->isEnabled());
            // Seen from June 2005, the previous year is the whole of 2004, and the pickers show
            // its first and last day.
            pick(dates, DatesPreviousYear);
            EXPECT_EQ(dialog->findChild<QDateEdit*>("from")->text(), "01-Jan-04");
            EXPECT_EQ(dialog->findChild<QDateEdit*>("to")->text(), "31-Dec-04");
            auto* to = dialog->findChild<QDateEdit*>("to");
            to->setFocus();
            QTest::keyClick(to, Qt::Key_Down);
            EXPECT_EQ(dates->currentIndex(), DatesCustom);
            dialog->reject();
        });
    }

    // Typed over a selected custom date, "15-Feb-05" gave the first of the month; 31 February rolled on.
    TEST_F(GraphsWindowTest, CustomDatesAreTheDaysTypedAndADayTheMonthLacksIsRefused)
    {
        CChartFrame* charts = openGraphs();
        QString message;
        bool stayed = false;
        setParameters(charts, [&](CChartParamsDlg* dialog) {
            pick(dialog->findChild<QComboBox*>("columns"), ColumnsMonths);
            pick(dialog->findChild<QComboBox*>("rows"), RowsExpenseAccounts);
            pick(dialog->findChild<QComboBox*>("dates"), DatesPreviousYear);
            // Types over the whole text as a user would. Setting a date in code would not do here,
            // because a QDate cannot hold 31 February; only typed text can bring such a day into
            // the dialog.
            const auto typeInto = [dialog](const char* name, const char* text) {
                auto* picker = dialog->findChild<QDateEdit*>(name);
                auto* line = picker->findChild<QLineEdit*>();
                picker->setFocus();
                line->selectAll();
                QTest::keyClicks(line, text);
            };
            // The impossible day is accepted while typing and refused when OK is pressed.
            typeInto("to", "31-Feb-05");
            whenModalShows<QMessageBox>([&message](QMessageBox* box) {
                message = box->text();
                box->accept();
            });
            QTest::mouseClick(standardButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
            stayed = dialog->isVisible();
            // The dialog is still the same one after the refusal, so both dates are typed again
            // and the second OK closes it.
            typeInto("from", "15-Feb-04");
            typeInto("to", "28-Feb-05");
            QTest::mouseClick(standardButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        });
        EXPECT_TRUE(stayed);
        EXPECT_EQ(message, "Invalid date. Enter using format DD-MMM-YY");
        // The start counts from midnight and the end up to 23:59:59, so that both typed days
        // belong to the range in full.
        EXPECT_EQ(charts->parameters().from, DateValue(secondsFromCivil(2004, 2, 15, 0, 0, 0)));
        EXPECT_EQ(charts->parameters().to, DateValue(secondsFromCivil(2005, 2, 28, 23, 59, 59)));
    }

    TEST_F(GraphsWindowTest, EnterPressesSetParameters)
    {
        CChartFrame* charts = openGraphs();
        bool shown = false;
        // Prepared before the key press, which does not return while the dialog is open.
        whenModalShows<CChartParamsDlg>([&shown](CChartParamsDlg* dialog) {
            shown = true;
            dialog->reject();
        });
        charts->view()->setFocus();
        QTest::keyClick(charts->view(), Qt::Key_Return);
        EXPECT_TRUE(shown);
    }

    TEST_F(GraphsWindowTest, AFavouriteFromTheBarIsComputedUnderItsName)
    {
        CChartFrame* charts = openGraphs();
        // The status bar tells what runs while the chart is computed, and is ready again after.
        QString during;
        // A zero timer fires the next time events are handled. For `during` to hold the text of
        // the computation, that has to happen while the computation is still running; otherwise it
        // stays empty and the check fails.
        QTimer::singleShot(0, [this, &during] { during = frame().statusText(); });
        pick(charts->favoritesList(), 0);
        EXPECT_EQ(during, "Calculating graph data...");
        EXPECT_EQ(frame().statusText(), "Ready");
        const ChartGrid& grid = charts->view()->grid();
        EXPECT_EQ(grid.title, "Amount Spent - This Year");
        // One row with a column for each expense account makes a single pie, which suits the chart
        // type that comes with this favourite.
        EXPECT_EQ(grid.rows, 1);
        EXPECT_EQ(grid.columns, expenseAccounts());
        EXPECT_EQ(charts->view()->chartType(), ChartType::Pie);
        charts->view()->setFocus();
        EXPECT_EQ(charts->chartTypeList()->currentText(), "Pie");
    }

    TEST_F(GraphsWindowTest, TheChartTypeListRepaintsWithoutComputingAndRefusesLargePies)
    {
        CChartFrame* charts = openGraphs();
        setParameters(charts, [](CChartParamsDlg* dialog) {
            pick(dialog->findChild<QComboBox*>("columns"), ColumnsMonths);
            pick(dialog->findChild<QComboBox*>("rows"), RowsExpenseAccounts);
            pick(dialog->findChild<QComboBox*>("dates"), DatesYearToDate);
            QTest::mouseClick(standardButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        });
        // A copy, so that the comparison below shows whether the change of type left the numbers
        // alone.
        const std::vector<std::int64_t> values = charts->view()->grid().values;
        // The refusal below depends on a grid with many rows, so the test stops here if the data
        // gives four or fewer.
        ASSERT_GT(charts->view()->grid().rows, 4);
        pick(charts->chartTypeList(), 5);
        // The pie is refused, yet it remains the selected type and the grid keeps its values.
        // Choosing Line at position 1 then clears the refusal without new data.
        EXPECT_EQ(charts->view()->chartType(), ChartType::Pie);
        EXPECT_EQ(charts->view()->grid().values, values);
        EXPECT_EQ(charts->view()->refusal(), CChartView::kTooManyPies);
        pick(charts->chartTypeList(), 1);
        EXPECT_EQ(charts->view()->refusal(), "");
    }

    TEST_F(GraphsWindowTest, FavouritesAreAddedAndManagedFromTheDialog)
    {
        CChartFrame* charts = openGraphs();
        setParameters(charts, [](CChartParamsDlg* dialog) {
            // The title dialog and the list of favourites open one after the other on top of this
            // dialog, so each handler is armed just before the click that needs it.
            whenModalShows<CChartTitleDlg>([](CChartTitleDlg* title) {
                auto* edit = title->findChild<QLineEdit*>("title");
                edit->clear();
                // The blanks around the title are typed on purpose: the name must be stored as "My
                // chart" without them.
                QTest::keyClicks(edit, "  My chart ");
                title->accept();
            });
            QTest::mouseClick(button(dialog, "addFavorite"), Qt::LeftButton);
            whenModalShows<CChartFavListDlg>([](CChartFavListDlg* list) {
                auto* names = list->findChild<QListWidget*>("favorites");
                // Eight favourites plus the one just added. The first is selected when the list
                // opens, so Delete removes "Amount Spent - This Year" and the next one moves up to
                // the front.
                EXPECT_EQ(names->count(), 9);
                EXPECT_EQ(names->currentRow(), 0);
                QTest::mouseClick(button(list, "delete"), Qt::LeftButton);
                EXPECT_EQ(names->count(), 8);
                EXPECT_EQ(names->item(0)->text(), "Amount Spent - Last Year");
                list->accept();
            });
            QTest::mouseClick(button(dialog, "manageFavorites"), Qt::LeftButton);
            // Rejecting the parameters dialog does not take back the favourites: the list accepted
            // above still reaches the bar and the file header.
            dialog->reject();
        });
        const QStringList names = entries(charts->favoritesList());
        EXPECT_EQ(names.size(), 8);
        EXPECT_EQ(names.front(), "Amount Spent - Last Year");
        EXPECT_EQ(names.back(), "My chart");
        // The new favourite was the ninth, at index 8; after the deletion it has moved up to index
        // 7, the last of the eight.
        EXPECT_STREQ(app->doc().session().files().header().chart_favorites[7].name, "My chart");
    }

    TEST_F(GraphsWindowTest, TheSummaryPaneLinksShowTheAccountsCharts)
    {
        CKvDoc& doc = app->doc();
        // The summary pane describes the current account, so Groceries has to be shown before its
        // page is searched for the chart link.
        doc.showAccount("Groceries", CKvHint::hintAccountSwitched);
        CPersistentFrame* bookWindow = frame().child(ChildKind::AccountBook);
        auto* book = qobject_cast<CTrnFrame*>(bookWindow->view());
        ASSERT_NE(book, nullptr);
        EXPECT_NE(book->pane()->pageText().find("app:SubCatChart"), std::string::npos);
        // A start without an end. The chart has to take over this range as custom dates, with the
        // start written as 01-Jan-05.
        doc.setDateRange({ DateValue(secondsFromCivil(2005, 1, 1)), 0 });
        // Sends the signal of a clicked link directly, which spares the test from finding the
        // link's place on the page.
        emit book->pane()->anchorClicked(QUrl("app:SubCatChart"));
        EXPECT_EQ(frame().activeChild(), frame().child(ChildKind::Graphs));
        CChartFrame* charts = graphs();
        const ChartParameters& p = charts->parameters();
        EXPECT_EQ(p.columns, ColumnsSubCategories);
        EXPECT_EQ(p.rows, RowsTotal);
        EXPECT_EQ(p.type, ChartType::Pie);
        EXPECT_EQ(p.account, doc.database().accounts.byName("Groceries")->acc_no);
        EXPECT_EQ(p.dates, DatesCustom);
        EXPECT_EQ(p.fromText, "01-Jan-05");
        EXPECT_FALSE(charts->view()->grid().empty());
        EXPECT_EQ(charts->view()->grid().title, "Groceries  Sub Categories");

        // The first link switched to the graphs window, so the account book is brought forward
        // again before its second link is used.
        frame().activateChild(ChildKind::AccountBook);
        emit book->pane()->anchorClicked(QUrl("app:BudgetVsActual"));
        // The same chart window is used again: the parameters read here replace those of the pie
        // above.
        EXPECT_EQ(charts->parameters().rows, RowsBudgetVsActual);
        EXPECT_EQ(charts->parameters().columns, ColumnsMonths);
        EXPECT_EQ(charts->view()->grid().rowLabels, (std::vector<std::string> { "Actual", "Budget" }));

        // A double click in the chart goes back to the account book.
        QTest::mouseDClick(charts->view(), Qt::LeftButton);
        EXPECT_EQ(frame().activeChild(), bookWindow);
    }

    TEST_F(GraphsWindowTest, ACustomDatesFavouriteGivesTheChartItsParametersGive)
    {
        CChartFrame* charts = openGraphs();
        // To on the 1st of a month: that day, and so the June column, belongs to the chart.
        setParameters(charts, [](CChartParamsDlg* dialog) {
            pick(dialog->findChild<QComboBox*>("columns"), ColumnsMonths);
            pick(dialog->findChild<QComboBox*>("rows"), RowsExpenseAccounts);
            dialog->findChild<QDateEdit*>("from")->setDate(QDate(2005, 3, 1));
            dialog->findChild<QDateEdit*>("to")->setDate(QDate(2005, 6, 1));
            // The favourite is saved with the settings now in the dialog, and OK then computes
            // from the very same settings. The two charts can therefore be compared.
            whenModalShows<CChartTitleDlg>([](CChartTitleDlg* title) {
                QTest::keyClicks(title->findChild<QLineEdit*>("title"), "Spring");
                title->accept();
            });
            QTest::mouseClick(button(dialog, "addFavorite"), Qt::LeftButton);
            QTest::mouseClick(standardButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        });
        // Taken by value, because choosing the favourite replaces the grid in the view.
        const ChartGrid fromParameters = charts->view()->grid();
        // March, April, May and June make four columns. Were the To day left out, the range would
        // end with 31 May and give three.
        ASSERT_EQ(fromParameters.columns, 4);
        pick(charts->favoritesList(), entries(charts->favoritesList()).indexOf("Spring"));
        const ChartGrid fromFavourite = charts->view()->grid();
        EXPECT_EQ(fromFavourite.title, "Spring");
        // Labels and values must agree; the title differs, as a favourite is shown under its own
        // name.
        EXPECT_EQ(fromFavourite.columnLabels, fromParameters.columnLabels);
        EXPECT_EQ(fromFavourite.rowLabels, fromParameters.rowLabels);
        EXPECT_EQ(fromFavourite.values, fromParameters.values);
    }

    TEST_F(GraphsWindowTest, MovedFavouritesKeepTheirOrderAfterReopening)
    {
        CChartFrame* charts = openGraphs();
        setParameters(charts, [](CChartParamsDlg* dialog) {
            whenModalShows<CChartFavListDlg>([](CChartFavListDlg* list) {
                // Nothing is selected beforehand: the list opens on its first entry, so Move Down
                // swaps the first two favourites.
                QTest::mouseClick(button(list, "moveDown"), Qt::LeftButton);
                QTest::mouseClick(standardButton(list, QDialogButtonBox::Ok), Qt::LeftButton);
            });
            QTest::mouseClick(button(dialog, "manageFavorites"), Qt::LeftButton);
            dialog->reject();
        });
        EXPECT_EQ(entries(charts->favoritesList()).front(), "Amount Spent - Last Year");
        const QString path = QString::fromStdString(app->doc().path());
        // Opening the same path again loads the header afresh, so the checks that follow show the
        // order that was stored and not the one left in memory.
        ASSERT_TRUE(app->openDatabase(path));
        EXPECT_STREQ(app->doc().session().files().header().chart_favorites[0].name, "Amount Spent - Last Year");
        EXPECT_STREQ(app->doc().session().files().header().chart_favorites[1].name, "Amount Spent - This Year");
    }

    TEST_F(GraphsWindowTest, AfterASummaryPaneChartTheBarAndSetParametersShowThatChart)
    {
        CKvDoc& doc = app->doc();
        CChartFrame* charts = openGraphs();
        // The type list last chosen by the user, and still holding the focus.
        pick(charts->chartTypeList(), charts->chartTypeList()->findText("Line"));
        // From the earliest transaction, to the end of yesterday.
        doc.setDateRange({ 0, DateValue(secondsFromCivil(2005, 6, 9, 23, 59, 59)) });
        doc.showAccount("Groceries", CKvHint::hintAccountSwitched);
        auto* book = qobject_cast<CTrnFrame*>(frame().child(ChildKind::AccountBook)->view());
        ASSERT_NE(book, nullptr);
        emit book->pane()->anchorClicked(QUrl("app:SubCatChart"));
        ASSERT_EQ(frame().activeChild(), frame().child(ChildKind::Graphs));
        EXPECT_EQ(charts->view()->chartType(), ChartType::Pie);
        EXPECT_EQ(charts->chartTypeList()->currentText(), "Pie");

        // Kept by value, because the OK below computes a new grid.
        const ChartGrid shown = charts->view()->grid();
        ASSERT_FALSE(shown.empty());
        const DateValue first = doc.database().transactions.firstDate();
        setParameters(charts, [first](CChartParamsDlg* dialog) {
            EXPECT_EQ(dialog->findChild<QComboBox*>("dates")->currentIndex(), DatesCustom);
            // Dates are counted in seconds and read here in UTC. With the local time zone, a
            // moment at midnight could fall on the day before.
            EXPECT_EQ(dialog->findChild<QDateEdit*>("from")->date(),
                      QDateTime::fromSecsSinceEpoch(first, QTimeZone::utc()).date());
            EXPECT_EQ(dialog->findChild<QDateEdit*>("to")->date(), QDate(2005, 6, 9));
            // OK is pressed without a change, so the chart computed from the displayed settings
            // must equal the one the link gave.
            QTest::mouseClick(standardButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        });
        EXPECT_EQ(charts->view()->grid().values, shown.values);
        EXPECT_EQ(charts->view()->grid().columnLabels, shown.columnLabels);
    }

    TEST_F(GraphsWindowTest, GraphFontIsTheGraphsOwnAndTheViewFontStaysInTheOtherWindows)
    {
        // The entry in the View menu depends on the active window: with the account book it is the
        // general font, with the graphs it is the graph font. The test looks at both in turn.
        frame().activateChild(ChildKind::AccountBook);
        QAction* viewFont = menuAction(frame(), cmd::Font);
        ASSERT_NE(viewFont, nullptr);
        EXPECT_EQ(viewFont->text(), "&Font...");
        openGraphs();
        QAction* graphFont = menuAction(frame(), cmd::GraphFont);
        ASSERT_NE(graphFont, nullptr);
        EXPECT_EQ(graphFont->text(), "Graph &Font...");
        EXPECT_EQ(graphFont->statusTip(), "Select the Font to be used for the Graphs");
        // Remembered so that the test can show that choosing a graph font leaves the general font
        // untouched.
        const int viewHeight = settings->getInt("Font", "Height", 0);
        whenModalShows<QFontDialog>([](QFontDialog* dialog) {
            QFont font = dialog->currentFont();
            font.setPixelSize(21);
            dialog->setCurrentFont(font);
            dialog->accept();
        });
        EXPECT_TRUE(chooseMenu(frame(), cmd::GraphFont));
        // The settings hold a pixel size as a negative height: 21 pixels are stored as -21.
        EXPECT_EQ(settings->getInt("GraphFont", "Height", 0), -21);
        EXPECT_NE(settings->getInt("GraphFont", "Weight", 0), 0);
        EXPECT_EQ(settings->getInt("Font", "Height", 0), viewHeight);
        EXPECT_EQ(graphs()->view()->chartFont().pixelSize(), 21);
    }

    TEST_F(GraphsWindowTest, AStoredGraphFontIsTheChartsFromTheStart)
    {
        // Stored as a negative height, so the chart is expected to use 17 pixels.
        settings->setInt("GraphFont", "Height", -17);
        settings->setString("GraphFont", "FaceName", "DejaVu Sans");
        // The setup has already started the program without these settings. It is ended and
        // started again so that the font is read at the start; the settings object outlives the
        // program.
        app.reset();
        startApp({ QString::fromStdString(dir.file("home.trn")), {} });
        // Nothing has opened the graphs window through the menu in this test, so the window is
        // expected to be there from the start.
        ASSERT_NE(graphs(), nullptr);
        EXPECT_EQ(graphs()->view()->chartFont().pixelSize(), 17);
    }

    TEST_F(GraphsWindowTest, FilePrintReachesTheChart)
    {
        CChartFrame* charts = openGraphs();
        pick(charts->favoritesList(), 4);
        EXPECT_TRUE(frame().commandState(cmd::FilePrint).enabled);
        EXPECT_TRUE(frame().commandState(cmd::FilePrintPreview).enabled);
        EXPECT_EQ(frame().activePrintable(), static_cast<PrintableView*>(charts->view()));
        // Writing to a PDF file needs neither a real printer nor a print dialog, so the chart's
        // own printing can be tried by itself first.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString path = QString::fromStdString(dir.file("chart.pdf"));
        printer.setOutputFileName(path);
        EXPECT_TRUE(charts->view()->printTo(printer));
        EXPECT_TRUE(QFileInfo(path).size() > 0);

        // File > Print on a fine printer: the labels have a readable size on the page.
        app->printer().setOutputFormat(QPrinter::PdfFormat);
        // A label sized in printer dots shrinks as the resolution grows: 12 dots at 1200 per inch
        // are a hundredth of an inch. The limits below catch labels that were not scaled to the
        // page.
        app->printer().setResolution(1200);
        const QString fine = QString::fromStdString(dir.file("chart-fine.pdf"));
        app->printer().setOutputFileName(fine);
        // The output file is already set on the program's printer, so accepting the print dialog
        // unchanged is enough.
        whenModalShows<QPrintDialog>([](QPrintDialog* dialog) { dialog->accept(); });
        ASSERT_TRUE(chooseMenu(frame(), cmd::FilePrint));
        const std::vector<PdfWord> words = pdfWords(fine);
        // "Actual" is a row label of the chosen favourite, so it stands for the labels in general.
        const PdfWord label = pdfWord(words, "Actual");
        EXPECT_GT(label.height(), 5.0);
        EXPECT_LT(label.height(), 30.0);
    }

    // Not part of the normal run: the graphs window for looking at by eye.
    // Run with --gtest_also_run_disabled_tests and KESTRAVA_SHOTS=<folder>.
    TEST_F(GraphsWindowTest, DISABLED_Screenshot)
    {
        // Without the environment variable the pictures go to the folder for temporary files.
        const QString folder = qEnvironmentVariable("KESTRAVA_SHOTS", QDir::tempPath());
        frame().resize(1024, 700);
        CChartFrame* charts = openGraphs();
        pick(charts->favoritesList(), 4);
        QTest::qWait(200);
        EXPECT_TRUE(frame().grab().save(folder + "/graphs_window.png"));
        whenModalShows<CChartParamsDlg>([folder](CChartParamsDlg* dialog) {
            // Gives the dialog time to lay itself out and paint before it is captured.
            QTest::qWait(100);
            dialog->grab().save(folder + "/chart_parameters.png");
            dialog->reject();
        });
        QTest::mouseClick(charts->setParametersButton(), Qt::LeftButton);
    }

} // namespace
} // namespace kestrava::test
