/*
 * Checks the readers for single amounts and dates, and the writer for amounts, mostly against
 * tables of input and expected result. Amounts are whole numbers of millionths, so they are
 * compared exactly and without rounding. Text that does not fit the given decimal mark or date
 * order must give no value instead of a likely one.
 */
#include "exchange/CsvValues.h"

#include <gtest/gtest.h>

namespace kestrava {
namespace {

    // One text with the decimal mark to read it by; an empty micros means that the text must be
    // refused.
    struct AmountCase
    {
        const char* text;
        char mark;
        std::optional<CsvMicros> micros;
    };

    // One whole unit in millionths, so 12.50 is 12500000.
    constexpr CsvMicros kUnit = 1000000;

    // The mark decides what a comma or point means: "1.500,00" with ',' is 1500, but "12,50" with
    // '.' is refused, as a group needs three digits. A minus may stand in front, behind or as
    // brackets, but not twice, as in "(-5)". "0.0001" is read and "0.00001" is not, while the
    // further zeros of "2.500000" do no harm. "12.5O" ends in a letter.
    const AmountCase kAmounts[] = {
        { "12.50", '.', 12500000 },
        { "-1,00", ',', -kUnit },
        { "\xC2\xA3"
          "1,183.23",
          '.', 1183230000 },
        { "+ \xC2\xA3"
          "1,100.00",
          '.', 1100 * kUnit },
        { "-$7,971.39", '.', -7971390000 },
        { "($85.00)", '.', -85 * kUnit },
        { "$.23", '.', 230000 },
        { "1.500,00", ',', 1500 * kUnit },
        { "11'373.94", '.', 11373940000 },
        { "1234,37 EUR", ',', 1234370000 },
        { "100,00-", ',', -100 * kUnit },
        { "2500", ',', 2500 * kUnit },
        { "0.0001", '.', 100 },
        { "2.500000", '.', 2500000 },
        { "0.00001", '.', std::nullopt },
        // What does not read is refused, never read as something else.
        { "12,3,4", ',', std::nullopt },
        { "12,3,4", '.', std::nullopt },
        { "12.5O", '.', std::nullopt },
        { "nan", '.', std::nullopt },
        { "inf", '.', std::nullopt },
        { "1e308", '.', std::nullopt },
        { "", '.', std::nullopt },
        { "-", '.', std::nullopt },
        { "1.0000001", '.', std::nullopt },
        { "1234567890123", '.', std::nullopt },
        { "-77777777777777777777777777775,00", ',', std::nullopt },
        { "12,50", '.', std::nullopt },
        { "--5", '.', std::nullopt },
        { "(-5)", '.', std::nullopt },
    };

    TEST(CsvValuesTest, AmountsReadExactlyOrNotAtAll)
    {
        for (const AmountCase& c : kAmounts)
            EXPECT_EQ(readCsvAmount(c.text, c.mark), c.micros) << c.text << " with " << c.mark;
    }

    TEST(CsvValuesTest, AmountTextIsPlainSignedDecimal)
    {
        // At least two decimals are written, and more only when the value needs them, as for a
        // single millionth.
        EXPECT_EQ(csvAmountText(-1183230000), "-1183.23");
        EXPECT_EQ(csvAmountText(2500 * kUnit), "2500.00");
        EXPECT_EQ(csvAmountText(1), "0.000001");
        // The whole part of -230000 / 1000000 is 0, which has no sign, so the minus has to be
        // written separately.
        EXPECT_EQ(csvAmountText(-230000), "-0.23");
    }

    struct DateCase
    {
        const char* text;
        CsvDateOrder order;
        const char* compact; ///< nullptr: does not read
    };

    // Two-digit years are completed: 18 gives 2018 and 75 gives 1975, while 45 is refused, as is
    // the full year 2039. A month name settles the order by itself, so "12-Dec-2019" reads even
    // with the month expected first. A time after "T" or words after a blank are dropped, but a
    // letter joined to the year spoils the date. 29 February is accepted for 2024 and refused for
    // 2023.
    const DateCase kDates[] = {
        { "27.05.2018", CsvDateOrder::DayMonthYear, "20180527" },
        { "12/31/2021", CsvDateOrder::MonthDayYear, "20211231" },
        { "2013/01/17", CsvDateOrder::YearMonthDay, "20130117" },
        { "20200213", CsvDateOrder::YearMonthDay, "20200213" },
        { "12-Dec-2019", CsvDateOrder::MonthDayYear, "20191212" },
        { "07 Nov 2013", CsvDateOrder::DayMonthYear, "20131107" },
        { "2020-01-01T13:00:00", CsvDateOrder::YearMonthDay, "20200101" },
        { "03.04.18", CsvDateOrder::DayMonthYear, "20180403" },
        { "6/12/15", CsvDateOrder::MonthDayYear, "20150612" },
        { "01.01.75", CsvDateOrder::DayMonthYear, "19750101" },
        { "31-Feb-25", CsvDateOrder::DayMonthYear, nullptr },
        { "29.02.2023", CsvDateOrder::DayMonthYear, nullptr },
        { "29.02.2024", CsvDateOrder::DayMonthYear, "20240229" },
        { "01.01.2039", CsvDateOrder::DayMonthYear, nullptr },
        { "01.01.45", CsvDateOrder::DayMonthYear, nullptr },
        { "13/13/2020", CsvDateOrder::DayMonthYear, nullptr },
        { "Pending", CsvDateOrder::DayMonthYear, nullptr },
        { "", CsvDateOrder::DayMonthYear, nullptr },
        { "12.05.2018 extra", CsvDateOrder::DayMonthYear, "20180512" },
        { "12.05.2018x", CsvDateOrder::DayMonthYear, nullptr },
    };

    TEST(CsvValuesTest, DatesReadInTheirOrderWithTheCenturyRule)
    {
        for (const DateCase& c : kDates) {
            const std::optional<CsvDate> date = readCsvDate(c.text, c.order);
            if (c.compact) {
                // An assertion that ends the test, because the next line dereferences the date.
                ASSERT_TRUE(date) << c.text;
                EXPECT_EQ(date->compact(), c.compact) << c.text;
            } else {
                EXPECT_FALSE(date) << c.text;
            }
        }
    }

    TEST(CsvValuesTest, DateFormatsNameTheirOrder)
    {
        // Only the order of day, month and year counts; separators and the number of letters do
        // not matter.
        EXPECT_EQ(csvDateOrderFromFormat("DD.MM.YYYY"), CsvDateOrder::DayMonthYear);
        EXPECT_EQ(csvDateOrderFromFormat("MM/DD/YY"), CsvDateOrder::MonthDayYear);
        EXPECT_EQ(csvDateOrderFromFormat("YYYY-MM-DD"), CsvDateOrder::YearMonthDay);
        EXPECT_EQ(csvDateOrderFromFormat("D MMM YYYY"), CsvDateOrder::DayMonthYear);
        EXPECT_FALSE(csvDateOrderFromFormat("whenever"));
    }

} // namespace
} // namespace kestrava
