#include "LedgerFixture.h"

namespace kestrava::test {

namespace {

    class LedgerBudgetAverageTest : public LedgerFixture
    {
    protected:
        void SetUp() override
        {
            checking = &addAccount("Checking", 'C');
            groceries = &addAccount("Groceries", 'E');
            load(*groceries, kBudgetAccount, day(2005, 1, 5), 0, 500);
            load(*checking, groceries->acc_no, day(2005, 3, 15), 120, 0);
            load(*checking, groceries->acc_no, day(2005, 5, 20), 80, 0);
            load(*checking, groceries->acc_no, day(2005, 5, 25), 0, 20); // a refund
            load(*checking, groceries->acc_no, day(2005, 6, 2), 999, 0); // after the last whole month
            load(*checking, groceries->acc_no, day(2004, 5, 31), 999, 0); // before the window
            ledger.recalculate(true);
        }
        AccountRecord* checking = nullptr;
        AccountRecord* groceries = nullptr;
    };

    TEST_F(LedgerBudgetAverageTest, Periods)
    {
        // Now is 10 June 2005 and the range is open: monthly windows end on 31 May.
        struct Case
        {
            int weeks, years;
            bool sinceFirst;
            double average;
        };
        const Case cases[] = {
            { 0, 0, false, 180.0 / 12 },  { 0, 1, false, 1179.0 / 24 }, // two years reach back to June 2003
            { 0, 0, true, 180.0 / 5 }, // first activity in January: five months
            { 2, 0, false, 1179.0 / 26 }, // weekly windows end now and include 2 June
            { 2, 0, true, 1179.0 / 11 }, // 23 weeks since 5 January
            { 60, 0, false, 0 }, // fewer than one period
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.weeks * 100 + c.years * 10 + c.sinceFirst);
            EXPECT_DOUBLE_EQ(ledger.budgetAverage(*groceries, c.weeks, c.years, c.sinceFirst), c.average);
            EXPECT_DOUBLE_EQ(groceries->budget_avg, c.average);
        }
    }

    TEST_F(LedgerBudgetAverageTest, NoActivityGivesZero)
    {
        AccountRecord& fuel = addAccount("Fuel", 'E');
        EXPECT_EQ(ledger.budgetAverage(fuel, 0, 0, true), 0);
    }

} // namespace

} // namespace kestrava::test
