/*
 * Tries the ledger's editing operations one at a time, with amounts small enough to follow by
 * hand: entering, changing, splitting, deleting, moving and allocating a budget. Most tests copy a
 * record, change it in place and pass both states to rebalance, which brings balances, account
 * lists, the store and the observer into line. The copy must come before the change, since it is
 * the only trace of the old state. The store, observer and ui of the fixture record what was
 * written, announced and reported, and the tests read them back.
 */
#include "LedgerFixture.h"

namespace kestrava::test {

namespace {

    class LedgerRebalanceTest : public LedgerFixture
    {
    protected:
        void SetUp() override
        {
            checking = &addAccount("Checking", 'C');
            bank = &addAccount("Savings", 'B', 'Y');
            groceries = &addAccount("Groceries", 'E');
            fuel = &addAccount("Fuel", 'E');
            db.range = { day(2005, 1, 1, 0), 0 };
            ledger.recalculate(true);
            // Cleared last, so that the count holds only the writes a test causes itself.
            store.accountWrites = 0;
        }

        // The debits come in the order of the transaction table, and the expected lists such as
        // 60, 40 rely on that order.
        std::vector<double> memberDebits(int ownerNo)
        {
            std::vector<double> debits;
            for (const auto& t : db.transactions.records())
                if (t->split_owner == ownerNo)
                    debits.push_back(t->debit);
            return debits;
        }

        AccountRecord* checking = nullptr;
        AccountRecord* bank = nullptr;
        AccountRecord* groceries = nullptr;
        AccountRecord* fuel = nullptr;
    };

    // Goes through an entry by hand, without the fixture's enter. The row is put into the list of
    // Checking before the call, while the list of Groceries is left to rebalance, which is why its
    // count is checked below.
    TEST_F(LedgerRebalanceTest, NewPaymentIsBookedWrittenAndAnnounced)
    {
        TransactionRecord* t = ledger.newTransaction();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->date, day(2005, 6, 10));
        // The state before any field is filled in; rebalance takes it as the old side of the
        // change.
        const TransactionRecord blank = *t;
        AccountTable::append(*checking, t);
        t->acc = checking->acc_no;
        t->src_acc = groceries->acc_no;
        t->date = day(2005, 3, 1);
        t->debit = 50;
        t->check_no = 101;
        ASSERT_TRUE(ledger.rebalance(*checking, *t, blank, FlagNew));

        EXPECT_DOUBLE_EQ(checking->balance, -50);
        // A debit lowers the source by the same amount as the account it is entered in, so both
        // stand at -50.
        EXPECT_DOUBLE_EQ(groceries->balance, -50);
        EXPECT_DOUBLE_EQ(t->running_bal, -50);
        EXPECT_EQ(t->reconciled, 1);
        EXPECT_EQ(t->trn_no, 1);
        EXPECT_EQ(store.transactionWrites, 1);
        EXPECT_EQ(groceries->trn_count(), 1);
        EXPECT_EQ(checking->last_check_no, 101);
        EXPECT_EQ(store.accountWrites, 1);
        // An assertion, because the lines below index into the list. The account of the entry is
        // announced first and its source second, each with the position of the row in its own
        // list.
        ASSERT_EQ(observer.hints.size(), 2u);
        EXPECT_EQ(observer.hints[0].account, checking->acc_no);
        EXPECT_EQ(observer.hints[0].row, 0);
        EXPECT_EQ(observer.hints[0].flags, unsigned(CKvHint::hintAccountChanged));
        EXPECT_EQ(observer.hints[1].account, groceries->acc_no);
        EXPECT_EQ(observer.hints[1].row, 0);
    }

    TEST_F(LedgerRebalanceTest, UnchangedCopyDoesNothing)
    {
        TransactionRecord& t = enter(*checking, groceries->acc_no, day(2005, 3, 1), 50, 0);
        // Read after enter, which writes too; only what the second call adds is of interest.
        const int writes = store.transactionWrites;
        const double balance = checking->balance;
        observer.hints.clear();
        // The copy equals the record, so there is no difference to book. The call still succeeds,
        // without a write, a changed balance or a hint.
        EXPECT_TRUE(ledger.rebalance(*checking, t, TransactionRecord(t), FlagModified));
        EXPECT_EQ(store.transactionWrites, writes);
        EXPECT_DOUBLE_EQ(checking->balance, balance);
        EXPECT_TRUE(observer.hints.empty());
    }

