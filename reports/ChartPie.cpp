/*
 * Turns each row of the grid into a pie with a raised look and adds its shapes and texts to the
 * scene. The plot is divided into equal slots, one to a row, and the row's values become angles
 * from 9 o'clock onwards. Each pie is painted back to front: lower wedges, rim, upper wedges.
 * Slice labels are only collected meanwhile; once all the pies are in the scene, the labels are
 * pushed apart together and added with their leader lines. Titles come last.
 */
#include "reports/ChartPie.h"

#include "reports/ChartBuild.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kestrava {

namespace {

    constexpr double kFirstSliceStart = 180; // 9 o'clock
    // The lower ellipse is shifted equally right and down, towards 315 degrees, so the visible
    // side reaches 90 degrees to either hand. The end is written 405 and not 45 because the slices
    // run from 180 to 540; their angles can then be compared without wrapping.
    constexpr double kRimFrom = 225; // the rim shows where the lower ellipse lies outside the upper
    constexpr double kRimTo = 405;
    constexpr double kRimStepDegrees = 5;
    // A bound on the work of moveLabelsApart, which might otherwise go on for very long with
    // crowded labels.
    constexpr int kMaxNudges = 20000;

    double radians(double degrees)
    {
        return degrees * std::numbers::pi / 180.0;
    }

    struct Circle
    {
        double x = 0;
        double y = 0;
        double radius = 0;

        ChartPoint at(double degrees, double distance) const
        {
            // Angles grow counterclockwise while y grows downwards on the canvas, hence the minus
            // sign for y.
            return { static_cast<int>(std::lround(x + distance * std::cos(radians(degrees)))),
                     static_cast<int>(std::lround(y - distance * std::sin(radians(degrees)))) };
        }
    };

    ChartShape wedge(ChartPart part, const ChartRect& box, const PieSlice& slice, ChartColor color)
    {
        ChartShape shape;
        shape.part = part;
        shape.kind = ChartShape::Kind::Pie;
        shape.box = box;
        shape.startDegrees = slice.startDegrees;
        shape.spanDegrees = slice.spanDegrees;
        shape.fill = color;
        shape.pen = ChartPen { kChartBlack };
        shape.index = slice.column;
        return shape;
    }

    // The side of the pie between the upper ellipse and the lower one, along the slice's visible arc.
    void addRim(ChartScene& scene, const Circle& upper, double depth, const PieSlice& slice)
    {
        // Only the part of the slice inside the visible arc gets a rim: a slice from 180 to 270
        // degrees gives 225 to 270, and one from 450 to 540 gives none.
        const double from = std::max(slice.startDegrees, kRimFrom);
        const double to = std::min(slice.startDegrees + slice.spanDegrees, kRimTo);
        if (to <= from)
            return;
        // Rounded up, so that no piece of the outline spans more than 5 degrees: an arc of 45
        // degrees takes 9 steps and 10 points on each edge.
        const int steps = static_cast<int>(std::ceil((to - from) / kRimStepDegrees));
        const Circle lower { upper.x + depth, upper.y + depth, upper.radius };
        ChartShape rim;
        rim.part = ChartPart::PieRim;
        rim.kind = ChartShape::Kind::Polygon;
        // Along the upper edge and then back along the lower one, so that the points form a closed
        // band; running both the same way would make the outline cross itself.
        for (int i = 0; i <= steps; ++i)
            rim.points.push_back(upper.at(from + (to - from) * i / steps, upper.radius));
        for (int i = steps; i >= 0; --i)
            rim.points.push_back(lower.at(from + (to - from) * i / steps, lower.radius));
        rim.fill = darkerShade(chartColor(slice.column));
        rim.pen = ChartPen { kChartBlack };
        rim.index = slice.column;
        scene.add(std::move(rim));
    }

    // A label waiting for its final place. Its box and the end of its line are set from the slice
    // alone at first and moved later by addSliceLabels.
    struct SliceLabel
    {
        ChartText text;
        ChartPoint from; ///< where its line leaves the slice
        // Where the line ends at the label, outside the pie.
        ChartPoint anchor;
    };

    // Placed by the quarter of the slice's middle: below left, below right, right, left.
    ChartRect sliceLabelBox(ChartPoint anchor, int width, int height, int quarter)
    {
        switch (quarter) {
        case 0:
            return { anchor.x - width, anchor.y, width, height };
        case 1:
            return { anchor.x + 2, anchor.y, width, height };
        case 2:
            return { anchor.x + 2, anchor.y - height / 2, width, height };
        default:
            return { anchor.x - width, anchor.y - height / 2, width, height };
        }
    }

