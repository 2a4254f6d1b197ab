/*
 * Checks how Formats reads dates, fills in missing parts and writes dates back, in the fixed
 * day-month-year form and in the locale's short form. A date is a count of seconds since 1970 in
 * which 0 stands for no date, so a refused text returns 0 and leaves a message in the fake user
 * interface; the parsing tests look at both. The clock stands still on 10 June 2005 and supplies
 * the current month and year. Most tests share one fixture, while the regional cases build their
 * own locale and formatter for each table row.
 */
#include "core/Clock.h"
#include "core/Formats.h"
#include "core/LocaleFacilities.h"
#include "tests/support/FakeUserInterface.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kestrava;

namespace {

// Compared character for character with the message for a text parsed without a pattern. The two
// literals join into one string, whose single line break comes after the colon.
const std::string kFixedHelp = "Invalid date. Use any of the following formats:\nDD-MMM-YY, DDMMMYY, or just DD, "
                               "DD-MMM, or DDMMM which assumes current month, and/or year.";

// Midnight at the start of the day. Expectations for the end of a day add 86399, the last of its
// 86400 seconds.
DateValue ymd(int year, int month, int day)
{
    return DateValue(secondsFromCivil(year, month, day));
}

/// Today is 10 June 2005, 12:00:00 GMT, in every test.
class FormatsDates : public ::testing::Test
{
protected:
    // The default argument lets the test framework create the fixture without arguments. In the
    // initializer the name inside the parentheses is the parameter, not the member.
    explicit FormatsDates(StaticLocale locale = StaticLocale::enUS())
        : locale(std::move(locale))
    {
    }

    test::FakeUserInterface ui;
    StaticLocale locale;
    FixedClock clock { secondsFromCivil(2005, 6, 10, 12, 0, 0) };
    // Has to stay below ui, locale and clock, which are built first and passed to it.
    Formats formats { ui, locale, clock };
};

struct ParseCase
{
    const char* text;
    std::optional<DateValue> expected; // nothing = refused
};

} // namespace

TEST_F(FormatsDates, FixedModeUserDatesTakeMissingPartsFromToday)
{
    // Two-digit years from 70 to 99 fall in the 1900s and lower ones in the 2000s, so 69 would be
    // 2069 and is refused. A four-digit year is read when the text is exactly two characters
    // longer than the nine of DD-MMM-YY. "15-Mar-2005" has eleven and qualifies; "5-Mar-2010" has
    // ten, so its year is cut to "20" and becomes 2020.
    const ParseCase cases[] = {
        { "15", ymd(2005, 6, 15) },          { "15-Mar", ymd(2005, 3, 15) },
        { "15Mar", ymd(2005, 3, 15) },       { "15-Mar-05", ymd(2005, 3, 15) },
        { "15Mar05", ymd(2005, 3, 15) },     { "15-mar-05", ymd(2005, 3, 15) },
        { " 15 MAR 05 ", ymd(2005, 3, 15) }, { "15-Mar-2005", ymd(2005, 3, 15) },
        { "15Mar10", ymd(2010, 3, 15) },     { "5Mar10", ymd(2010, 3, 5) },
        { "15-Mar-37", ymd(2037, 3, 15) },   { "15-Mar-70", ymd(1970, 3, 15) },
        { "15-Mar-99", ymd(1999, 3, 15) },   { "15-Mar-2040", std::nullopt }, // past 2038: refused, not read as 2000
        { "5-Mar-2010", ymd(2020, 3, 5) }, // not two longer than the pattern: the year keeps two digits
        { "31-Feb-05", std::nullopt }, // a day past the month's end is refused, not rolled over
        { "29-Feb-05", std::nullopt },       { "31-Apr-25", std::nullopt },
        { "18-Jan-38", ymd(2038, 1, 18) }, // the last whole day the files hold
        { "19-Jan-38", std::nullopt },       { "29-Feb-04", ymd(2004, 2, 29) },
        { "31-Dec-37", ymd(2037, 12, 31) },  { "31-Dec-2037", ymd(2037, 12, 31) },
        { "01-Jan-2036", ymd(2036, 1, 1) },  { "01-Jan-70", 1 }, // the epoch itself would read as "no date"
        { "32-Mar-05", std::nullopt },       { "0-Mar-05", std::nullopt },
        { "15-Xyz-05", std::nullopt },       { "15-03-05", std::nullopt }, // a month name is expected
        { "15-Mar-38", std::nullopt }, // after 18 January 2038 nothing can be held
        { "15-Mar-2110", std::nullopt },     { "15-Mar-69", std::nullopt },
        { "15-Mar-1969", std::nullopt }, // before 1970
    };
    for (const ParseCase& c : cases) {
        // Names the text in a failure, because the rows share the same checks.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formats.parseUserDate(c.text, TimeOfDay::StartOfDay), c.expected.value_or(0));
        // Taking the messages also clears them, so each refused row must produce exactly one of
        // its own.
        if (c.expected)
            EXPECT_TRUE(ui.takeMessages().empty());
        else
            EXPECT_EQ(ui.takeMessages().size(), 1u);
    }
}

