/*
 * Works out the cell grid, margins, legend width and axis origin of a chart from its data, its
 * type and the measured font. The type decides first which labels are categories and which are
 * legend entries, and how many cells lie across and down. The layout then takes margins and legend
 * off the plot size, decides whether the category labels must be turned, and divides what is left
 * into whole-pixel cells. The functions keep no state, so a layout depends on nothing but its
 * arguments.
 */
#include "reports/ChartLayout.h"

#include "core/TextUtil.h"

#include <algorithm>

namespace kestrava {

namespace {

    constexpr int kLegendLinesPerColumn = 12;
    constexpr int kLegendWideCap = 18;
    constexpr int kLegendNarrowCap = 9;
    constexpr int kLegendGap = 10;
    constexpr int kLabelGap = 8;
    constexpr const char* kLongestTurnedSample = "Sample Categor";

    bool hasHorizontalCategoryAxis(ChartType type)
    {
        return type != ChartType::Pie && !isHorizontalChart(type);
    }

    int categoryCount(const ChartGrid& grid, ChartType type)
    {
        return isGanttChart(type) ? grid.rows : grid.columns;
    }

    // Turned labels need room below the axis: the longest one, but no more than a sample text.
    int turnedLabelRoom(const std::vector<std::string>& labels, const ChartTextMetrics& metrics)
    {
        // The cap keeps one very long label from taking the height of the cells; the rest of such
        // a label gets no room of its own.
        int widest = 0;
        for (const std::string& label : labels)
            widest = std::max(widest, metrics.width(ChartFontRole::Bold, label));
        return std::min(widest, metrics.width(ChartFontRole::Bold, kLongestTurnedSample));
    }

