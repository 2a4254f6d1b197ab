/*
 * Turns a quick range button and the present time, in seconds since 1970, into a date range by UTC
 * calendar days. The bounds come from monthStartBefore(), which goes back whole months; 0 leaves a
 * side open. A closed end lies one second before the next period starts.
 */
#include "QuickRange.h"

#include <chrono>

namespace kestrava {

namespace {

    std::chrono::year_month_day civilOf(std::int64_t seconds)
    {
        using namespace std::chrono;
        // Rounding down rather than towards zero keeps a time before 1970 on its own day.
        return year_month_day { floor<days>(sys_seconds { std::chrono::seconds { seconds } }) };
    }

    DateValue toDateValue(std::chrono::year_month_day ymd)
    {
        const auto days = std::chrono::sys_days { ymd }.time_since_epoch().count();
        const std::int64_t seconds = std::int64_t(days) * 86400;
        // A date computing to exactly 0 would read as "no date".
        return seconds == 0 ? DateValue(1) : DateValue(seconds);
    }

} // namespace

DateValue monthStartBefore(std::int64_t base, int n)
{
    using namespace std::chrono;
    const year_month_day ymd = civilOf(base);
    // Subtracting from a year and month carries over the year, so 3 months before February 2024 is
    // November 2023. Leaving out the day avoids dates such as 31 February.
    const year_month first = year_month { ymd.year(), ymd.month() } - months { n };
    return toDateValue(first / day { 1 });
}

DateRange defaultRange(std::int64_t now, int defaultRangeMonths)
{
    // The current month counts as one of the months, hence the minus 1: a default of 3 in May
    // starts on 1 March.
    return { defaultRangeMonths > 0 ? monthStartBefore(now, defaultRangeMonths - 1) : 0, 0 };
}

DateRange quickRange(QuickRange button, std::int64_t now, int defaultRangeMonths)
{
    using namespace std::chrono;
    const unsigned monthNumber = unsigned(civilOf(now).month());
    switch (button) {
    case QuickRange::DefaultRange:
        return defaultRange(now, defaultRangeMonths);
    case QuickRange::EarliestLatest:
        return { 0, 0 };
    case QuickRange::CurrentMonth:
        return { monthStartBefore(now, 0), 0 };
    case QuickRange::LastMonth:
        return { monthStartBefore(now, 1), DateValue(monthStartBefore(now, 0) - 1) };
    case QuickRange::YearToDate:
        return { monthStartBefore(now, int(monthNumber) - 1), 0 };
    case QuickRange::LastYear: {
        const DateValue thisYear = monthStartBefore(now, int(monthNumber) - 1);
        // In May the month number is 5, so 4 months back is this January and 16 months back is the
        // January before.
        return { monthStartBefore(now, int(monthNumber) + 11), DateValue(thisYear - 1) };
    }
    }
    return { 0, 0 };
}

} // namespace kestrava