    // Savings was added with 'Y' in SetUp. A payment that touches it starts as not reconciled,
    // while one between Checking and Groceries starts as reconciled.
    TEST_F(LedgerRebalanceTest, ReconcileDefaultFollowsTheAccounts)
    {
        EXPECT_EQ(enter(*checking, groceries->acc_no, day(2005, 3, 1), 5, 0).reconciled, 1);
        EXPECT_EQ(enter(*checking, bank->acc_no, day(2005, 3, 1), 5, 0).reconciled, 0);
    }

    // Checking goes from -50 to -30. Groceries gets its 50 back and stands at 0, and Fuel takes
    // over the new amount with -30, so the old amount leaves the old source and the new amount
    // enters the new one.
    TEST_F(LedgerRebalanceTest, ChangedAmountAndSourceMoveBalancesAndLists)
    {
        TransactionRecord& t = enter(*checking, groceries->acc_no, day(2005, 3, 1), 50, 0);
        observer.hints.clear();
        const TransactionRecord before = t;
        t.debit = 30;
        t.src_acc = fuel->acc_no;
        ASSERT_TRUE(ledger.rebalance(*checking, t, before, FlagModified));

        EXPECT_DOUBLE_EQ(checking->balance, -30);
        EXPECT_DOUBLE_EQ(groceries->balance, 0);
        EXPECT_DOUBLE_EQ(groceries->range_debits, 0);
        EXPECT_DOUBLE_EQ(fuel->balance, -30);
        EXPECT_EQ(groceries->trn_count(), 0);
        EXPECT_EQ(fuel->trn_count(), 1);
        // The third hint is for the account that lost the row. Its row is -1, since the
        // transaction no longer has a position in that list.
        ASSERT_EQ(observer.hints.size(), 3u);
        EXPECT_EQ(observer.hints[2].account, groceries->acc_no);
        EXPECT_EQ(observer.hints[2].row, -1);
    }

    TEST_F(LedgerRebalanceTest, FailedWriteIsReported)
    {
        TransactionRecord& t = enter(*checking, groceries->acc_no, day(2005, 3, 1), 50, 0);
        const TransactionRecord before = t;
        t.debit = 60;
        // Set only after the first entry, so that this one is stored and just the change fails.
        store.failWrites = true;
        EXPECT_FALSE(ledger.rebalance(*checking, t, before, FlagModified));
        // The balances in memory already hold the new values.
        EXPECT_DOUBLE_EQ(checking->balance, -60);
    }

    // Members of 60 and 30 leave 10 of the owner's 100 open. balanceSplit adds this to the last
    // member, which goes from 30 to 40 and takes the balance of Fuel to -40.
    TEST_F(LedgerRebalanceTest, MissingMemberBalancedFromTheLastOne)
    {
        TransactionRecord& owner
            = enterSplit(*checking, day(2005, 3, 1), 100, { { groceries->acc_no, 60 }, { fuel->acc_no, 30 } });
        EXPECT_EQ(owner.split_count, 2);
        ledger.balanceSplit(checking, owner, nullptr);
        EXPECT_EQ(memberDebits(owner.trn_no), (std::vector<double> { 60, 40 }));
        EXPECT_DOUBLE_EQ(fuel->balance, -40);
        // Only the owner counts in its own account: -100, not -200 with the members added on top.
        EXPECT_DOUBLE_EQ(checking->balance, -100);
        const MemberSums sums = ledger.memberSums(*checking, owner);
        EXPECT_EQ(sums.debit, 0);
        EXPECT_EQ(sums.credit, 0);
    }

