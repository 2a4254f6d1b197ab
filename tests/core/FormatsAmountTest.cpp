/*
 * Checks how Formats writes amounts as text and reads them back, first in the fixed mode a new
 * formatter starts in, then in the regional mode that takes its separators from the locale. The
 * fixture ties one formatter to a locale object and a stopped clock. Tests swap the locale or flip
 * settings on that same formatter and go on asserting, so the order of statements within a test
 * matters. The test framework builds a new fixture per test, so no setting carries over to the
 * next one.
 */
#include "core/Clock.h"
#include "core/Formats.h"
#include "core/LocaleFacilities.h"
#include "tests/support/FakeUserInterface.h"

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

class FormatsAmounts : public ::testing::Test
{
protected:
    // Assigns into the existing member instead of replacing it: formats was built on this object,
    // and the tests expect its next call to follow the new values.
    void useLocale(StaticLocale other) { locale = std::move(other); }

    test::FakeUserInterface ui;
    StaticLocale locale = StaticLocale::enUS();
    FixedClock clock { secondsFromCivil(2005, 6, 10, 12, 0, 0) };
    // Declared last because members are built in declaration order and this one takes the three
    // above it.
    Formats formats { ui, locale, clock };
};

struct FormatCase
{
    double value;
    bool decimals;
    bool symbol;
    bool red;
    const char* expected;
};

// The failure text repeats the inputs, since a failed comparison in this loop would otherwise
// point to the same line for each row.
void expectFormats(const Formats& formats, std::initializer_list<FormatCase> cases)
{
    for (const FormatCase& c : cases)
        EXPECT_EQ(formats.formatAmount(c.value, c.decimals, c.symbol, c.red), c.expected)
            << c.value << " decimals " << c.decimals << " symbol " << c.symbol << " red " << c.red;
}

} // namespace

TEST_F(FormatsAmounts, FixedMode)
{
    // Sign and red font both follow the rounded amount: -0.004 rounds to 0.00 and gets neither,
    // while -0.01 gets both. The minus sign stands after the currency symbol, and without decimals
    // 999.5 rounds up to 1,000.
    expectFormats(formats,
                  {
                      { -0.004, true, true, true, "$0.00" },
                      { -0.01, true, true, true, "<font color=red>$-0.01</font>" },
                      { -0.01, true, true, false, "$-0.01" },
                      { 1234567.891, true, true, false, "$1,234,567.89" },
                      { -1234567.891, true, true, true, "<font color=red>$-1,234,567.89</font>" },
                      { -123456.0, true, false, false, "-123,456.00" },
                      { 123.4, true, false, true, "123.40" },
                      { 0, true, true, true, "$0.00" },
                      { 999.5, false, true, false, "$1,000" },
                      { -0.4, false, true, true, "$0" }, // no "-0"
                  });
    EXPECT_EQ(formats.amountWithSymbolRed(-5), "<font color=red>$-5.00</font>");
    EXPECT_EQ(formats.amountNoSymbolRed(-5), "<font color=red>-5.00</font>");
    EXPECT_EQ(formats.plainAmount(-1234.5), "-1,234.50");
}

TEST_F(FormatsAmounts, UserSettingsDropDecimalsAndCommas)
{
    // The user setting wins over the argument: decimals are asked for here, yet 1234.56 comes out
    // as 1,235.
    formats.setUseDecimals(false);
    EXPECT_EQ(formats.formatAmount(1234.56, true, true, false), "$1,235");
    // Decimals go back on first, so that the next result differs from the usual form by the
    // missing commas alone.
    formats.setUseDecimals(true);
    formats.setUseCommas(false);
    EXPECT_EQ(formats.formatAmount(1234567.5, true, true, false), "$1234567.50");
}

TEST_F(FormatsAmounts, SymbolIsTheFirstCharacterOfTheLocaleSymbol)
{
    useLocale(StaticLocale::cLocale());
    EXPECT_EQ(formats.formatAmount(1, true, true, false), "$1.00");
    useLocale(StaticLocale::deDE());
    // The first character is the whole three-byte euro sign, not its first byte. The separators
    // stay those of the fixed mode, although the locale is German. The literal is in two pieces
    // because a hex escape would swallow the digits that follow it.
    EXPECT_EQ(formats.formatAmount(1234.5, true, true, false),
              "\xE2\x82\xAC"
              "1,234.50");
    locale.values().currencySymbol = "CHF";
    EXPECT_EQ(formats.formatAmount(2, true, true, false), "C2.00");
}

TEST_F(FormatsAmounts, RegionalModeUsesTheLocaleSeparators)
{
    formats.setFixedMode(false);
    expectFormats(formats,
                  {
                      { 1234567.891, true, true, false, "$1,234,567.89" },
                      { -0.004, true, true, true, "$0.00" },
                      { -12, true, true, true, "<font color=red>$-12.00</font>" },
                  });
    // From here dot and comma swap roles. Halves round away from zero when decimals are off:
    // 1234.5 gives 1.235 and -2.5 gives -3.
    useLocale(StaticLocale::deDE());
    expectFormats(formats,
                  {
                      { 1234567.891, true, true, false,
                        "\xE2\x82\xAC"
                        "1.234.567,89" },
                      { -0.5, true, false, false, "-0,50" },
                      { 1234.5, false, false, false, "1.235" }, // half a unit rounds up
                      { -2.5, false, false, false, "-3" },
                  });
    // Turns off grouping in the regional mode too, whatever the locale's group character is; the
    // decimal comma stays.
    formats.setUseCommas(false);
    EXPECT_EQ(formats.plainAmount(1234567.891), "1234567,89");
    useLocale(StaticLocale::enGB());
    EXPECT_EQ(formats.amountWithSymbolRed(-12), "<font color=red>\xC2\xA3-12.00</font>");
}

