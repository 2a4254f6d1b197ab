#pragma once

#include <cstdint>
#include <optional>

namespace kestrava {

/// A moment broken down in GMT.
struct CivilDateTime
{
    int year = 1970;
    int month = 1; ///< 1 to 12
    int day = 1; ///< 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 4; ///< 0 = Sunday
};

/// Calendar arithmetic of the ledger: Gregorian month lengths with the leap years that are divisible by 4
/// (exact from 1901 to 2099, which holds every date a DateValue can carry). Always GMT, independent of TZ.
namespace calendar {

    bool isLeapYear(int year);
    int daysInMonth(int year, int month);
    /// Days from 1 January 1970 to the given date; days beyond the month's end roll over into the next months.
    std::int64_t daysFromDate(int year, int month, int day);
    std::int64_t secondsFromDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    CivilDateTime fromSeconds(std::int64_t seconds);
    /// 00:00:00 of a real calendar day (no roll-over) that a DateValue can hold, 1 January 1970 to
    /// 18 January 2038; nothing for any other day.
    std::optional<std::int64_t> holdableDay(long long year, long long month, long long day);

} // namespace calendar

} // namespace kestrava
