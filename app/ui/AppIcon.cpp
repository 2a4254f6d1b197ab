#include "AppIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace kestrava {

namespace {

    QPixmap drawIcon(int size)
    {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal s = size;
        const QRectF body(s * 0.06, s * 0.2, s * 0.88, s * 0.62);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(46, 125, 50));
        painter.drawRoundedRect(body, s * 0.08, s * 0.08);
        QPainterPath flap;
        flap.moveTo(body.topLeft());
        flap.lineTo(body.center().x(), body.top() + body.height() * 0.55);
        flap.lineTo(body.topRight());
        painter.setPen(QPen(QColor(200, 230, 201), s * 0.04));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(flap);
        QFont font("Sans");
        font.setBold(true);
        font.setPixelSize(int(s * 0.36));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(body.left(), body.top() + body.height() * 0.38, body.width(), body.height() * 0.62),
                         Qt::AlignCenter, "K");
        return pixmap;
    }

} // namespace

QIcon appIcon()
{
    QIcon icon;
    for (int size : {16, 22, 32, 48, 64, 128})
        icon.addPixmap(drawIcon(size));
    return icon;
}

} // namespace kestrava
