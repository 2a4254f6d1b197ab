/*
 * Builds chart scenes from small grids and checks the resulting shapes and texts, mostly to the
 * pixel. A scene is a list of items tagged with a ChartPart, and the tests pick out the items of
 * one part in the scene's order. Expected positions are worked out from the 700 by 400 plot
 * rectangle, less the margins around the axes, divided into whole-pixel cells. A change to a
 * margin, a character size or the rounding therefore shows up in several tests at once. The last
 * test covers plot and font sizes for printing.
 */
#include "ChartFixture.h"

#include "reports/ChartPie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// The empty-grid test loops over this list, so a new chart type is covered there only once it is
// added here.
const ChartType kAllTypes[] = { ChartType::Line,
                                ChartType::BarVertical,
                                ChartType::BarHorizontal,
                                ChartType::Bar3DVertical,
                                ChartType::Bar3DHorizontal,
                                ChartType::GanttVertical,
                                ChartType::GanttHorizontal,
                                ChartType::Pie };

TEST(ChartScene, AnEmptyGridDrawsNothing)
{
    for (ChartType type : kAllTypes) {
        EXPECT_TRUE(scene(ChartGrid {}, type).empty());
        // No rows but three columns counts as empty too.
        EXPECT_TRUE(scene(chartGrid(0, 3, {}), type).empty());
    }
}

TEST(ChartScene, ValueLabelsFromZeroToFiveSteps)
{
    const ChartScene built = scene(chartGrid(1, 2, { 1234, 10 }), ChartType::BarVertical);
    EXPECT_EQ(textsOf(built, ChartPart::ValueLabel),
              (std::vector<std::string> { "$0", "$250", "$500", "$750", "$1,000", "$1,250" }));
    // The labels begin at the scale's start, not at zero: -500 and then five steps of 250.
    const ChartScene negative = scene(chartGrid(1, 2, { -300, 750 }), ChartType::BarHorizontal);
    EXPECT_EQ(textsOf(negative, ChartPart::ValueLabel),
              (std::vector<std::string> { "$-500", "$-250", "$0", "$250", "$500", "$750" }));
}

TEST(ChartScene, ValueLabelsStandLeftOfAVerticalAxisAndUnderAHorizontalOne)
{
    const ChartScene vertical = scene(chartGrid(1, 2, { 100, 10 }), ChartType::BarVertical);
    const ChartText* first = vertical.texts(ChartPart::ValueLabel).front();
    // Ending 6 pixels before the axis at x 63, clipped to the left margin less 10, centred on the origin.
    EXPECT_EQ(first->box, (ChartRect { 63 - 6 - 53, 357 - 6, 53, 13 }));
    EXPECT_EQ(first->align, ChartAlign::Right);
    EXPECT_TRUE(first->middle && first->clip);

    const ChartScene horizontal = scene(chartGrid(1, 2, { 100, 10 }), ChartType::BarHorizontal);
    const ChartText* last = horizontal.texts(ChartPart::ValueLabel).back();
    EXPECT_EQ(last->align, ChartAlign::Centre);
    // 473 pixels over five steps make cells of 94. The last label is centred at 133 + 470 = 603
    // and may be 156 wide, more than its cell.
    const int cell = (700 - 133 - 21 - 63 - 10) / 5;
    EXPECT_EQ(last->box.left + last->box.width / 2, 133 + 5 * cell);
    EXPECT_EQ(last->box.width, cell * 10 / 6);
}

TEST(ChartScene, VerticalBarsStandSideBySideInTheirCells)
{
    const ChartScene built = scene(chartGrid(2, 3, { 100, 200, 300, 150, 250, 50 }), ChartType::BarVertical);
    const auto bars = built.shapes(ChartPart::Bar);
    ASSERT_EQ(bars.size(), 6u);
    // Cells of 181 by 61 from (63, 357); bars (181 - 45) / 2 = 68 wide, centred as a group.
    EXPECT_EQ(bars[0]->box, (ChartRect { 63 + 22, 357 - 61, 68, 61 }));
    EXPECT_EQ(*bars[0]->fill, chartColor(0));
    // The last bar is row 1 in column 2: two cells of 181, the group's inset of 22 and one bar of
    // 68 from the axis, so it starts at x 515.
    EXPECT_EQ(bars[5]->box, (ChartRect { 63 + 2 * 181 + 22 + 68, 357 - 31, 68, 31 })); // 50 is 30.5 pixels
    EXPECT_EQ(*bars[5]->fill, chartColor(1));
}

