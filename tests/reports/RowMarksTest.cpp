/*
 * Checks which rows of a list are marked after range selection, toggling and mark-all, and how the
 * marks move when rows come and go. The caller passes the active row and the row count with a
 * call, and changing calls return the rows whose look changed, so that a view can redraw just
 * those.
 */
#include "reports/RowMarks.h"

#include <gtest/gtest.h>

using namespace kestrava;

TEST(RowMarks, RangeMarksBetweenActiveRowAndRowEitherWay)
{
    RowMarks marks;
    marks.markRange(5, 2, false, 10);
    EXPECT_EQ(marks.count(), 4);
    EXPECT_TRUE(marks.isMarked(2));
    EXPECT_TRUE(marks.isMarked(5));
    EXPECT_FALSE(marks.isMarked(6));
    // A new range from the same active row replaces the old one: 5 to 7 is three rows, and 2 is no
    // longer marked.
    marks.markRange(5, 7, false, 10);
    EXPECT_EQ(marks.count(), 3);
    EXPECT_FALSE(marks.isMarked(2));
}

TEST(RowMarks, ExtendedRangeRunsToTheLastRow)
{
    RowMarks marks;
    // Extended, the range starts at row 7 rather than at the active row 0, giving 7, 8 and 9 of
    // the 10 rows.
    marks.markRange(0, 7, true, 10);
    EXPECT_EQ(marks.count(), 3);
    EXPECT_TRUE(marks.isMarked(9));
}

TEST(RowMarks, ToggleMarksTheActiveRowFirstWhenNothingWasMarked)
{
    RowMarks marks;
    const auto changed = marks.toggle(3, 6, 10);
    EXPECT_EQ(changed, (std::vector<int> { 3, 6 }));
    // Toggling 6 again unmarks it, but the active row 3 keeps the mark it got from the first
    // toggle.
    marks.toggle(3, 6, 10);
    EXPECT_EQ(marks.count(), 1);
    EXPECT_TRUE(marks.isMarked(3));
}

TEST(RowMarks, RangeAfterTogglesReplacesTheMarks)
{
    RowMarks marks;
    marks.toggle(1, 8, 10);
    marks.toggle(1, 9, 10);
    marks.markRange(1, 3, false, 10);
    EXPECT_EQ(marks.count(), 3);
    EXPECT_FALSE(marks.isMarked(8));
    EXPECT_FALSE(marks.isMarked(9));
}

TEST(RowMarks, MarkedRowsInOrderFollowRowsComingAndGoing)
{
    RowMarks marks;
    EXPECT_TRUE(marks.markedRows().empty());
    marks.toggle(7, 2, 10);
    marks.toggle(7, 9, 10);
    EXPECT_EQ(marks.markedRows(), (std::vector<int> { 2, 7, 9 }));
    // Deleting row 0 moves the marks from 2, 7, 9 to 1, 6, 8; the insert at 5 then moves only the
    // last two, to 7 and 9.
    marks.rowDeleted(0);
    marks.rowInserted(5);
    EXPECT_EQ(marks.markedRows(), (std::vector<int> { 1, 7, 9 }));
    marks.clear();
    EXPECT_TRUE(marks.markedRows().empty());
}

TEST(RowMarks, RowsOutsideTheViewAreIgnored)
{
    RowMarks marks;
    EXPECT_TRUE(marks.toggle(0, 10, 10).empty());
    EXPECT_TRUE(marks.markRange(0, -1, false, 10).empty());
    EXPECT_EQ(marks.count(), 0);
}

TEST(RowMarks, MarkAllAndClearReportTheRowsToRedraw)
{
    RowMarks marks;
    EXPECT_EQ(marks.markAll(3).size(), 3u);
    EXPECT_EQ(marks.clear(), (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(marks.count(), 0);
    EXPECT_FALSE(marks.isMarked(0));
}

TEST(RowMarks, MarksFollowTheirRowsOnInsertAndDelete)
{
    RowMarks marks;
    marks.markRange(2, 3, false, 10);
    marks.rowInserted(0);
    EXPECT_TRUE(marks.isMarked(3));
    EXPECT_TRUE(marks.isMarked(4));
    EXPECT_FALSE(marks.isMarked(2));
    // The marks stand on 3 and 4 here. Deleting 3 drops its mark, and the row that was 4 becomes
    // 3.
    marks.rowDeleted(3);
    EXPECT_EQ(marks.count(), 1);
    EXPECT_TRUE(marks.isMarked(3));
    marks.rowDeleted(3);
    EXPECT_EQ(marks.count(), 0);
}
