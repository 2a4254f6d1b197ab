/*
 * Checks the date ranges behind the quick range buttons against a fixed present time. A range
 * holds a start and an end in seconds, where 0 leaves that side open. Month counts include the
 * current month, and the last test compares the month arithmetic with that of the Formats class.
 */
#include "AppTestSupport.h"

#include "app/QuickRange.h"

namespace kestrava::test {
namespace {

    struct Case
    {
        QuickRange button;
        DateRange expected;
    };

    TEST(QuickRangeTest, ButtonsOnTenthOfJune2005)
    {
        const std::int64_t now = gmtDate(2005, 6, 10, 15, 30);
        // With three default months on 10 June 2005, June, May and April count, so the range
        // starts on 1 April. Closed ranges end at the last second of their final day.
        const Case cases[] = {
            { QuickRange::DefaultRange, { gmtDate(2005, 4, 1), 0 } },
            { QuickRange::EarliestLatest, { 0, 0 } },
            { QuickRange::CurrentMonth, { gmtDate(2005, 6, 1), 0 } },
            { QuickRange::LastMonth, { gmtDate(2005, 5, 1), gmtDate(2005, 5, 31, 23, 59, 59) } },
            { QuickRange::YearToDate, { gmtDate(2005, 1, 1), 0 } },
            { QuickRange::LastYear, { gmtDate(2004, 1, 1), gmtDate(2004, 12, 31, 23, 59, 59) } },
        };
        for (const Case& c : cases)
            EXPECT_EQ(quickRange(c.button, now, 3), c.expected) << int(c.button);
    }

    TEST(QuickRangeTest, JanuaryReachesBackIntoTheYearBefore)
    {
        const std::int64_t now = gmtDate(2005, 1, 3, 8);
        EXPECT_EQ(quickRange(QuickRange::LastMonth, now, 0),
                  (DateRange { gmtDate(2004, 12, 1), gmtDate(2004, 12, 31, 23, 59, 59) }));
        EXPECT_EQ(quickRange(QuickRange::YearToDate, now, 0), (DateRange { gmtDate(2005, 1, 1), 0 }));
        // Fourteen months counted from January 2005 take in that January, the twelve months of
        // 2004 and December 2003.
        EXPECT_EQ(quickRange(QuickRange::DefaultRange, now, 14), (DateRange { gmtDate(2003, 12, 1), 0 }));
    }

    TEST(QuickRangeTest, DefaultRangeWithoutMonthsIsUnbounded)
    {
        EXPECT_EQ(defaultRange(gmtDate(2005, 6, 10), 0), (DateRange { 0, 0 }));
        EXPECT_EQ(defaultRange(gmtDate(2005, 6, 10), 1), (DateRange { gmtDate(2005, 6, 1), 0 }));
    }

    TEST(QuickRangeTest, MonthStartAgreesWithTheFormatsOwnRule)
    {
        FakeUserInterface ui;
        StaticLocale locale = StaticLocale::enUS();
        for (const std::int64_t now : { gmtDate(2005, 6, 10), gmtDate(1999, 12, 31, 23), gmtDate(2024, 2, 29, 12) }) {
            FixedClock clock(now);
            Formats formats(ui, locale, clock);
            // The counts 12, 13 and 40 cross one or more year boundaries, and 0 covers the case
            // without months.
            for (int n : { 0, 1, 5, 12, 13, 40 })
                EXPECT_EQ(monthStartBefore(now, n), formats.monthStart(0, n)) << now << ' ' << n;
        }
        EXPECT_TRUE(ui.messages.empty());
    }

} // namespace
} // namespace kestrava::test
