#pragma once

#include "reports/ChartGrid.h"
#include "reports/ChartScene.h"
#include "reports/ChartTextMetrics.h"

#include <string>

namespace kestrava {

struct ChartOptions
{
    std::string currencySymbol; ///< its first character leads the value labels; '$' when empty
    bool grouping = true; ///< ',' between groups of three digits
    /// Canvas pixels to one screen pixel: ticks and gaps grow with the fonts and pens on a page.
    int pixel = 1;
};

/// A chart's figures and texts for the plot rectangle `plot`: all the geometry of the chart,
/// so that a canvas only paints them. An empty grid gives an empty scene.
ChartScene buildChartScene(const ChartGrid& grid, ChartType type, const ChartRect& plot,
                           const ChartTextMetrics& metrics, const ChartOptions& options = {});

/// The plot rectangle of a printed chart on a page: the page's width, and its height or five
/// sixths of its width when the page is taller than wide.
ChartRect printedPlotRect(const ChartRect& page);
/// The chart font's height on a printed page: scaled by the page width over 740 pixels.
int printedFontHeight(int screenHeight, int pageWidth);

} // namespace kestrava
