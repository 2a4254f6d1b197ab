#pragma once

#include "reports/ChartGrid.h"
#include "reports/ChartScene.h"

#include <vector>

namespace kestrava {

/// The sizes of the pies drawn side by side, one per row.
struct PieLayout
{
    double slot = 0; ///< the width each pie takes, before the shift
    double shift = 0; ///< how far the pies move right when the plot is low
    double radius = 0;
    double margin = 0; ///< room for the slice labels on each side
    double depth = 0; ///< how far the lower ellipse lies down and right
};

PieLayout computePieLayout(int plotWidth, int plotHeight, int pies, bool labelled);
/// The upper ellipse's box of pie `index`, relative to the plot's top left.
ChartRect pieBox(const PieLayout& layout, int index, int plotHeight);

struct PieSlice
{
    int column = 0;
    double startDegrees = 0; ///< counter-clockwise from 3 o'clock; the first slice starts at 9 o'clock
    double spanDegrees = 0;
};

/// The slices of a row's pie: its cells of at least 1 in column order, each its share of 360
/// degrees, less the slices under a degree whose edge falls on the horizontal centre line.
std::vector<PieSlice> pieSlices(const ChartGrid& grid, int row, double radius);

/// Moves overlapping label boxes apart, a pixel at a time, until none overlap.
void moveLabelsApart(std::vector<ChartRect>& boxes);

} // namespace kestrava
