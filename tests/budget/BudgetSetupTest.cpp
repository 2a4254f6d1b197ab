/*
 * Checks how budget totals and averages are worked out, and how a budget is done and undone as a
 * set of transactions from the budget account to the expense accounts. The fixture supplies a
 * ledger with five accounts, and load() puts past records in place, after which a recalculation
 * has to bring the balances up to date. doBudget() and undoBudget() keep the balances current
 * themselves, which expectBalancesConsistent() confirms. The last test covers the saved choice of
 * averaging interval and period.
 */
#include "budget/BudgetSetup.h"
#include "budget/BudgetAverageParams.h"

#include "core/SettingsStore.h"
#include "tests/core/LedgerFixture.h"

namespace kestrava::test {

namespace {

    class BudgetSetupTest : public LedgerFixture
    {
    protected:
        // The ledger, user interface and store come from the base class, so they exist before
        // setup is built on them.
        BudgetSetupTest()
            : setup(ledger, ui, store, formats)
        {
            checking = &addAccount("Checking", 'C');
            savings = &addAccount("Savings", 'B');
            card = &addAccount("Visa", 'V');
            groceries = &addAccount("Groceries", 'E');
            rent = &addAccount("Rent", 'E');
            groceries->budget_amt = 300;
            rent->budget_amt = 800;
        }

        // Both numbers are list positions, not lengths: interval 0 is a month, 1 a week, 4 six
        // months and 5 a year; period 0 goes back one year and 1 two years.
        BudgetAverageParams params(int interval, int period, bool limit)
        {
            BudgetAverageParams p;
            p.choose(interval, period, limit);
            return p;
        }

        /// Every account's balance must be what a full recalculation gives.
        void expectBalancesConsistent()
        {
            // Copied first, because the recalculation overwrites the balances being checked.
            std::vector<double> before;
            for (const AccountRecord* a : db.accounts.all())
                before.push_back(a->balance);
            ledger.recalculate(true);
            for (std::size_t i = 0; i < before.size(); ++i)
                EXPECT_NEAR(before[i], db.accounts.all()[i]->balance, 0.001) << db.accounts.all()[i]->name;
        }

        // Counts from dayStart up to, but not including, the same time next day. The account may
        // be on either side of the transaction.
        int transactionsOn(DateValue dayStart, int source)
        {
            int count = 0;
            for (const TransactionRecord* t : db.transactions.records())
                if (t->date >= dayStart && t->date < dayStart + 86400 && (t->src_acc == source || t->acc == source))
                    ++count;
            return count;
        }

        BudgetSetup setup;
        AccountRecord* checking = nullptr;
        AccountRecord* savings = nullptr;
        AccountRecord* card = nullptr;
        AccountRecord* groceries = nullptr;
        AccountRecord* rent = nullptr;
    };

    // A closed account is missing from the list, yet its budget of 50 and its balance of 70 still
    // count in the totals.
    TEST_F(BudgetSetupTest, ListsOpenExpenseAccountsInRangeOrderButCountsClosedOnes)
    {
        // The closing date lies far after the fixture's present day, and still the account is not
        // listed.
        AccountRecord& old = addAccount("Old Hobby", 'E', 'N', 0, day(2030, 1, 1));
        old.budget_amt = 50;
        load(old, kBudgetAccount, day(2005, 2, 1), 0, 70);
        load(*savings, checking->acc_no, day(2005, 1, 3), 0, 1000); // 1000 from Checking into Savings
        load(*checking, savings->acc_no, day(2005, 1, 4), 0, 3000); // 3000 from Savings into Checking
        load(*card, groceries->acc_no, day(2005, 3, 1), 0, 40); // groceries on the card
        load(*rent, kBudgetAccount, day(2005, 3, 1), 0, 500);
        // Rent received 500 and pays 700, which leaves it at -200.
        load(*checking, rent->acc_no, day(2005, 3, 2), 700, 0); // rent 200 over-expensed
        ledger.recalculate(true);

        const auto rows = BudgetSetup::listedAccounts(db.accounts);
        ASSERT_EQ(rows.size(), 2U);
        EXPECT_EQ(rows[0], groceries);
        EXPECT_EQ(rows[1], rent);

        // Checking: 3000 - 1000 - 700 = 1300; Savings: 1000 - 3000 = -2000; Visa 40.
        const BudgetTotals totals = setup.computeTotals(params(0, 0, false), false);
        EXPECT_DOUBLE_EQ(totals.total_budgeted, 300 + 800 + 50);
        EXPECT_DOUBLE_EQ(totals.expense_sum, 70); // Groceries -40 and Rent -200 are over-expensed
        // Funds less cards and positive envelopes, less what is budgeted: -700 - 110 - 1150 =
        // -1960.
        EXPECT_DOUBLE_EQ(totals.remaining, (1300 - 2000) - (40 + 70) - 1150);

        // With the second argument true, over-expensed envelopes count as well: 70 - 40 - 200 =
        // -170, and the remainder becomes -700 + 130 - 1150 = -1720.
        const BudgetTotals counted = setup.computeTotals(params(0, 0, false), true);
        EXPECT_DOUBLE_EQ(counted.expense_sum, 70 - 40 - 200);
        EXPECT_DOUBLE_EQ(counted.remaining, (1300 - 2000) - (40 - 170) - 1150);
    }

