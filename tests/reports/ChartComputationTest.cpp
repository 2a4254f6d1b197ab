// The graphs computation: its shape (titles, labels, limits, buckets), its values against the
// cell-by-cell yardstick on random databases, and the parameter dialog's rules.
#include "ChartReference.h"

#include "reports/ChartComputation.h"
#include "reports/ChartParameters.h"
#include "tests/core/LedgerFixture.h"

#include <random>

namespace kestrava::test {
namespace {

    // Compares two results field by field. A mismatch in one field does not stop the others from
    // being checked, so a single run shows everything that differs, and `what` names the setting
    // that produced it.
    void expectSameChart(const std::optional<ChartGrid>& fast, const std::optional<ChartGrid>& reference,
                         const std::string& what)
    {
        ASSERT_EQ(fast.has_value(), reference.has_value()) << what;
        // Both sides are known to agree here, so an empty result means both refused to draw the
        // chart, which counts as equal. Past this point both can be dereferenced.
        if (!fast)
            return;
        EXPECT_EQ(fast->rows, reference->rows) << what;
        EXPECT_EQ(fast->columns, reference->columns) << what;
        EXPECT_EQ(fast->values, reference->values) << what;
        EXPECT_EQ(fast->rowLabels, reference->rowLabels) << what;
        EXPECT_EQ(fast->columnLabels, reference->columnLabels) << what;
        EXPECT_EQ(fast->title, reference->title) << what;
        EXPECT_EQ(fast->subtitle, reference->subtitle) << what;
    }

    // Runs the production computation and the slow reference on the same database, formats and
    // clock, so that a difference can only come from the method. Both also report to the same
    // `ui`, so a test that compares messages has to take those of one run before starting the
    // other.
    class ChartComputationTest : public LedgerFixture
    {
    protected:
        std::optional<ChartGrid> compute(const ChartParameters& p, const std::string& favorite = {})
        {
            return computeChart(db, p, formats, ui, DateValue(clock.now()), favorite);
        }

        std::optional<ChartGrid> reference(const ChartParameters& p, const std::string& favorite = {})
        {
            return ChartReference(db, formats, ui).compute(p, DateValue(clock.now()), favorite);
        }

        // Takes rows before columns, the reverse of chartSettingsProblem(). The dates are marked
        // as custom because chartDatesOf() gives no range for that choice, leaving the given ones
        // in force. Passing 0 for both means all dates, and account 0 means all accounts.
        static ChartParameters params(int rows, int columns, DateValue from, DateValue to, int account = 0,
                                      int mode = ModeSpent)
        {
            ChartParameters p;
            p.rows = rows;
            p.columns = columns;
            p.from = from;
            p.to = to;
            p.account = account;
            p.expenseMode = mode;
            p.dates = DatesCustom;
            return p;
        }

