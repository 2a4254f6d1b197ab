/*
 * Puts a ledger through 3000 pseudo-random edits and, every 150 edits, sets the figures it has
 * kept against those of a full recalculation. SetUp loads 300 transactions and recalculates once;
 * after that, step makes the edits through the ledger, and checkAgainstRecalculation takes one
 * snapshot, recalculates and takes another. The recalculated figures stay in place, so they are
 * the base for the next stretch. All choices come from one generator with a fixed seed, so adding
 * or reordering a draw changes every edit after it.
 */
#include "LedgerFixture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace kestrava::test {

namespace {

    // The rows are compared as pointers: two snapshots agree when they list the same records,
    // whatever those contain. A snapshot must not outlive a deletion, so both are taken with
    // nothing but a recalculation between them.
    struct Figures
    {
        double range_start_bal, balance, reconciled_bal, range_budget, range_debits, range_credits;
        std::vector<const TransactionRecord*> rows;
    };

    // Random new, changed, moved, re-flagged, split and deleted transactions over accounts of every type,
    // with a range that cuts through the data; after every stretch the incrementally kept figures must
    // equal a full recalculation, and every split owner must equal the sum of its members.
    class LedgerInvariantTest : public LedgerFixture
    {
    protected:
        void SetUp() override
        {
            for (const auto& [name, type, reconcile] :
                 std::vector<std::tuple<std::string, char, char>> { { "Checking", 'C', 'Y' },
                                                                    { "Savings", 'B', 'N' },
                                                                    { "Salary", 'I', 'N' },
                                                                    { "Groceries", 'E', 'N' },
                                                                    { "Fuel", 'E', 'N' },
                                                                    { "Visa", 'V', 'Y' },
                                                                    { "House", 'A', 'N' } })
                addAccount(name, type, reconcile);
            db.range = { day(2005, 3, 1, 0), day(2005, 10, 1, 0) };
            for (int i = 0; i < 300; ++i) {
                // pick(7) gives 0 to 6, one index for each of the seven accounts added above; the
                // two numbers have to change together.
                AccountRecord& owner = *db.accounts.all()[pick(7)];
                // The dates run from 1 June 2004 over 600 days to January 2006, so some lie before
                // the range, some inside and some after it.
                load(owner, otherSource(owner.acc_no), DateValue(day(2004, 6, 1) + pick(600) * 86400), amount(), 0);
            }
            ledger.recalculate(true);
        }

        // Gives 0 to n - 1. An n of 0 would divide by zero, so callers that pass a list's size
        // must know that it is not empty.
        int pick(int n) { return int(random() % unsigned(n)); }
        // Whole cents from 0.01 to 200.00; the 1 added to the draw keeps a zero amount from
        // turning up.
        double amount() { return double(1 + pick(20000)) / 100; }
        // At most 199 days and 86399 seconds after the start, which stays inside the 214 days from
        // 1 March to 1 October.
        DateValue inRange() { return DateValue(db.range.from + pick(200) * 86400 + pick(86400)); }
        int otherSource(int number)
        {
            // One draw in ten gives the budget account, without comparing it with the number
            // passed in.
            if (pick(10) == 0)
                return kBudgetAccount;
            // Draws again until the account differs, so this ends only if there is some account
            // other than the given one.
            for (;;) {
                const int candidate = db.accounts.all()[pick(int(db.accounts.all().size()))]->acc_no;
                if (candidate != number)
                    return candidate;
            }
        }
        AccountRecord& anyAccount() { return *db.accounts.range()[pick(int(db.accounts.range().size()))]; }
        AccountRecord& account(int number) { return *db.accounts.byNumberStrict(number); }

        /// A row of some account's list, shown from that account; none when the lists are empty.
        TransactionRecord* anyRow(AccountRecord*& shownIn)
        {
            // Twenty draws that all hit empty lists end the search, so null can come back while
            // another account still has rows; step then makes no edit.
            for (int tries = 0; tries < 20; ++tries) {
                AccountRecord& x = anyAccount();
                if (x.trns.empty())
                    continue;
                TransactionRecord* t = x.trns[std::size_t(pick(x.trn_count()))];
                // Has to happen before step copies the record as its old state, or the change of
                // side would look like part of the edit.
                ledger.rehome(x, *t);
                shownIn = &x;
                return t;
            }
            return nullptr;
        }

