/*
 * Computes scroll positions of a row view from plain numbers, without holding any state.
 */
#include "reports/RowScroll.h"

#include <algorithm>

namespace kestrava {

int RowScroll::wheelRows(int angleDelta)
{
    // The division drops part notches: 240 gives -8 rows, -120 gives 4 and 60 gives 0.
    return -(angleDelta / wheelNotch) * rowsPerNotch;
}

int RowScroll::visibleRows(int clientHeight, int headerHeight, int rowHeight)
{
    return std::max((clientHeight - headerHeight) / std::max(rowHeight, 1), 1);
}

int RowScroll::rowsPerPage(int clientHeight, int headerHeight, int rowHeight)
{
    return std::max((clientHeight - headerHeight) / std::max(rowHeight, 1) - 1, 1);
}

int RowScroll::maxFirstRow(int rowCount, int visibleRows)
{
    return std::max(rowCount - visibleRows, 0);
}

int RowScroll::firstRowShowing(int row, int firstRow, int visibleRows)
{
    if (row < firstRow) {
        return row;
    }
    if (row > firstRow + visibleRows - 1) {
        // Puts the row at the bottom edge: with 5 visible rows, row 17 needs first row 13, which
        // shows 13 to 17.
        return row - visibleRows + 1;
    }
    return firstRow;
}

int RowScroll::firstRowAfterInsert(int insertedRow, int firstRow)
{
    // A row inserted exactly at the first visible position does not shift the view, so the new row
    // shows at the top.
    return insertedRow < firstRow ? firstRow + 1 : firstRow;
}

int RowScroll::firstRowAfterDelete(int deletedRow, int firstRow)
{
    return deletedRow < firstRow ? std::max(firstRow - 1, 0) : firstRow;
}

} // namespace kestrava