    SliceLabel sliceLabel(const ChartBuild& build, const Circle& circle, int row, const PieSlice& slice)
    {
        const ChartTextMetrics& metrics = build.metrics;
        const double middle = slice.startDegrees + slice.spanDegrees / 2;
        // A middle of 300 degrees gives (300 - 180) / 90 = 1, below right. The clamp keeps a
        // middle that rounds up to 540 in the last quarter.
        const int quarter = std::clamp(static_cast<int>((middle - kFirstSliceStart) / 90), 0, 3);
        SliceLabel label;
        // The label stands three widths of "H" outside the edge, while its line starts inside the
        // slice at three quarters of the radius.
        label.anchor = circle.at(middle, circle.radius + 3 * metrics.width(ChartFontRole::Slice, "H"));
        label.from = circle.at(middle, circle.radius * 0.75);
        label.text.part = ChartPart::SliceLabel;
        label.text.text = labelAt(build.grid.columnLabels, slice.column) + " ("
            + build.valueText(static_cast<double>(build.grid.at(row, slice.column))) + ")";
        label.text.font = ChartFontRole::Slice;
        label.text.index = slice.column;
        label.text.box = sliceLabelBox(label.anchor, metrics.width(ChartFontRole::Slice, label.text.text),
                                       metrics.height(ChartFontRole::Slice), quarter);
        return label;
    }

    void addPie(ChartBuild& build, const ChartRect& box, double depth, int row, std::vector<SliceLabel>& labels)
    {
        const std::vector<PieSlice> slices = pieSlices(build.grid, row, box.width / 2.0);
        // The depth is rounded once and used for both the lower wedges and the rim, so that their
        // edges meet.
        const int offset = static_cast<int>(std::lround(depth));
        const ChartRect lowerBox { box.left + offset, box.top + offset, box.width, box.height };
        const Circle upper { box.left + box.width / 2.0, box.top + box.height / 2.0, box.width / 2.0 };
        // All lower wedges go in before any rim, and all rims before any upper wedge; mixing them
        // slice by slice would let one slice's lower parts cover its neighbour's top.
        for (const PieSlice& slice : slices)
            build.scene.add(wedge(ChartPart::PieLower, lowerBox, slice, darkerShade(chartColor(slice.column))));
        for (const PieSlice& slice : slices)
            addRim(build.scene, upper, offset, slice);
        for (const PieSlice& slice : slices)
            build.scene.add(wedge(ChartPart::Slice, box, slice, chartColor(slice.column)));
        if (!chartHasLegend(build.grid))
            return;
        // Added to the list that all the pies share, so that labels of neighbouring pies are kept
        // apart too.
        for (const PieSlice& slice : slices)
            labels.push_back(sliceLabel(build, upper, row, slice));
    }

    void addPieLabel(ChartBuild& build, const ChartRect& box, double margin, int row)
    {
        const std::string& text = labelAt(build.grid.rowLabels, row);
        if (text.empty())
            return;
        ChartText label;
        label.part = ChartPart::PieLabel;
        label.text = text;
        label.font = ChartFontRole::Bold;
        const int top = box.top + box.height + static_cast<int>(std::lround(margin / 1.5));
        // Three pie widths with the pie in the middle third, so that centred text longer than the
        // pie is wide still stands centred below it.
        label.box = { box.left - box.width, top, 3 * box.width, build.metrics.height(ChartFontRole::Bold) };
        label.align = ChartAlign::Centre;
        label.index = row;
        build.scene.add(std::move(label));
    }

    void addSliceLabels(ChartScene& scene, std::vector<SliceLabel>& labels)
    {
        std::vector<ChartRect> boxes;
        for (const SliceLabel& label : labels)
            boxes.push_back(label.text.box);
        // The boxes keep the order of the labels, so boxes[i] is the new place of labels[i].
        moveLabelsApart(boxes);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            SliceLabel& label = labels[i];
            // The end of the line moves by as much as the box did. This needs the old box, which
            // is replaced only further down.
            const ChartPoint moved { label.anchor.x + boxes[i].left - label.text.box.left,
                                     label.anchor.y + boxes[i].top - label.text.box.top };
            ChartShape leader;
            leader.part = ChartPart::Leader;
            leader.kind = ChartShape::Kind::Polyline;
            leader.points = { label.from, moved };
            leader.pen = ChartPen { kChartBlack };
            leader.index = label.text.index;
            scene.add(std::move(leader));
            label.text.box = boxes[i];
            // The text is given away here, so its index has to be copied to the leader before.
            scene.add(std::move(label.text));
        }
    }

    ChartRect widened(const ChartRect& box)
    {
        // One pixel more on the left, on the right and below makes labels that are merely very
        // close count as overlapping.
        return { box.left - 1, box.top, box.width + 2, box.height + 1 };
    }

} // namespace

