#pragma once

#include "reports/ChartPalette.h"
#include "reports/ChartTextMetrics.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kestrava {

struct ChartPoint
{
    int x = 0;
    int y = 0;

    bool operator==(const ChartPoint&) const = default;
};

/// A rectangle in device units; right and bottom are just outside it.
struct ChartRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool intersects(const ChartRect& other) const
    {
        return left < other.right() && other.left < right() && top < other.bottom() && other.top < bottom();
    }
    bool contains(ChartPoint point) const
    {
        return point.x >= left && point.x < right() && point.y >= top && point.y < bottom();
    }
    bool operator==(const ChartRect&) const = default;
};

/// What an item of a chart shows, so that the painter and the tests can tell items apart.
enum class ChartPart
{
    Message,
    Title,
    Subtitle,
    LegendBox,
    LegendSwatch,
    LegendLabel,
    Axis,
    Tick,
    BackPlane,
    Grid,
    ValueLabel,
    CategoryLabel,
    Bar, ///< a bar, or the front face of a 3-D bar
    BarTop, ///< the lighter top face of a 3-D bar
    BarSide, ///< the darker side face of a 3-D bar
    Segment, ///< one cell of a Gantt bar
    Line,
    PieLower,
    PieRim,
    Slice,
    SliceLabel,
    Leader,
    PieLabel,
};

struct ChartPen
{
    ChartColor color;
    int width = 1;
};

/// A filled and/or outlined figure.
struct ChartShape
{
    enum class Kind
    {
        Rectangle,
        Polygon,
        Polyline, ///< open; a line is a polyline of two points
        Pie, ///< a wedge of the ellipse in `box`
    };

    ChartPart part = ChartPart::Axis;
    Kind kind = Kind::Rectangle;
    ChartRect box;
    std::vector<ChartPoint> points;
    double startDegrees = 0; ///< pie wedges: counter-clockwise from 3 o'clock on the screen
    double spanDegrees = 0;
    std::optional<ChartColor> fill;
    std::optional<ChartPen> pen;
    int index = -1; ///< the row, column or entry the shape stands for
};

enum class ChartAlign
{
    Left,
    Centre,
    Right,
};

/// A text laid out in `box`; turned texts turn counter-clockwise about `pivot`.
struct ChartText
{
    ChartPart part = ChartPart::ValueLabel;
    std::string text;
    ChartRect box;
    ChartAlign align = ChartAlign::Left;
    bool middle = false; ///< vertically centred in the box, otherwise at its top
    bool clip = false; ///< cut at the box
    ChartFontRole font = ChartFontRole::Normal;
    int angle = 0;
    ChartPoint pivot;
    int index = -1;
};

using ChartItem = std::variant<ChartShape, ChartText>;

/// A chart as the figures and texts to paint, in painting order.
struct ChartScene
{
    std::vector<ChartItem> items;

    void add(ChartShape shape) { items.emplace_back(std::move(shape)); }
    void add(ChartText text) { items.emplace_back(std::move(text)); }
    bool empty() const { return items.empty(); }

    std::vector<const ChartShape*> shapes(ChartPart part) const;
    std::vector<const ChartText*> texts(ChartPart part) const;
};

} // namespace kestrava