TEST_F(FormatsAmounts, ParsingInFixedMode)
{
    // A minus may stand before or after the symbol or at the end, and parentheses also mean
    // negative. Four decimals are kept: 1.23456 becomes 1.2346, while the two halves, 1.23445 and
    // 0.00005, end on the even digit. Refused text gives 0, the same value as a real zero, so the
    // result alone does not tell them apart.
    const std::pair<const char*, double> cases[] = {
        { "1,234.56", 1234.56 },
        { "$1,234.56", 1234.56 },
        { "-$12.50", -12.5 },
        { "$-12.50", -12.5 },
        { "(12.50)", -12.5 },
        { "12.5-", -12.5 },
        { "  42  ", 42 },
        { ".5", 0.5 },
        { "+7", 7 },
        { "1.23456", 1.2346 },
        { "1.23445", 1.2344 },
        { "0.00005", 0 },
        { "abc", 0 },
        { "12.3.4", 0 },
        { "", 0 },
        { "1e3", 0 },
        { "--5", 0 },
        { "(5", 0 },
        { "$", 0 },
        { ",5", 0 },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_DOUBLE_EQ(formats.parseAmount(text), expected) << text;
    EXPECT_EQ(formats.parseAmount("99999999999999999999"), 0); // beyond the currency range
}

TEST_F(FormatsAmounts, ParsingFollowsTheDisplayMode)
{
    useLocale(StaticLocale::deDE());
    // The fixed mode shows '.' decimals whatever the locale, and reads them the same way.
    EXPECT_DOUBLE_EQ(formats.parseAmount("12.50"), 12.5);
    EXPECT_DOUBLE_EQ(formats.parseAmount("\xE2\x82\xAC"
                                         "1,234.50"),
                     1234.5);
    // The same text now changes meaning: "12.50" was 12.5 a moment ago, but the dot has become the
    // group character, so it is refused while "1.250" reads as 1250.
    formats.setFixedMode(false);
    const std::pair<const char*, double> cases[] = {
        { "1.234,56 \xE2\x82\xAC", 1234.56 },
        { "\xE2\x82\xAC-1.234,56", -1234.56 },
        { "12,5", 12.5 },
        { "12.50", 0 }, // a group after the first has three digits
        { "1.250", 1250 },
        { "-0,01", -0.01 },
        { "1,2,3", 0 },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_DOUBLE_EQ(formats.parseAmount(text), expected) << text;
}

TEST_F(FormatsAmounts, FormattedAmountsReadBack)
{
    for (const bool fixed : { true, false }) {
        for (StaticLocale (*make)() : { StaticLocale::enUS, StaticLocale::deDE, StaticLocale::enGB }) {
            useLocale(make());
            formats.setFixedMode(fixed);
            // The values have at most two decimals, because the text keeps cents and finer amounts
            // would not read back equal.
            for (const double value : { 0.0, 0.01, -0.01, 12.34, -1234567.89, 999999.99 }) {
                // Red is off so that the text handed to the parser holds no font markup.
                EXPECT_DOUBLE_EQ(formats.parseAmount(formats.formatAmount(value, true, true, false)), value);
                EXPECT_DOUBLE_EQ(formats.parseAmount(formats.plainAmount(value)), value);
            }
        }
    }
}

TEST_F(FormatsAmounts, RoundToCents)
{
    EXPECT_DOUBLE_EQ(Formats::roundToCents(1.236), 1.24);
    EXPECT_DOUBLE_EQ(Formats::roundToCents(-1.236), -1.24);
    EXPECT_DOUBLE_EQ(Formats::roundToCents(2.675), 2.67); // 2.675 is stored just below
    EXPECT_DOUBLE_EQ(Formats::roundToCents(100), 100);
}

TEST_F(FormatsAmounts, ClippedAmountCells)
{
    ClippedAmount cell = formats.clipAmount("-1,234.50", 60, 80, true);
    EXPECT_EQ(cell.text, "-1,234.50");
    EXPECT_TRUE(cell.red);
    // Once the second argument exceeds the third, asterisks replace the text. Red stays set
    // although the asterisks carry no sign, so it comes from the original amount.
    cell = formats.clipAmount("-1,234.50", 90, 80, true);
    EXPECT_EQ(cell.text, "**************");
    EXPECT_TRUE(cell.red);
    EXPECT_FALSE(formats.clipAmount("-1,234.50", 60, 80, false).red);
    // An amount that rounds to zero is not red, in line with formatAmount, which drops its minus
    // sign.
    EXPECT_FALSE(formats.clipAmount("-0.004", 60, 80, true).red);
    EXPECT_FALSE(formats.clipAmount("12.00", 60, 80, true).red);
    EXPECT_TRUE(Formats::isRedAmount(-0.006));
    // The limit itself is not red; the amount has to lie below -0.005.
    EXPECT_FALSE(Formats::isRedAmount(-0.005));
}
