#pragma once

namespace kestrava {

/// A colour of the chart, red, green and blue from 0 to 255.
struct ChartColor
{
    int red = 0;
    int green = 0;
    int blue = 0;

    bool operator==(const ChartColor&) const = default;
};

/// The chart's colour for a row, column or slice: twenty colours, used again from the start.
ChartColor chartColor(int index);
/// The darker shade of a 3-D face or of a pie's rim: 35 less of each, not below 0.
ChartColor darkerShade(ChartColor color);
/// The lighter shade of a 3-D bar's top: 35 more of each, not above 255.
ChartColor lighterShade(ChartColor color);

inline constexpr ChartColor kChartBlack { 0, 0, 0 };
inline constexpr ChartColor kChartWhite { 255, 255, 255 };
/// The back planes of the 3-D bars and their grid lines.
inline constexpr ChartColor kChartBackGrey { 140, 140, 140 };

} // namespace kestrava