PieLayout computePieLayout(int plotWidth, int plotHeight, int pies, bool labelled)
{
    PieLayout layout;
    // Without pies the layout stays at its defaults, which also avoids the division by zero below.
    if (pies <= 0)
        return layout;
    const double width = plotWidth;
    // For two labelled pies on 740 by 400 pixels, the slot is (740 - 24 - 44.4) / 2 = 335.8. The
    // height then turns it into 400 * 335.8 / 518 = 259.3 with a shift of 38.2, and the radius
    // becomes 51.9.
    layout.slot = std::max(0.0, (width - 12.0 * pies - 0.06 * width) / pies);
    if (plotHeight < plotWidth) {
        const double low = plotHeight * layout.slot / (0.7 * width);
        layout.shift = (layout.slot - low) / 2;
        layout.slot = low;
    }
    layout.radius = labelled ? layout.slot / 5 : layout.slot / 2;
    layout.margin = labelled ? (layout.slot - 2 * layout.radius) / 2 : 0;
    layout.depth = 0.1 * layout.radius;
    return layout;
}

ChartRect pieBox(const PieLayout& layout, int index, int plotHeight)
{
    // The place is relative to the plot's left edge; addPieChart adds the plot's own offset. Each
    // further pie moves on by a slot, both shifts, 12 pixels and one depth.
    const double x = layout.margin + layout.shift + (layout.slot + 2 * layout.shift + 12) * index
        + index * 0.1 * layout.radius + 9;
    const int size = static_cast<int>(std::lround(2 * layout.radius));
    return { static_cast<int>(std::lround(x)), (plotHeight - size) / 2, size, size };
}

std::vector<PieSlice> pieSlices(const ChartGrid& grid, int row, double radius)
{
    // Values below 1 count neither here nor as slices: 30, 10 and -5 give a total of 40 and slices
    // of 270 and 90 degrees. A row without such values has no slices.
    double total = 0;
    for (int column = 0; column < grid.columns; ++column)
        if (grid.at(row, column) >= 1)
            total += static_cast<double>(grid.at(row, column));
    std::vector<PieSlice> slices;
    if (total <= 0)
        return slices;
    double start = kFirstSliceStart;
    for (int column = 0; column < grid.columns; ++column) {
        const std::int64_t value = grid.at(row, column);
        if (value < 1)
            continue;
        const double span = static_cast<double>(value) / total * 360.0;
        const double end = start + span;
        // A sliver whose edge point rounds onto the centre line would be drawn as a whole pie.
        const bool sliver = span < 1 && std::abs(radius * std::sin(radians(end))) < 0.5;
        // With a radius of 50, a first slice of 0.4 degrees ends only 0.35 pixels off the centre
        // line and is left out.
        if (!sliver)
            slices.push_back({ column, start, span });
        // Moved on for a sliver too, so that the slices after it keep their true angles.
        start = end;
    }
    return slices;
}

// Goes over all pairs again and again, since parting two labels may push one into a third, and
// stops after a pass without a move. Boxes move only up and down. Two labels 14 pixels high with
// tops at 100 and 104 part by 2 pixels a pass and come to rest at 94 and 110. If the bound is
// reached first, the boxes stay where the last pass put them.
void moveLabelsApart(std::vector<ChartRect>& boxes)
{
    for (int nudge = 0; nudge < kMaxNudges; ++nudge) {
        bool moved = false;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                if (!widened(boxes[i]).intersects(widened(boxes[j])))
                    continue;
                // The higher one moves up, the other down.
                ChartRect& upper
                    = 2 * boxes[i].top + boxes[i].height <= 2 * boxes[j].top + boxes[j].height ? boxes[i] : boxes[j];
                // Chosen by address and not by value, so that two identical boxes still part: the
                // first goes up and the second down.
                ChartRect& lower = &upper == &boxes[i] ? boxes[j] : boxes[i];
                --upper.top;
                ++lower.top;
                moved = true;
            }
        }
        if (!moved)
            return;
    }
}

void addPieChart(ChartBuild& build)
{
    // Row or column labels of the grid decide this, and labelled pies are much smaller, a fifth of
    // the slot in radius instead of half, to leave room for the texts.
    const bool labelled = chartHasLegend(build.grid);
    const PieLayout layout = computePieLayout(build.plot.width, build.plot.height, build.grid.rows, labelled);
    std::vector<SliceLabel> labels;
    for (int row = 0; row < build.grid.rows; ++row) {
        ChartRect box = pieBox(layout, row, build.plot.height);
        // A pie less than 2 pixels wide is left out together with its labels, while the others
        // keep their places.
        if (box.width < 2)
            continue;
        box.left += build.plot.left;
        box.top += build.plot.top;
        addPie(build, box, layout.depth, row, labels);
        addPieLabel(build, box, layout.margin, row);
    }
    // Waits until all pies are in the scene, so that no later pie is painted over a label or its
    // line.
    addSliceLabels(build.scene, labels);
    addTitles(build, build.plot.width);
}

} // namespace kestrava
