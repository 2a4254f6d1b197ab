#pragma once

#include "core/DateValue.h"

#include <cstdint>

namespace kestrava {

/// The quick buttons of the date range dialog, numbered as their controls.
enum class QuickRange
{
    DefaultRange = 177,
    EarliestLatest = 370,
    CurrentMonth = 368,
    LastMonth = 369,
    YearToDate = 176,
    LastYear = 367,
};

/// 00:00:00 GMT on the first day of the month n months before the month of `base`.
DateValue monthStartBefore(std::int64_t base, int n);

/// The range a quick button sets, counted from `now` (GMT).
DateRange quickRange(QuickRange button, std::int64_t now, int defaultRangeMonths);

/// The range a database gets when it opens: `from` the start of the month `defaultRangeMonths` - 1
/// back, or unbounded when that is 0.
DateRange defaultRange(std::int64_t now, int defaultRangeMonths);

} // namespace kestrava
