/*
 * Drives a TestRowView with synthetic mouse, key and wheel events and checks column layout,
 * selection, marking, scrolling and editing from what the view reports and what the subclass
 * recorded. Tests get a shown view from makeView, aim at rows with rowPoint and send wheel turns
 * with wheel. Views built in one test share its settings store, which is how column positions pass
 * from one view to the next. Expected positions are computed from the view's own font measures and
 * visible row count, so they hold for different font sizes.
 */
#include "TestRowView.h"

#include "core/SettingsStore.h"

#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace kestrava;
using kestrava::test::TestRowView;

namespace {

class RowViewTest : public ::testing::Test
{
protected:
    // A column setting has to be stored before this call to affect the new view. Font and window
    // size are fixed here so that the number of visible rows does not depend on the application's
    // defaults.
    std::unique_ptr<TestRowView> makeView(int rows, const std::string& name = "Test View")
    {
        auto view = std::make_unique<TestRowView>(settings, name, rows);
        view->setViewFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        view->resize(500, 300);
        view->show();
        view->initialUpdate();
        return view;
    }

    // Gives a point in viewport pixels, halfway down the row so that rounding at the row's edges
    // cannot matter. The row need not exist: a number past the end gives a point in the empty area
    // below.
    QPoint rowPoint(const TestRowView& view, int row, int x = 40)
    {
        return QPoint(x, view.rowTop(row) + view.rowHeight() / 2);
    }

    // A negative delta scrolls towards later rows, and 120 is one notch of an ordinary wheel.
    // sendEvent delivers the event before it returns, so the new scroll position can be read
    // straight away.
    void wheel(TestRowView& view, int delta)
    {
        const QPointF pos(50, 100);
        QWheelEvent event(pos, view.viewport()->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
    }

    MemorySettingsStore settings;
};

} // namespace

TEST_F(RowViewTest, ComputedLayoutWithoutSavedPositions)
{
    auto view = makeView(5);
    const auto& columns = view->columns();
    EXPECT_FALSE(view->savedPositionsValid());
    EXPECT_EQ(columns[0].x, view->halfChar());
    // Column 0 is 9 characters wide in TestRowView. With a character of 8 pixels and a half
    // character of 4, it starts at 4 and column 1 starts at 4 + 72 + 12 = 88.
    EXPECT_EQ(columns[1].x, columns[0].x + 9 * view->charWidth() + 3 * view->halfChar());
    EXPECT_EQ(view->rowHeight(), QFontMetrics(QFont(QStringLiteral("DejaVu Sans"), 10)).height());
    EXPECT_EQ(view->headerHeight(), view->rowHeight() + 3);
}

TEST_F(RowViewTest, ValidColumnsSettingPlacesColumnsAndStretchesTheLast)
{
    // The second and third numbers become the x positions of columns 1 and 2.
    settings.setString("Columns", "Test View", "4 150 300 ");
    auto view = makeView(5);
    ASSERT_TRUE(view->savedPositionsValid());
    EXPECT_EQ(view->columns()[1].x, 150);
    EXPECT_EQ(view->columns()[2].x, 300);
    // The last column takes what is left up to half a character from the edge: in a viewport 500
    // wide with a half character of 4, 500 - 300 - 4 = 196.
    EXPECT_EQ(view->columnWidth(2), view->viewport()->width() - 300 - view->halfChar());
}

TEST_F(RowViewTest, InvalidColumnsSettingsAreIgnored)
{
    // In turn: too few positions, two equal ones, one that runs backwards, and a first position of
    // 0. A refused value must leave the computed layout in place.
    for (const char* value : { "4 150 ", "4 150 150 ", "4 150 100 ", "0 150 300 " }) {
        settings.setString("Columns", "Test View", value);
        auto view = makeView(5);
        EXPECT_FALSE(view->savedPositionsValid()) << value;
        EXPECT_EQ(view->columns()[1].x, view->columns()[0].x + 9 * view->charWidth() + 3 * view->halfChar());
    }
}

TEST_F(RowViewTest, DraggingABorderMovesLaterColumnsAndIsSavedForTheNextStart)
{
    int draggedX = 0;
    int lastX = 0;
    {
        // The first view exists only in this block, so it is gone before the setting is read and
        // the second view is built from it.
        auto view = makeView(5);
        // The border that can be dragged lies half a character left of the column's own x.
        const int border = view->columns()[1].x - view->halfChar();
        lastX = view->columns()[2].x;
        const int y = view->headerHeight() / 2;
        // The press lands 2 pixels beside the border and still catches it. The release at border +
        // 40 must move the column by 40, not by the 42 pixels the pointer travelled.
        QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(border - 2, y));
        QTest::mouseMove(view->viewport(), QPoint(border + 40, y));
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(border + 40, y));
        ASSERT_TRUE(view->savedPositionsValid());
        draggedX = view->columns()[1].x;
        EXPECT_EQ(draggedX, view->columns()[0].x + 9 * view->charWidth() + 3 * view->halfChar() + 40);
        EXPECT_EQ(view->columns()[2].x, lastX + 40);
    }
    EXPECT_FALSE(settings.getString("Columns", "Test View", "").empty());
    auto view = makeView(5);
    ASSERT_TRUE(view->savedPositionsValid());
    EXPECT_EQ(view->columns()[1].x, draggedX);
    // The last column now reaches the window's right edge.
    EXPECT_EQ(view->columns()[2].x + view->columnWidth(2) + view->halfChar(), view->viewport()->width());
}