TEST(ChartScene, NegativeBarsHangFromTheRaisedZeroLine)
{
    const ChartScene built = scene(chartGrid(1, 2, { -300, 750 }, false), ChartType::BarVertical);
    const auto bars = built.shapes(ChartPart::Bar);
    ASSERT_EQ(bars.size(), 2u);
    // With cells of 61 the origin is at y 357 and zero at 235. The bar for 750 is three cells high
    // and ends at 52, the top of the plot area.
    const int cell = (400 - 52 - 39) / 5;
    const int origin = 5 * cell + 52;
    const int zero = origin - 2 * cell; // the axis starts two steps below zero
    EXPECT_EQ(bars[0]->box.top, zero);
    EXPECT_EQ(bars[0]->box.height, 73); // 300 of 250 a step: 73.2 pixels
    EXPECT_EQ(bars[1]->box.bottom(), zero);
    EXPECT_EQ(bars[1]->box.top, origin - 5 * cell);
}

TEST(ChartScene, HorizontalBarsListTheColumnsFromTheTop)
{
    const ChartScene built = scene(chartGrid(1, 3, { 10, 20, 30 }), ChartType::BarHorizontal);
    const auto bars = built.shapes(ChartPart::Bar);
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_LT(bars[0]->box.top, bars[1]->box.top);
    EXPECT_LT(bars[1]->box.top, bars[2]->box.top);
    EXPECT_LT(bars[0]->box.width, bars[2]->box.width);
    // The bars start at the axis itself, because the scale of positive values starts at zero.
    EXPECT_EQ(bars[0]->box.left, 133);
    const auto labels = built.texts(ChartPart::CategoryLabel);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0]->text, "Col 0");
    // Halving whole-pixel sizes can shift either centre, hence the tolerance of one pixel.
    EXPECT_NEAR(labels[0]->box.top + labels[0]->box.height / 2, bars[0]->box.top + bars[0]->box.height / 2, 1);
    // Within a group too, the first row is on top.
    const ChartScene grouped = scene(chartGrid(2, 1, { 10, 20 }), ChartType::BarHorizontal);
    const auto pair = grouped.shapes(ChartPart::Bar);
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[0]->box.bottom(), pair[1]->box.top);
}

TEST(ChartScene, ThreeDBarsShadeTheirFacesFarthestRowFirst)
{
    const ChartScene built = scene(chartGrid(2, 2, { 100, 200, 300, 400 }), ChartType::Bar3DVertical);
    const auto fronts = built.shapes(ChartPart::Bar);
    const auto tops = built.shapes(ChartPart::BarTop);
    const auto sides = built.shapes(ChartPart::BarSide);
    ASSERT_EQ(fronts.size(), 4u);
    ASSERT_EQ(tops.size(), 4u);
    ASSERT_EQ(sides.size(), 4u);
    // The nearer row comes later in the scene, so it is painted over the farther one. The index is
    // the row: entries 0 and 1 belong to row 1, entries 2 and 3 to row 0.
    EXPECT_EQ(fronts[0]->index, 1);
    EXPECT_EQ(fronts[3]->index, 0);
    EXPECT_EQ(*tops[3]->fill, lighterShade(chartColor(0)));
    EXPECT_EQ(*sides[3]->fill, darkerShade(chartColor(0)));
    // The farther row lies one depth step (a cell over the rows) right of and above the nearer one.
    const int cellWidth = (700 - 63 - 21 - 63 - 10) / 3;
    // One cell more than the two columns, and here one more than the five steps, makes room for
    // the depth: 543 / 3 = 181 wide and 309 / 6 = 51 high. The two rows share that extra cell, so
    // a depth step is 90.5 across and 25.5 up, rounded to 91 and 26.
    const int cellHeight = (400 - 52 - 39) / 6;
    EXPECT_EQ(fronts[0]->box.left - fronts[2]->box.left, std::lround(cellWidth / 2.0));
    EXPECT_EQ(fronts[2]->box.left, 63 + cellWidth / 6);
    EXPECT_EQ(fronts[2]->box.width, cellWidth * 2 / 3);
    // The top face reaches one depth step back.
    EXPECT_EQ(tops[3]->points[2].y, fronts[3]->box.top - std::lround(cellHeight / 2.0));
    EXPECT_EQ(built.shapes(ChartPart::BackPlane).size(), 3u);
    EXPECT_EQ(built.shapes(ChartPart::Grid).size(), 5u);
    EXPECT_EQ(built.shapes(ChartPart::Grid).front()->pen->color, kChartBackGrey);
}

