/*
 * Turns a computed grid into a painted chart in two stages. First buildChartScene lays out shapes
 * and texts from the grid, the plot area and the measured fonts; then ScenePainter walks the
 * resulting items and paints them with Qt. scene() stops after the first stage, while draw() runs
 * both. Printing differs in a smaller plot area within the page and in fonts and line widths that
 * grow with the page's width.
 */
#include "reports/ui/CChartCtl.h"

#include "reports/ChartDrawing.h"
#include "reports/ui/ChartFonts.h"

#include <QPainter>
#include <QPolygon>

#include <cmath>

namespace kestrava {

namespace {

    constexpr int kDefaultFontPixels = 11;
    // Applies only once a chart font has been chosen: a font 12 pixels high then gets a title of
    // 16.
    constexpr double kTitleGrowth = 4.0 / 3.0;

    QColor qtColor(ChartColor color)
    {
        return { color.red, color.green, color.blue };
    }

    QRect qtRect(const ChartRect& box)
    {
        return { box.left, box.top, box.width, box.height };
    }

    QPolygon qtPolygon(const std::vector<ChartPoint>& points)
    {
        QPolygon polygon;
        for (const ChartPoint& point : points)
            polygon << QPoint(point.x, point.y);
        return polygon;
    }

    // Pies and the lines through points are smoothed; axes, grids and bars keep crisp edges.
    bool smoothed(ChartPart part)
    {
        return part == ChartPart::Slice || part == ChartPart::PieLower || part == ChartPart::PieRim
            || part == ChartPart::Leader || part == ChartPart::Line;
    }

    // QPainter::drawPie counts angles in sixteenths of a degree, so 22.5 degrees become 360.
    // Rounding keeps a value just below a whole step from losing that step.
    int sixteenths(double degrees)
    {
        return static_cast<int>(std::lround(degrees * 16));
    }

    // The visitor that std::visit applies to a scene item, with one call operator for shapes and
    // one for texts. It holds references to the painter and the fonts, so both must outlive it.
    class ScenePainter
    {
    public:
        ScenePainter(QPainter& painter, const ChartFonts& fonts, int penScale)
            : m_painter(painter)
            , m_fonts(fonts)
            , m_penScale(penScale)
        {
        }

        void operator()(const ChartShape& shape) const
        {
            // Smoothing, pen and brush are set anew for each shape, so nothing carries over from
            // the item painted before it.
            m_painter.setRenderHint(QPainter::Antialiasing, smoothed(shape.part));
            if (shape.pen) {
                QPen pen(qtColor(shape.pen->color), shape.pen->width * m_penScale);
                pen.setJoinStyle(Qt::RoundJoin);
                // The cap follows the unscaled width, so a line of width 1 keeps its square ends
                // on a page where it is drawn much thicker.
                pen.setCapStyle(shape.pen->width > 1 ? Qt::RoundCap : Qt::SquareCap);
                m_painter.setPen(pen);
            } else {
                m_painter.setPen(Qt::NoPen);
            }
            m_painter.setBrush(shape.fill ? QBrush(qtColor(*shape.fill)) : QBrush(Qt::NoBrush));
            switch (shape.kind) {
            case ChartShape::Kind::Rectangle:
                paintRectangle(shape);
                return;
            case ChartShape::Kind::Polygon:
                m_painter.drawPolygon(qtPolygon(shape.points));
                return;
            case ChartShape::Kind::Polyline:
                m_painter.drawPolyline(qtPolygon(shape.points));
                return;
            case ChartShape::Kind::Pie:
                m_painter.drawPie(qtRect(shape.box), sixteenths(shape.startDegrees), sixteenths(shape.spanDegrees));
                return;
            }
        }

        void operator()(const ChartText& text) const
        {
            m_painter.setFont(m_fonts.font(text.font));
            m_painter.setPen(Qt::black);
            int flags = Qt::TextSingleLine | (text.middle ? Qt::AlignVCenter : Qt::AlignTop);
            flags |= text.align == ChartAlign::Left ? Qt::AlignLeft
                : text.align == ChartAlign::Right   ? Qt::AlignRight
                                                    : Qt::AlignHCenter;
            if (!text.clip)
                flags |= Qt::TextDontClip;
            const QString written = QString::fromStdString(text.text);
            if (text.angle == 0) {
                m_painter.drawText(qtRect(text.box), flags, written);
                return;
            }
            // The box is given in unturned coordinates, so the origin moves to the pivot, the
            // canvas turns there and the origin moves back. The restore keeps the turn away from
            // the items that follow.
            m_painter.save();
            m_painter.translate(text.pivot.x, text.pivot.y);
            m_painter.rotate(-text.angle); // counter-clockwise on the screen
            m_painter.translate(-text.pivot.x, -text.pivot.y);
            m_painter.drawText(qtRect(text.box), flags, written);
            m_painter.restore();
        }

