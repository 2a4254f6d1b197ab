/*
 * Checks how the ledger derives account balances from the transactions in the database. A test
 * usually loads transactions, which leaves the balances alone, then calls recalculate and compares
 * the totals on the account records. The other tests cover what depends on those totals or on the
 * date range: widening and restoring the range, moving a transaction to its other account,
 * repairing bad sources and dates, and running balances. The ending balance and the first and last
 * dates are read without a recalculation.
 */
#include "LedgerFixture.h"

namespace kestrava::test {

namespace {

    class LedgerBalancesTest : public LedgerFixture
    {
    protected:
        // Checking and Savings are on the same side, Groceries on the other. That decides whether
        // a transaction's amounts swap when seen from its source account.
        void SetUp() override
        {
            checking = &addAccount("Checking", 'C');
            bank = &addAccount("Savings", 'B');
            groceries = &addAccount("Groceries", 'E');
            // The end is the last hour of the year and is itself excluded, as the test of the
            // range limits shows.
            db.range = { day(2005, 1, 1, 0), day(2005, 12, 31, 23) };
        }
        // The tests go on using these pointers after recalculation has added accounts, so account
        // records must keep their addresses.
        AccountRecord* checking = nullptr;
        AccountRecord* bank = nullptr;
        AccountRecord* groceries = nullptr;
    };

    // Filled by position in the tests: balance, debits, credits, budget.
    struct Effect
    {
        double balance, rangeDebits, rangeCredits, rangeBudget;
    };

    void expectEffect(const AccountRecord& account, const Effect& e)
    {
        SCOPED_TRACE(fieldText(account.name));
        EXPECT_DOUBLE_EQ(account.balance, e.balance);
        EXPECT_DOUBLE_EQ(account.range_debits, e.rangeDebits);
        EXPECT_DOUBLE_EQ(account.range_credits, e.rangeCredits);
        EXPECT_DOUBLE_EQ(account.range_budget, e.rangeBudget);
    }

    TEST_F(LedgerBalancesTest, MoneyRuleMovesBothAccountsBySide)
    {
        // Each transaction is stored once, in its owner's book, and also counts for the source
        // account. The 50 paid from Checking is a debit for Groceries too, because they are on
        // different sides, while the 50 moved to Savings arrives there as a credit.
        load(*checking, groceries->acc_no, day(2005, 3, 1), 50, 0, "payment");
        load(*checking, bank->acc_no, day(2005, 3, 2), 50, 0, "transfer");
        load(*groceries, kBudgetAccount, day(2005, 3, 3), 0, 100, "budget");
        ledger.recalculate();

        expectEffect(*checking, { -100, 100, 0, 0 });
        // The budget of 100 less the payment of 50 leaves 50. Budget money is counted in its own
        // total and not among the credits.
        expectEffect(*groceries, { 50, 50, 0, 100 });
        expectEffect(*bank, { 50, 0, 50, 0 });
        expectEffect(db.accounts.budget(), { -100, 100, 0, 0 });
        EXPECT_EQ(checking->trn_count(), 2);
        EXPECT_EQ(groceries->trn_count(), 2);
        // The budget account gets totals but lists no transactions.
        EXPECT_EQ(db.accounts.budget().trn_count(), 0);
        EXPECT_EQ(ui.statuses, (std::vector<std::string> { "Recalculating", "Ready" }));
        // Back at zero, so the waiting state does not outlast the call.
        EXPECT_EQ(ui.waitDepth, 0);
    }

    TEST_F(LedgerBalancesTest, QuietRecalculationSetsNoStatus)
    {
        ledger.recalculate(true);
        EXPECT_TRUE(ui.statuses.empty());
    }