TEST_F(FormatsDates, InvalidDateMessagesNameThePatternOrListTheFixedForms)
{
    EXPECT_EQ(formats.parseUserDate("32-Mar-05", TimeOfDay::StartOfDay), 0);
    EXPECT_EQ(formats.parseUserDate("15-Xyz-05", TimeOfDay::StartOfDay), 0);
    // This text is two characters longer than the pattern, so the message asks for a four-digit
    // year, unlike the two before it.
    EXPECT_EQ(formats.parseUserDate("15-Mar-1969", TimeOfDay::StartOfDay), 0);
    EXPECT_EQ(ui.takeMessages(),
              (std::vector<std::string> { "Invalid date. Enter using format DD-MMM-YY",
                                          "Invalid date. Enter using format DD-MMM-YY",
                                          "Invalid date. Enter using format DD-MMM-YYYY" }));

    // Without a pattern the fixed mode lists the forms it accepts.
    EXPECT_EQ(formats.parseDate("32-Mar-05", "", TimeOfDay::StartOfDay), 0);
    // An accepted text adds no message, so the list below holds just the one from the refused text
    // above.
    EXPECT_EQ(formats.parseDate("15-Mar-05", "", TimeOfDay::StartOfDay), ymd(2005, 3, 15));
    EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { kFixedHelp });

    // A pattern with '/' is shown with '-' when the text used dashes.
    EXPECT_EQ(formats.parseDate("15-13-05", "dd/MM/yy", TimeOfDay::StartOfDay), 0);
    EXPECT_EQ(formats.parseDate("15/13/05", "dd/MM/yy", TimeOfDay::StartOfDay), 0);
    EXPECT_EQ(ui.takeMessages(),
              (std::vector<std::string> { "Invalid date. Enter using format DD-MM-YY",
                                          "Invalid date. Enter using format DD/MM/YY" }));
}

TEST_F(FormatsDates, TimeOfDayModes)
{
    const DateValue start = formats.parseUserDate("15-Mar-05", TimeOfDay::StartOfDay);
    // The last second of the day, 23:59:59.
    EXPECT_EQ(formats.parseUserDate("15-Mar-05", TimeOfDay::EndOfDay), start + 86399);
    // The time kept is that of the clock, which stands at noon: twelve hours after the start of
    // the day.
    EXPECT_EQ(formats.parseUserDate("15-Mar-05", TimeOfDay::KeepTime), start + 12 * 3600);
}

TEST_F(FormatsDates, OnlyTheFirstNineteenCharactersAreRead)
{
    // Nineteen characters end at "plus a lon", so the 99 at the far end is not reached and cannot
    // be taken for a date part.
    EXPECT_EQ(formats.parseDate("15/03/05 plus a long tail 99", "dd/MM/yy", TimeOfDay::StartOfDay), ymd(2005, 3, 15));
    // Sixteen characters are within the limit, yet the time after the date is passed over and not
    // refused.
    EXPECT_EQ(formats.parseDate("10/06/2005 12:30", "dd/MM/yyyy", TimeOfDay::StartOfDay), ymd(2005, 6, 10));
}