        /// A household of every account type (one closed early, one opened late) with a few
        /// hundred transactions of every kind over two and a half years, not in date order.
        void buildRandomDatabase(unsigned seed)
        {
            // The same seed repeats the same sequence of draws, so a failing seed can be run
            // again. All the data comes from this one generator: adding, removing or moving a draw
            // changes everything generated after it.
            std::mt19937 rng(seed);
            const auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
            // Keeps pointers to the records returned by addAccount(), so those records must stay
            // where they are while further accounts are added.
            std::vector<AccountRecord*> accounts;
            // The position in this string matters further down: 0 to 4 are the C, B, V and A
            // accounts, 5 to 7 income and 8 to 14 expense. The loop stops at the terminating zero.
            // Every fourth account gets a name longer than the 15 characters a chart label keeps.
            const char types[] = "CCBVAIIIEEEEEEE";
            for (int i = 0; types[i]; ++i) {
                AccountRecord& a = addAccount("Account " + std::string(1, types[i]) + std::to_string(i)
                                                  + (i % 4 == 0 ? " with a long name" : ""),
                                              types[i]);
                a.start_bal = pick(100000) / 100.0;
                accounts.push_back(&a);
            }
            // Positions 9 and 10 are both expense accounts, so charts by expense account meet one
            // that closes and one that opens inside the period.
            accounts[9]->close_date = day(2004, 2, 1);
            accounts[10]->open_date = day(2004, 9, 1);
            // Holds both the empty text and the literal "(None)", which is also the label a chart
            // gives to entries without a sub category, so the two have to be handled alike by both
            // methods.
            const char* const subCats[] = { "", "Gas", "Food", "(None)", "Rent" };
            const DateValue start = day(2003, 1, 1, 0);
            // Dates are counted in seconds, so this is roughly 78.7 million. Multiplying it by i
            // before dividing by 400 exceeds 32 bits, hence the widening cast below. With i = 200
            // an entry lands about halfway through the period, and pick(86400) then adds a time
            // within a day.
            const DateValue span = day(2005, 6, 30) - start;
            int trnNo = 0;
            for (int i = 0; i < 400; ++i) {
                TransactionRecord t;
                t.trn_no = ++trnNo;
                // Mostly in order; every tenth one entered later with an earlier date.
                t.date = start + DateValue(static_cast<long long>(span) * (i % 10 == 9 ? pick(400) : i) / 400)
                    + pick(86400);
                // Both sides are drawn independently, so an entry may have the same account on
                // each side.
                t.acc = accounts[std::size_t(pick(int(accounts.size())))]->acc_no;
                // Values 0 to 3 each select a special kind, about one entry in twenty apiece: a
                // budget entry, an asset entry, a budget entry with the sides reversed, and a
                // split. The other sixteen give an ordinary transfer. A split first receives an
                // ordinary source account, which is overwritten below.
                const int kind = pick(20);
                if (kind == 0)
                    t.src_acc = kBudgetAccount;
                else if (kind == 1)
                    t.src_acc = kAssetAccount;
                else if (kind == 2) {
                    t.acc = kBudgetAccount;
                    t.src_acc = accounts[std::size_t(pick(int(accounts.size())))]->acc_no;
                } else
                    t.src_acc = accounts[std::size_t(pick(int(accounts.size())))]->acc_no;
                (pick(2) ? t.debit : t.credit) = pick(200000) / 100.0 + 0.01;
                // By now exactly one of debit and credit is set, between 0.01 and 2000.00, so no
                // entry is without an amount.
                setField(t.sub_cat, subCats[pick(5)]);
                if (kind == 3) {
                    // A split owner and its two members.
                    t.src_acc = kSplitAccount;
                    t.is_split = 1;
                    t.split_count = 2;
                    // The owner goes in before its members, which refer to it by number.
                    db.transactions.adopt(ui, t);
                    for (int m = 0; m < 2; ++m) {
                        // Starting from a copy of the owner gives the member the same date and sub
                        // category. The number and the split fields must then be replaced, or the
                        // member would look like a second owner. If the owner is number 12, its
                        // members are 13 and 14.
                        TransactionRecord member = t;
                        member.trn_no = ++trnNo;
                        member.is_split = 0;
                        member.split_count = 0;
                        member.split_owner = t.trn_no;
                        member.split_acc = t.acc;
                        // Positions 8 to 14 only, so members always fall on expense accounts.
                        member.src_acc = accounts[std::size_t(8 + pick(7))]->acc_no;
                        // Halving both sides is enough, because the unused one is zero and stays
                        // zero. Odd amounts leave half cents, for example 0.01 gives 0.005 twice,
                        // so the sums also exercise fractions.
                        member.debit = t.debit / 2;
                        member.credit = t.credit / 2;
                        db.transactions.adopt(ui, member);
                    }
                    // The owner has already been adopted; without this it would be added a second
                    // time below.
                    continue;
                }
                db.transactions.adopt(ui, t);
            }
        }
    };