    TEST_F(LedgerBalancesTest, BeforeRangeFoldsIntoOpeningAndAfterRangeIsLeftOut)
    {
        checking->start_bal = 1000;
        // One day before the range: its 30 is taken off the opening balance, 1000 - 30 = 970, and
        // it is not listed.
        load(*checking, groceries->acc_no, day(2004, 12, 31), 30, 0);
        load(*checking, groceries->acc_no, day(2005, 12, 31, 23), 70, 0); // exactly at 'to'
        ledger.recalculate();

        EXPECT_DOUBLE_EQ(checking->range_start_bal, 970);
        EXPECT_DOUBLE_EQ(checking->balance, 970);
        EXPECT_DOUBLE_EQ(checking->reconciled_bal, 970);
        EXPECT_DOUBLE_EQ(checking->range_debits, 0);
        EXPECT_EQ(checking->trn_count(), 0);
        // The source account's opening balance takes in the same transaction, with the same sign
        // because Groceries is on the other side.
        EXPECT_DOUBLE_EQ(groceries->range_start_bal, -30);
    }

    TEST_F(LedgerBalancesTest, FullRangeAndRestore)
    {
        load(*checking, groceries->acc_no, day(2004, 6, 1), 30, 0);
        ledger.recalculate();
        ASSERT_EQ(checking->trn_count(), 0);
        // Copied first, because beginFullRange clears the range in the database.
        const DateRange range = db.range;
        ledger.beginFullRange();
        EXPECT_EQ(db.range, DateRange {});
        // The call recalculates by itself: the 2004 transaction is now listed. Restoring the range
        // recalculates as well and drops it again.
        EXPECT_EQ(checking->trn_count(), 1);
        ledger.restoreRange();
        EXPECT_EQ(db.range, range);
        EXPECT_EQ(checking->trn_count(), 0);
    }

    TEST_F(LedgerBalancesTest, RehomeSwapsAmountsOnlyOnTheSameSide)
    {
        TransactionRecord& transfer = load(*checking, bank->acc_no, day(2005, 3, 2), 50, 0);
        TransactionRecord& payment = load(*checking, groceries->acc_no, day(2005, 3, 2), 20, 0);
        // Seen from Savings, the debit of 50 has to become a credit of 50, as both accounts are on
        // the same side. The payment keeps its debit of 20 when it moves to Groceries.
        ledger.rehome(*bank, transfer);
        ledger.rehome(*groceries, payment);

        EXPECT_EQ(transfer.acc, bank->acc_no);
        EXPECT_EQ(transfer.src_acc, checking->acc_no);
        EXPECT_DOUBLE_EQ(transfer.credit, 50);
        EXPECT_DOUBLE_EQ(transfer.debit, 0);
        EXPECT_EQ(payment.acc, groceries->acc_no);
        EXPECT_EQ(payment.src_acc, checking->acc_no);
        EXPECT_DOUBLE_EQ(payment.debit, 20);

        // Re-homing keeps the money rule: the balances are the same from either side.
        ledger.recalculate();
        // Both amounts still leave Checking, 50 + 20, although it is now the source and no longer
        // the owner.
        EXPECT_DOUBLE_EQ(checking->balance, -70);
        EXPECT_DOUBLE_EQ(bank->balance, 50);
        EXPECT_DOUBLE_EQ(groceries->balance, -20);
    }

    TEST_F(LedgerBalancesTest, OrphanedSourceGoesToMissing2)
    {
        TransactionRecord& t = load(*checking, 77, day(2005, 3, 1), 10, 0);
        ledger.recalculate();

        EXPECT_EQ(db.orphan_count, 1);
        AccountRecord* missing2 = db.accounts.byExactName(".Missing2");
        ASSERT_NE(missing2, nullptr);
        // Both accounts are created, even though just the second one is needed here.
        ASSERT_NE(db.accounts.byExactName(".Missing1"), nullptr);
        EXPECT_EQ(missing2->type, 'E');
        EXPECT_EQ(t.src_acc, missing2->acc_no);
        EXPECT_EQ(t.acc, checking->acc_no);
        // The new account is of the expense type, so the debit of 10 lowers it just as it lowers
        // Checking.
        EXPECT_DOUBLE_EQ(missing2->balance, -10);
        EXPECT_DOUBLE_EQ(checking->balance, -10);
    }

