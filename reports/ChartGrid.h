#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrava {

/// The chart types, numbered as the graphs window stores them in favourites.
enum class ChartType : int
{
    Line = 0,
    BarVertical = 1,
    BarHorizontal = 2,
    Bar3DVertical = 3,
    Bar3DHorizontal = 4,
    GanttVertical = 5,
    GanttHorizontal = 6,
    Pie = 7,
};

/// One computed chart: what the graphs computation hands to the chart control.
/// Values are whole currency units, row by row (`values[row * columns + column]`).
struct ChartGrid
{
    int rows = 0;
    int columns = 0;
    std::vector<std::int64_t> values;
    std::vector<std::string> rowLabels; ///< one per row, or empty for none
    std::vector<std::string> columnLabels; ///< one per column, or empty for none
    std::string title;
    std::string subtitle;

    bool empty() const { return rows <= 0 || columns <= 0 || values.empty(); }
    std::int64_t at(int row, int column) const { return values[static_cast<std::size_t>(row * columns + column)]; }
};

} // namespace kestrava
