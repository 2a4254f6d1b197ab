/*
 * Adds the axes, their ticks and the value and category labels to the scene of a chart. Positions
 * are worked out as distances from the origin along an axis and then turned into canvas points, so
 * the same code serves upright and horizontal charts. Layout, scale and options are only read here
 * and must be filled in beforehand. Tick lengths and label gaps grow with the pixel option, while
 * cell sizes are used as the layout gives them.
 */
#include "reports/ChartBuild.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

    constexpr int kTickBefore = 4;
    constexpr int kTickPast = 5;
    constexpr int kLabelGap = 6;
    constexpr int kLabelClipMargin = 10;
    constexpr int kTurnedAngle = 75;

    ChartShape line(ChartPart part, ChartPoint from, ChartPoint to)
    {
        ChartShape shape;
        shape.part = part;
        shape.kind = ChartShape::Kind::Polyline;
        shape.points = { from, to };
        shape.pen = ChartPen { kChartBlack };
        return shape;
    }

    // A point `along` pixels up the vertical axis or right along the horizontal one.
    ChartPoint onVerticalAxis(const ChartBuild& build, int along)
    {
        // Canvas y grows downward, so moving up the axis subtracts.
        return { build.originX(), build.originY() - along };
    }

    ChartPoint onHorizontalAxis(const ChartBuild& build, int along)
    {
        return { build.originX() + along, build.originY() };
    }

    /// A length in screen pixels on the canvas (a page counts several pixels to one).
    int scaled(const ChartBuild& build, int pixels)
    {
        // A pixel option below 1 counts as 1, so that ticks and gaps do not vanish; at 4, the 5
        // pixel part of a tick becomes 20.
        return pixels * std::max(build.options.pixel, 1);
    }

    void addTicks(ChartBuild& build, bool vertical, int spacing, int count)
    {
        const int before = scaled(build, kTickBefore);
        const int past = scaled(build, kTickPast);
        // Runs one past the number of cells, since four cells have five boundaries, the origin
        // included.
        for (int i = 0; i <= count; ++i) {
            if (vertical) {
                const ChartPoint at = onVerticalAxis(build, i * spacing);
                build.scene.add(line(ChartPart::Tick, { at.x - before, at.y }, { at.x + past, at.y }));
            } else {
                const ChartPoint at = onHorizontalAxis(build, i * spacing);
                build.scene.add(line(ChartPart::Tick, { at.x, at.y - before }, { at.x, at.y + past }));
            }
        }
    }

    // Labels left of a vertical axis end a little before it, within the left margin.
    ChartText labelLeftOfAxis(const ChartBuild& build, ChartPart part, std::string text, int along)
    {
        // Keeps the box at least one pixel wide in a narrow margin. With a left margin of 60 and a
        // pixel option of 1 the width is 50, and the box runs from 56 to 6 pixels left of the
        // axis.
        const int width = std::max(1, build.layout.left - scaled(build, kLabelClipMargin));
        const ChartPoint at = onVerticalAxis(build, along);
        ChartText label;
        label.part = part;
        label.text = std::move(text);
        label.box = { at.x - scaled(build, kLabelGap) - width, at.y - build.layout.ch / 2, width, build.layout.ch };
        label.align = ChartAlign::Right;
        label.middle = true;
        label.clip = true;
        return label;
    }

    ChartText labelUnderAxis(const ChartBuild& build, ChartPart part, std::string text, int along, int line)
    {
        // The box is wider than its cell, 100 for a cell of 60, so neighbouring boxes on the same
        // line overlap; longer text is clipped. `line` moves the box down by whole text lines.
        const int width = std::max(1, build.layout.cellWidth * 10 / 6);
        const ChartPoint at = onHorizontalAxis(build, along);
        ChartText label;
        label.part = part;
        label.text = std::move(text);
        label.box
            = { at.x - width / 2, at.y + scaled(build, kLabelGap) + line * build.layout.ch, width, build.layout.ch };
        label.align = ChartAlign::Centre;
        label.clip = true;
        return label;
    }

    // Removes one whole UTF-8 character: continuation bytes (10xxxxxx) are taken off until the
    // lead byte has gone too. For the two bytes C3 A9 the loop runs twice; an empty text stays
    // empty.
    void dropLastCharacter(std::string& text)
    {
        while (!text.empty()) {
            const unsigned char last = static_cast<unsigned char>(text.back());
            text.pop_back();
            if ((last & 0xC0) != 0x80)
                return;
        }
    }

    // A turned label is shortened while wider than the room below the axis; a shortened one ends in "..".
    std::string shortenedTurnedLabel(const ChartBuild& build, std::string text)
    {
        // The label is turned steeply, so its length has to fit mostly into the height below the
        // axis.
        const int room = build.metrics.height(ChartFontRole::Bold) + build.layout.extraRoom;
        bool shortened = false;
        while (!text.empty() && build.metrics.width(ChartFontRole::Bold, text) > room) {
            dropLastCharacter(text);
            shortened = true;
        }
        if (!shortened)
            return text;
        // One more character makes way for the dots; a text that was cut down to nothing still
        // becomes "..".
        dropLastCharacter(text);
        return text + "..";
    }

    ChartText turnedLabel(const ChartBuild& build, const std::string& text, int along)
    {
        const int height = build.metrics.height(ChartFontRole::Bold);
        const ChartPoint at = onHorizontalAxis(build, along);
        ChartText label;
        label.part = ChartPart::CategoryLabel;
        label.text = shortenedTurnedLabel(build, text);
        label.font = ChartFontRole::Bold;
        label.angle = kTurnedAngle;
        // The pivot is the top right corner of the unturned box, where the right-aligned text
        // ends. It is moved left by 0.8 of the text height, 12 pixels for a height of 15, to allow
        // for the turned text's thickness.
        label.pivot = { at.x - static_cast<int>(std::lround(0.8 * height)), at.y + scaled(build, kLabelGap) };
        // Measured after shortening, so that the box fits the text that is drawn.
        const int width = build.metrics.width(ChartFontRole::Bold, label.text);
        label.box = { label.pivot.x - width, label.pivot.y, width, height };
        label.align = ChartAlign::Right;
        return label;
    }

} // namespace