    // Walks through each combination of columns, rows, account and expense mode that the dialog
    // would accept, for three databases and three date windows, and requires the same chart and
    // the same messages from both methods.
    TEST_F(ChartComputationTest, EqualsTheCellByCellMethodForEveryValidSetting)
    {
        for (unsigned seed : { 1u, 2u, 3u }) {
            SCOPED_TRACE(seed);
            // Without this the accounts and transactions of the previous seed would remain and be
            // mixed with the new ones.
            db.clear();
            buildRandomDatabase(seed);
            // The leading 0 adds the "all accounts" setting to the single accounts.
            std::vector<int> accounts = { 0 };
            for (const AccountRecord* a : db.accounts.all())
                accounts.push_back(a->acc_no);
            const std::pair<DateValue, DateValue> windows[] = {
                { day(2003, 3, 15, 0), day(2005, 2, 10, 23) }, // months reaching outside the window
                { day(2004, 1, 1, 0), day(2004, 12, 31, 23) },
                { 0, 0 }, // every date, up to now
            };
            int charts = 0;
            int nonZero = 0;
            for (const auto& [from, to] : windows) {
                for (int columns = 0; columns <= 4; ++columns) {
                    for (int rows = 0; rows <= 8; ++rows) {
                        for (int account : accounts) {
                            // An empty text means the combination is allowed. The others are the
                            // subject of the ChartSettings tests.
                            if (!chartSettingsProblem(columns, rows, account).empty())
                                continue;
                            for (int mode : { ModeBudgeted, ModeSpent }) {
                                const ChartParameters p = params(rows, columns, from, to, account, mode);
                                const std::string what = "rows " + std::to_string(rows) + " columns "
                                    + std::to_string(columns) + " account " + std::to_string(account) + " mode "
                                    + std::to_string(mode) + " from " + std::to_string(from);
                                const auto fast = compute(p);
                                // Has to come before the reference runs. Taking the messages
                                // empties the list, so the second call below returns only what the
                                // reference reported.
                                const auto fastMessages = ui.takeMessages();
                                expectSameChart(fast, reference(p), what);
                                EXPECT_EQ(fastMessages, ui.takeMessages()) << what;
                                // Refused settings are counted too; nonZero counts cells of charts
                                // that were actually drawn.
                                ++charts;
                                if (fast)
                                    for (std::int64_t v : fast->values)
                                        nonZero += v != 0;
                            }
                        }
                    }
                }
            }
            // The yardstick compares real figures, not empty charts.
            EXPECT_GT(charts, 300);
            // Both counters start again for each seed, so each of the three databases has to reach
            // these minimums by itself.
            EXPECT_GT(nonZero, 2000);
        }
    }

    TEST_F(ChartComputationTest, TheDatabaseBalancesAreNotTouched)
    {
        buildRandomDatabase(7);
        // Fills in balances and range totals first, so that the comparison is made on calculated
        // figures and would notice a chart that resets or recalculates them.
        ledger.recalculate(true);
        std::vector<double> before;
        for (const AccountRecord* a : db.accounts.all())
            before.insert(before.end(), { a->balance, a->range_budget, a->range_debits, a->range_credits });
        // The two charts cover different work: period sums by expense account, and a running
        // balance for one account. ASSERT_TRUE makes sure that each was really computed, since a
        // refusal would leave the balances alone anyway.
        ASSERT_TRUE(compute(params(RowsExpenseAccounts, ColumnsMonths, day(2004, 1, 1, 0), day(2004, 12, 31, 23))));
        ASSERT_TRUE(compute(params(RowsEndingBalance, ColumnsYears, 0, 0, db.accounts.all()[0]->acc_no)));
        std::vector<double> after;
        for (const AccountRecord* a : db.accounts.all())
            after.insert(after.end(), { a->balance, a->range_budget, a->range_debits, a->range_credits });
        // Exact comparison of doubles is intended: the numbers must not have been written at all,
        // not merely come out close.
        EXPECT_EQ(before, after);
    }

    TEST_F(ChartComputationTest, ValuesAreTruncatedPerAccountTowardZero)
    {
        AccountRecord& checking = addAccount("Checking", 'C');
        AccountRecord& food = addAccount("Food", 'E');
        AccountRecord& fun = addAccount("Fun", 'E');
        load(checking, food.acc_no, day(2005, 2, 3), 10.99, 0);
        load(checking, fun.acc_no, day(2005, 2, 4), 5.99, 0);
        load(fun, checking.acc_no, day(2005, 2, 5), 0, 20.5); // a refund: spending below zero
        const auto chart = compute(params(RowsTotal, ColumnsExpenseAccounts, day(2005, 1, 1, 0), day(2005, 3, 1, 0)));
        ASSERT_TRUE(chart);
        EXPECT_EQ(chart->columnLabels, (std::vector<std::string> { "Food", "Fun" }));
        // Food has 10.99, cut to 10. Fun adds up to 5.99 - 20.50 = -14.51, cut to -14. Cutting
        // each entry first would give 5 - 20 = -15, and rounding down would also give -15, so this
        // value tells the methods apart.
        EXPECT_EQ(chart->values, (std::vector<std::int64_t> { 10, -14 }));
        // Titles are compared character by character, including the leading space and the words
        // that run together.
        EXPECT_EQ(chart->title, " Expense AccountsTotal Spent");
        EXPECT_EQ(chart->subtitle, "01-Jan-05 Through 01-Mar-05");
    }