TEST_F(RowViewTest, ColumnAtXAndEditCell)
{
    auto view = makeView(5);
    const auto& columns = view->columns();
    EXPECT_EQ(view->columnAtX(0), 0);
    // A column's area begins at the border, half a character before its x. With column 1 at 88 and
    // a half character of 4, pixel 84 belongs to column 1 and pixel 83 to column 0.
    EXPECT_EQ(view->columnAtX(columns[1].x - view->halfChar()), 1);
    EXPECT_EQ(view->columnAtX(columns[1].x - view->halfChar() - 1), 0);
    view->beginEditColumn(2);
    EXPECT_EQ(view->editColumn(), 2);
    EXPECT_EQ(view->editCell().x(), columns[2].x);
    EXPECT_EQ(view->editCell().height(), view->rowHeight());
    // There is no column 7, so editing falls back to column 0.
    view->beginEditColumn(7);
    EXPECT_EQ(view->editColumn(), 0);
}

TEST_F(RowViewTest, ClickingTheActiveRowBeginsEditingAnotherRowOnlySelects)
{
    auto view = makeView(10);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(*view, 3));
    EXPECT_EQ(view->last.row, 3);
    EXPECT_FALSE(view->last.editing);
    // The second click goes to the Item column of the row that is now active, so it must start
    // editing and report column 1 from its x position.
    const QPoint itemCell = rowPoint(*view, 3, view->columns()[1].x + 5);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, itemCell);
    EXPECT_EQ(view->last.row, 3);
    EXPECT_TRUE(view->last.editing);
    EXPECT_EQ(view->last.column, 1);
}

TEST_F(RowViewTest, ClicksBelowTheLastRowDoNothing)
{
    auto view = makeView(2);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(*view, 5));
    // The counter rises only for accepted selections, so 0 shows that no row was selected in place
    // of the missing one.
    EXPECT_EQ(view->selections, 0);
}

TEST_F(RowViewTest, ShiftAndCtrlClicksMarkRows)
{
    auto view = makeView(10);
    // Makes row 2 active without marking it; the Ctrl and Shift clicks below start from this row.
    view->selectRow(2, false, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(*view, 5));
    EXPECT_EQ(view->marks().count(), 2); // the active row is marked first
    EXPECT_TRUE(view->isMarked(2));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(*view, 7));
    EXPECT_EQ(view->marks().count(), 3);
    // Shift-click after Ctrl-clicks replaces the marks by a range.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, rowPoint(*view, 4));
    // The range runs from the active row 2 to the clicked row 4. The count is 3 as before, so the
    // checks on rows 3 and 7 are needed to show that the marks were replaced.
    EXPECT_EQ(view->marks().count(), 3);
    EXPECT_TRUE(view->isMarked(3));
    EXPECT_FALSE(view->isMarked(7));
    EXPECT_EQ(view->current(), 2); // marking does not select
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(*view, 6));
    EXPECT_EQ(view->marks().count(), 0);
    EXPECT_EQ(view->current(), 6);
}

