#pragma once

#include "core/ColumnSpec.h"

#include <vector>

namespace kestrava {

/// The ten columns of the account book and the mapping between visible indexes and column ids,
/// which differ by one after "Num" while the Flag column is hidden.
class BookColumns
{
public:
    enum Id
    {
        Date = 0,
        Item = 1,
        Account = 2,
        SubCat = 3,
        Num = 4,
        Flag = 5,
        Debit = 6,
        Credit = 7,
        Reconciled = 8,
        Balance = 9,
        Count = 10,
    };

    /// Every column in display order.
    static const std::vector<ColumnSpec>& all();
    /// The columns shown: all of them, or all but "F" while the Flag column is hidden.
    static std::vector<ColumnSpec> visible(int hideFlag);
    static int visibleCount(int hideFlag) { return hideFlag ? Count - 1 : Count; }
    /// The id of a visible index; -1 outside the visible columns.
    static int idOf(int visibleIndex, int hideFlag);
    /// The visible index of an id; -1 for the hidden Flag column.
    static int visibleIndexOf(int id, int hideFlag);
    /// The most characters the in-place editor keeps for a column id.
    static int maxChars(int id);
};

} // namespace kestrava