    TEST_F(BudgetSetupTest, NoExpenseAccountsLeaveFundsMinusCards)
    {
        // A database of its own, since the fixture's already has expense accounts.
        Database empty;
        AccountRecord* bank = empty.accounts.createAccount(ui);
        bank->type = 'B';
        bank->acc_no = 1;
        // Balances are set by hand and no recalculation follows, so the result is simply 900 - 150
        // = 750.
        bank->balance = 900;
        AccountRecord* visa = empty.accounts.createAccount(ui);
        visa->type = 'V';
        visa->acc_no = 2;
        visa->balance = 150;
        empty.accounts.rebuildRange(empty.range);
        Ledger other(empty, ui, store, observer, formats, clock);
        BudgetSetup emptySetup(other, ui, store, formats);
        EXPECT_TRUE(BudgetSetup::listedAccounts(empty.accounts).empty());
        const BudgetTotals totals = emptySetup.computeTotals(params(0, 0, false), false);
        EXPECT_EQ(totals.total_budgeted, 0);
        EXPECT_EQ(totals.average_total, 0);
        EXPECT_DOUBLE_EQ(totals.remaining, 750);
    }

    // The same spending is divided by the number of intervals in the window: 12 or 24 for months,
    // 52 for weeks in one year, 4 for half years in two.
    TEST_F(BudgetSetupTest, AverageDivisors)
    {
        // 104 spent inside every window below; now is 10 June 2005.
        load(*checking, groceries->acc_no, day(2005, 5, 20), 60, 0);
        load(*checking, groceries->acc_no, day(2005, 4, 2), 44, 0);
        ledger.recalculate(true);
        struct Case
        {
            int interval, period;
            double average;
        };
        const Case cases[] = {
            { 1, 0, 104.0 / 52 }, // Week, Back 1 Year
            { 5, 0, 104.0 }, // 1 Year: 52 weeks / 52
            { 4, 1, 104.0 / 4 }, // 6 Months, Back 2 Years: 104 weeks / 26
            { 0, 0, 104.0 / 12 }, // Month, Back 1 Year
            { 0, 1, 104.0 / 24 },
        };
        for (const Case& c : cases) {
            // Names the interval in a failure message, as the cases share the same checks.
            SCOPED_TRACE(kBudgetIntervals[std::size_t(c.interval)].text);
            const BudgetTotals totals = setup.computeTotals(params(c.interval, c.period, false), false);
            EXPECT_DOUBLE_EQ(groceries->budget_avg, c.average);
            EXPECT_DOUBLE_EQ(totals.average_total, c.average);
            // Rent has no transactions, so its average must stay 0 in every case.
            EXPECT_EQ(rent->budget_avg, 0);
        }
    }

