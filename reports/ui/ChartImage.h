#pragma once

#include "reports/ChartGrid.h"

#include <QImage>
#include <QSize>

namespace kestrava {

class CChartCtl;

/// The chart drawn by `control` into an image of `size` (logical pixels) on white; a device pixel
/// ratio of 2 gives an image twice as large with the same layout, as on a high-density screen.
QImage renderChartImage(const CChartCtl& control, const ChartGrid& grid, ChartType type, QSize size,
                        qreal devicePixelRatio = 1);

} // namespace kestrava
