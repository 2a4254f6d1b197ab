/*
 * Draws a framed bar whose blue part follows the last percentage set, and shows or hides itself
 * with that value.
 */
#include "ProgressPane.h"

#include <QPainter>

#include <algorithm>

namespace kestrava {

ProgressPane::ProgressPane(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("progressPane");
    setFixedWidth(kWidth);
    hide();
}

void ProgressPane::setPercent(int percent)
{
    // A negative share counts as 0 and hides the pane.
    m_percent = std::max(percent, 0);
    setVisible(m_percent > 0);
    update();
}

void ProgressPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect frame = rect().adjusted(0, 2, -1, -3);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame);
    QRect inner = frame.adjusted(2, 2, -1, -1);
    // The share is capped at 100 here only, so percent() may return more. At the fixed width the
    // inside is 316 pixels, and 50 percent fills 158.
    inner.setWidth(inner.width() * std::min(m_percent, 100) / 100);
    painter.fillRect(inner, QColor(0, 0, 255));
}

} // namespace kestrava
