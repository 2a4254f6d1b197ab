/*
 * Builds the account header of a new database by clearing every byte, setting the options that are
 * not zero and filling in the default chart favourites.
 */
#include "FileHeaders.h"

#include <cstring>

namespace kestrava {

namespace {

    struct DefaultFavorite
    {
        const char* name;
        std::int32_t columns, rows, dates, expenseMode, chartType;
    };

    constexpr DefaultFavorite kDefaults[] = {
        { "Amount Spent - This Year", 0, 0, 0, 197, 7 },    { "Amount Spent - Last Year", 0, 0, 2, 197, 7 },
        { "Amount Budget - This Year", 0, 0, 0, 196, 7 },   { "Amount Budget - Last Year", 0, 0, 2, 196, 7 },
        { "Budget vs Actual - Last Year", 0, 1, 2, 0, 3 },  { "Total Income - Year to date", 1, 0, 2, 197, 5 },
        { "Income Accounts - Last Year", 2, 6, 2, 197, 0 }, { "Income vs Spent - Last Year", 2, 3, 2, 197, 0 },
    };

} // namespace

AccountFileHeader AccountFileHeader::zeroed()
{
    AccountFileHeader header;
    // The header's fields have no initializers, so this also gives the reserved bytes a defined
    // value.
    std::memset(&header, 0, sizeof(header));
    return header;
}

AccountFileHeader AccountFileHeader::forNewDatabase()
{
    AccountFileHeader header = zeroed();
    header.magic = kMagic;
    header.version = kVersion104;
    header.next_acc_no = 1;
    header.format_tag = kFormatTag;
    header.date_mode = '1';
    header.currency_char = '$';
    header.setDefaultFavorites();
    return header;
}

void AccountFileHeader::setDefaultFavorites()
{
    // Also drops earlier favourites: the entries after the eight defaults keep an empty name and
    // so count as free.
    std::memset(chart_favorites, 0, sizeof(chart_favorites));
    int index = 0;
    for (const DefaultFavorite& d : kDefaults) {
        // The index is not checked, so kDefaults must not hold more than kFavoriteCount entries.
        ChartFavorite& f = chart_favorites[index++];
        // Copies at most 79 characters; the cleared last byte ends the name.
        std::strncpy(f.name, d.name, sizeof(f.name) - 1);
        f.columns = d.columns;
        f.rows = d.rows;
        f.dates = d.dates;
        f.expense_mode = d.expenseMode;
        f.show_legend = 1;
        f.chart_type = d.chartType;
    }
}

} // namespace kestrava
