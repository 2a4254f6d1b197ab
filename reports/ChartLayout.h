#pragma once

#include "reports/ChartGrid.h"
#include "reports/ChartScene.h"
#include "reports/ChartTextMetrics.h"

#include <string>
#include <vector>

namespace kestrava {

/// Where the parts of a chart with cells (every type but the pie) go, relative to the top left of
/// its plot rectangle.
struct ChartLayout
{
    int cw = 1; ///< width of "0" in the chart font
    int ch = 1; ///< height of "0"
    int width = 0; ///< the plot rectangle, or the minimum size where that is larger
    int height = 0;
    int cellsAcross = 1; ///< X
    int cellsDown = 1; ///< Y
    int legendChars = 0; ///< legend width in characters, 0 without a legend
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    bool turnedLabels = false; ///< category labels turned by 75 degrees
    int extraRoom = 0; ///< more bottom room for the turned labels
    int cellWidth = 1;
    int cellHeight = 1;
    ChartPoint origin; ///< where the axes meet

    int legendWidth() const { return legendChars * cw; }
    /// The width left of the legend.
    int plotWidth() const { return width - legendWidth(); }
};

/// The cells across (X) and down (Y) of a type; {0, 0} for the pie.
ChartPoint chartCells(const ChartGrid& grid, ChartType type);
bool isHorizontalChart(ChartType type);
bool isGanttChart(ChartType type);
bool is3DChart(ChartType type);

/// The legend lists the columns for Gantt and pie charts, the rows for the others.
const std::vector<std::string>& legendLabels(const ChartGrid& grid, ChartType type);
int legendEntries(const ChartGrid& grid, ChartType type);
/// The category axis shows the rows for Gantt charts, the columns for the others.
const std::vector<std::string>& categoryLabels(const ChartGrid& grid, ChartType type);
/// A chart has a legend when it brings row or column labels.
bool chartHasLegend(const ChartGrid& grid);

/// Legend width in characters: up to 18 characters a column (9 from 13 entries on), three more
/// for the swatch, one column for every 12 entries.
int legendWidthChars(const std::vector<std::string>& labels, int entries, bool legendOn);

/// `pixel` is the canvas pixels to a screen pixel (more than 1 on a page), for the gaps between labels.
ChartLayout computeChartLayout(const ChartGrid& grid, ChartType type, int plotWidth, int plotHeight,
                               const ChartTextMetrics& metrics, int pixel = 1);

} // namespace kestrava