    TEST_F(LedgerBalancesTest, DateOutsideTheAccountsDatesIsMovedWithAWarning)
    {
        // The opening date is set on the source account, not the owner, so the dates of both have
        // to be respected.
        groceries->open_date = day(2005, 3, 1, 0);
        TransactionRecord& t = load(*checking, groceries->acc_no, day(2005, 2, 20), 10, 0, "Early");
        ledger.recalculate();

        // The date moves to the exact opening moment, and the record itself is changed, not a
        // copy.
        EXPECT_EQ(t.date, day(2005, 3, 1, 0));
        EXPECT_EQ(ui.messages,
                  (std::vector<std::string> {
                      "Warning: transaction '20-Feb-05: Early' is out of range for account. Modifying date to "
                      "01-Mar-05\nChoose optimize under file menu to Save these changes." }));
    }

    TEST_F(LedgerBalancesTest, RunningBalancesSkipMembersOfTheAccount)
    {
        checking->start_bal = 100;
        load(*checking, groceries->acc_no, day(2005, 3, 1), 10, 0);
        TransactionRecord& member = load(*checking, bank->acc_no, day(2005, 3, 2), 5, 0);
        // The owner number 99 need not exist: belonging to a split in this same account is enough
        // for the amount to be left out.
        member.split_owner = 99;
        member.split_acc = checking->acc_no;
        load(*checking, bank->acc_no, day(2005, 3, 3), 0, 40);
        ledger.recalculate();

        ledger.runningBalances(*checking, 0);
        std::vector<double> running;
        for (const TransactionRecord* t : checking->trns)
            running.push_back(t->running_bal);
        // Starting from 100: less 10 is 90, the member leaves it at 90, plus 40 is 130. Had the
        // member counted, the list would end at 125.
        EXPECT_EQ(running, (std::vector<double> { 90, 90, 130 }));
        ledger.runningBalances(*checking, 7); // outside the list: nothing happens
    }

    TEST_F(LedgerBalancesTest, EndingBalanceIgnoresTheRange)
    {
        checking->start_bal = 10;
        load(*checking, groceries->acc_no, day(2003, 1, 1), 5, 0);
        load(*bank, checking->acc_no, day(2009, 1, 1), 20, 0);
        // From the opening 10, less 5 paid in 2003, plus the 20 that Savings sent in 2009, makes
        // 25, though both dates lie outside the range.
        EXPECT_DOUBLE_EQ(ledger.endingBalance(*checking), 25);
        EXPECT_DOUBLE_EQ(ledger.endingBalance(*groceries), -5);
    }

    TEST_F(LedgerBalancesTest, FirstAndLastDates)
    {
        // Without transactions the first date is the latest possible one and the last date is 0,
        // so the first comes after the last.
        EXPECT_EQ(db.transactions.firstDate(), kLatestDate);
        EXPECT_EQ(db.transactions.lastDate(), 0);
        load(*checking, groceries->acc_no, day(2005, 3, 1), 5, 0);
        load(*bank, groceries->acc_no, day(2005, 1, 1), 5, 0);
        EXPECT_EQ(db.transactions.firstDate(checking->acc_no), day(2005, 3, 1));
        // The account filter also matches the source: Groceries owns neither transaction, yet its
        // first date is found.
        EXPECT_EQ(db.transactions.firstDate(groceries->acc_no), day(2005, 1, 1));
        EXPECT_EQ(db.transactions.lastDate(), day(2005, 3, 1));
    }

    TEST_F(LedgerBalancesTest, LostTransactionIsReported)
    {
        // A failed lookup gives null or -1 and reports one message per call.
        EXPECT_EQ(db.transactions.find(ui, 42), nullptr);
        EXPECT_EQ(db.transactions.positionOf(ui, 42), -1);
        EXPECT_EQ(ui.messages,
                  (std::vector<std::string> { "Lost transaction in master list", "Lost transaction in master list" }));
    }

} // namespace

} // namespace kestrava::test
