#pragma once

// The shared state of building one chart scene; only the chart's own sources include this.

#include "reports/ChartDrawing.h"
#include "reports/ChartLayout.h"
#include "reports/ChartScale.h"

#include <string>

namespace kestrava {

struct ChartBuild
{
    const ChartGrid& grid;
    ChartType type;
    ChartRect plot;
    const ChartTextMetrics& metrics;
    const ChartOptions& options;
    ChartLayout layout;
    ChartScale scale;
    ChartScene scene;

    bool horizontal() const { return isHorizontalChart(type); }
    int originX() const { return plot.left + layout.origin.x; }
    int originY() const { return plot.top + layout.origin.y; }
    /// The cell size along the value axis: one step.
    int valueCell() const { return horizontal() ? layout.cellWidth : layout.cellHeight; }
    int categoryCell() const { return horizontal() ? layout.cellHeight : layout.cellWidth; }
    /// Pixels from the origin along the value axis to where `value` stands.
    int valueOffset(double value) const;
    /// Pixels from the origin along the category axis to the start of category cell `index` of
    /// `count`; horizontal charts list their categories from the top down.
    int categoryStart(int index, int count) const;
    /// A rectangle given along the category axis (from, thickness) and the value axis (two ends).
    ChartRect cellRect(int categoryFrom, int thickness, int valueFrom, int valueTo) const;
    std::string valueText(double value) const;
};

/// Text of entry `index` of a label list, empty when the list has none.
const std::string& labelAt(const std::vector<std::string>& labels, int index);

void addTitles(ChartBuild& build, int width);
void addLegend(ChartBuild& build);
/// The value and category axes from the origin, with ticks on the value axis (and on the category
/// axis at every cell boundary when `categoryTicks`).
void addAxes(ChartBuild& build, int categoryCells, bool categoryTicks);
void addValueLabels(ChartBuild& build);
/// The category labels at their offsets along the category axis.
void addCategoryLabels(ChartBuild& build, const std::vector<int>& offsets);

void addLineChart(ChartBuild& build);
void addBarChart(ChartBuild& build);
void add3DBarChart(ChartBuild& build);
void addGanttChart(ChartBuild& build);
void addPieChart(ChartBuild& build);

} // namespace kestrava