    // Without the limit, 90 in a year of months would average 90 / 12 = 7.5; counting from the
    // first activity gives 90 / 2 = 45.
    TEST_F(BudgetSetupTest, LimitCountsOnlyTheIntervalsSinceFirstActivity)
    {
        // Monthly: first activity in May, the window's last month, divides by 2.
        load(*checking, groceries->acc_no, day(2005, 5, 3), 90, 0);
        // Weekly: all activity within the last week gives 0.
        load(*checking, rent->acc_no, day(2005, 6, 8), 90, 0);
        ledger.recalculate(true);
        setup.computeTotals(params(0, 0, true), false);
        EXPECT_DOUBLE_EQ(groceries->budget_avg, 45);
        setup.computeTotals(params(1, 0, true), false);
        EXPECT_EQ(rent->budget_avg, 0);
    }

    // Money put into an envelope is not spending. Groceries has nothing but budget records and
    // averages 0, while Rent also has a payment of 750.
    TEST_F(BudgetSetupTest, BudgetOnlyAccountsAverageZero)
    {
        load(*groceries, kBudgetAccount, day(2005, 3, 1), 0, 300);
        load(*rent, kBudgetAccount, day(2005, 3, 1), 0, 800);
        load(*checking, rent->acc_no, day(2005, 3, 5), 750, 0);
        ledger.recalculate(true);
        for (int interval = 0; interval < 6; ++interval) {
            setup.computeTotals(params(interval, 0, true), false);
            EXPECT_EQ(groceries->budget_avg, 0) << interval;
        }
        // The one walk over the transactions gives what the single-account average gives.
        setup.computeTotals(params(0, 1, true), false);
        const double together = rent->budget_avg;
        // Takes the same interval, period and limit as the call above, or the two results could
        // not be compared.
        EXPECT_DOUBLE_EQ(ledger.budgetAverage(*rent, 0, 1, true), together);
        // Makes sure that the match above was not merely 0 against 0.
        EXPECT_GT(together, 0);
    }

    // The range includes its first moment and excludes its end: midnight on 1 January passes,
    // midnight on 1 July does not, and 23:00 on 30 June still does.
    TEST_F(BudgetSetupTest, BudgetDateMustLieInsideTheRange)
    {
        db.range = DateRange { day(2005, 1, 1, 0), day(2005, 7, 1, 0) };
        ledger.recalculate(true);
        EXPECT_FALSE(setup.checkBudgetDate(day(2004, 12, 31)));
        EXPECT_FALSE(setup.checkBudgetDate(day(2005, 7, 1, 0)));
        EXPECT_TRUE(setup.checkBudgetDate(day(2005, 1, 1, 0)));
        EXPECT_TRUE(setup.checkBudgetDate(day(2005, 6, 30, 23)));
        // One message for each of the two refused dates, and none for the accepted ones.
        EXPECT_EQ(ui.takeMessages(), std::vector<std::string>(2, "Invalid Date for Budget Transactions"));
    }

