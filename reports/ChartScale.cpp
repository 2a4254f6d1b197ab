#include "reports/ChartScale.h"

#include <algorithm>
#include <array>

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

std::int64_t chartStepFor(std::int64_t span)
{
    const std::int64_t least = (std::max<std::int64_t>(span, 0) + ChartScale::kSteps - 1) / ChartScale::kSteps;
    const auto found
        = std::find_if(kStepTable.begin(), kStepTable.end(), [least](std::int64_t step) { return step >= least; });
    return found == kStepTable.end() ? kStepTable.back() : *found;
}

ChartScale computeChartScale(const ChartGrid& grid, ChartType type)
{
    ChartScale scale;
    if (grid.empty())
        return scale;
    const Extent extent = isGantt(type) ? stackedExtent(grid) : cellExtent(grid);
    auto step = std::find(kStepTable.begin(), kStepTable.end(), chartStepFor(extent.span));
    scale.step = *step;
    scale.start = floorToMultiple(extent.lowest, scale.step);
    // Starting below zero can leave the largest value above the fifth step; a larger step keeps
    // every bar inside the axis.
    while (scale.end() < extent.highest && std::next(step) != kStepTable.end()) {
        scale.step = *++step;
        scale.start = floorToMultiple(extent.lowest, scale.step);
    }
    return scale;
}

} // namespace kestrava
