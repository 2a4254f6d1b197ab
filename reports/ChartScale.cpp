#include "reports/ChartScale.h"

#include <algorithm>
#include <array>
#include <limits>

namespace kestrava {

namespace {

    constexpr std::array<std::int64_t, 29> kStepTable { 1,      2,      5,      10,      20,     50,    100,   150,
                                                        200,    250,    500,    1000,    2000,   3000,  4000,  5000,
                                                        8000,   10000,  15000,  20000,   25000,  30000, 50000, 80000,
                                                        100000, 200000, 500000, 1000000, 2000000 };

    bool isGantt(ChartType type)
    {
        return type == ChartType::GanttVertical || type == ChartType::GanttHorizontal;
    }

    std::int64_t floorToMultiple(std::int64_t value, std::int64_t step)
    {
        std::int64_t quotient = value / step;
        if (value % step != 0 && value < 0)
            --quotient;
        return quotient * step;
    }

    struct Extent
    {
        std::int64_t highest = 0; ///< what the axis must reach upward
        std::int64_t lowest = 0; ///< what it must reach downward, 0 or below
        std::int64_t span = 0;
    };

    Extent cellExtent(const ChartGrid& grid)
    {
        const auto [low, high] = std::minmax_element(grid.values.begin(), grid.values.end());
        Extent extent;
        extent.highest = *high;
        extent.lowest = std::min<std::int64_t>(0, *low);
        extent.span = std::max<std::int64_t>(1, *high) - extent.lowest;
        return extent;
    }

    // A Gantt bar stacks its row's positive cells upward and its negative ones downward.
    Extent stackedExtent(const ChartGrid& grid)
    {
        Extent extent;
        for (int row = 0; row < grid.rows; ++row) {
            std::int64_t up = 0;
            std::int64_t down = 0;
            for (int column = 0; column < grid.columns; ++column) {
                const std::int64_t value = grid.at(row, column);
                (value >= 0 ? up : down) += value;
            }
            extent.highest = std::max(extent.highest, up);
            extent.lowest = std::min(extent.lowest, down);
        }
        extent.span = extent.highest - extent.lowest;
        return extent;
    }

} // namespace

std::int64_t chartStepAfter(std::int64_t step)
{
    const auto next = std::upper_bound(kStepTable.begin(), kStepTable.end(), step);
    if (next != kStepTable.end())
        return *next;
    // Past the table the steps go on 5, 10, 20, 50 million..., so that the largest totals still
    // end within the axis's five steps instead of drawing past it.
    if (step > std::numeric_limits<std::int64_t>::max() / 3)
        return step; // the next would not fit
    std::int64_t magnitude = 1;
    while (magnitude <= step / 10)
        magnitude *= 10;
    const std::int64_t lead = step / magnitude;
    return (lead < 2 ? 2 : lead < 5 ? 5 : 10) * magnitude;
}

std::int64_t chartStepFor(std::int64_t span)
{
    const std::int64_t least = (std::max<std::int64_t>(span, 0) + ChartScale::kSteps - 1) / ChartScale::kSteps;
    std::int64_t step = kStepTable.front();
    while (step < least && chartStepAfter(step) != step)
        step = chartStepAfter(step);
    return step;
}

ChartScale computeChartScale(const ChartGrid& grid, ChartType type)
{
    ChartScale scale;
    if (grid.empty())
        return scale;
    const Extent extent = isGantt(type) ? stackedExtent(grid) : cellExtent(grid);
    scale.step = chartStepFor(extent.span);
    scale.start = floorToMultiple(extent.lowest, scale.step);
    // Starting below zero can leave the largest value above the fifth step; a larger step keeps
    // every bar inside the axis.
    while (scale.end() < extent.highest && chartStepAfter(scale.step) != scale.step) {
        scale.step = chartStepAfter(scale.step);
        scale.start = floorToMultiple(extent.lowest, scale.step);
    }
    return scale;
}

} // namespace kestrava
