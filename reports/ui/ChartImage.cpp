/*
 * Paints a chart through the control into an off-screen image instead of a widget.
 */
#include "reports/ui/ChartImage.h"

#include "reports/ui/CChartCtl.h"

#include <QPainter>

namespace kestrava {

QImage renderChartImage(const CChartCtl& control, const ChartGrid& grid, ChartType type, QSize size,
                        qreal devicePixelRatio)
{
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    // Set before painting, so that the painter works in logical pixels: 800 x 500 at ratio 2 fills
    // 1600 x 1000.
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::white);
    QPainter painter(&image);
    control.draw(painter, grid, type, QRect(QPoint(0, 0), size), false);
    painter.end();
    return image;
}

} // namespace kestrava
