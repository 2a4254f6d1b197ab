#pragma once

#include "reports/ChartTextMetrics.h"

#include <QFont>
#include <QFontMetrics>

#include <array>

class QPaintDevice;

namespace kestrava {

/// The chart's four fonts on one canvas, and their measurements for the chart's geometry.
class ChartFonts final : public ChartTextMetrics
{
public:
    /// `chartFont` is the chart font; `titleFont` writes the title (the canvas's font when no chart
    /// font was chosen).
    ChartFonts(const QFont& chartFont, const QFont& titleFont, QPaintDevice* device);

    const QFont& font(ChartFontRole role) const { return m_fonts[index(role)]; }
    int width(ChartFontRole role, std::string_view text) const override;
    int height(ChartFontRole role) const override;

    /// The font with its size multiplied by `factor` (pixel sizes stay pixel sizes).
    static QFont scaled(const QFont& font, double factor);
    /// The font's height in pixels on a 96 dots-per-inch screen.
    static int pixelHeight(const QFont& font);

private:
    static std::size_t index(ChartFontRole role) { return static_cast<std::size_t>(role); }

    std::array<QFont, 4> m_fonts;
    std::array<QFontMetrics, 4> m_metrics;
};

} // namespace kestrava
