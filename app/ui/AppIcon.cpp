#include "AppIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace kestrava {

// The geometry is that of resources/linux/com.veltrane.Kestrava.svg on its 128-unit canvas. The
// "K" is drawn with strokes, not a font, so that every size looks the same on every system.
QImage appIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 128.0, size / 128.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2e, 0x7d, 0x32));
    painter.drawRoundedRect(QRectF(7.7, 25.6, 112.6, 79.4), 10.2, 10.2);
    QPainterPath flap;
    flap.moveTo(7.7, 25.6);
    flap.lineTo(64, 69.3);
    flap.lineTo(120.3, 25.6);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0xc8, 0xe6, 0xc9), 5.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(flap);
    painter.setPen(QPen(Qt::white, 7.5, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(QLineF(52, 66, 52, 98));
    painter.drawLine(QLineF(52, 84, 72, 66));
    painter.drawLine(QLineF(58, 79, 74, 98));
    return image;
}

QIcon appIcon()
{
    QIcon icon;
    for (int size : { 16, 22, 24, 32, 48, 64, 128, 256 })
        icon.addPixmap(QPixmap::fromImage(appIconImage(size)));
    return icon;
}

QPixmap wizardPicture()
{
    return QPixmap::fromImage(appIconImage(128));
}

} // namespace kestrava