    // Raising the fuel part from 40 to 45 would bring the members to 105, so the grocery part has
    // to give way from 60 to 55. The owner's 100 stays as it is, and with it the balance of
    // Checking.
    TEST_F(LedgerRebalanceTest, ChangingOneMemberAdjustsTheOther)
    {
        TransactionRecord& owner
            = enterSplit(*checking, day(2005, 3, 1), 100, { { groceries->acc_no, 60 }, { fuel->acc_no, 40 } });
        // A search that starts at -1 returns the member entered last. The assertion on its source
        // makes sure of this before the test changes it.
        int position = -1;
        TransactionRecord* fuelMember = ledger.nextMember(*checking, owner.trn_no, position);
        ASSERT_NE(fuelMember, nullptr);
        ASSERT_EQ(fuelMember->src_acc, fuel->acc_no);
        const TransactionRecord before = *fuelMember;
        fuelMember->debit = 45;
        ASSERT_TRUE(ledger.rebalance(*checking, *fuelMember, before, FlagModified));

        EXPECT_EQ(memberDebits(owner.trn_no), (std::vector<double> { 55, 45 }));
        EXPECT_DOUBLE_EQ(groceries->balance, -55);
        EXPECT_DOUBLE_EQ(fuel->balance, -45);
        EXPECT_DOUBLE_EQ(checking->balance, -100);
    }

    TEST_F(LedgerRebalanceTest, OwnerDateIsFollowedByItsMembers)
    {
        TransactionRecord& owner
            = enterSplit(*checking, day(2005, 3, 1), 100, { { groceries->acc_no, 60 }, { fuel->acc_no, 40 } });
        const TransactionRecord before = owner;
        owner.date = day(2005, 3, 5);
        ASSERT_TRUE(ledger.rebalance(*checking, owner, before, FlagModified));
        // The table holds just the owner and its two members, so every record must have the new
        // date.
        for (const auto& t : db.transactions.records())
            EXPECT_EQ(t->date, day(2005, 3, 5));
    }

    // With its one member gone, the owner takes over that member's source and faces Groceries
    // directly. Both balances stay at -100, since the amount only passes from one record to the
    // other.
    TEST_F(LedgerRebalanceTest, DeletingTheOnlyMemberMakesTheOwnerOrdinary)
    {
        TransactionRecord& owner = enterSplit(*checking, day(2005, 3, 1), 100, { { groceries->acc_no, 100 } });
        int position = -1;
        TransactionRecord* member = ledger.nextMember(*checking, owner.trn_no, position);
        ASSERT_NE(member, nullptr);
        ledger.deleteTransaction(checking, *member);

        EXPECT_EQ(owner.is_split, 0);
        EXPECT_EQ(owner.split_count, 0);
        EXPECT_EQ(owner.src_acc, groceries->acc_no);
        EXPECT_EQ(db.transactions.size(), 1);
        // The same as before the deletion: removing the member must not give the amount back to
        // either account.
        EXPECT_DOUBLE_EQ(checking->balance, -100);
        EXPECT_DOUBLE_EQ(groceries->balance, -100);
        EXPECT_EQ(groceries->trn_count(), 1);
        EXPECT_TRUE(ui.messages.empty());
    }

    // The members go first or last, but all three records must leave the table, and their amounts
    // must leave every balance.
    TEST_F(LedgerRebalanceTest, DeletingAnOwnerDeletesItsMembers)
    {
        TransactionRecord& owner
            = enterSplit(*checking, day(2005, 3, 1), 100, { { groceries->acc_no, 60 }, { fuel->acc_no, 40 } });
        ledger.deleteTransaction(checking, owner);
        EXPECT_EQ(db.transactions.size(), 0);
        EXPECT_DOUBLE_EQ(checking->balance, 0);
        EXPECT_DOUBLE_EQ(groceries->balance, 0);
        EXPECT_DOUBLE_EQ(fuel->balance, 0);
        EXPECT_EQ(checking->trn_count(), 0);
        EXPECT_TRUE(ui.messages.empty());
        // The store keeps an image of a deleted transaction and marks it, so the test looks for
        // the mark and not for a missing entry.
        for (const auto& [number, image] : store.transactions)
            EXPECT_EQ(image.deleted, 1) << number;
    }

