/*
 * Checks the conversions between calendar dates, day numbers and seconds counted from 1 January
 * 1970, both day by day over 68 years and at the edges.
 */
#include "core/DateCalendar.h"
#include "core/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace kestrava;

TEST(DateCalendar, AgreesWithTheCivilCalendarFrom1970To2037)
{
    // Counts up by one per day, independently of the formula under test. Each day is read back at
    // its last second, 86399, where a slip of one would give the next date.
    std::int64_t expectedDays = 0;
    for (int year = 1970; year <= 2037; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= calendar::daysInMonth(year, month); ++day, ++expectedDays) {
                ASSERT_EQ(calendar::daysFromDate(year, month, day), expectedDays) << year << '-' << month << '-' << day;
                const CivilDateTime t = calendar::fromSeconds(expectedDays * 86400 + 86399);
                ASSERT_EQ(t.year * 10000 + t.month * 100 + t.day, year * 10000 + month * 100 + day);
                ASSERT_EQ(t.hour * 3600 + t.minute * 60 + t.second, 86399);
            }
        }
    }
    EXPECT_EQ(calendar::secondsFromDate(2037, 12, 31), secondsFromCivil(2037, 12, 31));
}

// February 2005 has 28 days, so day 31 is 3 March; in the leap year 2004 it has 29, giving 2
// March.
TEST(DateCalendar, DaysBeyondTheMonthRollOver)
{
    EXPECT_EQ(calendar::daysFromDate(2005, 2, 31), calendar::daysFromDate(2005, 3, 3));
    EXPECT_EQ(calendar::daysFromDate(2004, 2, 31), calendar::daysFromDate(2004, 3, 2));
    EXPECT_EQ(calendar::daysFromDate(2005, 12, 32), calendar::daysFromDate(2006, 1, 1));
}

TEST(DateCalendar, Weekdays)
{
    EXPECT_EQ(calendar::fromSeconds(0).weekday, 4); // Thursday
    EXPECT_EQ(calendar::fromSeconds(secondsFromCivil(2005, 6, 10)).weekday, 5); // Friday
    // One second before the start is Wednesday 31 December 1969, so the division into days must
    // round down, not toward zero.
    EXPECT_EQ(calendar::fromSeconds(-1).weekday, 3);
    EXPECT_EQ(calendar::fromSeconds(-1).year, 1969);
}
