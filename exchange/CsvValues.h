#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrava {

/// The order of day, month and year in a statement's dates.
enum class CsvDateOrder
{
    DayMonthYear,
    MonthDayYear,
    YearMonthDay,
};

/// A calendar day read from a statement.
struct CsvDate
{
    int year = 0;
    int month = 0;
    int day = 0;

    /// "YYYYMMDD", as the statement records carry dates.
    std::string compact() const;
};

/// Reads a date in the given order: numbers separated by '.', '/', '-' or blanks, a month may be a
/// name ("12-Dec-2019", "07 Nov 2013"), eight digits without separators, a time after the date is
/// ignored. Two-digit years follow the program's century rule (00-69 are 20xx, 70-99 are 19xx); a day
/// that does not exist (31-Feb) and a year the database cannot hold (after 2037) do not read.
std::optional<CsvDate> readCsvDate(std::string_view text, CsvDateOrder order);

/// The order named by a format such as "DD.MM.YYYY", "MM/DD/YY", "YYYY-MM-DD", "D MMM YYYY", or by
/// "DMY", "MDY", "YMD".
std::optional<CsvDateOrder> csvDateOrderFromFormat(std::string_view format);
/// "DD/MM/YYYY", "MM/DD/YYYY" or "YYYY-MM-DD", to show and to store.
std::string csvDateOrderName(CsvDateOrder order);

/// An amount in millionths, exact: statements give at most a few decimals, and an amount that needs
/// more than six or more than twelve whole digits does not read rather than being rounded.
using CsvMicros = std::int64_t;

/// Reads an amount with the given decimal mark ('.' or ','): thousands grouped by the other mark, an
/// apostrophe or blanks (groups of three digits), a currency symbol or code before or after, a sign
/// before or after the number, parentheses for a negative amount. Nothing else reads, nor an amount
/// finer than a ten-thousandth or outside the range the program holds.
std::optional<CsvMicros> readCsvAmount(std::string_view text, char decimalMark);

/// A plain signed decimal with '.' and at least two decimals ("-12.50", "1183.23").
std::string csvAmountText(CsvMicros value);

/// The text without blanks at either end.
std::string_view trimCsvText(std::string_view text);

} // namespace kestrava
