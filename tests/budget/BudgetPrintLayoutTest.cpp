/*
 * Lays out budget lists of different lengths and checks the position, size and style of the texts
 * on the pages. print() builds the accounts and runs the layout, and find() picks an item out of a
 * page by its text. Positions are in twips, measured from the top left.
 */
#include "budget/BudgetPrintLayout.h"

#include "tests/core/LedgerFixture.h"

#include <algorithm>

namespace kestrava::test {

namespace {

    class BudgetPrintLayoutTest : public LedgerFixture
    {
    protected:
        // Plants the special cases by row: row 0 has no average and row 1 a negative balance. The
        // totals are fixed figures, not sums of the rows, so -50.00 and 30.00 match no row.
        std::vector<BudgetPrintPage> print(int rows)
        {
            std::vector<AccountRecord*> list;
            for (int i = 0; i < rows; ++i) {
                AccountRecord& a = addAccount("Envelope " + std::to_string(i), 'E');
                a.budget_amt = 10 + i;
                a.balance = i == 1 ? -5 : 20;
                a.budget_avg = i == 0 ? 0 : 7.5;
                list.push_back(&a);
            }
            BudgetPrintSetup setup;
            // An inch is 1440 twips, so 8 * 1440 = 11520.
            setup.width = 11520; // 8 inches
            setup.height = 14400; // 10 inches
            setup.rowPitch = 240;
            setup.today = "10-Jun-05";
            setup.databasePath = "/home/me/house.trn";
            return BudgetPrintLayout::layout(list, BudgetTotals { 100, -50, 30, 0 }, setup, formats);
        }

        // Gives the first item with exactly this text, or null, so it suits texts that occur once
        // on the page.
        static const BudgetPrintItem* find(const BudgetPrintPage& page, const std::string& text)
        {
            auto it = std::find_if(page.begin(), page.end(), [&](const BudgetPrintItem& i) { return i.text == text; });
            return it == page.end() ? nullptr : &*it;
        }
    };

    TEST_F(BudgetPrintLayoutTest, ShortListOnOnePageWithTotalsAndPath)
    {
        const auto pages = print(3);
        ASSERT_EQ(pages.size(), 1U);
        const BudgetPrintPage& page = pages[0];
        // The table is 9500 wide and centred, which leaves 1010 on either side.
        const int left = (11520 - 9500) / 2;
        const BudgetPrintItem* title = find(page, "Expense Budget");
        ASSERT_TRUE(title);
        EXPECT_EQ(title->x, 5760);
        EXPECT_EQ(title->y, 800);
        EXPECT_EQ(title->height, 400);
        ASSERT_TRUE(find(page, "10-Jun-05"));
        EXPECT_EQ(find(page, "10-Jun-05")->x, 11520);
        EXPECT_EQ(find(page, "Average Spent")->x, left + 8000);
        const BudgetPrintItem* first = find(page, "Envelope 0");
        ASSERT_TRUE(first);
        EXPECT_EQ(first->y, 1750);
        EXPECT_EQ(find(page, "Envelope 2")->y, 1750 + 2 * 240);
        EXPECT_TRUE(find(page, "-5.00")->red);
        EXPECT_EQ(find(page, "-5.00")->x, left + 7500);
        // The average of the first row is 0 and left out: one 7.50 per other row.
        EXPECT_EQ(std::count_if(page.begin(), page.end(), [](const BudgetPrintItem& i) { return i.text == "7.50"; }),
                  2);
        // Three rows end at 1750 + 720 = 2470, and a gap of 30 puts the totals at 2500.
        const BudgetPrintItem* totals = find(page, "Totals:");
        ASSERT_TRUE(totals);
        EXPECT_EQ(totals->y, 1750 + 3 * 240 + 30);
        EXPECT_TRUE(totals->bold);
        EXPECT_EQ(totals->height, 250);
        EXPECT_TRUE(find(page, "-50.00")->red);
        EXPECT_EQ(find(page, "30.00")->x, left + 9500);
        const BudgetPrintItem* path = find(page, "/home/me/house.trn");
        ASSERT_TRUE(path);
        EXPECT_EQ(path->y, 14400 - 250);
        EXPECT_EQ(path->height, 130);
    }

    TEST_F(BudgetPrintLayoutTest, SingleRowHasNoTotalsAndNoPath)
    {
        const auto pages = print(1);
        ASSERT_EQ(pages.size(), 1U);
        EXPECT_FALSE(find(pages[0], "Totals:"));
        EXPECT_FALSE(find(pages[0], "/home/me/house.trn"));
    }

    TEST_F(BudgetPrintLayoutTest, RowsReachingTheBottomMarginGoOnANewPageWithTheHeader)
    {
        // Rows fit while the next top stays 700 twips above the bottom: 50 on a 10-inch page.
        const int perPage = (14400 - 700 - 1750) / 240 + 1;
        // 11950 / 240 gives 49 whole steps, plus the first row makes 50. Row 49 lands at 13510,
        // within the limit of 13700; row 50 would land at 13750 and so opens the second page.
        const auto full = print(perPage + 1);
        ASSERT_EQ(full.size(), 2U);
        EXPECT_TRUE(find(full[0], "Envelope " + std::to_string(perPage - 1)));
        const BudgetPrintItem* next = find(full[1], "Envelope " + std::to_string(perPage));
        ASSERT_TRUE(next);
        EXPECT_EQ(next->y, 1750);
        EXPECT_TRUE(find(full[1], "Expense Budget"));
        // The totals follow the last row, so they appear on the last page alone.
        EXPECT_TRUE(find(full[1], "Totals:"));
        EXPECT_FALSE(find(full[0], "Totals:"));
    }

} // namespace

} // namespace kestrava::test
