/*
 * Turns the grid's values into the shapes of bar, 3D bar, stacked and line charts. The bar kinds
 * convert values to pixel distances with valueOffset and let cellRect place them for upright or
 * horizontal charts, while the line chart works out its points directly. Shapes are added from
 * back to front, so the order of the calls decides what covers what. The data comes before the
 * axes, labels, legend and titles, and in the 3D chart the back planes come before the bars.
 */
#include "reports/ChartBuild.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

    ChartShape filledRect(ChartPart part, const ChartRect& box, ChartColor color, int index)
    {
        ChartShape shape;
        shape.part = part;
        shape.box = box;
        shape.fill = color;
        shape.pen = ChartPen { darkerShade(color) };
        shape.index = index;
        return shape;
    }

    // Bar faces pass their row as the index; the back planes belong to no row and keep -1.
    ChartShape polygon(ChartPart part, std::vector<ChartPoint> points, std::optional<ChartColor> fill, ChartColor pen,
                       int index = -1)
    {
        ChartShape shape;
        shape.part = part;
        shape.kind = ChartShape::Kind::Polygon;
        shape.points = std::move(points);
        shape.fill = fill;
        shape.pen = ChartPen { pen };
        shape.index = index;
        return shape;
    }

    std::vector<int> cellCentres(const ChartBuild& build, int count)
    {
        std::vector<int> offsets;
        // Goes through categoryStart, so the labels follow the same order as the bars, top down in
        // horizontal charts.
        for (int i = 0; i < count; ++i)
            offsets.push_back(build.categoryStart(i, count) + build.categoryCell() / 2);
        return offsets;
    }

    // Called after the bars, so that the axes are drawn over the bar edges that lie on them.
    void addFrame(ChartBuild& build, int categories)
    {
        addAxes(build, categories, false);
        addValueLabels(build);
        addCategoryLabels(build, cellCentres(build, categories));
        addLegend(build);
        addTitles(build, build.layout.width);
    }

    // One depth step behind: right and up.
    ChartPoint behind(ChartPoint point, double dx, double dy)
    {
        // Canvas y grows downward, so the step up is subtracted.
        return { point.x + static_cast<int>(std::lround(dx)), point.y - static_cast<int>(std::lround(dy)) };
    }

    void addBackPlanes(ChartBuild& build, int categories)
    {
        const int x = build.originX();
        const int y = build.originY();
        const int cw = build.layout.cellWidth;
        const int ch = build.layout.cellHeight;
        const int valueLength = ChartScale::kSteps * build.valueCell();
        const int categoryLength = categories * build.categoryCell();
        // The planes are drawn by screen direction, so the two lengths change places in a
        // horizontal chart.
        const int across = build.horizontal() ? valueLength : categoryLength;
        const int up = build.horizontal() ? categoryLength : valueLength;
        // The back wall, moved one cell width right and one cell height up from the axes.
        build.scene.add(polygon(ChartPart::BackPlane,
                                { { x + cw, y - ch },
                                  { x + cw + across, y - ch },
                                  { x + cw + across, y - ch - up },
                                  { x + cw, y - ch - up } },
                                kChartWhite, kChartBackGrey));
        // The side wall, from the vertical axis to the left edge of the back wall.
        build.scene.add(polygon(ChartPart::BackPlane,
                                { { x, y }, { x, y - up }, { x + cw, y - ch - up }, { x + cw, y - ch } }, kChartWhite,
                                kChartBackGrey));
        // The floor, from the horizontal axis to the lower edge of the back wall.
        build.scene.add(polygon(ChartPart::BackPlane,
                                { { x, y }, { x + across, y }, { x + across + cw, y - ch }, { x + cw, y - ch } },
                                kChartWhite, kChartBackGrey));
        // The value steps run across the floor or the side wall and up or across the back wall.
        for (int step = 1; step <= ChartScale::kSteps; ++step) {
            // Step 0 has no grid line, as it would run along edges the planes already draw.
            const int along = step * build.valueCell();
            ChartShape grid;
            grid.part = ChartPart::Grid;
            grid.kind = ChartShape::Kind::Polyline;
            grid.pen = ChartPen { kChartBackGrey };
            if (build.horizontal())
                grid.points = { { x + along, y }, { x + along + cw, y - ch }, { x + along + cw, y - ch - up } };
            else
                grid.points = { { x, y - along }, { x + cw, y - along - ch }, { x + cw + across, y - along - ch } };
            build.scene.add(std::move(grid));
        }
    }

    // Depth runs right and up, so only the front, top and right side can be seen and the other
    // faces are not built. The lighter top and darker side come from the row's colour, and black
    // edges replace the shaded pen of filledRect.
    void add3DBar(ChartBuild& build, const ChartRect& front, double dx, double dy, int row)
    {
        const ChartColor color = chartColor(row);
        const ChartPoint topLeft { front.left, front.top };
        const ChartPoint topRight { front.right(), front.top };
        const ChartPoint bottomRight { front.right(), front.bottom() };
        ChartShape face = filledRect(ChartPart::Bar, front, color, row);
        face.pen = ChartPen { kChartBlack };
        build.scene.add(std::move(face));
        build.scene.add(polygon(ChartPart::BarTop,
                                { topLeft, topRight, behind(topRight, dx, dy), behind(topLeft, dx, dy) },
                                lighterShade(color), kChartBlack, row));
        build.scene.add(polygon(ChartPart::BarSide,
                                { topRight, bottomRight, behind(bottomRight, dx, dy), behind(topRight, dx, dy) },
                                darkerShade(color), kChartBlack, row));
    }

} // namespace