    TEST_F(ChartComputationTest, MonthColumnsAreWholeCalendarMonths)
    {
        AccountRecord& checking = addAccount("Checking", 'C');
        AccountRecord& food = addAccount("Food", 'E');
        load(checking, food.acc_no, day(2005, 3, 2), 7, 0); // before the window, inside its first month
        load(checking, food.acc_no, day(2005, 6, 25), 9, 0); // after it, inside its last month
        load(checking, food.acc_no, day(2005, 7, 1), 100, 0);
        const auto chart = compute(params(RowsTotal, ColumnsMonths, day(2005, 3, 15, 0), day(2005, 6, 10, 23)));
        ASSERT_TRUE(chart);
        EXPECT_EQ(chart->columnLabels, (std::vector<std::string> { "03/05", "04/05", "05/05", "06/05" }));
        // The window opens on 15 March and closes on 10 June, yet the 7 of 2 March and the 9 of 25
        // June count. The 100 of 1 July belongs to a month the window does not reach. April and
        // May keep their columns with zero.
        EXPECT_EQ(chart->values, (std::vector<std::int64_t> { 7, 0, 0, 9 }));
        EXPECT_EQ(chart->title, " Total Spent");
        // A total is a single row and carries no label.
        EXPECT_TRUE(chart->rowLabels.empty());
    }

    TEST_F(ChartComputationTest, YearColumnsAndEndingBalance)
    {
        AccountRecord& checking = addAccount("Checking", 'C');
        AccountRecord& wages = addAccount("Wages", 'I');
        checking.start_bal = 100;
        load(checking, wages.acc_no, day(2003, 5, 1), 0, 50.75);
        load(checking, wages.acc_no, day(2005, 5, 1), 0, 25);
        const auto chart = compute(
            params(RowsEndingBalance, ColumnsYears, day(2003, 1, 1, 0), day(2005, 12, 31, 23), checking.acc_no));
        ASSERT_TRUE(chart);
        EXPECT_EQ(chart->columnLabels, (std::vector<std::string> { "2003", "2004", "2005" }));
        // The balance runs on from the starting 100: 100 + 50.75 = 150.75 gives 150, 2004 has no
        // entries and repeats it, and 150.75 + 25 = 175.75 gives 175. The fraction is dropped only
        // for display; adding the cut figures of each entry would give the same here, but the
        // years must carry over.
        EXPECT_EQ(chart->values, (std::vector<std::int64_t> { 150, 150, 175 }));
        EXPECT_EQ(chart->title, "Checking  Ending Balance");
    }

    TEST_F(ChartComputationTest, SubCategoriesWithoutAnyGiveOneNoneColumn)
    {
        AccountRecord& checking = addAccount("Checking", 'C');
        AccountRecord& food = addAccount("Food", 'E');
        load(checking, food.acc_no, day(2005, 2, 3), 12.5, 0);
        load(checking, food.acc_no, day(2005, 2, 4), 3, 0);
        ChartParameters p
            = params(RowsTotal, ColumnsSubCategories, day(2005, 1, 1, 0), day(2005, 6, 1, 0), food.acc_no);
        p.type = ChartType::Pie;
        const auto chart = compute(p);
        ASSERT_TRUE(chart);
        EXPECT_EQ(chart->columnLabels, (std::vector<std::string> { "(None)" }));
        // Both entries lack a sub category and share one column: 12.5 + 3 = 15.5, cut to 15.
        EXPECT_EQ(chart->values, (std::vector<std::int64_t> { 15 }));
        EXPECT_EQ(chart->title, "Food  Sub Categories");
    }

