/*
 * Checks the account summary list: which accounts and columns it shows, how cells are worded and
 * coloured, and how it is sorted. The tests change settings, filters or sort order on one
 * AccountSummaries object, then call build() or sort() before reading the rows, because the
 * setters alone do not refresh them. The accounts come from the shared reports fixture.
 */
#include "reports/AccountSummaries.h"

#include "core/SettingsStore.h"
#include "tests/reports/ReportsFixture.h"

namespace kestrava::test {
namespace {

    class AccountSummariesTest : public ReportsFixture
    {
    protected:
        // Row names in display order, so one comparison checks both the filter and the sorting.
        std::vector<std::string> names() const
        {
            std::vector<std::string> out;
            for (const AccountRecord* a : sums.rows())
                out.emplace_back(fieldText(a->name));
            return out;
        }

        AccountSummaries sums;
        MemorySettingsStore settings;
    };

    TEST_F(AccountSummariesTest, TypeFilterWithBankAndCreditCardOffListsTheOtherTypes)
    {
        // Each type has a fixed place in "ABCEIV" and a blank switches it off, so "A CEI " hides B
        // and V.
        settings.setString("Account Summaries", "ShowTypes", "A CEI ");
        sums.readSettings(settings);
        sums.build(db.accounts);
        EXPECT_EQ(names(), (std::vector<std::string> { "Car & <Boat>", "Checking", "Food", "Fun", "Wages" }));
    }

    TEST_F(AccountSummariesTest, ShortShowFieldsFillsTheMissingFlagsWithShown)
    {
        // Three flags for eight columns: the second is off and the five missing ones count as on,
        // as the text written back shows.
        settings.setString("Account Summaries", "ShowFields", "1 0 1 ");
        sums.readSettings(settings);
        EXPECT_FALSE(sums.columnShown(1));
        for (int position : { 0, 2, 3, 4, 5, 6, 7 })
            EXPECT_TRUE(sums.columnShown(position)) << position;
        sums.writeSettings(settings);
        EXPECT_EQ(settings.getString("Account Summaries", "ShowFields", ""), "1 0 1 1 1 1 1 1 ");
        EXPECT_EQ(settings.getString("Account Summaries", "ShowTypes", ""), "ABCEIV");
    }

    TEST_F(AccountSummariesTest, HidingTheTypeColumnLeavesItOutOfTheVisibleColumns)
    {
        sums.toggleColumn(1);
        std::vector<int> ids;
        for (const ColumnSpec& c : sums.visibleColumns())
            ids.push_back(c.id);
        // toggleColumn() takes a position counted from 0, while these are column ids, whose order
        // differs: 5 stands before 4.
        EXPECT_EQ(ids, (std::vector<int> { 1, 3, 5, 4, 6, 7, 8 }));
        sums.toggleColumn(0); // the name column cannot be switched off
        EXPECT_TRUE(sums.columnShown(0));
    }

    TEST_F(AccountSummariesTest, IncomeShowsNotApplicableAndANegativeEndBalanceIsRed)
    {
        EXPECT_EQ(AccountSummaries::cellText(wages, AccountSummaries::colEndBal, formats), "n/a");
        EXPECT_FALSE(AccountSummaries::cellRed(wages, AccountSummaries::colEndBal));
        EXPECT_EQ(AccountSummaries::cellText(fun, AccountSummaries::colEndBal, formats), "-50.00");
        EXPECT_TRUE(AccountSummaries::cellRed(fun, AccountSummaries::colEndBal));
        // Red belongs to the cell, not the row: the same account's debit stays plain.
        EXPECT_FALSE(AccountSummaries::cellRed(fun, AccountSummaries::colDebit));
    }

    TEST_F(AccountSummariesTest, BalanceThenDescendingListsTheLargestBalanceFirst)
    {
        sums.setSortKey(6);
        sums.build(db.accounts);
        EXPECT_EQ(names().front(), "Fun");
        sums.setDescending(true);
        // Sorting again reorders the rows already built, without another build().
        sums.sort(db.accounts);
        EXPECT_EQ(names().front(), "Car & <Boat>");
    }

    TEST_F(AccountSummariesTest, StartBalTitleTwiceTurnsTheDirectionWithoutSorting)
    {
        // The result tells whether the list must be sorted. This column returns false and leaves
        // the sort key at 1, yet a second click still flips the direction.
        EXPECT_FALSE(sums.titleClick(2, AccountSummaries::colStartBal));
        EXPECT_FALSE(sums.titleClick(2, AccountSummaries::colStartBal));
        EXPECT_TRUE(sums.descending());
        EXPECT_EQ(sums.sortKey(), 1);
        EXPECT_TRUE(sums.titleClick(7, AccountSummaries::colEndBal));
        EXPECT_EQ(sums.sortKey(), 6);
        EXPECT_TRUE(sums.descending());
    }

    TEST_F(AccountSummariesTest, RowOfFindsListedAccountsOnly)
    {
        sums.toggleType('I');
        sums.build(db.accounts);
        EXPECT_EQ(sums.rowOf(wages.acc_no), -1);
        // Index 1, since "Car & <Boat>" sorts before it.
        EXPECT_EQ(sums.rowOf(checking.acc_no), 1);
    }

} // namespace
} // namespace kestrava::test