    private:
        // The outline lies inside the box, as the filled area does.
        void paintRectangle(const ChartShape& shape) const
        {
            if (shape.box.width <= 0 || shape.box.height <= 0)
                return;
            // A box too small for an outline with something inside is filled whole: at a scale of
            // 4 that means under 12 in either direction. The fill colour is preferred to the
            // pen's, and a shape without a pen must have a fill.
            if (!shape.pen || shape.box.width < 3 * m_penScale || shape.box.height < 3 * m_penScale) {
                m_painter.fillRect(qtRect(shape.box), qtColor(shape.fill ? *shape.fill : shape.pen->color));
                return;
            }
            // A pen straddles the line it draws, so the line moves in by half the pen scale. A box
            // 100 wide at a scale of 4 gets an outline starting at 2 and 95 wide, whose outer
            // edges stay inside the box.
            const int inset = m_penScale / 2;
            m_painter.drawRect(QRect(shape.box.left + inset, shape.box.top + inset, shape.box.width - 1 - 2 * inset,
                                     shape.box.height - 1 - 2 * inset));
        }

        QPainter& m_painter;
        const ChartFonts& m_fonts;
        int m_penScale = 1;
    };

    ChartRect chartRect(const QRect& rect)
    {
        return { rect.left(), rect.top(), rect.width(), rect.height() };
    }

} // namespace

CChartCtl::CChartCtl()
    : m_font(QStringLiteral("Arial"))
{
    m_font.setPixelSize(kDefaultFontPixels);
    m_font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::ForceOutline));
}

void CChartCtl::setChartFont(const QFont& font)
{
    // A QFont sized in points reports a pixel size of -1 and the reverse, so a font has no usable
    // size only when both are missing.
    if (font.pixelSize() <= 0 && font.pointSizeF() <= 0)
        return;
    m_font = font;
    m_font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::ForceOutline));
    m_fontChosen = true;
}

// The printed size is worked out on a copy from the screen font's pixel height, so m_font keeps
// its screen size and later paints are unaffected.
QFont CChartCtl::fontFor(bool printing, int pageWidth) const
{
    if (!printing)
        return m_font;
    QFont font = m_font;
    font.setPixelSize(printedFontHeight(ChartFonts::pixelHeight(m_font), pageWidth));
    return font;
}

ChartFonts CChartCtl::fontsFor(QPainter& painter, int pageWidth, bool printing) const
{
    const QFont font = fontFor(printing, pageWidth);
    // Without a chosen chart font the title is written in the canvas's font.
    QFont title = painter.font();
    if (m_fontChosen) {
        title = ChartFonts::scaled(font, kTitleGrowth);
        title.setWeight(QFont::Medium);
    }
    return ChartFonts(font, title, painter.device());
}

ChartScene CChartCtl::sceneOf(const ChartFonts& fonts, const ChartGrid& grid, ChartType type, const QRect& rect,
                              bool printing) const
{
    const ChartRect plot = printing ? printedPlotRect(chartRect(rect)) : chartRect(rect);
    ChartOptions options;
    options.currencySymbol = m_currencySymbol.toStdString();
    // Must equal the pen scale draw() gives to ScenePainter, so that the layout and the painted
    // lines agree on how large one screen pixel is on the page.
    options.pixel = printing ? printedFontHeight(1, rect.width()) : 1;
    return buildChartScene(grid, type, plot, fonts, options);
}

// Uses the same two steps as draw(), so equal arguments and an equal painter font give the same
// layout. Unlike draw(), it does not stop at an empty grid.
ChartScene CChartCtl::scene(QPainter& painter, const ChartGrid& grid, ChartType type, const QRect& rect,
                            bool printing) const
{
    return sceneOf(fontsFor(painter, rect.width(), printing), grid, type, rect, printing);
}

void CChartCtl::draw(QPainter& painter, const ChartGrid& grid, ChartType type, const QRect& rect, bool printing) const
{
    if (grid.empty())
        return;
    // The fonts are taken before any item changes the painter's font, because the title may be
    // written in that one. The same set serves for measuring and painting.
    const ChartFonts fonts = fontsFor(painter, rect.width(), printing);
    const ChartScene built = sceneOf(fonts, grid, type, rect, printing);
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setBackgroundMode(Qt::TransparentMode);
    // Lines on a page grow with the font, or a fine printer draws them a hair wide.
    const ScenePainter paint(painter, fonts, printing ? printedFontHeight(1, rect.width()) : 1);
    // Items are painted in scene order, so later ones cover earlier ones.
    for (const ChartItem& item : built.items)
        std::visit(paint, item);
    painter.restore();
}

} // namespace kestrava
