/*
 * Converts between calendar dates and seconds since 1970 by counting days from 1968, the start of
 * a leap cycle. daysFromDate finds the day number, secondsFromDate adds the time to it, and
 * fromSeconds takes a moment apart again. holdableDay checks the date before converting, where the
 * plain conversions let surplus days roll over.
 */
#include "DateCalendar.h"

namespace kestrava::calendar {

namespace {

    constexpr std::int64_t kSecondsPerDay = 86400;
    // 1 January 1968 is the start of a four-year cycle (a leap year) and lies 731 days before the epoch.
    constexpr std::int64_t kCycleDays = 4 * 365 + 1;
    constexpr std::int64_t kDaysFrom1968 = 731;

    std::int64_t floorDiv(std::int64_t a, std::int64_t b)
    {
        std::int64_t q = a / b;
        // C++ division drops the fraction towards zero; moments before 1970 need the lower day, so
        // -1 second must give day -1, not day 0.
        if ((a % b != 0) && ((a < 0) != (b < 0)))
            --q;
        return q;
    }

} // namespace

bool isLeapYear(int year)
{
    return year % 4 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int kLengths[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month < 1 || month > 12)
        return 0;
    return kLengths[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0);
}

std::int64_t daysFromDate(int year, int month, int day)
{
    const std::int64_t years = std::int64_t(year) - 1968;
    // The + 3 counts a leap day only from the year after it; within the leap year daysInMonth adds
    // it. For 1 January 1970: 2 * 365 + 1 - 731 = 0.
    std::int64_t days = years * 365 + floorDiv(years + 3, 4) - kDaysFrom1968;
    for (int m = 1; m < month; ++m)
        days += daysInMonth(year, m);
    return days + day - 1;
}

std::int64_t secondsFromDate(int year, int month, int day, int hour, int minute, int second)
{
    return daysFromDate(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

CivilDateTime fromSeconds(std::int64_t seconds)
{
    CivilDateTime t;
    const std::int64_t days = floorDiv(seconds, kSecondsPerDay);
    std::int64_t rest = seconds - days * kSecondsPerDay;
    t.hour = int(rest / 3600);
    t.minute = int(rest / 60 % 60);
    t.second = int(rest % 60);
    // Day 0 was a Thursday, hence the 4. The floored remainder stays within 0 to 6 for days before
    // 1970 too.
    t.weekday = int(days + 4 - floorDiv(days + 4, 7) * 7);

    const std::int64_t since1968 = days + kDaysFrom1968;
    const std::int64_t cycle = floorDiv(since1968, kCycleDays);
    std::int64_t dayOfCycle = since1968 - cycle * kCycleDays;
    std::int64_t year = 1968 + 4 * cycle;
    // Only the first year of a cycle has 366 days. Day 731 leaves 365 after the subtraction, which
    // is two years on, day 0.
    if (dayOfCycle >= 366) {
        dayOfCycle -= 366;
        year += 1 + dayOfCycle / 365;
        dayOfCycle %= 365;
    }
    t.year = int(year);
    int month = 1;
    while (dayOfCycle >= daysInMonth(t.year, month)) {
        dayOfCycle -= daysInMonth(t.year, month);
        ++month;
    }
    t.month = month;
    t.day = int(dayOfCycle) + 1;
    return t;
}

std::optional<std::int64_t> holdableDay(long long year, long long month, long long day)
{
    // The range tests come first, so the casts to int lose nothing.
    if (year < 1970 || year > 2038 || month < 1 || month > 12 || day < 1 || day > daysInMonth(int(year), int(month)))
        return std::nullopt;
    const std::int64_t seconds = secondsFromDate(int(year), int(month), int(day));
    // The last whole day before the 32-bit limit of 19 January 2038 03:14:07.
    if (seconds + 86399 > 2147483647)
        return std::nullopt;
    return seconds;
}

} // namespace kestrava::calendar
