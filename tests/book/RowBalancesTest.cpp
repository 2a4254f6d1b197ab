#include "BookFixture.h"

#include "book/RowBalances.h"

#include <tuple>

namespace kestrava::test {
namespace {

    class RowBalancesTest : public ::testing::Test, protected BookDatabase
    {
    protected:
        RowBalancesTest()
            : checking(addAccount("Checking", 'C'))
            , bank(addAccount("Savings", 'B'))
            , groceries(addAccount("Groceries", 'E'))
        {
            db.range = { bookDay(2005, 1, 1, 0), bookDay(2005, 12, 31, 23) };
            // Rows of Savings and Checking between each other and a member of Savings, loaded from
            // Checking's side; Savings has an opening balance.
            bank.start_bal = 500;
            load(checking, bank.acc_no, bookDay(2005, 3, 1), 50, 0);
            load(bank, checking.acc_no, bookDay(2005, 3, 2), 0, 30);
            load(bank, groceries.acc_no, bookDay(2005, 3, 3), 12, 0);
            TransactionRecord& member = load(checking, bank.acc_no, bookDay(2005, 3, 4), 7, 0);
            member.split_owner = 99;
            member.split_acc = bank.acc_no;
            for (int day = 5; day <= 25; ++day)
                load(bank, groceries.acc_no, bookDay(2005, 3, day), day, 0);
            ledger.recalculate(true);
        }

        using Row = std::tuple<int, int, double, double, double>;

        /// The rows as the whole-list passes leave them: every row turned, every balance summed.
        std::vector<Row> afresh(AccountRecord& account)
        {
            ledger.rehomeList(account);
            ledger.runningBalances(account, 0);
            std::vector<Row> rows;
            for (const TransactionRecord* t : account.trns)
                rows.emplace_back(t->acc, t->src_acc, t->debit, t->credit, t->running_bal);
            return rows;
        }

        /// The running balances summed afresh on copies of the rows, leaving the rows as they are.
        std::vector<double> sums(const AccountRecord& account)
        {
            std::vector<double> found;
            double balance = account.range_start_bal;
            for (const TransactionRecord* t : account.trns) {
                TransactionRecord copy = *t;
                ledger.rehome(account, copy);
                if (!(copy.isSplitMember() && copy.split_acc == account.acc_no))
                    balance += copy.net();
                found.push_back(balance);
            }
            return found;
        }

        static std::vector<double> balancesRead(RowBalances& rows, const AccountRecord& account)
        {
            std::vector<double> found;
            for (int r = 0; r < account.trn_count(); ++r)
                found.push_back(rows.at(r)->running_bal);
            return found;
        }

        static std::vector<Row> read(RowBalances& rows, const AccountRecord& account)
        {
            std::vector<Row> found;
            for (int r = 0; r < account.trn_count(); ++r) {
                const TransactionRecord* t = rows.at(r);
                found.emplace_back(t->acc, t->src_acc, t->debit, t->credit, t->running_bal);
            }
            return found;
        }

        AccountRecord &checking, &bank, &groceries;
    };

    TEST_F(RowBalancesTest, RowsReadEqualTheWholeListPassesAndOnlyThoseReadAreComputed)
    {
        const std::vector<Row> expected = afresh(bank);
        ASSERT_EQ(expected.size(), 25u);
        EXPECT_DOUBLE_EQ(std::get<4>(expected[2]), 500 + 50 + 30 - 12);

        // Shared rows turned towards Checking, as showing Checking leaves them.
        ledger.rehomeList(checking);
        RowBalances rows(ledger);
        rows.reset(&bank);
        EXPECT_EQ(rows.computedRows(), 0);
        ASSERT_NE(rows.at(2), nullptr);
        EXPECT_EQ(rows.computedRows(), 3);
        EXPECT_EQ(rows.at(int(expected.size())), nullptr);
        EXPECT_EQ(rows.at(-1), nullptr);
        EXPECT_EQ(read(rows, bank), expected);

        // Another account's pass turns the shared rows and writes their balances: reading them
        // through the rows turns them back, and the balances are computed again after a reset.
        afresh(checking);
        rows.reset(&bank);
        EXPECT_EQ(read(rows, bank), expected);
    }

    TEST_F(RowBalancesTest, AChangeRecomputesFromItsRowOnlyWhenThoseRowsAreRead)
    {
        RowBalances rows(ledger);
        rows.reset(&bank);
        read(rows, bank);
        ASSERT_EQ(rows.computedRows(), bank.trn_count());

        TransactionRecord& changed = *bank.trns[10];
        changed.debit += 100;
        rows.changedFrom(10);
        EXPECT_EQ(rows.computedRows(), 10);
        rows.at(12);
        EXPECT_EQ(rows.computedRows(), 13);
        EXPECT_EQ(balancesRead(rows, bank), sums(bank));
        // A change past the end leaves the rows be; one before the top computes from the top.
        rows.changedFrom(30);
        EXPECT_EQ(rows.computedRows(), bank.trn_count());
        rows.changedFrom(-1);
        EXPECT_EQ(rows.computedRows(), 0);
        EXPECT_EQ(read(rows, bank), afresh(bank));

        // A list that lost rows behind the rows' back is computed again from the top.
        bank.trns.pop_back();
        bank.trns.pop_back();
        EXPECT_EQ(std::get<4>(read(rows, bank).back()), std::get<4>(afresh(bank).back()));
    }

} // namespace
} // namespace kestrava::test