    TEST_F(ChartComputationTest, RefusalsTellTheUserAndGiveNoChart)
    {
        AccountRecord& checking = addAccount("Checking", 'C');
        AccountRecord& old = addAccount("Old", 'E', 'N', day(1990, 1, 1), day(2000, 1, 1));
        addAccount("Food", 'E');
        load(checking, checking.acc_no, day(1995, 1, 1), 1, 0);
        struct Case
        {
            ChartParameters p;
            const char* message;
        };
        // January to June makes six month rows, and a pie chart needs one pie per row.
        ChartParameters pie = params(RowsMonths, ColumnsExpenseAccounts, day(2005, 1, 1, 0), day(2005, 6, 1, 0));
        pie.type = ChartType::Pie;
        // The month columns run from January 2001 to February 2005, which is 50, and the month
        // rows from January 2002 to February 2005, which is 38. The last case asks for an account
        // that closed in 2000. The pie settings are copied into the table, so changing `pie`
        // afterwards does not affect it.
        const Case cases[] = {
            { params(RowsTotal, ColumnsMonths, day(2001, 1, 1, 0), day(2005, 2, 1, 0)),
              "Too many rows or columns to plot. Reduce the date range." },
            { params(RowsMonths, ColumnsExpenseAccounts, day(2002, 1, 1, 0), day(2005, 2, 1, 0)),
              "Too many rows or columns to plot. Reduce the date range." },
            { pie, "Too many Pie charts to plot, please reduce the number of Rows." },
            { params(RowsTotal, ColumnsMonths, day(2005, 1, 1, 0), day(2005, 6, 1, 0), old.acc_no),
              "Account was not active during specified date range." },
        };
        for (const Case& c : cases) {
            EXPECT_FALSE(compute(c.p));
            // Exactly one message per refusal. Taking it also clears the list for the next case
            // and for the final check that accepted charts say nothing.
            EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { c.message });
        }
        // Four months of pies are fine; 48 month columns too.
        pie.to = day(2005, 4, 30, 0);
        EXPECT_TRUE(compute(pie));
        EXPECT_TRUE(compute(params(RowsTotal, ColumnsMonths, day(2001, 1, 1, 0), day(2004, 12, 31, 0))));
        EXPECT_TRUE(ui.takeMessages().empty());
    }

    TEST_F(ChartComputationTest, AFavouriteNamesTheChartAndTitlesAreCut)
    {
        addAccount(std::string(25, 'x'), 'E');
        // Zero dates and no transactions still give a chart, with the favourite's name in place of
        // the composed title.
        const auto named = compute(params(RowsTotal, ColumnsExpenseAccounts, 0, 0), "My favourite");
        ASSERT_TRUE(named);
        EXPECT_EQ(named->title, "My favourite");
        // A label keeps 15 of the 25 characters; the title below keeps 79 of 90.
        EXPECT_EQ(named->columnLabels, std::vector<std::string> { std::string(15, 'x') });
        const auto longTitle = compute(params(RowsTotal, ColumnsExpenseAccounts, 0, 0), std::string(90, 't'));
        EXPECT_EQ(longTitle->title, std::string(79, 't'));
    }

    TEST_F(ChartComputationTest, ProgressAndWaitCursorAccompanyTheWalk)
    {
        buildRandomDatabase(3);
        ASSERT_TRUE(compute(params(RowsTotal, ColumnsMonths, day(2004, 1, 1, 0), day(2004, 12, 31, 23))));
        // Stops the test if nothing was reported, because back() on an empty container is
        // undefined.
        ASSERT_FALSE(ui.progress.empty());
        // The last report must have reached its own total, and the wait cursor must have been
        // released as often as it was set.
        EXPECT_EQ(ui.progress.back().first, ui.progress.back().second);
        EXPECT_EQ(ui.waitDepth, 0);
    }

    // ------------------------------------------------------------------------------------------------
    // Dates and the dialog's rules