TEST_F(FormatsDates, DayMonthYearTextsAcceptYearsCountedFrom1900)
{
    // A three-digit year is added to 1900: 105 gives 2005 and 137 gives 2037. Two-digit years keep
    // their usual reading, so 05 is also 2005.
    EXPECT_EQ(formats.parseDmyDate("01/03/105", TimeOfDay::StartOfDay), ymd(2005, 3, 1));
    EXPECT_EQ(formats.parseDmyDate("01/03/05", TimeOfDay::StartOfDay), ymd(2005, 3, 1));
    EXPECT_EQ(formats.parseDmyDate("31/12/99", TimeOfDay::EndOfDay), ymd(1999, 12, 31) + 86399);
    EXPECT_EQ(formats.parseDmyDate("01/01/137", TimeOfDay::StartOfDay), ymd(2037, 1, 1));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FormatsDates, MonthStartCountsMonthsBack)
{
    // The fifteenth, one hour past midnight, shows that both the day and the time are dropped from
    // the result.
    const DateValue march1999 = ymd(1999, 3, 15) + 3600;
    // A base of 0 means the clock's date, here June 2005. Positive counts go back and negative
    // ones forward, across year ends: 6 gives December 2004 and -7 gives January 2006.
    struct Case
    {
        DateValue base;
        int n;
        DateValue expected;
    } cases[] = {
        { 0, 0, ymd(2005, 6, 1) },
        { 0, 1, ymd(2005, 5, 1) },
        { 0, 6, ymd(2004, 12, 1) },
        { 0, -7, ymd(2006, 1, 1) },
        { march1999, 0, ymd(1999, 3, 1) },
        { march1999, 3, ymd(1998, 12, 1) },
        { ymd(2000, 1, 1), 1, ymd(1999, 12, 1) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(formats.monthStart(c.base, c.n), c.expected);
    }
    // One second before a month's start is the last second of the month before, which gives an
    // inclusive end for a range.
    EXPECT_EQ(formats.monthStart(0, 0) - 1, ymd(2005, 5, 31) + 86399);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FormatsDates, FixedModeFormatting)
{
    // No date gives blanks, not an empty text.
    EXPECT_EQ(formats.formatDate(0), "         ");
    EXPECT_EQ(formats.formatDate(1), "01-Jan-70");
    EXPECT_EQ(formats.formatDate(ymd(2005, 3, 15) + 86399), "15-Mar-05");
    EXPECT_EQ(formats.formatDate(ymd(2037, 12, 31)), "31-Dec-37");
    // Negative values are shown as the first day of 1970, just as 1 is.
    EXPECT_EQ(formats.formatDate(-5), "01-Jan-70");
    // Without an argument the clock's day is used.
    EXPECT_EQ(formats.formatDate(), "10-Jun-05");
}

TEST_F(FormatsDates, FixedModeTextsRoundTripForEveryMonth)
{
    for (int month = 1; month <= 12; ++month) {
        // Day 28 exists in each month, so the loop tests the month names alone, written by
        // formatDate and recognised again by parseUserDate.
        const DateValue value = ymd(2004, month, 28);
        EXPECT_EQ(formats.parseUserDate(formats.formatDate(value), TimeOfDay::StartOfDay), value);
    }
}

TEST_F(FormatsDates, DatePicturesUseTheLocaleNames)
{
    // Day and month both have one digit, so padded and unpadded pictures give different texts.
    const DateValue value = ymd(2005, 3, 5);
    // Quoted text is copied as it is, and a doubled quote inside it gives one apostrophe. In the
    // long picture the eighteen characters end right after "5,", so the year is lost.
    const std::pair<const char*, const char*> cases[] = {
        { "d/M/y", "5/3/5" },
        { "dd/MM/yy", "05/03/05" },
        { "yyyy-MM-dd", "2005-03-05" },
        { "ddd d MMM yyyy", "Sat 5 Mar 2005" },
        { "dddd, MMMM d, yyyy", "Saturday, March 5," }, // at most 18 characters
        { "'Day' d 'o''clock'", "Day 5 o'clock" },
    };
    for (const auto& [pattern, expected] : cases)
        EXPECT_EQ(formats.formatDateWithPattern(value, pattern), expected) << pattern;
    // The fallback for negative values differs from that of formatDate: here it is the first day
    // of 1980, there of 1970.
    EXPECT_EQ(formats.formatDateWithPattern(-1, "dd-MM-yyyy"), "01-01-1980");
    // Without a picture the locale's short date is used, even though the fixed mode is on.
    EXPECT_EQ(formats.formatDateWithPattern(value, ""), "3/5/05");
}

TEST_F(FormatsDates, DayPositionLocalNowAndYear)
{
    EXPECT_EQ(formats.dayPosition(), 0);
    formats.setFixedMode(false);
    // The position is a character offset into the pattern, not the number of the field: in M/d/yy
    // the day is the second field but stands at offset 2.
    EXPECT_EQ(formats.dayPosition(), 2); // M/d/yy
    locale.values().shortDatePattern = "yyyy-MM";
    // A pattern without a day gives 0, the same answer as one that starts with the day.
    EXPECT_EQ(formats.dayPosition(), 0);

    EXPECT_EQ(formats.localNow(), clock.now());
    // The bias is in minutes and is subtracted from GMT: 300 minutes take 18000 seconds off the
    // clock's time.
    locale.values().biasMinutes = 300; // five hours west of GMT
    EXPECT_EQ(formats.localNow(), clock.now() - 5 * 3600);

    // The last second of December still belongs to its own year.
    EXPECT_EQ(Formats::yearOf(ymd(2005, 12, 31) + 86399), 2005);
    EXPECT_EQ(Formats::yearOf(1), 1970);
}

TEST_F(FormatsDates, RangeLabels)
{
    // An end of the range that is not set gets a word in place of a date.
    EXPECT_EQ(formats.fromLabel({}), "From: Earliest");
    EXPECT_EQ(formats.toLabel({}), "To: Latest");
    const DateRange range { ymd(2005, 1, 1), ymd(2005, 12, 31) };
    EXPECT_EQ(formats.fromLabel(range), "From: 01-Jan-05");
    EXPECT_EQ(formats.toLabel(range), "To: 31-Dec-05");
    formats.setFixedMode(false);
    EXPECT_EQ(formats.fromLabel(range), "From: 1/1/05");
    locale.values().shortDatePattern = "dd/MM/yyyy";
    // With a ten-character date the prefix shrinks from "From: " to "Fr: "; the nine-character
    // date above kept the long one. The "To: " prefix stays the same.
    EXPECT_EQ(formats.fromLabel(range), "Fr: 01/01/2005");
    EXPECT_EQ(formats.toLabel(range), "To: 31/12/2005");
}

namespace {

struct RegionalCase
{
    const char* name;
    // A function and not a locale object, so each case builds its own copy and can change the
    // pattern without touching the others.
    StaticLocale (*locale)();
    const char* pattern; // overrides the preset when set
    const char* text;
    std::optional<DateValue> expected;
    // For a refused text this holds the expected error message instead.
    const char* formatted; // the expected text of the result, when valid
};

class FormatsRegional : public ::testing::TestWithParam<RegionalCase>
{
};

} // namespace

TEST_P(FormatsRegional, ParsesAndFormatsTheShortDate)
{
    const RegionalCase& c = GetParam();
    test::FakeUserInterface ui;
    StaticLocale locale = c.locale();
    // Null keeps the preset pattern. An empty string is not null, so it does replace the preset,
    // and the noPattern rows rely on that to reach the fallback to the fixed form.
    if (c.pattern)
        locale.values().shortDatePattern = c.pattern;
    FixedClock clock { secondsFromCivil(2005, 6, 10, 12, 0, 0) };
    Formats formats { ui, locale, clock };
    // A new formatter starts in the fixed mode, so the regional patterns would not be used without
    // this call.
    formats.setFixedMode(false);

    const DateValue value = formats.parseUserDate(c.text, TimeOfDay::StartOfDay);
    EXPECT_EQ(value, c.expected.value_or(0));
    if (c.expected) {
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(formats.formatDate(value), c.formatted);
    } else {
        EXPECT_EQ(ui.messages, std::vector<std::string> { c.formatted });
    }
}

// Year length in the text need not match the pattern: "15.03.2005" is accepted for a two-digit
// pattern and "15/03/05" for a four-digit one, and the output follows the pattern in both. The
// text "3/15" lacks its year and takes 2005 from the clock. The function at the end turns each
// row's name into the test name, so names must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Locales, FormatsRegional,
    ::testing::Values(
        RegionalCase { "enUS_short", StaticLocale::enUS, nullptr, "3/15/05", ymd(2005, 3, 15), "3/15/05" },
        RegionalCase { "enUS_padded", StaticLocale::enUS, nullptr, "03/15/05", ymd(2005, 3, 15), "3/15/05" },
        RegionalCase { "enUS_invalid", StaticLocale::enUS, nullptr, "15/3/05", std::nullopt,
                       "Invalid date. Enter using format M/D/YY" },
        RegionalCase { "enUS_fullYearPattern_long", StaticLocale::enUS, "M/d/yyyy", "3/15/2005", ymd(2005, 3, 15),
                       "3/15/2005" },
        RegionalCase { "enUS_fullYearPattern_short", StaticLocale::enUS, "M/d/yyyy", "3/15/05", ymd(2005, 3, 15),
                       "3/15/2005" },
        RegionalCase { "enUS_dayOnly", StaticLocale::enUS, nullptr, "3/15", ymd(2005, 3, 15), "3/15/05" },
        RegionalCase { "deDE_short", StaticLocale::deDE, nullptr, "15.03.05", ymd(2005, 3, 15), "15.03.05" },
        RegionalCase { "deDE_long", StaticLocale::deDE, nullptr, "15.03.2005", ymd(2005, 3, 15), "15.03.05" },
        RegionalCase { "deDE_invalid", StaticLocale::deDE, nullptr, "30.13.05", std::nullopt,
                       "Invalid date. Enter using format DD.MM.YY" },
        RegionalCase { "enGB_long", StaticLocale::enGB, nullptr, "15/03/2005", ymd(2005, 3, 15), "15/03/2005" },
        RegionalCase { "enGB_short", StaticLocale::enGB, nullptr, "15/03/05", ymd(2005, 3, 15), "15/03/2005" },
        RegionalCase { "enGB_after2037", StaticLocale::enGB, nullptr, "15/03/2040", std::nullopt,
                       "Invalid date. Enter using format DD/MM/YYYY" },
        RegionalCase { "enGB_refused", StaticLocale::enGB, nullptr, "15/03/50", std::nullopt,
                       "Invalid date. Enter using format DD/MM/YYYY" },
        RegionalCase { "noPattern_fallsBackToFixed", StaticLocale::enUS, "", "15-Mar-05", ymd(2005, 3, 15),
                       "15-Mar-05" },
        RegionalCase { "noPattern_message", StaticLocale::enUS, "", "15-Xyz-05", std::nullopt,
                       "Invalid date. Enter using format DD-MMM-YY" }),
    [](const ::testing::TestParamInfo<RegionalCase>& info) { return std::string(info.param.name); });