    bool labelsNeedTurning(const std::vector<std::string>& labels, int room, const ChartTextMetrics& metrics, int pixel)
    {
        // Three labels 60 pixels wide at pixel 1 need 2 * (60 + 8) = 136 pixels, so they are
        // turned only when the room is less than that.
        int needed = 0;
        // The last label is left out of the sum.
        for (std::size_t i = 0; i + 1 < labels.size(); ++i)
            needed += metrics.width(ChartFontRole::Normal, labels[i]) + kLabelGap * pixel;
        return needed > room;
    }

} // namespace

bool isHorizontalChart(ChartType type)
{
    return type == ChartType::BarHorizontal || type == ChartType::Bar3DHorizontal || type == ChartType::GanttHorizontal;
}

bool isGanttChart(ChartType type)
{
    return type == ChartType::GanttVertical || type == ChartType::GanttHorizontal;
}

bool is3DChart(ChartType type)
{
    return type == ChartType::Bar3DVertical || type == ChartType::Bar3DHorizontal;
}

ChartPoint chartCells(const ChartGrid& grid, ChartType type)
{
    const int steps = 5;
    switch (type) {
    case ChartType::Line:
        // The points of a line lie on the cell borders, so 12 columns span 11 cells. One column
        // gives 0, which computeChartLayout raises to 1 before it divides.
        return { grid.columns - 1, steps };
    case ChartType::BarVertical:
        return { grid.columns, steps };
    case ChartType::BarHorizontal:
        return { steps, grid.columns };
    case ChartType::Bar3DVertical:
        // The 3-D bars get one cell more in both directions than the flat ones: 6 columns give 7
        // by 6 cells.
        return { grid.columns + 1, steps + 1 };
    case ChartType::Bar3DHorizontal:
        return { steps + 1, grid.columns + 1 };
    case ChartType::GanttVertical:
        return { grid.rows, steps };
    case ChartType::GanttHorizontal:
        return { steps, grid.rows };
    case ChartType::Pie:
        break;
    }
    return { 0, 0 };
}

const std::vector<std::string>& legendLabels(const ChartGrid& grid, ChartType type)
{
    // The returned reference points into the grid and is valid only as long as the grid lives.
    return isGanttChart(type) || type == ChartType::Pie ? grid.columnLabels : grid.rowLabels;
}

int legendEntries(const ChartGrid& grid, ChartType type)
{
    return isGanttChart(type) || type == ChartType::Pie ? grid.columns : grid.rows;
}

const std::vector<std::string>& categoryLabels(const ChartGrid& grid, ChartType type)
{
    return isGanttChart(type) ? grid.rowLabels : grid.columnLabels;
}

bool chartHasLegend(const ChartGrid& grid)
{
    return !grid.rowLabels.empty() || !grid.columnLabels.empty();
}

int legendWidthChars(const std::vector<std::string>& labels, int entries, bool legendOn)
{
    if (!legendOn || entries <= 0)
        return 0;
    int longest = 0;
    for (const std::string& label : labels)
        longest = std::max(longest, static_cast<int>(utf8Length(label)));
    // With a longest label of 20 characters, 12 entries take min(21, 18) + 3 = 21 characters in
    // one column, while 13 entries take min(21, 9) + 3 = 12 in each of two columns, 24 in all.
    const int cap = entries < kLegendLinesPerColumn + 1 ? kLegendWideCap : kLegendNarrowCap;
    const int columns = (entries - 1) / kLegendLinesPerColumn + 1;
    return (std::min(longest + 1, cap) + 3) * columns;
}

ChartLayout computeChartLayout(const ChartGrid& grid, ChartType type, int plotWidth, int plotHeight,
                               const ChartTextMetrics& metrics, int pixel)
{
    ChartLayout layout;
    layout.cw = std::max(1, metrics.width(ChartFontRole::Normal, "0"));
    layout.ch = std::max(1, metrics.height(ChartFontRole::Normal));
    const ChartPoint cells = chartCells(grid, type);
    layout.cellsAcross = std::max(1, cells.x);
    layout.cellsDown = std::max(1, cells.y);
    // A plot that is too small is laid out at a minimum size instead, which may reach beyond the
    // given rectangle: 6 cells across need at least 22 character widths.
    layout.width = std::max((2 * layout.cellsAcross + 10) * layout.cw, plotWidth);
    layout.height = std::max((layout.cellsDown + 3) * layout.ch, plotHeight);

    const bool legendOn = chartHasLegend(grid) && type != ChartType::Pie;
    layout.legendChars = legendWidthChars(legendLabels(grid, type), legendEntries(grid, type), legendOn);

    layout.left = (isHorizontalChart(type) ? 19 : 9) * layout.cw;
    layout.right = 3 * layout.cw;
    layout.top = 4 * layout.ch;
    layout.bottom = 3 * layout.ch;

    const int room = layout.width - layout.left - layout.right - layout.legendWidth();
    const std::vector<std::string>& labels = categoryLabels(grid, type);
    // Labels are turned only when there is exactly one for each category, and only where the
    // categories run along the bottom.
    if (hasHorizontalCategoryAxis(type) && static_cast<int>(labels.size()) == categoryCount(grid, type)
        && labelsNeedTurning(labels, room, metrics, std::max(pixel, 1))) {
        layout.turnedLabels = true;
        layout.extraRoom = turnedLabelRoom(labels, metrics);
    }

    const int across = room - (layout.legendChars > 0 ? kLegendGap : 0);
    // The room for turned labels comes off the height of the cells, so this must follow the
    // turning decision above.
    const int down = layout.height - layout.top - layout.bottom - layout.extraRoom;
    // Whole pixels only: 500 pixels over 6 cells give 83 each, and the 2 left over stay unused on
    // the right.
    layout.cellWidth = std::max(1, across / layout.cellsAcross);
    layout.cellHeight = std::max(1, down / layout.cellsDown);
    // Measured from the top in whole cells, so that the axis meets the last grid line even when
    // the division above left a remainder.
    layout.origin = { layout.left, layout.cellsDown * layout.cellHeight + layout.top };
    return layout;
}

} // namespace kestrava
