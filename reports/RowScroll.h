#pragma once

namespace kestrava {

/// Scrolling rules of a row view, which scrolls by whole rows.
class RowScroll
{
public:
    static constexpr int wheelNotch = 120;
    static constexpr int rowsPerNotch = 4;

    /// Rows to move down for a wheel movement (positive = turned away from the user, which
    /// scrolls up); movements smaller than a notch do nothing.
    static int wheelRows(int angleDelta);
    /// Rows that fit wholly below the header, at least 1.
    static int visibleRows(int clientHeight, int headerHeight, int rowHeight);
    /// Rows moved by Page Up and Page Down: one less than the visible rows, at least 1.
    static int rowsPerPage(int clientHeight, int headerHeight, int rowHeight);
    /// Largest first row that still fills the view.
    static int maxFirstRow(int rowCount, int visibleRows);
    /// First row after making `row` visible with as little movement as possible.
    static int firstRowShowing(int row, int firstRow, int visibleRows);
    /// First row after a row was inserted or deleted, so the visible rows stay where they are.
    static int firstRowAfterInsert(int insertedRow, int firstRow);
    static int firstRowAfterDelete(int deletedRow, int firstRow);
};

} // namespace kestrava