void addBarChart(ChartBuild& build)
{
    const int columns = build.grid.columns;
    const int rows = build.grid.rows;
    const int cell = build.categoryCell();
    // The rows share about three quarters of the cell and the rest is split on both sides. A cell
    // of 40 with 3 rows gives bars of (40 - 10) / 3 = 10 and an offset of 5. The grid needs at
    // least one row here, as the division is by the number of rows.
    int thickness = (cell - cell / 4) / rows;
    if (thickness < 2)
        thickness = 1;
    const int offset = (cell - thickness * rows) / 2;
    // Bars start at the value 0, which is away from the origin when the scale starts below zero;
    // negative values then run the other way.
    const int zero = build.valueOffset(0);
    for (int column = 0; column < columns; ++column) {
        const int cellStart = build.categoryStart(column, columns);
        for (int row = 0; row < rows; ++row) {
            const std::int64_t value = build.grid.at(row, column);
            // A zero draws nothing but keeps its place, since the place comes from the row number.
            if (value == 0)
                continue;
            // Horizontal charts read from the top down, the rows of a group too.
            const int place = build.horizontal() ? rows - 1 - row : row;
            const ChartRect bar = build.cellRect(cellStart + offset + place * thickness, thickness, zero,
                                                 build.valueOffset(static_cast<double>(value)));
            build.scene.add(filledRect(ChartPart::Bar, bar, chartColor(row), row));
        }
    }
    addFrame(build, columns);
}