    TEST(ChartDates, ChoicesRelativeToToday)
    {
        // Uses an afternoon hour, so a choice has to cut the time off to get a range that starts
        // at midnight and ends at 23:59:59.
        const auto at = [](int y, int m, int d) { return secondsFromCivil(y, m, d, 15); };
        const auto range = [](int y1, int m1, int d1, int y2, int m2, int d2) {
            return DateRange { DateValue(secondsFromCivil(y1, m1, d1)),
                               DateValue(secondsFromCivil(y2, m2, d2, 23, 59, 59)) };
        };
        struct Case
        {
            std::int64_t now;
            int choice;
            DateRange expected;
        };
        // Year to date stops at the end of the previous month, so 20 March gives 28 February, or
        // 29 in 2004. In January there is no earlier month of that year, so January itself is
        // used. The last 12 months also leave out the current month: from 10 June 2005 they run
        // from June 2004 to May 2005.
        const Case cases[] = {
            { at(2005, 1, 20), DatesYearToDate, range(2005, 1, 1, 2005, 1, 31) },
            { at(2005, 3, 20), DatesYearToDate, range(2005, 1, 1, 2005, 2, 28) },
            { at(2004, 3, 20), DatesYearToDate, range(2004, 1, 1, 2004, 2, 29) },
            { at(2005, 6, 10), DatesLast12Months, range(2004, 6, 1, 2005, 5, 31) },
            { at(2005, 6, 10), DatesPreviousYear, range(2004, 1, 1, 2004, 12, 31) },
            { at(2005, 12, 10), DatesCurrentMonth, range(2005, 12, 1, 2005, 12, 31) },
            { at(2005, 1, 10), DatesPreviousMonth, range(2004, 12, 1, 2004, 12, 31) },
            { at(2005, 1, 10), DatesAll, DateRange {} },
        };
        for (const Case& c : cases)
            EXPECT_EQ(chartDatesOf(c.choice, c.now), c.expected) << c.choice << " at " << c.now;
        // A custom choice gives no range, which leaves the dates the user entered.
        EXPECT_FALSE(chartDatesOf(DatesCustom, at(2005, 1, 10)));
    }

    TEST(ChartSettings, ChecksInOrderWithTheirMessages)
    {
        const std::string conflict = "Row and Column values are conflicting. Change one or the other.";
        const std::string allAccounts
            = "For these settings of Row and Column, 'Specific Account' must be set to -All Accounts-";
        struct Case
        {
            int columns, rows, account;
            std::string message;
        };
        // Some rows break more than one rule, and the expected text fixes which is reported first.
        // Expense account columns with ending balance rows and account 5 also break the "all
        // accounts" rule, but the conflict wins. An empty text means the settings are accepted.
        const Case cases[] = {
            { ColumnsMonths, RowsMonths, 0, conflict },
            { ColumnsExpenseAccounts, RowsExpenseAccounts, 0, conflict },
            { ColumnsIncomeAccounts, RowsBudgetVsActual, 0, conflict },
            { ColumnsExpenseAccounts, RowsEndingBalance, 5, conflict },
            { ColumnsExpenseAccounts, RowsTotal, 5, allAccounts },
            { ColumnsMonths, RowsIncomeAccounts, 5, allAccounts },
            { ColumnsSubCategories, RowsTotal, 0, "For Sub Category reports you must specify a Specific Account" },
            { ColumnsSubCategories, RowsBudgetVsActual, 5,
              "For Sub Category reports, the Row setting must be set to 'Total'" },
            { ColumnsMonths, RowsEndingBalance, 0, "For Ending Balance charts, you must select a Specific Account" },
            { ColumnsMonths, RowsEndingBalance, 5, "" },
            { ColumnsExpenseAccounts, RowsBudgetVsActual, 0, "" },
            { ColumnsYears, RowsBudgetVsActual, 5, "" },
            { ColumnsSubCategories, RowsTotal, 5, "" },
        };
        for (const Case& c : cases)
            EXPECT_EQ(chartSettingsProblem(c.columns, c.rows, c.account), c.message)
                << c.columns << "/" << c.rows << "/" << c.account;
    }

    TEST(ChartSettings, ExpenseTypeButtons)
    {
        // The third argument is an account type letter, or 0 when none is given. For month columns
        // with a total row, 'E' enables the buttons and 'C' does not.
        EXPECT_TRUE(chartExpenseTypeEnabled(ColumnsExpenseAccounts, RowsTotal, 0));
        EXPECT_TRUE(chartExpenseTypeEnabled(ColumnsMonths, RowsTotal, 'E'));
        EXPECT_FALSE(chartExpenseTypeEnabled(ColumnsMonths, RowsTotal, 'C'));
        EXPECT_FALSE(chartExpenseTypeEnabled(ColumnsIncomeAccounts, RowsTotal, 0));
        // These rows already fix which figures are compared, so there is nothing left to choose
        // between budgeted and spent.
        for (int rows : { RowsBudgetVsActual, RowsIncomeVsBudget, RowsIncomeVsSpent })
            EXPECT_FALSE(chartExpenseTypeEnabled(ColumnsMonths, rows, 0));
    }

} // namespace
} // namespace kestrava::test
