/*
 * Checks the scrolling arithmetic of a row view: wheel movement to rows, view height to rows, and
 * the first visible row after a jump, an insert or a delete. The functions keep no state, so the
 * results depend on the arguments alone.
 */
#include "reports/RowScroll.h"

#include <gtest/gtest.h>

using namespace kestrava;

TEST(RowScroll, WheelScrollsFourRowsPerNotchAndIgnoresSmallMovements)
{
    EXPECT_EQ(RowScroll::wheelRows(60), 0);
    EXPECT_EQ(RowScroll::wheelRows(-119), 0);
    EXPECT_EQ(RowScroll::wheelRows(120), -4);
    EXPECT_EQ(RowScroll::wheelRows(240), -8);
    EXPECT_EQ(RowScroll::wheelRows(-240), 8); // towards the user scrolls down
}

TEST(RowScroll, PageIsOneRowLessThanTheVisibleRows)
{
    EXPECT_EQ(RowScroll::visibleRows(220, 20, 20), 10);
    EXPECT_EQ(RowScroll::rowsPerPage(220, 20, 20), 9);
    // (30 - 20) / 20 leaves no whole row, but a page is at least 1 so that paging still moves.
    EXPECT_EQ(RowScroll::rowsPerPage(30, 20, 20), 1);
    EXPECT_EQ(RowScroll::visibleRows(10, 20, 20), 1);
}

TEST(RowScroll, MakingARowVisibleScrollsAsLittleAsPossible)
{
    EXPECT_EQ(RowScroll::firstRowShowing(3, 10, 5), 3); // above: becomes the first
    // Five rows ending with row 20 start at 20 - 5 + 1 = 16.
    EXPECT_EQ(RowScroll::firstRowShowing(20, 10, 5), 16); // below: becomes the last
    EXPECT_EQ(RowScroll::firstRowShowing(12, 10, 5), 10); // visible: stays
    EXPECT_EQ(RowScroll::maxFirstRow(100, 10), 90);
    EXPECT_EQ(RowScroll::maxFirstRow(5, 10), 0);
}

TEST(RowScroll, InsertsAndDeletesAboveTheViewKeepItStill)
{
    EXPECT_EQ(RowScroll::firstRowAfterInsert(2, 10), 11);
    // An insert exactly at the first visible row does not shift the view, so the new row shows.
    EXPECT_EQ(RowScroll::firstRowAfterInsert(10, 10), 10);
    EXPECT_EQ(RowScroll::firstRowAfterDelete(2, 10), 9);
    EXPECT_EQ(RowScroll::firstRowAfterDelete(12, 10), 10);
}