TEST_F(RowViewTest, RightClickSelectsOnlyWhileNothingIsMarked)
{
    auto view = makeView(10);
    QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, rowPoint(*view, 4));
    EXPECT_EQ(view->current(), 4);
    EXPECT_FALSE(view->last.editing);
    // Marks from the active row 4 up to row 6, three rows, which the right click outside them must
    // leave alone.
    view->markRange(6, false);
    QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, rowPoint(*view, 8));
    EXPECT_EQ(view->current(), 4);
    EXPECT_EQ(view->marks().count(), 3);
}

TEST_F(RowViewTest, DoubleClickSelectsWithEditingAtTheColumn)
{
    auto view = makeView(10);
    // One double click both selects the row and starts editing, where single clicks need two
    // steps.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(*view, 5, view->columns()[2].x + 3));
    EXPECT_EQ(view->last.row, 5);
    EXPECT_TRUE(view->last.editing);
    EXPECT_EQ(view->last.column, 2);
}

TEST_F(RowViewTest, TitleClickReportsTheColumnOnlyWhenReleasedOverIt)
{
    auto view = makeView(3);
    const int y = view->headerHeight() / 2;
    const QPoint title(view->columns()[1].x + 20, y);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, title);
    EXPECT_EQ(view->clickedHeader, 1);
    // Put back to the value for no title click, or the 1 from the first click would fail the check
    // at the end.
    view->clickedHeader = -1;
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, title);
    // Moves straight down out of the header but stays within the same column, so only leaving the
    // title vertically can cancel the click.
    QTest::mouseMove(view->viewport(), QPoint(title.x(), y + 100));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(title.x(), y + 100));
    EXPECT_EQ(view->clickedHeader, -1);
}

TEST_F(RowViewTest, KeysMoveTheSelectionAndClearMarks)
{
    auto view = makeView(100);
    view->markRange(3, false);
    QTest::keyClick(view.get(), Qt::Key_End);
    EXPECT_EQ(view->current(), 99);
    EXPECT_EQ(view->marks().count(), 0);
    // End scrolls just far enough to make the last row the lowest visible one: with 15 rows
    // visible, the first is 85.
    EXPECT_EQ(view->firstVisibleRow() + view->visibleRowCount() - 1, 99);
    QTest::keyClick(view.get(), Qt::Key_Up);
    EXPECT_EQ(view->current(), 98);
    QTest::keyClick(view.get(), Qt::Key_Home);
    EXPECT_EQ(view->current(), 0);
    EXPECT_EQ(view->firstVisibleRow(), 0);
    QTest::keyClick(view.get(), Qt::Key_Down);
    EXPECT_EQ(view->current(), 1);
}

TEST_F(RowViewTest, PageDownScrollsAPageAndSelectsTheFirstVisibleRow)
{
    auto view = makeView(100);
    const int page = view->rowsPerPage();
    // A page is one row short of the window, so one row stays in sight: with 15 visible, Page Down
    // goes from first row 0 to 14, which was the lowest row before.
    EXPECT_EQ(page, view->visibleRowCount() - 1);
    QTest::keyClick(view.get(), Qt::Key_PageDown);
    EXPECT_EQ(view->firstVisibleRow(), page);
    EXPECT_EQ(view->current(), page);
    // With marks present, the Page Up below may only scroll. Without them, Page Down above also
    // moved the selection.
    view->markRange(0, true);
    QTest::keyClick(view.get(), Qt::Key_PageUp);
    EXPECT_EQ(view->firstVisibleRow(), 0);
    EXPECT_EQ(view->current(), page); // marks keep the selection
}

TEST_F(RowViewTest, WheelScrollsFourRowsPerNotch)
{
    auto view = makeView(100);
    // Half a notch is too little to scroll.
    wheel(*view, -60);
    EXPECT_EQ(view->firstVisibleRow(), 0);
    // Two notches at four rows each give 8.
    wheel(*view, -240);
    EXPECT_EQ(view->firstVisibleRow(), 8);
    wheel(*view, 120);
    EXPECT_EQ(view->firstVisibleRow(), 4);
    // Ten notches would go 40 rows up from row 4, so the scroll stops at the first row.
    wheel(*view, 1200);
    EXPECT_EQ(view->firstVisibleRow(), 0);
}

