/*
 * Checks the date pattern and separator QtLocale derives from a Qt locale, and that Formats reads
 * typed dates by that locale. The time zone and the clock are fixed, so the result does not depend
 * on the machine, and a refused date would show up as a message in the fake user interface.
 */
#include "core/ui/QtLocale.h"
#include "core/Clock.h"
#include "core/Formats.h"
#include "tests/support/FakeUserInterface.h"

#include <gtest/gtest.h>

namespace kestrava::test {
namespace {

    TEST(QtLocaleTest, ShortDatesCarryFourDigitYears)
    {
        struct Case
        {
            const char* locale;
            const char* pattern;
            const char* separator;
        };
        for (const Case& c : { Case { "en_US", "M/d/yyyy", "/" }, Case { "de_DE", "dd.MM.yyyy", "." },
                               Case { "en_GB", "dd/MM/yyyy", "/" } }) {
            const QtLocale locale(QLocale(QString::fromLatin1(c.locale)), QTimeZone::utc());
            // Qt's own short format for en_US is M/d/yy, with a two-digit year, so the pattern
            // cannot simply be passed on.
            EXPECT_EQ(locale.shortDatePattern(), c.pattern) << c.locale;
            EXPECT_EQ(locale.dateSeparator(), c.separator) << c.locale;
        }
    }

    TEST(QtLocaleTest, RegionalDatesTypedWithEitherYearFormReadTheSameDay)
    {
        const QtLocale locale(QLocale(QStringLiteral("en_US")), QTimeZone::utc());
        FakeUserInterface ui;
        FixedClock clock(secondsFromCivil(2005, 6, 10, 12));
        Formats formats(ui, locale, clock);
        formats.setFixedMode(false);
        const DateValue expected = DateValue(secondsFromCivil(2005, 3, 15));
        EXPECT_EQ(formats.parseUserDate("3/15/2005", TimeOfDay::StartOfDay), expected);
        // "05" has to mean 2005 and give the same second as the full year: the start of 15 March.
        EXPECT_EQ(formats.parseUserDate("3/15/05", TimeOfDay::StartOfDay), expected);
        EXPECT_TRUE(ui.messages.empty());
    }

} // namespace
} // namespace kestrava::test
