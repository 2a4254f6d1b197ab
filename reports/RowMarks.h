#pragma once

#include <vector>

namespace kestrava {

/// The multi-selection of a row view: one flag per row and their count. Every operation returns
/// the rows whose mark changed so the view can redraw just those.
class RowMarks
{
public:
    int count() const { return m_count; }
    bool isMarked(int row) const;
    /// The marked rows in order; nothing is read while no row is marked.
    std::vector<int> markedRows() const;

    /// Unmarks every row; nothing is kept while no row is marked.
    std::vector<int> clear();
    /// Replaces the marks by the rows between `activeRow` and `row`, or from `row` to the last row
    /// when `extend` is set. A row outside 0..rowCount-1 is ignored.
    std::vector<int> markRange(int activeRow, int row, bool extend, int rowCount);
    /// Flips one row's mark; when nothing was marked the active row is marked first.
    std::vector<int> toggle(int activeRow, int row, int rowCount);
    std::vector<int> markAll(int rowCount);

    /// Keeps the marks on their rows when a row appears or goes away above them.
    void rowInserted(int row);
    void rowDeleted(int row);

private:
    void set(int row, bool marked, int rowCount, std::vector<int>& changed);

    std::vector<bool> m_flags;
    int m_count = 0;
};

} // namespace kestrava
