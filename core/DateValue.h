#pragma once

#include <cstdint>

namespace kestrava {

/// Seconds since 1 January 1970 00:00:00, always read as GMT; 0 means "no date".
using DateValue = std::int32_t;

constexpr DateValue kNoDate = 0;
constexpr DateValue kLatestDate = 2147483647;

/// The date range every view shows; 0 leaves that side unbounded.
struct DateRange
{
    DateValue from = 0;
    DateValue to = 0;

    bool operator==(const DateRange&) const = default;
};

} // namespace kestrava
