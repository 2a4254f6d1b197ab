#pragma once

#include "reports/ChartGrid.h"

#include <cstdint>

namespace kestrava {

/// The value axis of every chart type but the pie: five steps from a start.
struct ChartScale
{
    static constexpr int kSteps = 5;

    std::int64_t step = 1;
    std::int64_t start = 0; ///< a whole multiple of the step, 0 unless there are negative values

    std::int64_t end() const { return start + kSteps * step; }
    /// How many steps the zero line lies above (or right of) the axis start.
    int zeroSteps() const { return static_cast<int>(-start / step); }
};

/// The first step of the fixed table not below a fifth of the span (rounded up); past the table's
/// 2,000,000 the steps go on 5, 10, 20, 50 million and so on.
std::int64_t chartStepFor(std::int64_t span);
/// The step after `step` in that order.
std::int64_t chartStepAfter(std::int64_t step);

/// The scale for a grid drawn as `type`: the Gantt types stack a row's cells, the others stand alone.
ChartScale computeChartScale(const ChartGrid& grid, ChartType type);

} // namespace kestrava
