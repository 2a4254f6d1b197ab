/*
 * Builds the drawable scene of a chart from a computed grid and supplies placement helpers for its
 * parts. buildChartScene gathers grid, options, layout and scale in one ChartBuild, passes it to
 * the drawing function of the chart type and returns the scene collected there. The offset helpers
 * depend on that build, so layout and scale must be set before anything is drawn.
 */
#include "reports/ChartBuild.h"
#include "reports/ChartValueText.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

    constexpr int kLegendLines = 12;
    constexpr int kPrintReferenceWidth = 740;

    // The pointers refer into items itself, so they last only until the vector reallocates or is
    // destroyed.
    template <class Item> std::vector<const Item*> itemsOf(const std::vector<ChartItem>& items, ChartPart part)
    {
        std::vector<const Item*> found;
        for (const ChartItem& item : items) {
            const Item* typed = std::get_if<Item>(&item);
            if (typed && typed->part == part)
                found.push_back(typed);
        }
        return found;
    }

    void addLegendEntry(ChartBuild& build, int entry, int columnWidth, const ChartRect& box)
    {
        const ChartLayout& layout = build.layout;
        const int x = box.left + entry / kLegendLines * columnWidth;
        const int y = box.top + layout.ch / 2 + entry % kLegendLines * layout.ch;
        ChartShape swatch;
        swatch.part = ChartPart::LegendSwatch;
        swatch.box = { x + layout.cw / 2, y + 2, layout.cw * 3 / 2, layout.ch - 4 };
        swatch.fill = chartColor(entry);
        swatch.pen = ChartPen { kChartBlack };
        swatch.index = entry;
        build.scene.add(std::move(swatch));

        ChartText label;
        label.part = ChartPart::LegendLabel;
        label.text = labelAt(legendLabels(build.grid, build.type), entry);
        label.box = { x + layout.cw * 5 / 2, y, std::max(0, columnWidth - 3 * layout.cw), layout.ch };
        label.clip = true;
        label.index = entry;
        build.scene.add(std::move(label));
    }

    void addChartOfType(ChartBuild& build)
    {
        switch (build.type) {
        case ChartType::Line:
            addLineChart(build);
            return;
        case ChartType::BarVertical:
        case ChartType::BarHorizontal:
            addBarChart(build);
            return;
        case ChartType::Bar3DVertical:
        case ChartType::Bar3DHorizontal:
            add3DBarChart(build);
            return;
        case ChartType::GanttVertical:
        case ChartType::GanttHorizontal:
            addGanttChart(build);
            return;
        case ChartType::Pie:
            addPieChart(build);
            return;
        }
    }

} // namespace

std::vector<const ChartShape*> ChartScene::shapes(ChartPart part) const
{
    return itemsOf<ChartShape>(items, part);
}

std::vector<const ChartText*> ChartScene::texts(ChartPart part) const
{
    return itemsOf<ChartText>(items, part);
}

// Out-of-range indexes give a shared empty string, so missing labels draw blank. Otherwise the
// reference points into labels, which must outlive it.
const std::string& labelAt(const std::vector<std::string>& labels, int index)
{
    static const std::string none;
    return index >= 0 && index < static_cast<int>(labels.size()) ? labels[static_cast<std::size_t>(index)] : none;
}

// With start 0, step 50 and a value cell of 20, the value 125 gives 125 * 20 / 50 = 50. Values
// below start give negative offsets, and step must not be 0.
int ChartBuild::valueOffset(double value) const
{
    return static_cast<int>(
        std::lround((value - static_cast<double>(scale.start)) * valueCell() / static_cast<double>(scale.step)));
}

// Horizontal charts measure categories upward from the origin, so the order is reversed to put
// index 0 on top: of 5 categories, index 0 starts at 4 cells.
int ChartBuild::categoryStart(int index, int count) const
{
    return (horizontal() ? count - 1 - index : index) * categoryCell();
}

