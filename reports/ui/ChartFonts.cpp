/*
 * Builds the chart's fonts once and takes the metrics from those same fonts on the given device,
 * so that what the layout measures matches what is painted there with font().
 */
#include "reports/ui/ChartFonts.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

    constexpr double kScreenDpi = 96.0;
    constexpr double kPointsPerInch = 72.0;

    QFont weighted(QFont font, QFont::Weight weight)
    {
        font.setWeight(weight);
        return font;
    }

} // namespace

QFont ChartFonts::scaled(const QFont& font, double factor)
{
    QFont result = font;
    // A QFont holds a pixel size or a point size, and pixelSize() is -1 when points were set. The
    // floor of 1 keeps small factors from giving a size Qt rejects.
    if (font.pixelSize() > 0)
        result.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * factor))));
    else
        result.setPointSizeF(std::max(1.0, font.pointSizeF() * factor));
    return result;
}

int ChartFonts::pixelHeight(const QFont& font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    // Points become pixels at the fixed screen density: 9 points give 9 * 96 / 72 = 12.
    return std::max(1, static_cast<int>(std::lround(font.pointSizeF() * kScreenDpi / kPointsPerInch)));
}

// m_metrics reads m_fonts, so m_fonts must stay declared first.
ChartFonts::ChartFonts(const QFont& chartFont, const QFont& titleFont, QPaintDevice* device)
    : m_fonts { chartFont, weighted(chartFont, QFont::Bold), titleFont, weighted(scaled(chartFont, 0.75), QFont::Bold) }
    , m_metrics { QFontMetrics(m_fonts[0], device), QFontMetrics(m_fonts[1], device), QFontMetrics(m_fonts[2], device),
                  QFontMetrics(m_fonts[3], device) }
{
}

int ChartFonts::width(ChartFontRole role, std::string_view text) const
{
    return m_metrics[index(role)].horizontalAdvance(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

int ChartFonts::height(ChartFontRole role) const
{
    return m_metrics[index(role)].height();
}

} // namespace kestrava