void add3DBarChart(ChartBuild& build)
{
    const int columns = build.grid.columns;
    const int rows = build.grid.rows;
    addBackPlanes(build, columns);
    // Each row gets an equal share of the depth of the back planes. With a cell width of 60 and 3
    // rows, dx is 20, and row 2 starts 40 to the right and ends at 60. The shares stay fractional
    // so that rounding happens on the whole shift and does not add up over the rows.
    const double dx = static_cast<double>(build.layout.cellWidth) / rows;
    const double dy = static_cast<double>(build.layout.cellHeight) / rows;
    const int cell = build.categoryCell();
    const int zero = build.valueOffset(0);
    // Farthest row first, and within a row the bars whose side or top the next bar covers.
    for (int row = rows - 1; row >= 0; --row) {
        for (int i = 0; i < columns; ++i) {
            // Horizontal charts have column 0 at the top, so counting down works from the lowest
            // bar upward and each front can cover the top face of the bar below it.
            const int column = build.horizontal() ? columns - 1 - i : i;
            const std::int64_t value = build.grid.at(row, column);
            if (value == 0)
                continue;
            // The bar fills the middle of its cell: for a cell of 60 it starts at 10 and is 40
            // thick.
            ChartRect front = build.cellRect(build.categoryStart(column, columns) + cell / 6, cell * 2 / 3, zero,
                                             build.valueOffset(static_cast<double>(value)));
            // Moves the whole front back by its row's depth; its size does not change, and row 0
            // stays in the plane of the axes.
            const ChartPoint shifted = behind({ front.left, front.top }, dx * row, dy * row);
            front.left = shifted.x;
            front.top = shifted.y;
            add3DBar(build, front, dx, dy, row);
        }
    }
    addFrame(build, columns);
}

// Here each grid row is a category with a single stacked bar, and the columns are its segments,
// coloured by column. The frame therefore gets the number of rows.
void addGanttChart(ChartBuild& build)
{
    const int rows = build.grid.rows;
    const int cell = build.categoryCell();
    for (int row = 0; row < rows; ++row) {
        const int from = build.categoryStart(row, rows) + cell / 6;
        // Positive cells stack outward from the zero line, negative ones the other way.
        std::int64_t up = 0;
        std::int64_t down = 0;
        for (int column = 0; column < build.grid.columns; ++column) {
            const std::int64_t value = build.grid.at(row, column);
            if (value == 0)
                continue;
            // A reference, so the addition below moves the right end of the stack; it must come
            // after the segment is built from the old end. Values 30, -10 and 20 give segments
            // from 0 to 30, 0 to -10 and 30 to 50.
            std::int64_t& end = value > 0 ? up : down;
            const ChartRect segment = build.cellRect(from, cell * 2 / 3, build.valueOffset(static_cast<double>(end)),
                                                     build.valueOffset(static_cast<double>(end + value)));
            end += value;
            build.scene.add(filledRect(ChartPart::Segment, segment, chartColor(column), column));
        }
    }
    addFrame(build, rows);
}

void addLineChart(ChartBuild& build)
{
    const int columns = build.grid.columns;
    // A line needs two points; with fewer columns the message is the only thing added, without
    // axes, legend or titles.
    if (columns < 2) {
        ChartText message;
        message.part = ChartPart::Message;
        message.text = "Not Enough Columns to Plot";
        message.box = { build.plot.left + 10, build.plot.top + 10, build.plot.width, build.layout.ch };
        build.scene.add(std::move(message));
        return;
    }
    // Points stand on cell boundaries, not in cell centres: column 0 lies on the value axis and
    // column 3 is three cell widths to the right.
    const int cell = build.layout.cellWidth;
    for (int row = 0; row < build.grid.rows; ++row) {
        ChartShape line;
        line.part = ChartPart::Line;
        line.kind = ChartShape::Kind::Polyline;
        line.pen = ChartPen { chartColor(row), 3 };
        line.index = row;
        // Zeros are plotted too, unlike in the bar charts, so the line has a point for every
        // column.
        for (int column = 0; column < columns; ++column)
            line.points.push_back(
                { build.originX() + column * cell,
                  build.originY() - build.valueOffset(static_cast<double>(build.grid.at(row, column))) });
        build.scene.add(std::move(line));
    }
    // Five columns span four cells, whose five boundary ticks stand under the points; the labels
    // below use the same offsets.
    addAxes(build, columns - 1, true);
    addValueLabels(build);
    std::vector<int> points;
    for (int column = 0; column < columns; ++column)
        points.push_back(column * cell);
    addCategoryLabels(build, points);
    addLegend(build);
    addTitles(build, build.layout.width);
}

} // namespace kestrava
