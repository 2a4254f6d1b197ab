/*
 * Defines the account book's columns in one table and converts between column ids and visible
 * positions. visible filters that table for display, while idOf and visibleIndexOf undo each other
 * for the columns shown. Both directions give -1 for an input that has no counterpart.
 */
#include "BookColumns.h"

namespace kestrava {

namespace {

    ColumnSpec column(int id, const char* title, int width, int maxChars, int align)
    {
        ColumnSpec column;
        column.id = id;
        column.title = title;
        column.width = width;
        column.max_chars = maxChars;
        column.align = align;
        return column;
    }

} // namespace

const std::vector<ColumnSpec>& BookColumns::all()
{
    // These entries must stay in the order of the Id values, because maxChars uses an id as an
    // index into them.
    static const std::vector<ColumnSpec> columns = {
        column(Date, "Date", 12, 11, ColumnSpec::alignLeft),
        column(Item, "Item", 22, 60, ColumnSpec::alignLeft),
        column(Account, "Account", 12, 25, ColumnSpec::alignLeft),
        column(SubCat, "Sub Cat.", 8, 24, ColumnSpec::alignLeft),
        column(Num, "Num", 4, 4, ColumnSpec::alignLeft),
        column(Flag, "F", 2, 2, ColumnSpec::alignCenter),
        column(Debit, "Debit", 12, 12, ColumnSpec::alignRight),
        column(Credit, "Credit", 12, 12, ColumnSpec::alignRight),
        column(Reconciled, "R", 1, 1, ColumnSpec::alignCenter),
        column(Balance, "Balance", 12, 12, ColumnSpec::alignRight),
    };
    return columns;
}

std::vector<ColumnSpec> BookColumns::visible(int hideFlag)
{
    std::vector<ColumnSpec> result;
    for (const ColumnSpec& column : all()) {
        if (!(hideFlag && column.id == Flag))
            result.push_back(column);
    }
    return result;
}

int BookColumns::idOf(int visibleIndex, int hideFlag)
{
    if (visibleIndex < 0 || visibleIndex >= visibleCount(hideFlag))
        return -1;
    // hideFlag is added as a number and so must be 0 or 1. With 1, visible index 5 gives id 6
    // (Debit), while 4 (Num) stays 4.
    return visibleIndex > Num ? visibleIndex + hideFlag : visibleIndex;
}

int BookColumns::visibleIndexOf(int id, int hideFlag)
{
    if (id < 0 || id >= Count || (hideFlag && id == Flag))
        return -1;
    // The reverse step: with the flag column hidden, Balance (9) sits at index 8.
    return id > Num ? id - hideFlag : id;
}

int BookColumns::maxChars(int id)
{
    // An id outside the table allows no characters.
    return id >= 0 && id < Count ? all()[std::size_t(id)].max_chars : 0;
}

} // namespace kestrava
