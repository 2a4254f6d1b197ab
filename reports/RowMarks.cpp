/*
 * Keeps track of which rows of a view are marked and reports the rows touched by each change of
 * the selection. Marks are switched through set(), which keeps m_count equal to the number of true
 * flags; clear() and rowDeleted() adjust the count themselves. The flag list may be shorter than
 * the view, and a row beyond its end counts as unmarked.
 */
#include "reports/RowMarks.h"

#include <algorithm>
#include <cstddef>

namespace kestrava {

bool RowMarks::isMarked(int row) const
{
    return row >= 0 && static_cast<std::size_t>(row) < m_flags.size() && m_flags[static_cast<std::size_t>(row)];
}

std::vector<int> RowMarks::markedRows() const
{
    std::vector<int> rows;
    rows.reserve(std::size_t(m_count));
    // Stops as soon as m_count rows are found, so the rest of a long list is not scanned.
    for (std::size_t row = 0; row < m_flags.size() && int(rows.size()) < m_count; ++row) {
        if (m_flags[row])
            rows.push_back(int(row));
    }
    return rows;
}

void RowMarks::set(int row, bool marked, int rowCount, std::vector<int>& changed)
{
    // A row that already has the wanted state must be left alone, or m_count would be changed
    // twice for one mark.
    if (row < 0 || row >= rowCount || isMarked(row) == marked) {
        return;
    }
    if (m_flags.size() < static_cast<std::size_t>(rowCount)) {
        m_flags.resize(static_cast<std::size_t>(rowCount), false);
    }
    m_flags[static_cast<std::size_t>(row)] = marked;
    m_count += marked ? 1 : -1;
    changed.push_back(row);
}

std::vector<int> RowMarks::clear()
{
    std::vector<int> changed;
    for (std::size_t i = 0; i < m_flags.size(); ++i) {
        if (m_flags[i]) {
            changed.push_back(static_cast<int>(i));
        }
    }
    m_flags.clear();
    m_count = 0;
    return changed;
}

std::vector<int> RowMarks::markRange(int activeRow, int row, bool extend, int rowCount)
{
    if (row < 0 || row >= rowCount) {
        return {};
    }
    // The cleared rows stay in the result, so a row marked both before and after is listed twice.
    std::vector<int> changed = clear();
    const int first = extend ? row : std::min(activeRow, row);
    const int last = extend ? rowCount - 1 : std::max(activeRow, row);
    // An active row of -1 starts the range at row 0; rows past the end are dropped by set().
    for (int r = std::max(first, 0); r <= last; ++r) {
        set(r, true, rowCount, changed);
    }
    return changed;
}

std::vector<int> RowMarks::toggle(int activeRow, int row, int rowCount)
{
    std::vector<int> changed;
    if (row < 0 || row >= rowCount) {
        return changed;
    }
    // With nothing marked, active row 2 and a toggle of row 5, both 2 and 5 end up marked.
    if (m_count == 0) {
        set(activeRow, true, rowCount, changed);
    }
    set(row, !isMarked(row), rowCount, changed);
    if (m_count == 0) {
        m_flags.clear();
    }
    return changed;
}

std::vector<int> RowMarks::markAll(int rowCount)
{
    std::vector<int> changed = clear();
    for (int r = 0; r < rowCount; ++r) {
        set(r, true, rowCount, changed);
    }
    return changed;
}

void RowMarks::rowInserted(int row)
{
    // A row inserted at or behind the end of the flags needs no entry, as it reads as unmarked
    // anyway.
    if (row >= 0 && static_cast<std::size_t>(row) < m_flags.size()) {
        m_flags.insert(m_flags.begin() + row, false);
    }
}

void RowMarks::rowDeleted(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_flags.size()) {
        return;
    }
    if (m_flags[static_cast<std::size_t>(row)]) {
        --m_count;
    }
    m_flags.erase(m_flags.begin() + row);
    if (m_count == 0) {
        m_flags.clear();
    }
}

} // namespace kestrava
