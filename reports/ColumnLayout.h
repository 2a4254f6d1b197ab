#pragma once

#include "core/ColumnSpec.h"

#include <optional>
#include <vector>

namespace kestrava {

/// Character-based measures of a font, in the unit of the device (pixels or twips).
struct CharMetrics
{
    int charWidth = 1;
    int halfChar = 0;
    int grid = 0; ///< 1 when grid lines take a pixel

    /// Average character width from the width of a nine-character date text.
    static CharMetrics fromDateTextWidth(int dateTextWidth, bool printing, int grid);
};

/// Column positions and hit testing of a row view; pure arithmetic so it is tested alone.
class ColumnLayout
{
public:
    /// Width in characters of a view without columns.
    static constexpr int emptyWidthChars = 80;

    /// Sets every column's x and returns the total width. Saved positions (when given and their
    /// count matches) replace the x of every column after the first, and the last column then
    /// reaches the window's right edge.
    static int layout(std::vector<ColumnSpec>& columns, const CharMetrics& metrics,
                      const std::optional<std::vector<int>>& saved, int windowWidth);

    /// The last column whose x minus half a character is at or left of x; 0 without columns.
    static int columnAt(const std::vector<ColumnSpec>& columns, const CharMetrics& metrics, int x);
    /// Next column's x (or the total width) minus this x, less half a character and the grid pixel.
    static int columnWidth(const std::vector<ColumnSpec>& columns, const CharMetrics& metrics, int totalWidth,
                           int column);
    /// Where a column's border is drawn: x less half a character and the grid pixel.
    static int leftEdge(const ColumnSpec& column, const CharMetrics& metrics);

    /// Replaces the screen widths by the print widths and, when a column grew and the columns no
    /// longer fit `printableWidth`, takes the excess from the grown columns in proportion to their
    /// print widths. Returns the screen widths to restore afterwards.
    static std::vector<int> applyPrintWidths(std::vector<ColumnSpec>& columns, const CharMetrics& metrics,
                                             int printableWidth);
    static void restoreWidths(std::vector<ColumnSpec>& columns, const std::vector<int>& screenWidths);
};

} // namespace kestrava