    // Neither record has been written yet. Deleting the first while the second still follows it is
    // refused with a message and changes nothing; the second is the last one and can go. The store
    // is not touched in either case.
    TEST_F(LedgerRebalanceTest, UnwrittenTransactionMustBeTheLast)
    {
        TransactionRecord* first = ledger.newTransaction();
        TransactionRecord* second = ledger.newTransaction();
        // No account is given, since neither record was put into an account's list.
        ledger.deleteTransaction(nullptr, *first);
        EXPECT_EQ(ui.takeMessages(), (std::vector<std::string> { "Internal Error during Transaction delete\n" }));
        EXPECT_EQ(db.transactions.size(), 2);
        ledger.deleteTransaction(nullptr, *second);
        EXPECT_EQ(db.transactions.size(), 1);
        EXPECT_EQ(store.transactionWrites, 0);
    }

    // The move takes the transaction out of Checking, which returns to 0. Groceries, until now the
    // source, becomes the account with its -50 unchanged, and Fuel becomes the source with 50.
    TEST_F(LedgerRebalanceTest, MoveHighlightAndReconcile)
    {
        TransactionRecord& t = enter(*checking, groceries->acc_no, day(2005, 3, 1), 50, 0);
        ASSERT_TRUE(ledger.moveTransaction(t, *fuel));
        EXPECT_EQ(t.acc, groceries->acc_no);
        EXPECT_EQ(t.src_acc, fuel->acc_no);
        EXPECT_DOUBLE_EQ(checking->balance, 0);
        EXPECT_DOUBLE_EQ(groceries->balance, -50);
        EXPECT_DOUBLE_EQ(fuel->balance, 50);

        // From here on the calls name Groceries, the account the record belongs to after the move.
        ASSERT_TRUE(ledger.toggleHighlight(*groceries, t));
        EXPECT_EQ(t.highlight, 1);
        ASSERT_TRUE(ledger.setReconciled(*groceries, t, false));
        EXPECT_EQ(t.reconciled, 0);
        // Clearing the flag takes the amount out of the reconciled balance only; the balance
        // itself keeps the -50.
        EXPECT_DOUBLE_EQ(groceries->reconciled_bal, 0);
        EXPECT_DOUBLE_EQ(groceries->balance, -50);
    }

    TEST_F(LedgerRebalanceTest, BudgetAllocation)
    {
        groceries->budget_amt = 250;
        // The opening date decides the second call: 15 January lies after the start of the range
        // on 1 January but before the account opens on 1 February, so it is refused with a
        // message.
        groceries->open_date = day(2005, 2, 1, 0);
        ASSERT_TRUE(ledger.budgetAllocation(day(2005, 3, 1, 0), *groceries));
        // The allocation is booked as a transaction of its own that raises the balance, unlike a
        // payment, and it also counts in the budget of the range.
        EXPECT_DOUBLE_EQ(groceries->range_budget, 250);
        EXPECT_DOUBLE_EQ(groceries->balance, 250);
        EXPECT_EQ(groceries->trn_count(), 1);
        EXPECT_EQ(fieldText(groceries->trns[0]->item), "Budget Allocation");

        EXPECT_FALSE(ledger.budgetAllocation(day(2005, 1, 15, 0), *groceries));
        EXPECT_EQ(ui.messages, (std::vector<std::string> { "Date 15-Jan-05 is out of range for account Groceries\n" }));
    }

    // Entered from Checking, but with Groceries as the active book the record ends up belonging to
    // Groceries. The balances are those of an ordinary payment of 5. Unlike in the first test, the
    // row is not appended beforehand, so rebalance has to place it in both lists.
    TEST_F(LedgerRebalanceTest, ActiveBookRehomesNewTransaction)
    {
        ledger.setActiveBookAccount(groceries->acc_no);
        TransactionRecord* t = ledger.newTransaction();
        const TransactionRecord blank = *t;
        t->acc = checking->acc_no;
        t->src_acc = groceries->acc_no;
        t->date = day(2005, 3, 1);
        t->debit = 5;
        ASSERT_TRUE(ledger.rebalance(*checking, *t, blank, FlagNew | FlagActiveBook));
        EXPECT_EQ(t->acc, groceries->acc_no);
        EXPECT_EQ(groceries->trn_count(), 1);
        EXPECT_EQ(checking->trn_count(), 1);
        EXPECT_DOUBLE_EQ(checking->balance, -5);
        EXPECT_DOUBLE_EQ(groceries->balance, -5);
    }

} // namespace

} // namespace kestrava::test
