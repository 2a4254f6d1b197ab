#pragma once

#include "reports/ChartGrid.h"
#include "reports/ChartScene.h"

#include <QFont>
#include <QString>

class QPainter;
class QPaintDevice;
class QRect;

namespace kestrava {

class ChartFonts;

/// Draws one chart of a computed grid into a painter: on the screen, into a printed page or into
/// an image. It keeps nothing between paints but the chart font and the currency symbol.
class CChartCtl
{
public:
    CChartCtl();

    /// Taken only when its size is set.
    void setChartFont(const QFont& font);
    QFont chartFont() const { return m_font; }
    /// Its first character leads the value labels; '$' when empty.
    void setCurrencySymbol(const QString& symbol) { m_currencySymbol = symbol; }

    /// Draws `grid` as `type` into `rect`; when printing, `rect` is the page and the font grows
    /// with the page's width. An empty grid draws nothing.
    void draw(QPainter& painter, const ChartGrid& grid, ChartType type, const QRect& rect, bool printing) const;

    /// The figures and texts `draw` paints on that canvas, for checking where they went.
    ChartScene scene(QPainter& painter, const ChartGrid& grid, ChartType type, const QRect& rect, bool printing) const;

private:
    QFont fontFor(bool printing, int pageWidth) const;
    ChartFonts fontsFor(QPainter& painter, int pageWidth, bool printing) const;
    ChartScene sceneOf(const ChartFonts& fonts, const ChartGrid& grid, ChartType type, const QRect& rect,
                       bool printing) const;

    QFont m_font;
    bool m_fontChosen = false;
    QString m_currencySymbol;
};

} // namespace kestrava
