/*
 * Checks how report columns get their x positions and widths, on screen and in print. layout
 * writes the positions into the columns it is given, and columnAt and columnWidth read them
 * afterwards, so it has to run first. Printing replaces the widths in the same columns;
 * applyPrintWidths hands back the old ones for restoreWidths.
 */
#include "reports/ColumnLayout.h"

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

// The fields are the index, the screen width and the print width in characters, the x position,
// the alignment and the title. Date and Item grow for print, Debit does not.
std::vector<ColumnSpec> threeColumns()
{
    return { { 0, 10, 20, 0, ColumnSpec::alignLeft, "Date" },
             { 1, 20, 60, 0, ColumnSpec::alignLeft, "Item" },
             { 2, 12, 12, 0, ColumnSpec::alignRight, "Debit" } };
}

} // namespace

TEST(CharMetrics, ComesFromTheDateTextWidth)
{
    // The date text counts as nine characters: 72 / 9 = 8.
    const CharMetrics screen = CharMetrics::fromDateTextWidth(72, false, 1);
    EXPECT_EQ(screen.charWidth, 8);
    EXPECT_EQ(screen.halfChar, 4);
    EXPECT_EQ(screen.grid, 1);
    // Printing adds one thirtieth: 2700/270 + 2700/9.
    EXPECT_EQ(CharMetrics::fromDateTextWidth(2700, true, 0).charWidth, 310);
}

TEST(ColumnLayout, ComputesPositionsFromWidthsInCharacters)
{
    auto columns = threeColumns();
    const CharMetrics m { 8, 4, 1 };
    // Without saved positions the window width of 500 stretches nothing, and the total stays at
    // 380.
    const int total = ColumnLayout::layout(columns, m, std::nullopt, 500);
    EXPECT_EQ(columns[0].x, 5); // half + grid
    EXPECT_EQ(columns[1].x, 5 + 80 + 12 + 1); // width*char + 3 halves + grid
    EXPECT_EQ(columns[2].x, 98 + 160 + 12 + 1);
    EXPECT_EQ(total, 271 + 96 + 12 + 1);
}

TEST(ColumnLayout, SavedPositionsMoveLaterColumnsAndStretchTheLastToTheWindow)
{
    auto columns = threeColumns();
    const CharMetrics m { 8, 4, 0 };
    // The last column would end at 300 + 96 + 12 = 408 by its own width; with saved positions it
    // runs on to 700.
    const int total = ColumnLayout::layout(columns, m, std::vector<int> { 4, 150, 300 }, 700);
    EXPECT_EQ(columns[0].x, 4);
    EXPECT_EQ(columns[1].x, 150);
    EXPECT_EQ(columns[2].x, 300);
    EXPECT_EQ(total, 700);
    EXPECT_EQ(ColumnLayout::columnWidth(columns, m, total, 2), 700 - 300 - 4);
}

TEST(ColumnLayout, SavedPositionsOfAnotherColumnCountAreIgnored)
{
    auto columns = threeColumns();
    const CharMetrics m { 8, 4, 0 };
    // Two positions for three columns: the whole list is dropped, even the part that would fit.
    ColumnLayout::layout(columns, m, std::vector<int> { 4, 150 }, 700);
    EXPECT_EQ(columns[1].x, 4 + 80 + 12);
}

TEST(ColumnLayout, ColumnAtFindsTheLastColumnStartingLeftOfX)
{
    auto columns = threeColumns();
    const CharMetrics m { 8, 4, 0 };
    ColumnLayout::layout(columns, m, std::nullopt, 0); // x = 4, 96, 268
    EXPECT_EQ(ColumnLayout::columnAt(columns, m, 0), 0);
    EXPECT_EQ(ColumnLayout::columnAt(columns, m, 91), 0);
    // A column's area begins half a character left of its x: 96 - 4 = 92.
    EXPECT_EQ(ColumnLayout::columnAt(columns, m, 92), 1);
    EXPECT_EQ(ColumnLayout::columnAt(columns, m, 5000), 2);
    // Without columns the answer is still 0, so a caller has to check for an empty list before
    // using it as an index.
    EXPECT_EQ(ColumnLayout::columnAt({}, m, 50), 0);
    EXPECT_EQ(ColumnLayout::columnWidth(columns, m, 400, 0), 96 - 4 - 4);
}

TEST(ColumnLayout, PrintWidthsReplaceScreenWidthsAndAreRestored)
{
    auto columns = threeColumns();
    const CharMetrics m { 10, 5, 0 };
    // The limit is far above what the columns need, so the print widths apply in full.
    const auto saved = ColumnLayout::applyPrintWidths(columns, m, 100000);
    EXPECT_EQ(columns[0].width, 20);
    EXPECT_EQ(columns[1].width, 60);
    EXPECT_EQ(columns[2].width, 12);
    ColumnLayout::restoreWidths(columns, saved);
    EXPECT_EQ(columns[1].width, 20);
}

TEST(ColumnLayout, GrownColumnsGiveUpTheExcessInProportion)
{
    auto columns = threeColumns();
    const CharMetrics m { 10, 5, 0 };
    // Print widths 20+60+12 chars + 3*15 gaps + 5 = 970 twips; allow 770: 20 chars too many.
    ColumnLayout::applyPrintWidths(columns, m, 770);
    // Date and Item have 80 characters together and give up 5 and 15 of the 20. The remaining 15 +
    // 45 + 12 characters then fill the 770 exactly.
    EXPECT_EQ(columns[0].width, 20 - 20 * 20 / 80);
    EXPECT_EQ(columns[1].width, 60 - 20 * 60 / 80);
    EXPECT_EQ(columns[2].width, 12); // did not grow, keeps its width
}

TEST(ColumnLayout, NoColumnGrewMeansNoShrinking)
{
    std::vector<ColumnSpec> columns { { 0, 30, 10, 0, 0, "A" }, { 1, 30, 10, 0, 0, "B" } };
    const CharMetrics m { 10, 5, 0 };
    // Both columns are narrower in print than on screen, so there is no grown width to take the
    // excess from, and they stay wider than the limit.
    ColumnLayout::applyPrintWidths(columns, m, 50);
    EXPECT_EQ(columns[0].width, 10);
    EXPECT_EQ(columns[1].width, 10);
}
