#pragma once

#include <string_view>

namespace kestrava {

/// The fonts a chart writes in, all made from the chart font.
enum class ChartFontRole
{
    Normal, ///< value labels, category labels, legend, subtitle
    Bold, ///< turned category labels and the pies' row labels (weight 700)
    Title, ///< a third larger at weight 500
    Slice, ///< pie slice labels: a quarter lower at weight 700
};

/// Text measurement in device units, so the chart's geometry is computed without a canvas.
class ChartTextMetrics
{
public:
    virtual ~ChartTextMetrics() = default;
    virtual int width(ChartFontRole font, std::string_view text) const = 0;
    virtual int height(ChartFontRole font) const = 0;
};

} // namespace kestrava
