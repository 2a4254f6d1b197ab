/*
 * Checks pie charts from the inside out: the slot and radius of each pie, the angles of its
 * slices, the shapes drawn for them, and the slice labels with their leader lines. The early tests
 * call computePieLayout, pieBox and pieSlices directly, the later ones read shapes and texts out
 * of a whole scene. Angles are in degrees, start at 180 and grow counter-clockwise, so a slice may
 * end beyond 360. Positions compared between shapes avoid repeating the layout sums.
 */
#include "ChartFixture.h"

#include "reports/ChartPie.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrava;
using namespace kestrava::test;

namespace {

TEST(ChartPie, SlotsShrinkInALowPlotAndMoveRight)
{
    const PieLayout layout = computePieLayout(700, 400, 2, true);
    const double slot = (700 - 24 - 42) / 2.0;
    // The full slot is 317 wide, but a plot 400 high on a width of 700 brings it down to 400 * 317
    // / 490, about 258.8. Half of the width lost, about 29.1, becomes the shift that keeps the pie
    // in the middle of its slot.
    const double low = 400 * slot / (0.7 * 700);
    EXPECT_DOUBLE_EQ(layout.slot, low);
    EXPECT_DOUBLE_EQ(layout.shift, (slot - low) / 2);
    EXPECT_DOUBLE_EQ(layout.radius, low / 5);
    EXPECT_DOUBLE_EQ(layout.margin, (low - 2 * (low / 5)) / 2);
    EXPECT_DOUBLE_EQ(layout.depth, 0.1 * layout.radius);
    const ChartRect second = pieBox(layout, 1, 400);
    // The smaller slot and its two shifts add up to 317 again, so the second pie starts 317 + 12
    // and one depth further on than the first. The sum is about 449.9, which rounds to 450.
    const double x = layout.margin + layout.shift + (layout.slot + 2 * layout.shift + 12) + 0.1 * layout.radius + 9;
    EXPECT_EQ(second.left, std::lround(x));
    EXPECT_EQ(second.width, std::lround(2 * layout.radius));
    EXPECT_EQ(second.top, (400 - second.height) / 2);
}

TEST(ChartPie, WithoutLabelsThePieFillsItsSlot)
{
    const PieLayout layout = computePieLayout(500, 500, 1, false);
    EXPECT_DOUBLE_EQ(layout.slot, 500 - 12 - 30);
    EXPECT_DOUBLE_EQ(layout.shift, 0);
    EXPECT_DOUBLE_EQ(layout.radius, 229);
    EXPECT_DOUBLE_EQ(layout.margin, 0);
    // The radius is half of 458, so nothing is left for a margin. The first pie has no depth step
    // before it and starts at 9; its top is (500 - 458) / 2 = 21.
    EXPECT_EQ(pieBox(layout, 0, 500), (ChartRect { 9, 21, 458, 458 }));
}

TEST(ChartPie, SlicesOfPositiveCellsFromNineOClockCounterClockwise)
{
    // Zero and negative cells are left out of the total as well as of the slices: row 0 adds up to
    // 40, so 10 gets 90 degrees and 30 gets 270. The slices keep their original column numbers, 2
    // and 3, by which colours and labels are found.
    const ChartGrid grid = chartGrid(2, 4, { 0, -5, 10, 30, 0, 0, -1, 0 });
    const std::vector<PieSlice> slices = pieSlices(grid, 0, 100);
    ASSERT_EQ(slices.size(), 2u);
    EXPECT_EQ(slices[0].column, 2);
    EXPECT_DOUBLE_EQ(slices[0].startDegrees, 180);
    EXPECT_DOUBLE_EQ(slices[0].spanDegrees, 90);
    EXPECT_EQ(slices[1].column, 3);
    EXPECT_DOUBLE_EQ(slices[1].startDegrees, 270);
    EXPECT_DOUBLE_EQ(slices[1].spanDegrees, 270);
    EXPECT_TRUE(pieSlices(grid, 1, 100).empty());
}

TEST(ChartPie, SliversOnTheCentreLineAreLeftOut)
{
    // 1 in 10001 ends a hair below 9 o'clock: its edge rounds onto the centre line.
    const ChartGrid nearLine = chartGrid(1, 2, { 1, 10000 });
    const std::vector<PieSlice> slices = pieSlices(nearLine, 0, 100);
    ASSERT_EQ(slices.size(), 1u);
    EXPECT_EQ(slices[0].column, 1);
    // The sliver is not drawn but keeps its angle of about 0.036 degrees, so the next slice starts
    // just past 180.
    EXPECT_GT(slices[0].startDegrees, 180);
    // The same sliver further round stays.
    EXPECT_EQ(pieSlices(chartGrid(1, 3, { 3000, 1, 8000 }), 0, 100).size(), 3u);
}

TEST(ChartPie, ARowOfZeroOrNegativeCellsDrawsNoSlices)
{
    // Row 0 has nothing positive, yet it keeps its place and its label; the three slices all
    // belong to row 1.
    const ChartScene built = scene(chartGrid(2, 3, { 0, -4, 0, 5, 5, 10 }), ChartType::Pie);
    const auto slices = built.shapes(ChartPart::Slice);
    ASSERT_EQ(slices.size(), 3u);
    EXPECT_EQ(built.shapes(ChartPart::PieLower).size(), 3u);
    EXPECT_EQ(textsOf(built, ChartPart::PieLabel), (std::vector<std::string> { "Row 0", "Row 1" }));
    EXPECT_EQ(*slices[2]->fill, chartColor(2));
    EXPECT_EQ(*built.shapes(ChartPart::PieLower)[2]->fill, darkerShade(chartColor(2)));
    // The second pie's slices, right of the first pie's place.
    EXPECT_GT(slices[0]->box.left, 700 / 2 - 50);
}

TEST(ChartPie, LowerEllipseOneDepthStepDownAndRightWithARimBetween)
{
    const ChartScene built = scene(chartGrid(1, 2, { 1, 1 }), ChartType::Pie);
    const auto upper = built.shapes(ChartPart::Slice);
    const auto lower = built.shapes(ChartPart::PieLower);
    ASSERT_EQ(upper.size(), 2u);
    // Measured on the first slice and then required downwards too, so the lower ellipse is shifted
    // equally in both directions.
    const int depth = lower[0]->box.left - upper[0]->box.left;
    EXPECT_GT(depth, 0);
    EXPECT_EQ(lower[0]->box.top - upper[0]->box.top, depth);
    // Both halves show some rim: the lower from 225 to 360 degrees, the upper from 360 to 405.
    const auto rims = built.shapes(ChartPart::PieRim);
    ASSERT_EQ(rims.size(), 2u);
    EXPECT_EQ(*rims[1]->fill, darkerShade(chartColor(1)));
}

TEST(ChartPie, SliceLabelsNameTheColumnAndAmountAndDoNotOverlap)
{
    // Small neighbouring slices put their labels on top of each other until moved apart.
    const ChartScene built = scene(chartGrid(1, 6, { 2, 2, 2, 2, 2, 1000 }), ChartType::Pie);
    const auto labels = built.texts(ChartPart::SliceLabel);
    ASSERT_EQ(labels.size(), 6u);
    EXPECT_EQ(labels[0]->text, "Col 0 ($2)");
    EXPECT_EQ(labels[5]->text, "Col 5 ($1,000)");
    EXPECT_EQ(labels[0]->font, ChartFontRole::Slice);
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            // Both boxes are grown by one at each side and one below, so labels that merely touch
            // fail as well.
            const ChartRect a { labels[i]->box.left - 1, labels[i]->box.top, labels[i]->box.width + 2,
                                labels[i]->box.height + 1 };
            const ChartRect b { labels[j]->box.left - 1, labels[j]->box.top, labels[j]->box.width + 2,
                                labels[j]->box.height + 1 };
            EXPECT_FALSE(a.intersects(b)) << i << " " << j;
        }
    // Each is joined to its slice; a first-quarter label ends at its line's end, below it.
    const auto leaders = built.shapes(ChartPart::Leader);
    ASSERT_EQ(leaders.size(), 6u);
    EXPECT_EQ(labels[0]->box.right(), leaders[0]->points[1].x);
    EXPECT_EQ(labels[0]->box.top, leaders[0]->points[1].y);
}

