/*
 * Draws a small icon whose colour comes from half the index and whose shape comes from its parity.
 */
#include "AccountImages.h"

#include <QPainter>
#include <QPixmap>

#include <array>

namespace kestrava {

QIcon accountImage(int index)
{
    static const std::array<QColor, 5> colours { QColor(40, 100, 180), QColor(40, 150, 60), QColor(200, 120, 30),
                                                 QColor(170, 40, 60), QColor(110, 80, 160) };
    // Index 7 gives colour 3 and, being odd, a coin. The clamp keeps the array access in range for
    // other indexes.
    const QColor colour = colours[std::size_t(std::clamp(index / 2, 0, 4))];
    QPixmap pixmap(18, 18);
    // A new pixmap has undefined contents, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(140));
    if (index % 2 == 0) {
        // A group: a folder.
        painter.setBrush(colour.lighter(150));
        painter.drawRect(2, 5, 14, 10);
        painter.drawRect(2, 3, 6, 2);
    } else {
        // An account: a coin.
        painter.setBrush(colour);
        painter.drawEllipse(3, 3, 12, 12);
    }
    return QIcon(pixmap);
}

} // namespace kestrava