// The two value offsets may come in either order. Offsets 50 and 20 give low 20 and length 30, so
// a vertical bar reaches from 50 to 20 above the origin.
ChartRect ChartBuild::cellRect(int categoryFrom, int thickness, int valueFrom, int valueTo) const
{
    const int low = std::min(valueFrom, valueTo);
    const int length = std::abs(valueTo - valueFrom);
    if (horizontal())
        return { originX() + low, originY() - categoryFrom - thickness, length, thickness };
    return { originX() + categoryFrom, originY() - low - length, thickness, length };
}

std::string ChartBuild::valueText(double value) const
{
    return chartValueText(value, options.currencySymbol, options.grouping);
}

void addTitles(ChartBuild& build, int width)
{
    const int ch = build.layout.ch;
    ChartText title;
    title.part = ChartPart::Title;
    title.text = build.grid.title;
    title.box = { build.plot.left, build.plot.top + ch, width, 2 * ch };
    title.align = ChartAlign::Centre;
    title.font = ChartFontRole::Title;
    build.scene.add(std::move(title));
    if (build.grid.subtitle.empty())
        return;
    ChartText subtitle;
    subtitle.part = ChartPart::Subtitle;
    subtitle.text = build.grid.subtitle;
    subtitle.box = { build.plot.left, build.plot.top + ch * 5 / 2, width, ch };
    subtitle.align = ChartAlign::Centre;
    build.scene.add(std::move(subtitle));
}

void addLegend(ChartBuild& build)
{
    const ChartLayout& layout = build.layout;
    const int entries = legendEntries(build.grid, build.type);
    if (layout.legendChars == 0 || entries < 2)
        return;
    ChartShape box;
    box.part = ChartPart::LegendBox;
    // The extra line of height leaves half a line free above the first entry and below the last.
    box.box = { build.plot.left + layout.plotWidth(), build.plot.top + 3 * layout.ch, layout.legendWidth(),
                (std::min(entries, kLegendLines) + 1) * layout.ch };
    box.fill = kChartWhite;
    box.pen = ChartPen { kChartBlack };
    // Copied out because box is moved into the scene next.
    const ChartRect area = box.box;
    build.scene.add(std::move(box));
    // Rounds up: 12 entries need one column, 13 need two.
    const int columns = (entries - 1) / kLegendLines + 1;
    for (int entry = 0; entry < entries; ++entry)
        addLegendEntry(build, entry, layout.legendWidth() / columns, area);
}

ChartScene buildChartScene(const ChartGrid& grid, ChartType type, const ChartRect& plot,
                           const ChartTextMetrics& metrics, const ChartOptions& options)
{
    // A grid with fewer values than its rows and columns promise yields an empty scene, before any
    // drawing code can index into it.
    if (grid.empty()
        || grid.values.size() < static_cast<std::size_t>(grid.rows) * static_cast<std::size_t>(grid.columns))
        return {};
    ChartBuild build { grid, type, plot, metrics, options, {}, {}, {} };
    build.layout = computeChartLayout(grid, type, plot.width, plot.height, metrics, options.pixel);
    build.scale = computeChartScale(grid, type);
    addChartOfType(build);
    return std::move(build.scene);
}

// A page taller than wide is limited to five sixths of its width: 600 by 800 gives a height of
// 500. Other pages keep their full height.
ChartRect printedPlotRect(const ChartRect& page)
{
    const int height = page.height > page.width ? page.width * 5 / 6 : page.height;
    return { page.left, page.top, page.width, height };
}

// The factor is a whole number: at a page width of 1600 it is 1600 / 740 = 2, so a height of 12
// becomes 24.
int printedFontHeight(int screenHeight, int pageWidth)
{
    // A page narrower than the reference would otherwise give a font of no height at all.
    return screenHeight * std::max(1, pageWidth / kPrintReferenceWidth);
}

} // namespace kestrava
