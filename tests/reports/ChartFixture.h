/*
 * Gives the chart tests text sizes that need no real font, small grids and finished scenes. A test
 * builds a grid with chartGrid, hands it to scene, which lays it out with FixedWidthMetrics, and
 * reads the texts of one chart part back with textsOf. The free functions are inline because more
 * than one test file includes them.
 */
#pragma once

#include "core/TextUtil.h"
#include "reports/ChartDrawing.h"
#include "reports/ChartGrid.h"

#include <string>
#include <vector>

namespace kestrava::test {

/// Every character equally wide, so the chart's geometry can be worked out by hand:
/// "0" is 7 by 13 in the chart font.
class FixedWidthMetrics final : public ChartTextMetrics
{
public:
    // Counts characters, not bytes, so an accented letter is as wide as a plain one. "Row 0" is 5
    // * 7 = 35 in the default font.
    int width(ChartFontRole font, std::string_view text) const override
    {
        return static_cast<int>(utf8Length(text)) * charWidth(font);
    }
    int height(ChartFontRole font) const override
    {
        switch (font) {
        case ChartFontRole::Title:
            return 17;
        case ChartFontRole::Slice:
            return 10;
        default:
            return 13;
        }
    }
    static int charWidth(ChartFontRole font)
    {
        switch (font) {
        case ChartFontRole::Bold:
            return 8;
        case ChartFontRole::Title:
            return 9;
        case ChartFontRole::Slice:
            return 6;
        default:
            return 7;
        }
    }
};

// values runs row by row, so a cell is at row * columns + column; its size is not checked here.
// Without labelled both label lists stay empty.
inline ChartGrid chartGrid(int rows, int columns, std::vector<std::int64_t> values, bool labelled = true)
{
    ChartGrid grid;
    grid.rows = rows;
    grid.columns = columns;
    grid.values = std::move(values);
    if (labelled) {
        for (int row = 0; row < rows; ++row)
            grid.rowLabels.push_back("Row " + std::to_string(row));
        for (int column = 0; column < columns; ++column)
            grid.columnLabels.push_back("Col " + std::to_string(column));
    }
    grid.title = "Title";
    grid.subtitle = "01/01/26 Through 31/12/26";
    return grid;
}

inline ChartScene scene(const ChartGrid& grid, ChartType type, ChartRect plot = { 0, 0, 700, 400 })
{
    static const FixedWidthMetrics metrics;
    return buildChartScene(grid, type, plot, metrics);
}

// Copies the strings, so the list outlives the scene.
inline std::vector<std::string> textsOf(const ChartScene& built, ChartPart part)
{
    std::vector<std::string> found;
    for (const ChartText* text : built.texts(part))
        found.push_back(text->text);
    return found;
}

} // namespace kestrava::test