        // One draw from 0 to 99 picks the kind of edit: 30 in 100 enter a transaction, 8 a split,
        // 22 change a row, 10 set a flag, 8 move a row and 22 delete one. Some draws end without
        // an edit, when no row is found or the row does not suit.
        void step()
        {
            AccountRecord* x = nullptr;
            const int kind = pick(100);
            if (kind < 30) {
                AccountRecord& owner = anyAccount();
                enter(owner, otherSource(owner.acc_no), inRange(), amount(), pick(4) == 0 ? amount() : 0);
            } else if (kind < 38) {
                AccountRecord& owner = anyAccount();
                std::vector<std::pair<int, double>> parts;
                for (int i = 0, n = 1 + pick(3); i < n; ++i) {
                    int source = otherSource(owner.acc_no);
                    // A budget source is redrawn once, and this second draw does not know the
                    // owner. It can therefore return the owner's own account, which the next test
                    // drops again; that is how the list of parts can end up empty.
                    parts.emplace_back(source == kBudgetAccount ? otherSource(kBudgetAccount) : source, amount());
                    if (parts.back().first == owner.acc_no)
                        parts.pop_back();
                }
                if (parts.empty())
                    return;
                // New members are not balanced on entry; the split entry balances the group when it is done.
                TransactionRecord& head = enterSplit(owner, inRange(), amount(), parts);
                ledger.balanceSplit(&owner, head, nullptr);
            } else if (TransactionRecord* t = anyRow(x)) {
                // Copied before any field changes, because rebalance is given both the old and the
                // new state.
                const TransactionRecord before = *t;
                if (kind < 60) {
                    t->debit = amount();
                    // Members are left out because their date follows that of their owner.
                    if (!t->isSplitMember() && pick(3) == 0)
                        t->date = inRange();
                    if (!t->isSplitMember() && !t->is_split && pick(3) == 0) {
                        const int source = otherSource(t->acc);
                        if (source != t->src_acc)
                            t->src_acc = std::int16_t(source);
                    }
                    ledger.rebalance(*x, *t, before, FlagModified);
                } else if (kind < 70) {
                    if (pick(2) == 0)
                        ledger.toggleHighlight(*x, *t);
                    else
                        ledger.setReconciled(*x, *t, t->reconciled == 0);
                } else if (kind < 78) {
                    // Neither owners nor members of a split are moved, nor rows whose source
                    // number is negative.
                    if (t->is_split || t->isSplitMember() || t->src_acc < 0)
                        return;
                    // After a move the former source faces the target. A target equal to the
                    // source would put one account on both sides, and one equal to the present
                    // account would move nothing.
                    AccountRecord& target = anyAccount();
                    if (target.acc_no != t->src_acc && target.acc_no != t->acc)
                        ledger.moveTransaction(*t, target);
                } else {
                    ledger.deleteTransaction(x, *t);
                }
            }
        }

        std::map<int, Figures> figures()
        {
            std::map<int, Figures> result;
            std::vector<AccountRecord*> accounts = db.accounts.range();
            // Edits reach these accounts too, for example when otherSource draws the budget
            // account, so their figures are compared with the others.
            accounts.insert(accounts.end(), { &db.accounts.split(), &db.accounts.budget(), &db.accounts.asset() });
            for (const AccountRecord* a : accounts) {
                Figures f { a->range_start_bal,
                            a->balance,
                            a->reconciled_bal,
                            a->range_budget,
                            a->range_debits,
                            a->range_credits,
                            { a->trns.begin(), a->trns.end() } };
                // Sorting by address takes the order of the rows out of the comparison; only which
                // rows are listed counts.
                std::sort(f.rows.begin(), f.rows.end());
                result[a->acc_no] = std::move(f);
            }
            return result;
        }

        void checkAgainstRecalculation(int stepNo)
        {
            SCOPED_TRACE(stepNo);
            // Must be taken before the recalculation, which overwrites the figures in the
            // accounts.
            const std::map<int, Figures> kept = figures();
            ledger.recalculate(true);
            const std::map<int, Figures> full = figures();
            ASSERT_EQ(kept.size(), full.size());
            for (const auto& [number, k] : kept) {
                SCOPED_TRACE(db.accounts.nameOf(number));
                const Figures& f = full.at(number);
                // Sums of cents in floating point depend slightly on the order of adding, so the
                // comparison allows a difference far below one cent.
                EXPECT_NEAR(k.range_start_bal, f.range_start_bal, 1e-6);
                EXPECT_NEAR(k.balance, f.balance, 1e-6);
                EXPECT_NEAR(k.reconciled_bal, f.reconciled_bal, 1e-6);
                EXPECT_NEAR(k.range_budget, f.range_budget, 1e-6);
                EXPECT_NEAR(k.range_debits, f.range_debits, 1e-6);
                EXPECT_NEAR(k.range_credits, f.range_credits, 1e-6);
                EXPECT_EQ(k.rows, f.rows);
            }
            for (const auto& record : db.transactions.records()) {
                if (!record->is_split)
                    continue;
                int members = 0;
                for (const auto& other : db.transactions.records())
                    members += other->split_owner == record->trn_no;
                EXPECT_EQ(members, record->split_count);
                // The sums are what the members leave open of the owner's amount: an owner of 100
                // with members of 60 and 40 gives 0. The test for zero is exact, with no
                // tolerance.
                const MemberSums sums = ledger.memberSums(account(record->acc), *record);
                EXPECT_EQ(sums.debit, 0);
                EXPECT_EQ(sums.credit, 0);
            }
        }

        std::mt19937 random { 20050610 };
    };

    TEST_F(LedgerInvariantTest, IncrementalFiguresEqualRecalculation)
    {
        for (int i = 1; i <= 3000; ++i) {
            step();
            if (i % 150 == 0) {
                checkAgainstRecalculation(i);
                // An assertion that fails in the check leaves only that function, so the loop has
                // to ask for itself. The step number in the trace narrows the cause to the 150
                // edits before it.
                if (HasFailure())
                    return;
            }
        }
        // The text after the macro is evaluated only on failure, so front() is not called on an
        // empty list.
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
    }

} // namespace

} // namespace kestrava::test
