/*
 * Checks the numbers a chart is laid out by: margins, cell sizes, origin, legend width and the
 * room for turned labels. Grids from chartGrid go into computeChartLayout together with a
 * rectangle and the fixed character sizes, so each expected value can be worked out from 7 by 13
 * characters. Cell counts and legend widths are also tested on their own, as they feed into the
 * layout.
 */
#include "ChartFixture.h"

#include "reports/ChartLayout.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

const FixedWidthMetrics kMetrics;

TEST(ChartLayout, CellsMarginsAndOriginOfVerticalBars)
{
    const ChartGrid grid = chartGrid(2, 3, { 100, 200, 300, 150, 250, 50 });
    const ChartLayout layout = computeChartLayout(grid, ChartType::BarVertical, 700, 400, kMetrics);
    EXPECT_EQ(layout.cw, 7);
    EXPECT_EQ(layout.ch, 13);
    EXPECT_EQ(layout.legendChars, 9); // "Row 0" and one more, and 3 for the swatch
    // The margins are whole characters: 9 and 3 widths of 7 at the sides, 4 and 3 heights of 13
    // above and below.
    EXPECT_EQ(layout.left, 63);
    EXPECT_EQ(layout.right, 21);
    EXPECT_EQ(layout.top, 52);
    EXPECT_EQ(layout.bottom, 39);
    EXPECT_FALSE(layout.turnedLabels);
    // What is left after the side margins, the legend's 9 * 7 = 63 and 10 more is 543, or 181 for
    // each of 3 columns. Downwards 309 / 5 is cut to 61, so the origin lies at 5 * 61 + 52 = 357,
    // a little above the bottom margin.
    EXPECT_EQ(layout.cellWidth, (700 - 63 - 21 - 63 - 10) / 3);
    EXPECT_EQ(layout.cellHeight, (400 - 52 - 39) / 5);
    EXPECT_EQ(layout.origin, (ChartPoint { 63, 5 * 61 + 52 }));
}

TEST(ChartLayout, CellsOfEachType)
{
    // Two rows and four columns tell the directions apart. A line has one cell fewer than it has
    // points, 3D bars need one more cell each way, Gantt charts count rows instead of columns, and
    // the horizontal types swap x and y.
    const ChartGrid grid = chartGrid(2, 4, std::vector<std::int64_t>(8, 1));
    EXPECT_EQ(chartCells(grid, ChartType::Line), (ChartPoint { 3, 5 }));
    EXPECT_EQ(chartCells(grid, ChartType::BarVertical), (ChartPoint { 4, 5 }));
    EXPECT_EQ(chartCells(grid, ChartType::BarHorizontal), (ChartPoint { 5, 4 }));
    EXPECT_EQ(chartCells(grid, ChartType::Bar3DVertical), (ChartPoint { 5, 6 }));
    EXPECT_EQ(chartCells(grid, ChartType::Bar3DHorizontal), (ChartPoint { 6, 5 }));
    EXPECT_EQ(chartCells(grid, ChartType::GanttVertical), (ChartPoint { 2, 5 }));
    EXPECT_EQ(chartCells(grid, ChartType::GanttHorizontal), (ChartPoint { 5, 2 }));
}

TEST(ChartLayout, HorizontalTypesLeaveRoomForTheirCategoryLabels)
{
    const ChartGrid grid = chartGrid(1, 3, { 1, 2, 3 });
    for (ChartType type : { ChartType::BarHorizontal, ChartType::Bar3DHorizontal, ChartType::GanttHorizontal })
        EXPECT_EQ(computeChartLayout(grid, type, 700, 400, kMetrics).left, 19 * 7);
}

TEST(ChartLayout, TooSmallARectangleGivesTheMinimumSize)
{
    // Twelve columns need at least 34 * 7 = 238 by 8 * 13 = 104, so 50 by 40 is raised in both
    // directions. Without labels the legend takes no room.
    const ChartGrid grid = chartGrid(1, 12, std::vector<std::int64_t>(12, 5), false);
    const ChartLayout layout = computeChartLayout(grid, ChartType::BarVertical, 50, 40, kMetrics);
    EXPECT_EQ(layout.width, (2 * 12 + 10) * 7);
    EXPECT_EQ(layout.height, (5 + 3) * 13);
    EXPECT_EQ(layout.legendChars, 0);
    // Larger in one direction only: that direction is taken.
    const ChartLayout wide = computeChartLayout(grid, ChartType::BarVertical, 1000, 40, kMetrics);
    EXPECT_EQ(wide.width, 1000);
    EXPECT_EQ(wide.height, (5 + 3) * 13);
}

TEST(ChartLayout, LegendWidth)
{
    const std::vector<std::string> longNames(13, "A very long account name");
    // The count passed in, not the length of the list, sets the number of legend columns: 12 fit
    // in one, 13 take two and 25 take three. Names are held to 18 characters in a single column
    // and to 9 in several.
    EXPECT_EQ(legendWidthChars(longNames, 13, true), (9 + 3) * 2);
    EXPECT_EQ(legendWidthChars(longNames, 12, true), (18 + 3) * 1);
    EXPECT_EQ(legendWidthChars({ "Food", "Rent" }, 2, true), (5 + 3) * 1);
    EXPECT_EQ(legendWidthChars(longNames, 25, true), (9 + 3) * 3);
    EXPECT_EQ(legendWidthChars(longNames, 13, false), 0);
    // With no names the longest counts as 0, which still leaves one character and the swatch.
    EXPECT_EQ(legendWidthChars({}, 3, true), (1 + 3) * 1);
}

TEST(ChartLayout, ElevenLabelsThatDoNotFitAreTurnedWithExtraRoom)
{
    ChartGrid grid = chartGrid(1, 11, std::vector<std::int64_t>(11, 100));
    for (int column = 0; column < 11; ++column)
        grid.columnLabels[static_cast<std::size_t>(column)] = "Household supplies " + std::to_string(column);
    const ChartLayout layout = computeChartLayout(grid, ChartType::BarVertical, 700, 400, kMetrics);
    ASSERT_TRUE(layout.turnedLabels);
    EXPECT_EQ(layout.extraRoom, 14 * 8); // no more than "Sample Categor" in bold
    // The turned labels take their 112 from the plot's height: 197 / 5 gives cells 39 high instead
    // of 61.
    EXPECT_EQ(layout.cellHeight, (400 - 52 - 39 - 112) / 5);

    // Labels that fit stay flat; only the first ten are summed.
    for (int column = 0; column < 11; ++column)
        grid.columnLabels[static_cast<std::size_t>(column)] = column == 10 ? std::string(200, 'x') : "Food";
    EXPECT_FALSE(computeChartLayout(grid, ChartType::BarVertical, 700, 400, kMetrics).turnedLabels);
    // Horizontal charts list their categories down the side: never turned.
    grid.columnLabels.assign(11, "Household supplies");
    EXPECT_FALSE(computeChartLayout(grid, ChartType::BarHorizontal, 700, 400, kMetrics).turnedLabels);
}

} // namespace
