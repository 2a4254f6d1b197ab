/*
 * Picks the colours of a chart's series and slices from a fixed table and derives the shades for
 * their 3-D faces by moving the three channels equally.
 */
#include "reports/ChartPalette.h"

#include <algorithm>
#include <array>

namespace kestrava {

namespace {

    constexpr std::array<ChartColor, 20> kPalette { {
        { 220, 0, 0 },     { 0, 220, 0 },     { 0, 128, 128 },   { 128, 0, 128 },   { 220, 210, 0 },
        { 100, 149, 237 }, { 235, 190, 100 }, { 72, 61, 129 },   { 189, 183, 107 }, { 105, 139, 105 },
        { 131, 139, 139 }, { 117, 230, 190 }, { 205, 170, 125 }, { 255, 143, 107 }, { 198, 117, 236 },
        { 235, 218, 186 }, { 205, 16, 118 },  { 233, 150, 122 }, { 183, 119, 13 },  { 255, 143, 107 },
    } };

    constexpr int kShadeStep = 35;

    ChartColor shifted(ChartColor color, int by)
    {
        // Each channel is clamped by itself, so 20 becomes 0 and not -15 in the darker shade.
        const auto channel = [by](int value) { return std::clamp(value + by, 0, 255); };
        return { channel(color.red), channel(color.green), channel(color.blue) };
    }

} // namespace

ChartColor chartColor(int index)
{
    const int size = static_cast<int>(kPalette.size());
    // The second remainder brings negative indexes into the table as well: -1 gives ((-1) + 20) %
    // 20 = 19, and 20 gives 0 again.
    return kPalette[static_cast<std::size_t>(((index % size) + size) % size)];
}

ChartColor darkerShade(ChartColor color)
{
    return shifted(color, -kShadeStep);
}

ChartColor lighterShade(ChartColor color)
{
    return shifted(color, kShadeStep);
}

} // namespace kestrava