TEST(FormatsLocaleNames, FixedModeUsesTheLocaleMonthAbbreviations)
{
    test::FakeUserInterface ui;
    StaticLocale locale = StaticLocale::deDE();
    FixedClock clock { secondsFromCivil(2005, 6, 10, 12, 0, 0) };
    Formats formats { ui, locale, clock };
    // The name has three characters but four bytes, so its length must be counted in characters.
    EXPECT_EQ(formats.formatDate(ymd(2005, 3, 15)), "15-M\xC3\xA4r-05");
    EXPECT_EQ(formats.parseUserDate("15-m\xC3\xA4r-05", TimeOfDay::StartOfDay), ymd(2005, 3, 15));
    // The test for a four-digit year counts characters as well: this text has eleven, two more
    // than the pattern, although it takes twelve bytes.
    EXPECT_EQ(formats.parseUserDate("15-M\xC3\xA4r-2005", TimeOfDay::StartOfDay), ymd(2005, 3, 15));
    EXPECT_EQ(formats.parseUserDate("01-Okt-05", TimeOfDay::StartOfDay), ymd(2005, 10, 1));

    // Longer abbreviations are cut to three characters; missing ones are English.
    locale.values().monthAbbreviations
        = { "Jan.", "Feb.", "M\xC3\xA4rz", "Apr.", "Mai", "Juni", "Juli", "Aug.", "Sept.", "", "Nov.", "Dez." };
    EXPECT_EQ(formats.formatDate(ymd(2005, 9, 1)), "01-Sep-05");
    EXPECT_EQ(formats.formatDate(ymd(2005, 10, 1)), "01-Oct-05");
    EXPECT_EQ(formats.parseUserDate("01-Sep-05", TimeOfDay::StartOfDay), ymd(2005, 9, 1));
    EXPECT_TRUE(ui.messages.empty());
}