void addAxes(ChartBuild& build, int categoryCells, bool categoryTicks)
{
    // The value axis has a fixed number of steps, whatever the data; the category axis grows with
    // its cells.
    const int valueLength = ChartScale::kSteps * build.valueCell();
    const int categoryLength = categoryCells * build.categoryCell();
    const bool horizontal = build.horizontal();
    const ChartPoint origin { build.originX(), build.originY() };
    build.scene.add(line(ChartPart::Axis, origin,
                         horizontal ? onHorizontalAxis(build, valueLength) : onVerticalAxis(build, valueLength)));
    build.scene.add(line(ChartPart::Axis, origin,
                         horizontal ? onVerticalAxis(build, categoryLength) : onHorizontalAxis(build, categoryLength)));
    // Value ticks go on the vertical axis unless the chart is horizontal; category ticks take the
    // other axis.
    addTicks(build, !horizontal, build.valueCell(), ChartScale::kSteps);
    if (categoryTicks)
        addTicks(build, horizontal, build.categoryCell(), categoryCells);
}

void addValueLabels(ChartBuild& build)
{
    for (int step = 0; step <= ChartScale::kSteps; ++step) {
        // Labels use the same spacing as the value ticks and so stand beside them: a start of -100
        // and a step of 50 give -100, -50, 0 and so on.
        const double value = static_cast<double>(build.scale.start + step * build.scale.step);
        const int along = step * build.valueCell();
        std::string text = build.valueText(value);
        build.scene.add(build.horizontal() ? labelUnderAxis(build, ChartPart::ValueLabel, std::move(text), along, 0)
                                           : labelLeftOfAxis(build, ChartPart::ValueLabel, std::move(text), along));
    }
}

void addCategoryLabels(ChartBuild& build, const std::vector<int>& offsets)
{
    const std::vector<std::string>& labels = categoryLabels(build.grid, build.type);
    if (labels.empty())
        return;
    // The offsets, not the labels, set the count; a position without a label gets an empty text
    // from labelAt.
    const int count = static_cast<int>(offsets.size());
    for (int i = 0; i < count; ++i) {
        const std::string& text = labelAt(labels, i);
        const int along = offsets[static_cast<std::size_t>(i)];
        ChartText label;
        if (build.horizontal())
            label = labelLeftOfAxis(build, ChartPart::CategoryLabel, text, along);
        else if (build.layout.turnedLabels)
            label = turnedLabel(build, text, along);
        else // Five or more labels take two lines, every second one lower, so that they do not run together.
            label = labelUnderAxis(build, ChartPart::CategoryLabel, text, along, count >= 5 ? i % 2 : 0);
        label.index = i;
        build.scene.add(std::move(label));
    }
}

} // namespace kestrava
