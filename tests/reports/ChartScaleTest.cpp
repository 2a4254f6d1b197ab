/*
 * Checks the arithmetic behind a chart's value axis and the helpers for its amounts and colours.
 * The axis has five equal steps: the span from the lowest to the highest value or stack, zero
 * included, is divided by five and rounded up to a round number, and the start is zero or a
 * multiple of the step below it. The table of cases goes through computeChartScale, while the
 * plain tests call the step, text and colour functions directly.
 */
#include "ChartFixture.h"

#include "reports/ChartPalette.h"
#include "reports/ChartScale.h"
#include "reports/ChartValueText.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

struct ScaleCase
{
    const char* name;
    ChartType type;
    int rows;
    // Row after row; the count must be a multiple of rows, since the number of columns is derived
    // by division.
    std::vector<std::int64_t> values;
    std::int64_t step;
    std::int64_t start;
};

// GoogleTest finds this overload through the namespace of ScaleCase and shows the name in failure
// messages; without it the parameter is printed as raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChartScaleCases : public ::testing::TestWithParam<ScaleCase>
{
};

TEST_P(ChartScaleCases, PicksTheStepAndTheStart)
{
    const ScaleCase& c = GetParam();
    const int columns = static_cast<int>(c.values.size()) / c.rows;
    const ChartScale scale = computeChartScale(chartGrid(c.rows, columns, c.values), c.type);
    EXPECT_EQ(scale.step, c.step) << c.name;
    EXPECT_EQ(scale.start, c.start) << c.name;
}

// -300 and 750 span 1050, so 210 a step becomes 250, and from -500 five steps reach exactly 750.
// With 900 that same axis would end too low, so the step goes to 500. In the Gantt case the rows
// add up to 1300 and -150, then 100 and -350, so the axis has to cover -350 to 1300.
INSTANTIATE_TEST_SUITE_P(
    Table, ChartScaleCases,
    ::testing::Values(
        ScaleCase { "all zero: span 1, step 1", ChartType::BarVertical, 1, { 0, 0, 0 }, 1, 0 },
        ScaleCase { "1234 needs 247 a step", ChartType::BarVertical, 1, { 1234, 10 }, 250, 0 },
        ScaleCase { "exactly five steps", ChartType::Line, 1, { 1000, 3 }, 200, 0 },
        ScaleCase { "small values", ChartType::BarVertical, 1, { 6, 1 }, 2, 0 },
        ScaleCase { "-300 with the step 250 starts at -500", ChartType::BarVertical, 1, { -300, 750 }, 250, -500 },
        ScaleCase { "a start below zero that would leave the top short takes the next step",
                    ChartType::BarVertical,
                    1,
                    { -300, 900 },
                    500,
                    -500 },
        ScaleCase { "only negative values", ChartType::BarHorizontal, 1, { -40, -7 }, 10, -40 },
        ScaleCase { "beyond the table the steps go on: 50 million fits",
                    ChartType::Bar3DVertical,
                    1,
                    { 50000000, 1 },
                    10000000,
                    0 },
        ScaleCase { "beyond the table with a start below zero",
                    ChartType::BarVertical,
                    1,
                    { -3000000, 19000000 },
                    5000000,
                    -5000000 },
        ScaleCase { "Gantt stacks each row's positive and negative cells",
                    ChartType::GanttVertical,
                    2,
                    { 600, 700, -150, -200, 100, -150 },
                    500,
                    -500 },
        ScaleCase { "Gantt of zeros", ChartType::GanttHorizontal, 1, { 0, 0 }, 1, 0 }));

TEST(ChartScale, StepTableStartsAtOneAndGoesOnPastTwoMillion)
{
    EXPECT_EQ(chartStepFor(0), 1);
    EXPECT_EQ(chartStepFor(5), 1);
    EXPECT_EQ(chartStepFor(6), 2);
    EXPECT_EQ(chartStepFor(700), 150);
    EXPECT_EQ(chartStepFor(37000), 8000);
    EXPECT_EQ(chartStepFor(10000000), 2000000);
    EXPECT_EQ(chartStepFor(10000001), 5000000);
    EXPECT_EQ(chartStepFor(50000001), 20000000);
    // 2^62 divided by five is about 9.2e17, which rounds up to 1e18.
    EXPECT_EQ(chartStepFor(std::int64_t(1) << 62), std::int64_t(1000000000000000000));
    // Every step from the table on is larger than the one before.
    for (std::int64_t step = 1; chartStepAfter(step) != step; step = chartStepAfter(step))
        EXPECT_GT(chartStepAfter(step), step);
}

TEST(ChartValueText, WholeAmountsWithGroupingAndTheSymbolsFirstCharacter)
{
    struct Case
    {
        double value;
        const char* symbol;
        bool grouping;
        const char* text;
    };
    // An empty symbol gives the dollar sign, and a minus goes behind the symbol. The first
    // character may take several bytes, as the three of the euro sign do. That literal is split
    // because the hex escape would otherwise take the 2 of 2,500 as a further digit.
    const Case cases[] = {
        { 1250, "", true, "$1,250" },
        { 0, "$", true, "$0" },
        { -300, "", true, "$-300" },
        { -123456, "", true, "$-123,456" },
        { 1234567, "", true, "$1,234,567" },
        { -0.005, "", true, "$0" },
        { 999, "", true, "$999" },
        { 1250, "", false, "$1250" },
        { 5, "CHF", true, "C5" },
        { 2500, "\xE2\x82\xAC", true,
          "\xE2\x82\xAC"
          "2,500" },
        { -2000000, "", true, "$-2,000,000" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(chartValueText(c.value, c.symbol, c.grouping), c.text) << c.value;
}

TEST(ChartPalette, TwentyColoursAroundAndShadesWithinRange)
{
    // The parentheses keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ(chartColor(0), (ChartColor { 220, 0, 0 }));
    EXPECT_EQ(chartColor(19), (ChartColor { 255, 143, 107 }));
    EXPECT_EQ(chartColor(20), chartColor(0));
    // Indexes wrap at 20, so 27 is colour 7.
    EXPECT_EQ(chartColor(27), (ChartColor { 72, 61, 129 }));
    EXPECT_EQ(darkerShade(chartColor(1)), (ChartColor { 0, 185, 0 }));
    EXPECT_EQ(lighterShade(chartColor(4)), (ChartColor { 255, 245, 35 }));
    EXPECT_EQ(darkerShade(chartColor(2)), (ChartColor { 0, 93, 93 }));
}

} // namespace