TEST(ChartPie, LabelPlacementByQuarter)
{
    // Four equal slices: middles at 225, 315, 45 and 135 degrees.
    const ChartScene built = scene(chartGrid(1, 4, { 1, 1, 1, 1 }), ChartType::Pie);
    const auto labels = built.texts(ChartPart::SliceLabel);
    const auto leaders = built.shapes(ChartPart::Leader);
    ASSERT_EQ(labels.size(), 4u);
    const ChartPoint a0 = leaders[0]->points[1];
    const ChartPoint a1 = leaders[1]->points[1];
    const ChartPoint a2 = leaders[2]->points[1];
    const ChartPoint a3 = leaders[3]->points[1];
    // Labels on the left end at their leader line's outer point, those on the right start 2 past
    // it. In the lower half the text hangs from that point; in the upper half it is raised by 5,
    // half the height of 10 in the slice font.
    EXPECT_EQ(labels[0]->box.right(), a0.x);
    EXPECT_EQ(labels[0]->box.top, a0.y);
    EXPECT_EQ(labels[1]->box.left, a1.x + 2);
    EXPECT_EQ(labels[1]->box.top, a1.y);
    EXPECT_EQ(labels[2]->box.left, a2.x + 2);
    EXPECT_EQ(labels[2]->box.top, a2.y - 5);
    EXPECT_EQ(labels[3]->box.right(), a3.x);
    EXPECT_EQ(labels[3]->box.top, a3.y - 5);
}

TEST(ChartPie, MovingApartTakesBoxesOneWayAndTheOther)
{
    // The first two boxes share a top and overlap from 120 to 150. Moving each by 6 sets their
    // tops 12 apart, which leaves 2 between boxes 10 high. The third overlaps neither and stays,
    // and the left edges are kept.
    std::vector<ChartRect> boxes { { 100, 100, 50, 10 }, { 120, 100, 50, 10 }, { 300, 100, 50, 10 } };
    moveLabelsApart(boxes);
    EXPECT_EQ(boxes[0].top, 100 - 6);
    EXPECT_EQ(boxes[1].top, 100 + 6);
    EXPECT_EQ(boxes[2].top, 100);
    EXPECT_EQ(boxes[0].left, 100);
}

} // namespace
