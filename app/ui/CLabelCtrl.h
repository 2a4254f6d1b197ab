#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace kestrava {

/// A label that paints its own text: text and background colours (or a gradient, or none), its own
/// font, a sunken edge or border, flashing text or background, and a link mode.
class CLabelCtrl final : public QWidget
{
    Q_OBJECT
public:
    enum class Flash
    {
        None,
        Text,
        Background
    };
    enum class Link
    {
        None,
        Open,
        Mail,
        Notify
    };
    enum class Edge
    {
        None,
        Sunken,
        Border
    };
    /// The notification code a Notify link sends to its dialog.
    static constexpr int kNotifyCode = 0x8200;

    explicit CLabelCtrl(const QString& text = {}, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    void setTextColor(const QColor& colour);
    void setBackgroundColor(const QColor& colour);
    void setGradient(const QColor& from, const QColor& to);
    void setTransparent(bool transparent);
    void setFontName(const QString& face);
    void setFontSize(int points);
    void setFontBold(bool bold);
    void setFontItalic(bool italic);
    void setFontUnderline(bool underline);
    void setEdge(Edge edge);
    void setFlash(Flash flash);
    /// Open: the target (or the text) through the desktop; Mail: "mailto:" and the text; Notify: a signal.
    void setLink(Link link, const QString& target = {});

    QColor textColor() const;
    QColor backgroundColor() const;
    QSize sizeHint() const override;

signals:
    /// A Notify link was clicked (code kNotifyCode).
    void notify(int code);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    QString m_text;
    QColor m_textColor; // invalid = the system's window text colour
    QColor m_background; // invalid = the system's button face colour
    QColor m_gradientEnd; // valid while a gradient is set
    bool m_transparent = false;
    Edge m_edge = Edge::None;
    Flash m_flash = Flash::None;
    bool m_flashOn = true;
    Link m_link = Link::None;
    QString m_target;
    QTimer m_timer;
};

} // namespace kestrava
