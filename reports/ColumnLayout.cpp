/*
 * Places the columns of a row view along the x axis and answers questions about the result. No
 * state is kept between calls: layout writes each column's x into the caller's vector, and
 * columnAt, columnWidth and leftEdge read it back, so layout has to run first and with the same
 * metrics. For printing, applyPrintWidths swaps the widths and lays the columns out again;
 * restoreWidths puts back the widths but not x, so another layout call must follow it.
 */
#include "reports/ColumnLayout.h"

#include <algorithm>
#include <cstddef>

namespace kestrava {

CharMetrics CharMetrics::fromDateTextWidth(int dateTextWidth, bool printing, int grid)
{
    CharMetrics metrics;
    // Printer fonts measure slightly narrow; one thirtieth more keeps printed columns apart.
    metrics.charWidth = printing ? dateTextWidth / 270 + dateTextWidth / 9 : dateTextWidth / 9;
    // A date text narrower than 9 units divides to 0, and applyPrintWidths divides by charWidth.
    metrics.charWidth = std::max(metrics.charWidth, 1);
    metrics.halfChar = metrics.charWidth / 2;
    metrics.grid = grid;
    return metrics;
}

int ColumnLayout::layout(std::vector<ColumnSpec>& columns, const CharMetrics& m,
                         const std::optional<std::vector<int>>& saved, int windowWidth)
{
    if (columns.empty()) {
        return emptyWidthChars * m.charWidth;
    }
    // The first saved value only serves as a validity check; the first column keeps its computed
    // x.
    const bool useSaved = saved && saved->size() == columns.size() && saved->front() > 0;
    int x = m.halfChar + m.grid;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (useSaved && i > 0) {
            x = (*saved)[i];
        }
        columns[i].x = x;
        // With charWidth 8, halfChar 4 and grid 1, a first column of 10 characters sits at 5 and
        // the next at 5 + 80 + 12 + 1 = 98.
        x += columns[i].width * m.charWidth + 3 * m.halfChar + m.grid;
    }
    if (useSaved) {
        // The last column stretches to the window's edge (but never to nothing).
        return std::max(windowWidth, columns.back().x + m.charWidth + 3 * m.halfChar + m.grid);
    }
    return x;
}

int ColumnLayout::columnAt(const std::vector<ColumnSpec>& columns, const CharMetrics& m, int x)
{
    // Starts at 0, so an x left of the first column also yields column 0; later matches overwrite
    // earlier ones.
    int found = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].x - m.halfChar <= x) {
            found = static_cast<int>(i);
        }
    }
    return found;
}

int ColumnLayout::columnWidth(const std::vector<ColumnSpec>& columns, const CharMetrics& m, int totalWidth, int column)
{
    if (column < 0 || column >= static_cast<int>(columns.size())) {
        return 0;
    }
    const std::size_t i = static_cast<std::size_t>(column);
    // The last column has no right neighbour, so the total width returned by layout stands in for
    // it.
    const int next = i + 1 < columns.size() ? columns[i + 1].x : totalWidth;
    return next - columns[i].x - m.halfChar - m.grid;
}

int ColumnLayout::leftEdge(const ColumnSpec& column, const CharMetrics& m)
{
    return column.x - m.halfChar - m.grid;
}

std::vector<int> ColumnLayout::applyPrintWidths(std::vector<ColumnSpec>& columns, const CharMetrics& m,
                                                int printableWidth)
{
    std::vector<int> screenWidths;
    std::vector<bool> grew;
    for (ColumnSpec& column : columns) {
        screenWidths.push_back(column.width);
        // Growth has to be noted before the next line overwrites the screen width.
        grew.push_back(column.max_chars > column.width);
        column.width = column.max_chars;
    }
    const int total = layout(columns, m, std::nullopt, 0);
    const bool anyGrew = std::find(grew.begin(), grew.end(), true) != grew.end();
    if (!anyGrew || total <= printableWidth) {
        return screenWidths;
    }
    // Rounded up to whole characters, so a partly exceeded character counts in full.
    const int excess = (total - printableWidth + m.charWidth - 1) / m.charWidth;
    long long grownSum = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        grownSum += grew[i] ? columns[i].width : 0;
    }
    if (grownSum > 0) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (grew[i]) {
                // An excess of 6 over grown widths 20 and 10 takes 4 and 2, leaving 16 and 8. The
                // product is formed in long long so it can't overflow int.
                const int share = static_cast<int>(excess * static_cast<long long>(columns[i].width) / grownSum);
                columns[i].width = std::max(columns[i].width - share, 1);
            }
        }
    }
    // The x values still belong to the uncut widths and must be computed again.
    layout(columns, m, std::nullopt, 0);
    return screenWidths;
}

void ColumnLayout::restoreWidths(std::vector<ColumnSpec>& columns, const std::vector<int>& screenWidths)
{
    for (std::size_t i = 0; i < columns.size() && i < screenWidths.size(); ++i) {
        columns[i].width = screenWidths[i];
    }
}

} // namespace kestrava