TEST(ChartScene, GanttStacksTheCellsOfARowInColumnColours)
{
    // Positive and negative cells stack separately from the zero line, so the -50 leaves no gap
    // between 100 and 200.
    const ChartScene built = scene(chartGrid(1, 3, { 100, -50, 200 }), ChartType::GanttVertical);
    const auto segments = built.shapes(ChartPart::Segment);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(*segments[1]->fill, chartColor(1));
    EXPECT_EQ(segments[0]->box.top, segments[2]->box.bottom()); // the third stacks on the first
    EXPECT_EQ(segments[1]->box.top, segments[0]->box.bottom()); // the negative one hangs below zero
    // The legend lists the columns, the category axis the rows.
    EXPECT_EQ(textsOf(built, ChartPart::LegendLabel), (std::vector<std::string> { "Col 0", "Col 1", "Col 2" }));
    EXPECT_EQ(textsOf(built, ChartPart::CategoryLabel), (std::vector<std::string> { "Row 0" }));
}

TEST(ChartScene, LineOfOneColumnOnlySaysSo)
{
    const ChartScene built = scene(chartGrid(2, 1, { 5, 6 }), ChartType::Line, { 20, 30, 700, 400 });
    // The message replaces the whole chart, title and axes included.
    ASSERT_EQ(built.items.size(), 1u);
    const ChartText* message = built.texts(ChartPart::Message).front();
    EXPECT_EQ(message->text, "Not Enough Columns to Plot");
    // Ten pixels in from the plot's corner at (20, 30).
    EXPECT_EQ(message->box.left, 30);
    EXPECT_EQ(message->box.top, 40);
}

TEST(ChartScene, LinesRunThroughTheCellBoundariesWithTicksOnBothAxes)
{
    const ChartScene built = scene(chartGrid(2, 4, { 0, 100, 200, 300, 50, 50, 50, 50 }), ChartType::Line);
    const auto lines = built.shapes(ChartPart::Line);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0]->points.size(), 4u);
    EXPECT_EQ(lines[0]->pen->width, 3);
    // Points lie on the cell boundaries, so four columns need three cells, not four: 543 / 3 =
    // 181, which puts the last point at x 606.
    const int cell = (700 - 63 - 21 - 63 - 10) / 3;
    EXPECT_EQ(lines[0]->points[3], (ChartPoint { 63 + 3 * cell, 357 - 3 * 61 })); // 300 with steps of 100
    EXPECT_EQ(lines[0]->points[0], (ChartPoint { 63, 52 + 5 * 61 }));
    // Six ticks for the values from zero to five steps, four for the columns.
    EXPECT_EQ(built.shapes(ChartPart::Tick).size(), 6u + 4u);
    const auto labels = built.texts(ChartPart::CategoryLabel);
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[3]->box.left + labels[3]->box.width / 2, 63 + 3 * cell);
}

TEST(ChartScene, TurnedLabelsAreShortenedAndTurned)
{
    ChartGrid grid = chartGrid(1, 11, std::vector<std::int64_t>(11, 100));
    // One short name among long ones shows that the labels turn together but are cut only where
    // they are too long.
    for (int column = 0; column < 11; ++column)
        grid.columnLabels[static_cast<std::size_t>(column)]
            = column == 0 ? "Car" : "Household supplies " + std::to_string(column);
    const ChartScene built = scene(grid, ChartType::BarVertical);
    const auto labels = built.texts(ChartPart::CategoryLabel);
    ASSERT_EQ(labels.size(), 11u);
    EXPECT_EQ(labels[0]->text, "Car");
    // Room: a line (13) and the extra 112; 15 bold characters fit, one more goes for the "..".
    EXPECT_EQ(labels[1]->text, "Household supp..");
    for (const ChartText* label : labels) {
        EXPECT_EQ(label->angle, 75);
        EXPECT_EQ(label->font, ChartFontRole::Bold);
        EXPECT_EQ(label->align, ChartAlign::Right);
        // The text ends at the point it is turned around, so that end stays in place whatever the
        // length.
        EXPECT_EQ(label->box.right(), label->pivot.x);
    }
}

TEST(ChartScene, FiveOrMoreFlatLabelsAlternateLines)
{
    const ChartScene built = scene(chartGrid(1, 5, { 1, 2, 3, 4, 5 }), ChartType::BarVertical);
    const auto labels = built.texts(ChartPart::CategoryLabel);
    ASSERT_EQ(labels.size(), 5u);
    // Every second label drops by one line of 13 pixels, which lets neighbours reach past each
    // other sideways.
    EXPECT_EQ(labels[1]->box.top, labels[0]->box.top + 13);
    EXPECT_EQ(labels[2]->box.top, labels[0]->box.top);
    const ChartScene four = scene(chartGrid(1, 4, { 1, 2, 3, 4 }), ChartType::BarVertical);
    const auto flat = four.texts(ChartPart::CategoryLabel);
    EXPECT_EQ(flat[1]->box.top, flat[0]->box.top);
}

