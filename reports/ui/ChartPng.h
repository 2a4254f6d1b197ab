#pragma once

// Standard types only, so that the command-line tool can ask for a picture without Qt headers.

#include "reports/ChartGrid.h"

#include <string>

namespace kestrava {

struct ChartPngRequest
{
    int width = 800; ///< logical pixels
    int height = 500;
    double pixelRatio = 1; ///< 2 draws a double-density image of the same layout
    std::string currencySymbol;
};

/// Draws the chart with the chart control offscreen and gives it as the bytes of a PNG file; empty
/// when it could not be drawn. Needs no display: without a running application it starts one on
/// the offscreen platform for the time of the drawing.
std::string chartPng(const ChartGrid& grid, ChartType type, const ChartPngRequest& request);

} // namespace kestrava
