/*
 * Builds the ready-made sets of regional formats. Each factory hands its date pattern, separator,
 * currency symbol and number marks to one shared helper, which adds English month and day names;
 * the German factory then overwrites those names before wrapping the values.
 */
#include "LocaleFacilities.h"

namespace kestrava {

namespace {

    // All five parameters are strings, so swapping two of them still compiles: the decimal mark
    // comes before the grouping mark. The time zone bias is not set here and stays 0.
    StaticLocale::Values english(std::string pattern, std::string separator, std::string symbol, std::string decimal,
                                 std::string grouping)
    {
        StaticLocale::Values v;
        v.shortDatePattern = std::move(pattern);
        v.dateSeparator = std::move(separator);
        v.monthAbbreviations = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
        v.monthNames = { "January", "February", "March",     "April",   "May",      "June",
                         "July",    "August",   "September", "October", "November", "December" };
        v.dayAbbreviations = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
        v.dayNames = { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" };
        v.currencySymbol = std::move(symbol);
        v.monetaryDecimal = std::move(decimal);
        v.monetaryGrouping = std::move(grouping);
        return v;
    }

} // namespace

StaticLocale StaticLocale::enUS()
{
    return StaticLocale(english("M/d/yy", "/", "$", ".", ","));
}

StaticLocale StaticLocale::enGB()
{
    return StaticLocale(english("dd/MM/yyyy", "/", "\xC2\xA3", ".", ","));
}

StaticLocale StaticLocale::deDE()
{
    // The comma is the decimal mark and the point groups digits, as in 1.234,56.
    Values v = english("dd.MM.yy", ".", "\xE2\x82\xAC", ",", ".");
    // A hex escape takes in every hex digit that follows it. Here the r ends it; a letter from a
    // to f would need a split literal.
    v.monthAbbreviations
        = { "Jan", "Feb", "M\xC3\xA4r", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez" };
    v.monthNames = { "Januar", "Februar", "M\xC3\xA4rz", "April",   "Mai",      "Juni",
                     "Juli",   "August",  "September",   "Oktober", "November", "Dezember" };
    v.dayAbbreviations = { "So", "Mo", "Di", "Mi", "Do", "Fr", "Sa" };
    v.dayNames = { "Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag" };
    return StaticLocale(std::move(v));
}

StaticLocale StaticLocale::cLocale()
{
    return StaticLocale(english("M/d/yy", "/", "", ".", ","));
}

} // namespace kestrava