TEST(ChartScene, LegendOfThirteenEntriesTakesTwoColumns)
{
    ChartGrid grid = chartGrid(13, 2, std::vector<std::int64_t>(26, 10));
    // 23 characters, more than the nine a legend column has for its text; the box must not grow
    // for it.
    grid.rowLabels[5] = "Groceries and household";
    const ChartScene built = scene(grid, ChartType::BarVertical);
    const ChartShape* box = built.shapes(ChartPart::LegendBox).front();
    // Two columns of 12 characters at 7 pixels each make 168, so the box starts at x 532.
    EXPECT_EQ(box->box.width, (9 + 3) * 2 * 7);
    EXPECT_EQ(box->box.left, 700 - box->box.width);
    EXPECT_EQ(box->box.top, 3 * 13);
    EXPECT_EQ(box->box.bottom(), (12 + 4) * 13);
    const auto swatches = built.shapes(ChartPart::LegendSwatch);
    ASSERT_EQ(swatches.size(), 13u);
    EXPECT_EQ(*swatches[12]->fill, chartColor(12));
    // A column holds twelve entries, so entry 12 is the first of the second column, level with
    // entry 0.
    EXPECT_EQ(swatches[12]->box.left - swatches[0]->box.left, 12 * 7);
    EXPECT_EQ(swatches[12]->box.top, swatches[0]->box.top);
    const auto labels = built.texts(ChartPart::LegendLabel);
    // Three of the twelve characters are not for the text, which leaves 63 pixels; a longer name
    // is clipped there.
    EXPECT_EQ(labels[0]->box.width, (12 - 3) * 7);
    EXPECT_TRUE(labels[0]->clip);
}

TEST(ChartScene, OneEntryOrNoLabelsDrawNoLegend)
{
    // One row means one legend entry. The second grid has two rows but no labels, and a pie has no
    // legend box even with labelled rows.
    EXPECT_TRUE(scene(chartGrid(1, 3, { 1, 2, 3 }), ChartType::BarVertical).shapes(ChartPart::LegendBox).empty());
    EXPECT_TRUE(scene(chartGrid(2, 3, { 1, 2, 3, 4, 5, 6 }, false), ChartType::BarVertical)
                    .shapes(ChartPart::LegendBox)
                    .empty());
    EXPECT_TRUE(scene(chartGrid(2, 3, { 1, 2, 3, 4, 5, 6 }), ChartType::Pie).shapes(ChartPart::LegendBox).empty());
}

TEST(ChartScene, TitleAndSubtitleCentredOverTheWholeWidth)
{
    // The offset of 10 and 20 shows that positions count from the plot's corner. The title is
    // centred at x 360, and the subtitle's two and a half lines round down to 32, which gives y
    // 52.
    const ChartScene built = scene(chartGrid(2, 2, { 1, 2, 3, 4 }), ChartType::BarVertical, { 10, 20, 700, 400 });
    const ChartText* title = built.texts(ChartPart::Title).front();
    EXPECT_EQ(title->box.left + title->box.width / 2, 10 + 350);
    EXPECT_EQ(title->box.top, 20 + 13);
    EXPECT_EQ(title->font, ChartFontRole::Title);
    const ChartText* subtitle = built.texts(ChartPart::Subtitle).front();
    EXPECT_EQ(subtitle->box.top, 20 + 13 * 5 / 2);
    ChartGrid plain = chartGrid(2, 2, { 1, 2, 3, 4 });
    plain.subtitle.clear();
    EXPECT_TRUE(scene(plain, ChartType::BarVertical).texts(ChartPart::Subtitle).empty());
}

TEST(ChartScene, PrintedPagesAndFonts)
{
    // A portrait page is cut to a height of five sixths of its width, 4800 * 5 / 6 = 4000; the
    // landscape page is low enough to stay whole.
    EXPECT_EQ(printedPlotRect({ 0, 0, 4800, 6400 }), (ChartRect { 0, 0, 4800, 4000 }));
    EXPECT_EQ(printedPlotRect({ 0, 0, 6400, 4800 }), (ChartRect { 0, 0, 6400, 4800 }));
    // Fonts grow by whole factors: six for 4800, still one for 1479. For 595 the factor stays at
    // one, so the font does not shrink.
    EXPECT_EQ(printedFontHeight(11, 4800), 66);
    EXPECT_EQ(printedFontHeight(11, 1479), 11);
    EXPECT_EQ(printedFontHeight(11, 595), 11);
}

} // namespace