    // Undo goes by day and budget account, not by the run that made the records, so 2 + 2 + 1
    // entered by hand makes 5.
    TEST_F(BudgetSetupTest, DoBudgetTwiceThenOneUndoRemovesBothSetsAndHandMadeOnes)
    {
        ledger.recalculate(true);
        // Nine in the morning, while the undo below is given midnight: the time of day must not
        // matter.
        const DateValue june = day(2005, 6, 1, 9);
        const auto rows = BudgetSetup::listedAccounts(db.accounts);
        EXPECT_EQ(setup.doBudget(june, rows), 2);
        EXPECT_EQ(setup.doBudget(june, rows), 2);
        enter(*rent, kBudgetAccount, day(2005, 6, 1, 20), 0, 25, "By hand");
        // One hour before the budget day begins, so the undo has to leave it in place.
        enter(*groceries, kBudgetAccount, day(2005, 5, 31, 23), 0, 10, "Day before");
        enter(*checking, groceries->acc_no, day(2005, 6, 1, 10), 30, 0, "Same day, not budget");
        EXPECT_EQ(ui.takeMessages(),
                  (std::vector<std::string> { "2 Budget Transactions Created", "2 Budget Transactions Created" }));
        // Groceries holds 2 * 300 + 10 - 30 = 580 and Rent 2 * 800 + 25 = 1625. The budget account
        // carries the opposite of the credits, -2235, and the payment of 30 does not touch it.
        EXPECT_DOUBLE_EQ(groceries->balance, 600 + 10 - 30);
        EXPECT_DOUBLE_EQ(rent->balance, 1625);
        EXPECT_DOUBLE_EQ(db.accounts.budget().balance, -(600 + 1600 + 25 + 10));
        // The exact time singles out the records made by doBudget(); the one entered by hand is at
        // 20:00.
        for (const TransactionRecord* t : db.transactions.records()) {
            if (t->src_acc == kBudgetAccount && t->date == june) {
                EXPECT_STREQ(t->item, "Budget Allocation");
                EXPECT_DOUBLE_EQ(t->credit, t->acc == rent->acc_no ? 800 : 300);
            }
        }

        EXPECT_EQ(setup.undoBudget(day(2005, 6, 1, 0)), 5);
        EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "5 Budget Transactions Removed" });
        EXPECT_EQ(transactionsOn(day(2005, 6, 1, 0), kBudgetAccount), 0);
        EXPECT_EQ(transactionsOn(day(2005, 5, 31, 0), kBudgetAccount), 1);
        // The credit of the day before and the ordinary payment remain: 10 - 30 = -20.
        EXPECT_DOUBLE_EQ(groceries->balance, 10 - 30);
        EXPECT_DOUBLE_EQ(rent->balance, 0);
        // Announced once in the whole test, not once for each of the five removed records.
        EXPECT_EQ(std::count(ui.statuses.begin(), ui.statuses.end(), "Recalculating"), 1);
        expectBalancesConsistent();
        // The removed records are marked deleted in the file.
        int deleted = 0;
        for (const auto& [number, image] : store.transactions)
            deleted += image.deleted;
        EXPECT_EQ(deleted, 5);
    }

    // A typed date stands for the whole day, so it finds records made at 15:00.
    TEST_F(BudgetSetupTest, UndoOfATypedDate)
    {
        ledger.recalculate(true);
        setup.doBudget(day(2005, 3, 1, 15), BudgetSetup::listedAccounts(db.accounts));
        // Clears the message about the created transactions, so that the list below holds the undo
        // messages alone.
        ui.takeMessages();
        EXPECT_EQ(setup.undoBudget(std::string_view("01-Mar-05")), 2);
        EXPECT_EQ(setup.undoBudget(std::string_view("not a date")), 0);
        // The readable date gives one message and the unreadable one two, the last of them still
        // reporting a count of 0.
        const auto messages = ui.takeMessages();
        ASSERT_EQ(messages.size(), 3U);
        EXPECT_EQ(messages[0], "2 Budget Transactions Removed");
        EXPECT_EQ(messages[2], "0 Budget Transactions Removed");
    }

    // Funding the envelopes before the refused one would fund them twice when the budget is done
    // again after the date is put right: none is funded.
    TEST_F(BudgetSetupTest, DateBeforeAnOpenDateFundsNoEnvelope)
    {
        // Opens four days after the budget date used below, which makes this the envelope that is
        // refused.
        AccountRecord& late = addAccount("Late", 'E', 'N', day(2005, 6, 5, 0));
        AccountRecord& after = addAccount("After", 'E');
        late.budget_amt = 40;
        after.budget_amt = 60;
        groceries->budget_amt = 0; // a zero amount creates nothing
        ledger.recalculate(true);
        const double rentBefore = rent->balance;
        const int transactionsBefore = db.transactions.size();
        // Rent was added before Late and After behind it, so the test covers envelopes on both
        // sides of the refused one.
        const auto rows = BudgetSetup::listedAccounts(db.accounts);
        ASSERT_EQ(rows.size(), 4U);
        EXPECT_EQ(setup.doBudget(day(2005, 6, 1), rows), 0);
        const std::vector<std::string> expected
            = { "Date " + formats.formatDate(day(2005, 6, 1)) + " is out of range for account Late\n",
                "0 Budget Transactions Created" };
        EXPECT_EQ(ui.takeMessages(), expected);
        EXPECT_DOUBLE_EQ(rent->balance, rentBefore);
        EXPECT_EQ(db.transactions.size(), transactionsBefore);
        EXPECT_EQ(after.balance, 0);
        expectBalancesConsistent();
    }

    // A negative amount takes money out of the envelope and counts as a transaction; zero creates
    // none.
    TEST_F(BudgetSetupTest, NegativeAmountsCreditNegativelyAndZeroAmountsNothing)
    {
        groceries->budget_amt = -20;
        rent->budget_amt = 0;
        ledger.recalculate(true);
        EXPECT_EQ(setup.doBudget(day(2005, 6, 2), BudgetSetup::listedAccounts(db.accounts)), 1);
        EXPECT_DOUBLE_EQ(groceries->balance, -20);
        // Now both amounts are 0, yet the closing message still appears.
        groceries->budget_amt = 0;
        EXPECT_EQ(setup.doBudget(day(2005, 6, 2), BudgetSetup::listedAccounts(db.accounts)), 0);
        EXPECT_EQ(ui.takeMessages().back(), "0 Budget Transactions Created");
    }

    // Changing the amount writes the account exactly once, with no separate save.
    TEST_F(BudgetSetupTest, BudgetAmountIsWrittenAtOnce)
    {
        const int writes = store.accountWrites;
        EXPECT_TRUE(setup.setBudgetAmount(*rent, 825.5));
        EXPECT_EQ(store.accountWrites, writes + 1);
        // When the write fails the caller learns it from the result, but the new amount stays in
        // the account.
        store.failWrites = true;
        EXPECT_FALSE(setup.setBudgetAmount(*rent, 900));
        EXPECT_EQ(rent->budget_amt, 900); // kept in memory
    }

    // The undo text is filled in only when it is blank; a date already typed comes back unchanged.
    TEST_F(BudgetSetupTest, DefaultDatesAreTheFirstOfThisMonth)
    {
        // Now is 10 June 2005 12:00: the picker keeps the time of day.
        EXPECT_EQ(setup.defaultBudgetDate(), day(2005, 6, 1, 12));
        EXPECT_EQ(setup.defaultUndoText(""), "01-Jun-05");
        EXPECT_EQ(setup.defaultUndoText("15-Mar-05"), "15-Mar-05");
    }

    // An empty store gives 0 for all three values, which stands for monthly averages without the
    // limit.
    TEST(BudgetAverageParamsTest, DefaultsRoundTripAndValuesOutsideTheLists)
    {
        MemorySettingsStore settings;
        BudgetAverageParams params = BudgetAverageParams::read(settings);
        EXPECT_EQ(params.interval, 0);
        EXPECT_EQ(params.period, 0);
        EXPECT_EQ(params.limit, 0);
        EXPECT_EQ(params.totalLabel(), "Ave. / Month");

        // The label is stored next to the numbers, and reading back must give the same choice.
        params.choose(3, 1, true);
        params.write(settings);
        EXPECT_EQ(settings.getInt("BgtAveParams", "Interval", -1), 3);
        EXPECT_EQ(settings.getInt("BgtAveParams", "Period", -1), 1);
        EXPECT_EQ(settings.getInt("BgtAveParams", "Limit", -1), 1);
        EXPECT_EQ(settings.getString("BgtAveParams", "AveLabel", ""), "4 Weeks");
        const BudgetAverageParams again = BudgetAverageParams::read(settings);
        EXPECT_EQ(again.weeksPerInterval(), 4);
        EXPECT_EQ(again.yearsBack(), 1);
        EXPECT_EQ(again.totalLabel(), "Ave. / 4 Weeks");

        // Position 9 lies beyond the interval list and -1 before the period list. Both fall back
        // to 0, so a damaged setting cannot index outside the lists.
        settings.setInt("BgtAveParams", "Interval", 9);
        settings.setInt("BgtAveParams", "Period", -1);
        const BudgetAverageParams odd = BudgetAverageParams::read(settings);
        EXPECT_EQ(odd.interval, 0);
        EXPECT_EQ(odd.period, 0);
    }

} // namespace

} // namespace kestrava::test