TEST_F(RowViewTest, UpdateRowScrollsAsLittleAsPossible)
{
    auto view = makeView(100);
    const int visible = view->visibleRowCount();
    // Row 50 lies below the window and becomes its lowest row: with 15 visible, the first is 36.
    view->updateRow(50);
    EXPECT_EQ(view->firstVisibleRow(), 50 - visible + 1);
    // This is the second row of the window, 37 in the same example, so nothing has to move.
    view->updateRow(52 - visible);
    EXPECT_EQ(view->firstVisibleRow(), 50 - visible + 1);
    // A row above the window becomes its top row.
    view->updateRow(10);
    EXPECT_EQ(view->firstVisibleRow(), 10);
}

TEST_F(RowViewTest, RowsInsertedOrDeletedAboveKeepTheViewStill)
{
    auto view = makeView(100);
    // Scrolls down so that row 5, used below, lies above the visible part.
    view->updateRow(60);
    const int first = view->firstVisibleRow();
    view->markRange(first + 1, false);
    view->items.insert(view->items.begin() + 5, "new");
    // Called after the item is in the list, so rowCount already returns 101.
    view->rowInserted(5);
    // The first visible row number grows by one with the insertion, so the same items stay on
    // screen. The marks move along in the same way, from first + 1 to first + 2.
    EXPECT_EQ(view->firstVisibleRow(), first + 1);
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 101 - view->visibleRowCount());
    EXPECT_TRUE(view->isMarked(first + 2));
    // For a deletion the order is reversed: the view is told while the item is still in the list.
    // The scroll range checked below must nevertheless be the one for 100 rows.
    view->rowDeleted(5);
    view->items.erase(view->items.begin() + 5);
    EXPECT_EQ(view->firstVisibleRow(), first);
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 100 - view->visibleRowCount());
    // A visible row changes nothing above it.
    view->items.insert(view->items.begin() + first + 2, "new");
    view->rowInserted(first + 2);
    EXPECT_EQ(view->firstVisibleRow(), first);
}

TEST_F(RowViewTest, ChildWindowsMoveWithTheRowsAndHideUnderTheHeader)
{
    auto view = makeView(100);
    QWidget editor(view->viewport());
    // Placed exactly over row 2, as an edit field would be.
    editor.setGeometry(10, view->rowTop(2), 50, view->rowHeight());
    editor.show();
    // One notch scrolls four rows, which takes row 2 two rows above the first visible one and the
    // child with it.
    wheel(*view, -120);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_LT(editor.y(), view->headerHeight());
}

TEST_F(RowViewTest, RightButtonReleaseOverRowsOpensTheContextMenu)
{
    auto view = makeView(10);
    QMenu menu;
    menu.addAction(QStringLiteral("Goto Account"));
    view->setContextMenu(&menu);
    bool shown = false;
    // Set up before the click because the callback has to run while the menu is open. It notes
    // that the menu is visible and closes it, since nothing else here would.
    QTimer::singleShot(0, &menu, [&] {
        shown = menu.isVisible();
        menu.close();
    });
    QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, rowPoint(*view, 1));
    EXPECT_TRUE(shown);
    EXPECT_EQ(view->current(), 1);
}

TEST_F(RowViewTest, HorizontalScrollingShiftsClicksByPixels)
{
    auto view = makeView(10);
    view->setHorizontalScrolling(true);
    view->resize(200, 300);
    // Lets the resize take effect, so that the scroll range belongs to the narrow window before it
    // is read.
    QApplication::processEvents();
    ASSERT_GT(view->horizontalScrollBar()->maximum(), 0);
    const int shift = view->horizontalScrollBar()->maximum();
    view->horizontalScrollBar()->setValue(shift);
    // Row 4 must be active first, or the click would only select it and not begin editing at a
    // column.
    view->selectRow(4, false, 0);
    // Column positions count from the unscrolled left edge, so the shift is taken off to get a
    // viewport position: a column at 300 with a shift of 120 is clicked at 185.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      rowPoint(*view, 4, view->columns()[2].x - shift + 5));
    EXPECT_TRUE(view->last.editing);
    EXPECT_EQ(view->last.column, 2);
}
