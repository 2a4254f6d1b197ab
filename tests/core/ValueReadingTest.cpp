// The one reading per kind of value: the hostile table every door shares.
#include "core/AmountReading.h"
#include "core/Clock.h"
#include "core/Formats.h"
#include "core/LocaleFacilities.h"
#include "core/NumberReading.h"
#include "tests/support/FakeUserInterface.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrava;

namespace {

// Texts that are not amounts anywhere, whatever the separators.
const char* const kNotAmounts[]
    = { "nan", "NaN", "inf", "-inf", "+inf",  "infinity", "1e308", "1e400", "1E5", "12.5O", "1O0", "",
        "   ", "-",   "+",   ".",    "1,2,3", "12,34.5x", "0x1p3", "--1",   "1 2", "$",     "(5" };

TEST(PlainAmounts, ReadDigitsWithOneMark)
{
    // Near the largest amount doubles lie 0.125 apart, so the accepted ending .5807 and the
    // refused .5808 below round to the same double. The limit therefore has to be decided on the
    // digits, before conversion.
    const std::pair<const char*, double> good[] = {
        { "250", 250.0 },
        { " 12.5 ", 12.5 },
        { "-40", -40.0 },
        { "+3", 3.0 },
        { ".5", 0.5 },
        { "42.60", 42.6 },
        { "\t-7.50\r\n", -7.5 },
        { "0", 0.0 },
        { "922337203685477.5807", kLargestAmount },
        { "-1234567.89", -1234567.89 },
    };
    for (const auto& [text, value] : good)
        EXPECT_EQ(readPlainAmount(text), value) << text;
    for (const char* text : kNotAmounts)
        EXPECT_FALSE(readPlainAmount(text)) << text;
    // One past the currency range, and the 20-digit value a statement once stored as 1e20.
    EXPECT_FALSE(readPlainAmount("922337203685477.5808"));
    EXPECT_FALSE(readPlainAmount("99999999999999999999.99"));
}

// The comma is a decimal mark only when the caller asks for it. Even then a text may hold one
// mark: with both a comma and a point it is refused, in either order, instead of guessing which
// one groups thousands.
TEST(PlainAmounts, StatementsMayUseADecimalComma)
{
    EXPECT_FALSE(readPlainAmount("-2,60"));
    EXPECT_EQ(readPlainAmount("-2,60", DecimalMarks::PointOrComma), -2.6);
    EXPECT_EQ(readPlainAmount("300,01", DecimalMarks::PointOrComma), 300.01);
    EXPECT_EQ(readPlainAmount(" -7.50 ", DecimalMarks::PointOrComma), -7.5);
    EXPECT_FALSE(readPlainAmount("1,234.56", DecimalMarks::PointOrComma));
    EXPECT_FALSE(readPlainAmount("1.234,56", DecimalMarks::PointOrComma));
}

// The limits themselves are holdable on the negative side too; infinities, not-a-number and finite
// values beyond the range are not.
TEST(PlainAmounts, HoldableMeansFiniteAndInRange)
{
    EXPECT_TRUE(isHoldableAmount(-kLargestAmount));
    EXPECT_FALSE(isHoldableAmount(std::nan("")));
    EXPECT_FALSE(isHoldableAmount(HUGE_VAL));
    EXPECT_FALSE(isHoldableAmount(-HUGE_VAL));
    EXPECT_FALSE(isHoldableAmount(1e308));
    EXPECT_FALSE(isHoldableAmount(1e20));
}

// Formats reads amounts by the locale, so a fixed US locale and a fixed clock keep the results
// independent of the machine running the tests.
class TypedAmounts : public ::testing::Test
{
protected:
    test::FakeUserInterface ui;
    StaticLocale locale = StaticLocale::enUS();
    FixedClock clock { secondsFromCivil(2005, 6, 10, 12, 0, 0) };
    Formats formats { ui, locale, clock };
};

TEST_F(TypedAmounts, RefuseWhatIsNotAnAmountInEitherMode)
{
    for (const bool fixed : { true, false }) {
        formats.setFixedMode(fixed);
        for (const char* text : kNotAmounts)
            EXPECT_FALSE(formats.readAmount(text)) << text << " fixed " << fixed;
        EXPECT_FALSE(formats.readAmount("99999999999999999999.99"));
        // Typed amounts may carry the currency sign and thousands commas, which the plain reader
        // refuses.
        EXPECT_EQ(formats.readAmount("$1,234.50"), 1234.5);
    }
    // A blank debit or credit is no amount at all; a typo is not 0.
    EXPECT_EQ(formats.readAmountField("  "), 0.0);
    EXPECT_FALSE(formats.readAmountField("12.5O"));
    // Refusals come back only as a missing value; telling the user is left to the caller.
    EXPECT_TRUE(ui.messages.empty());
}

TEST(WholeNumbers, ReadInRangeOnly)
{
    // Both limits are included: 127 is read and 128 is refused, as is 0 below the lower limit of
    // 1.
    EXPECT_EQ(readWholeNumber(" 12 ", 1, 127), 12);
    EXPECT_EQ(readWholeNumber("+127", 1, 127), 127);
    for (const char* text : { "128", "0", "999", "", "1.5", "12a", "1e2", "nan", "-1" })
        EXPECT_FALSE(readWholeNumber(text, 1, 127)) << text;
    EXPECT_EQ(wholeNumberMessage(1, 1000), "Please enter an integer between 1 and 1000.");
}

// 32767 is the largest 16-bit check number. Cutting larger ones to 16 bits would turn 40000 into
// -25536 and 65534 into -2, so they are refused instead. A blank text means no number and reads as
// 0.
TEST(CheckNumbers, NeverWrap)
{
    EXPECT_EQ(readCheckNumber(""), std::int16_t(0));
    EXPECT_EQ(readCheckNumber(" 1042 "), std::int16_t(1042));
    EXPECT_EQ(readCheckNumber("32767"), std::int16_t(32767));
    for (const char* text : { "32768", "40000", "65534", "-1", "ATM", "12x" })
        EXPECT_FALSE(readCheckNumber(text)) << text;
}

// Blank text gives the zero character, not a space, so an unset flag has one stored form.
TEST(Flags, StoredUpperCase)
{
    EXPECT_EQ(flagFromText("z"), 'Z');
    EXPECT_EQ(flagFromText("A"), 'A');
    EXPECT_EQ(flagFromText(""), 0);
    EXPECT_EQ(flagFromText(" "), 0);
}

} // namespace
