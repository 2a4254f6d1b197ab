/*
 * Paints a block of text with its own colours, edge and flashing, and turns a left click into a
 * link action. The setters store a value and call restyle(), which asks for a new layout and a
 * repaint; paintEvent() then draws from the stored members. A timer flips m_flashOn while flashing
 * is set, and paintEvent() leaves out the text or the background while it is false. Colours that
 * were not set come from the palette at paint time.
 */
#include "CLabelCtrl.h"

#include <QDesktopServices>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace kestrava {

CLabelCtrl::CLabelCtrl(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    // One phase lasts 500 ms, so a flashing part shows for half a second and is gone for the next.
    m_timer.setInterval(500);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_flashOn = !m_flashOn;
        update();
    });
}

void CLabelCtrl::restyle()
{
    // The area of the parent under a transparent label shows through, so it is redrawn as well.
    if (parentWidget())
        parentWidget()->update(geometry());
    updateGeometry();
    update();
}

void CLabelCtrl::setText(const QString& text)
{
    m_text = text;
    restyle();
}

void CLabelCtrl::setTextColor(const QColor& colour)
{
    m_textColor = colour;
    restyle();
}

void CLabelCtrl::setBackgroundColor(const QColor& colour)
{
    m_background = colour;
    // paintEvent() takes a valid m_gradientEnd as the sign of a gradient, so without this the old
    // gradient would stay.
    m_gradientEnd = QColor();
    m_transparent = false;
    restyle();
}

void CLabelCtrl::setGradient(const QColor& from, const QColor& to)
{
    m_background = from;
    m_gradientEnd = to;
    m_transparent = false;
    restyle();
}

void CLabelCtrl::setTransparent(bool transparent)
{
    // The colours and the gradient are kept, so passing false later brings the earlier background
    // back.
    m_transparent = transparent;
    restyle();
}

void CLabelCtrl::setFontName(const QString& face)
{
    QFont f = font();
    f.setFamily(face);
    setFont(f);
    restyle();
}

void CLabelCtrl::setFontSize(int points)
{
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
    restyle();
}

void CLabelCtrl::setFontBold(bool bold)
{
    QFont f = font();
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    setFont(f);
    restyle();
}

void CLabelCtrl::setFontItalic(bool italic)
{
    QFont f = font();
    f.setItalic(italic);
    setFont(f);
    restyle();
}

void CLabelCtrl::setFontUnderline(bool underline)
{
    QFont f = font();
    f.setUnderline(underline);
    setFont(f);
    restyle();
}

void CLabelCtrl::setEdge(Edge edge)
{
    m_edge = edge;
    restyle();
}

void CLabelCtrl::setFlash(Flash flash)
{
    m_flash = flash;
    // A new mode starts in its shown phase, even when the call comes while the old one had its
    // part hidden.
    m_flashOn = true;
    if (flash == Flash::None)
        m_timer.stop();
    else
        m_timer.start();
    restyle();
}

void CLabelCtrl::setLink(Link link, const QString& target)
{
    m_link = link;
    m_target = target;
    setCursor(link == Link::None ? Qt::ArrowCursor : Qt::PointingHandCursor);
    restyle();
}

QColor CLabelCtrl::textColor() const
{
    return m_textColor.isValid() ? m_textColor : palette().color(QPalette::WindowText);
}

QColor CLabelCtrl::backgroundColor() const
{
    // Read from the palette each time, so a change of the system colours shows at once.
    return m_background.isValid() ? m_background : palette().color(QPalette::Button);
}

QSize CLabelCtrl::sizeHint() const
{
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, m_text);
    // The margin exceeds the insets of paintEvent(): text of 50 by 16 asks for 58 by 22, and
    // drawing takes 3 pixels off each side and 1 off the top and bottom, which leaves 52 by 20.
    return text + QSize(8, 6);
}

void CLabelCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool hideBackground = m_flash == Flash::Background && !m_flashOn;
    if (!m_transparent && !hideBackground) {
        if (m_gradientEnd.isValid()) {
            QLinearGradient gradient(rect().topLeft(), rect().topRight());
            gradient.setColorAt(0, backgroundColor());
            gradient.setColorAt(1, m_gradientEnd);
            painter.fillRect(rect(), gradient);
        } else {
            painter.fillRect(rect(), backgroundColor());
        }
    }
    if (m_edge == Edge::Sunken) {
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(0, 0, width() - 1, 0);
        painter.drawLine(0, 0, 0, height() - 1);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
        painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    } else if (m_edge == Edge::Border) {
        painter.setPen(palette().color(QPalette::WindowText));
        // A one-pixel pen draws the right and bottom lines one pixel beyond the rectangle, so
        // without the -1 they would fall outside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (m_flash == Flash::Text && !m_flashOn)
        return;
    painter.setPen(textColor());
    painter.drawText(rect().adjusted(3, 1, -3, -1), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, m_text);
}

void CLabelCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    // The position is tested on release, so a press dragged off the label does nothing.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    switch (m_link) {
    case Link::None:
        break;
    case Link::Open:
        QDesktopServices::openUrl(QUrl::fromUserInput(m_target.isEmpty() ? m_text : m_target));
        break;
    case Link::Mail:
        QDesktopServices::openUrl(QUrl("mailto:" + m_text));
        break;
    case Link::Notify:
        emit notify(kNotifyCode);
        break;
    }
}

void CLabelCtrl::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace kestrava
