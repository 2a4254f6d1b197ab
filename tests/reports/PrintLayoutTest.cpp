/*
 * Checks how a report is divided into printed pages: paper height, font height and margins give
 * the rows per page, and these give the page count and the row a page starts with. The first page
 * holds fewer rows when extra space is kept free on it. Sizes are whole numbers, so the expected
 * figures can be worked out by hand.
 */
#include "reports/PrintLayout.h"

#include "core/SettingsStore.h"

#include <gtest/gtest.h>

using namespace kestrava;

TEST(PrintLayout, FontHeightFollowsThePrintFontSizeSetting)
{
    MemorySettingsStore settings;
    EXPECT_EQ(PrintLayout::fontHeight(settings), 155);
    settings.setString("Settings", "PrintFontSize", "Large");
    EXPECT_EQ(PrintLayout::fontHeight(settings), 200);
    settings.setString("Settings", "PrintFontSize", "Small");
    EXPECT_EQ(PrintLayout::fontHeight(settings), 130);
    // An unknown size name gives the same 155 as a missing setting.
    settings.setString("Settings", "PrintFontSize", "Huge");
    EXPECT_EQ(PrintLayout::fontHeight(settings), 155);
}

TEST(PrintLayout, RowsPerPageLeaveTheMarginsAndTheFirstPageSpace)
{
    PrintMargins margins;
    margins.top = 400;
    margins.firstPageExtra = 1100;
    // Letter paper: 15840 twips high.
    const PrintLayout layout = PrintLayout::compute(15840, 200, margins);
    // 14040 / 200 is 70.2, so 70 whole rows fit; the first page has 12940 left and takes 64. The
    // 800 and 600 are margins left at their defaults.
    EXPECT_EQ(layout.rowsPerPage(), (15840 - 400 - 800 - 600) / 200);
    EXPECT_EQ(layout.rowsOnFirstPage(), (15840 - 400 - 800 - 600 - 1100) / 200);
}

struct PageCase
{
    int rowCount;
    int rowsOnFirstPage;
    int rowsPerPage;
    int pages;
};

class PrintLayoutPages : public ::testing::TestWithParam<PageCase>
{
};

TEST_P(PrintLayoutPages, CountsPages)
{
    const PageCase& c = GetParam();
    PrintMargins margins;
    margins.top = 0;
    margins.bottom = 0;
    margins.headerOffset = 0;
    // Rows are 10 high, so 50 rows against 60 need (60 - 50) * 10 = 100 of extra space.
    margins.firstPageExtra = (c.rowsPerPage - c.rowsOnFirstPage) * 10;
    const PrintLayout layout = PrintLayout::compute(c.rowsPerPage * 10, 10, margins);
    ASSERT_EQ(layout.rowsOnFirstPage(), c.rowsOnFirstPage);
    EXPECT_EQ(layout.pageCount(c.rowCount), c.pages) << c.rowCount;
}

// 110 rows exactly fill 50 + 60, and one more opens a third page. An empty report still has one
// page.
INSTANTIATE_TEST_SUITE_P(Cases, PrintLayoutPages,
                         ::testing::Values(PageCase { 0, 50, 60, 1 }, PageCase { 1, 50, 60, 1 },
                                           PageCase { 50, 50, 60, 1 }, PageCase { 51, 50, 60, 2 },
                                           PageCase { 110, 50, 60, 2 }, PageCase { 111, 50, 60, 3 },
                                           PageCase { 120, 50, 60, 3 }, PageCase { 60, 60, 60, 1 },
                                           PageCase { 61, 60, 60, 2 }));

TEST(PrintLayout, FirstRowOfEachPage)
{
    PrintMargins margins;
    margins.top = margins.bottom = margins.headerOffset = 0;
    margins.firstPageExtra = 100;
    const PrintLayout layout = PrintLayout::compute(600, 10, margins);
    EXPECT_EQ(layout.firstRow(1), 0);
    EXPECT_EQ(layout.firstRow(2), 50);
    // Pages count from 1 and rows from 0, so page 3 starts after 50 + 60 rows.
    EXPECT_EQ(layout.firstRow(3), 110);
}

TEST(PrintLayout, AHugeFontStillPrintsARowPerPage)
{
    const PrintLayout layout = PrintLayout::compute(1000, 5000, PrintMargins {});
    EXPECT_EQ(layout.rowsPerPage(), 1);
    EXPECT_EQ(layout.pageCount(3), 4);
}
