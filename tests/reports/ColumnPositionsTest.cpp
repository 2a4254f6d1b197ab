/*
 * Checks the text form in which a view's column positions are kept in the settings. save formats
 * the numbers and stores them in the Columns section under the view's name; load reads them back
 * and parses them against the expected number of columns. Text that fails a check gives no value
 * at all, not a partial list.
 */
#include "reports/ColumnPositions.h"

#include "core/SettingsStore.h"

#include <gtest/gtest.h>

using namespace kestrava;

struct ParseCase
{
    const char* text;
    int count;
    bool valid;
};

class ColumnPositionsParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ColumnPositionsParse, AcceptsOnlyRisingPositionsOfTheRightCount)
{
    const ParseCase& c = GetParam();
    EXPECT_EQ(ColumnPositions::parse(c.text, c.count).has_value(), c.valid) << c.text;
}

// Blanks may be doubled, or missing at the end. The first position must be above zero and each
// later one above the one before, so equal neighbours fail as well as falling ones. An empty text
// is invalid even for a count of zero.
INSTANTIATE_TEST_SUITE_P(Cases, ColumnPositionsParse,
                         ::testing::Values(ParseCase { "4 100 180 ", 3, true }, ParseCase { "4 100 180", 3, true },
                                           ParseCase { "4  100 180 ", 3, true }, ParseCase { "4 100 ", 3, false },
                                           ParseCase { "4 100 180 200 ", 3, false },
                                           ParseCase { "4 100 100 ", 3, false }, ParseCase { "4 90 80 ", 3, false },
                                           ParseCase { "0 100 180 ", 3, false }, ParseCase { "-4 100 180 ", 3, false },
                                           ParseCase { "4 1x0 180 ", 3, false }, ParseCase { "", 3, false },
                                           ParseCase { "", 0, false }));

TEST(ColumnPositions, FormatWritesEachNumberWithOneBlank)
{
    EXPECT_EQ(ColumnPositions::format({ 4, 100, 180 }), "4 100 180 ");
    EXPECT_EQ(*ColumnPositions::parse(ColumnPositions::format({ 4, 100, 180 }), 3), (std::vector<int> { 4, 100, 180 }));
}

TEST(ColumnPositions, LoadAndSaveUseTheColumnsSectionUnderTheViewName)
{
    MemorySettingsStore settings;
    ColumnPositions::save(settings, "Account Book", { 5, 60 });
    EXPECT_EQ(settings.getString("Columns", "Account Book", ""), "5 60 ");
    EXPECT_EQ(*ColumnPositions::load(settings, "Account Book", 2), (std::vector<int> { 5, 60 }));
    // The stored text is well formed but has two positions, so a view whose number of columns has
    // changed gets nothing.
    EXPECT_FALSE(ColumnPositions::load(settings, "Account Book", 3));
    EXPECT_FALSE(ColumnPositions::load(settings, "Search Results", 2));
}

TEST(ColumnPositions, AViewWithoutANameKeepsNothing)
{
    MemorySettingsStore settings;
    ColumnPositions::save(settings, "", { 5, 60 });
    // contains tells a missing entry from one saved as empty text, which getString with an empty
    // default could not.
    EXPECT_FALSE(settings.contains("Columns", ""));
}
