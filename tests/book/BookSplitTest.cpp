/*
 * Drives split entry through typed cells and commands: an owner row in Checking is booked against
 * kSplitAccount, and member rows are added until their amounts equal the owner's. The split may be
 * typed as a new transaction, made from an existing payment or extended from a stored one, and Esc
 * is tried at different points. While members are entered the mode is SplitEntry; a balanced split
 * leaves it for Adding or Idle, depending on how it began. Each test ends by checking that the
 * balances are consistent.
 */
#include "BookFixture.h"

#include "core/Ledger.h"

namespace kestrava::test {
namespace {

    class BookSplitTest : public BookFixture
    {
    protected:
        BookSplitTest()
            : checking(addAccount("Checking", 'C'))
            , groceries(addAccount("Groceries", 'E'))
            , rent(addAccount("Rent", 'E'))
        {
            // The expected balances start from this 1000: a split of 50 leaves 950 and one of 100
            // leaves 900. Groceries and Rent get no start balance, so theirs are just the negated
            // member amounts.
            checking.start_bal = 1000;
            checking.last_check_no = 1040;
        }

        /// Types one member from its Item cell: item, account, sub-category, then the debit and Enter.
        void typeMember(const std::string& item, const std::string& account, const std::string& debit)
        {
            // A failed ASSERT returns from this helper only; the calling test goes on with its
            // next step.
            ASSERT_EQ(book.editColumnId(), BookColumns::Item);
            EXPECT_TRUE(type(item, FinishKey::Tab));
            // An empty account argument types back the text the editor already offers, which keeps
            // the proposed account.
            EXPECT_TRUE(type(account.empty() ? surface.editor[BookColumns::Account] : account, FinishKey::Tab));
            EXPECT_TRUE(type("", FinishKey::Tab));
            ASSERT_EQ(book.editColumnId(), BookColumns::Debit);
            // The result of Enter is not checked here, as it may store a member or finish the
            // split; the tests look at the entry mode afterwards.
            type(debit, FinishKey::Enter);
        }

        int members(const TransactionRecord& owner)
        {
            // Searches the whole database, not just the rows on show. A record numbered 0 is not
            // counted even if it names the owner.
            int count = 0;
            for (const auto& t : db.transactions.records())
                count += t->split_owner == owner.trn_no && t->trn_no != 0;
            return count;
        }

        /// A stored split of the total in Checking with the members given.
        TransactionRecord& storedSplit(double total, const std::vector<std::pair<AccountRecord*, double>>& parts)
        {
            // The total is not compared with the parts, so a caller must pass parts that add up to
            // it, such as 60 and 40 for 100. Call this before open(), which builds the rows from
            // the stored records.
            TransactionRecord& owner = load(checking, kSplitAccount, bookDay(2005, 6, 1), total, 0, "Market");
            owner.is_split = 1;
            // The cast keeps eight signed bits, so the number of parts must not exceed 127.
            owner.split_count = std::int8_t(parts.size());
            for (auto [account, amount] : parts) {
                TransactionRecord& m = load(checking, account->acc_no, bookDay(2005, 6, 1), amount, 0, "part");
                m.split_owner = owner.trn_no;
                m.split_acc = checking.acc_no;
            }
            return owner;
        }

        AccountRecord &checking, &groceries, &rent;
    };

    TEST_F(BookSplitTest, ANewSplitTakesMembersUntilTheyBalanceThenStartsTheNextTransaction)
    {
        open(checking);
        book.add();
        // The cells are typed in the order date, item, account, sub-category, number and debit.
        // Members start at the item instead, which is why typeMember() checks for that column
        // first.
        EXPECT_TRUE(type("15-Jun-05", FinishKey::Tab));
        EXPECT_TRUE(type("Market", FinishKey::Tab));
        // Choosing the SPLIT entry as the account, in any case, is what makes the stored row an
        // owner and starts member entry after Enter.
        EXPECT_TRUE(type("split", FinishKey::Tab));
        EXPECT_TRUE(type("", FinishKey::Tab));
        EXPECT_TRUE(type(surface.editor[BookColumns::Num], FinishKey::Tab));
        EXPECT_TRUE(type("50.00", FinishKey::Enter));

        TransactionRecord* owner = book.rowAt(0);
        EXPECT_EQ(owner->is_split, 1);
        EXPECT_EQ(owner->src_acc, kSplitAccount);
        EXPECT_EQ(book.entryMode(), EntryMode::SplitEntry);
        EXPECT_EQ(ui.statuses.back(), "Enter SPLIT transactions, completed when balanced to owner transaction");
        ASSERT_EQ(book.rowCount(), 2);
        EXPECT_EQ(book.currentRow(), 1);
        // The first member is offered the owner's whole amount, and each later one what is still
        // open: after 30 of the 50, the next debit proposed is 20.
        EXPECT_EQ(book.currentTransaction()->debit, 50.0);
        EXPECT_EQ(book.cellText(1, BookColumns::Num), " S ");

        // No other row can be chosen while members are entered.
        EXPECT_EQ(book.selectRow(0, false, 0), 0);

        typeMember("vegetables", "gro", "30");
        EXPECT_EQ(book.entryMode(), EntryMode::SplitEntry);
        EXPECT_EQ(book.currentTransaction()->debit, 20.0);
        typeMember("rent share", "rent", "20");

        // The whole list is searched because the next transaction has already begun, and its
        // statuses may follow this one.
        EXPECT_NE(std::find(ui.statuses.begin(), ui.statuses.end(), "Finished SPLIT Transactions"), ui.statuses.end());
        EXPECT_EQ(book.entryMode(), EntryMode::Adding);
        EXPECT_EQ(owner->split_count, 2);
        // Drops the new transaction that was started automatically, leaving the owner and its two
        // members as the three rows.
        book.escape();
        EXPECT_EQ(book.rowCount(), 3);
        EXPECT_NEAR(checking.balance, 950, 0.001);
        EXPECT_NEAR(groceries.balance, -30, 0.001);
        EXPECT_NEAR(rent.balance, -20, 0.001);
        expectBalancesConsistent();
    }

    TEST_F(BookSplitTest, SplittingAnExistingPaymentIntoTwoParts)
    {
        TransactionRecord& payment = load(checking, groceries.acc_no, bookDay(2005, 6, 1), 100, 0, "Market");
        open(checking);
        book.splitCommand();
        EXPECT_EQ(payment.is_split, 1);
        EXPECT_EQ(book.entryMode(), EntryMode::SplitEntry);
        const TransactionRecord* first = book.currentTransaction();
        // The payment itself becomes the owner, and its former account moves to the first member
        // along with the full 100. The second member is offered the remaining 40 but no account,
        // shown as src_acc 0.
        EXPECT_EQ(first->src_acc, groceries.acc_no);
        EXPECT_EQ(first->debit, 100.0);

        typeMember("food", "", "60");
        EXPECT_EQ(book.currentTransaction()->debit, 40.0);
        EXPECT_EQ(book.currentTransaction()->src_acc, 0);
        typeMember("rent", "rent", "40");

        // This split began with a command and not with add(), so the book returns to Idle instead
        // of starting another transaction.
        EXPECT_EQ(book.entryMode(), EntryMode::Idle);
        EXPECT_EQ(ui.statuses.back(), "Ready");
        EXPECT_EQ(book.presplitCopy().acc, 0);
        EXPECT_EQ(members(payment), 2);
        EXPECT_NEAR(checking.balance, 900, 0.001);
        EXPECT_NEAR(groceries.balance, -60, 0.001);
        EXPECT_NEAR(rent.balance, -40, 0.001);
        expectBalancesConsistent();
    }

    TEST_F(BookSplitTest, EscOnTheFirstMemberOfAConvertedTransactionRestoresIt)
    {
        TransactionRecord& payment = load(checking, groceries.acc_no, bookDay(2005, 6, 1), 100, 0, "Market");
        open(checking);
        // A copy by value, because payment refers to the live record that the split changes.
        const TransactionRecord before = payment;
        book.splitCommand();
        book.escape();
        EXPECT_EQ(book.entryMode(), EntryMode::Idle);
        EXPECT_EQ(book.rowCount(), 1);
        EXPECT_EQ(payment.is_split, 0);
        EXPECT_EQ(payment.src_acc, groceries.acc_no);
        // The stored record is checked as well as the one in memory, so the undo must also have
        // been written back.
        EXPECT_EQ(store.transactions[payment.trn_no].src_acc, groceries.acc_no);
        EXPECT_EQ(payment.debit, before.debit);
        EXPECT_NEAR(groceries.balance, -100, 0.001);
        expectBalancesConsistent();
    }

    TEST_F(BookSplitTest, EscOnTheFirstMemberOfANewSplitDeletesMemberAndOwner)
    {
        open(checking);
        book.add();
        EXPECT_TRUE(type("15-Jun-05", FinishKey::Tab));
        EXPECT_TRUE(type("Market", FinishKey::Tab));
        EXPECT_TRUE(type("split", FinishKey::Tab));
        EXPECT_TRUE(type("", FinishKey::Tab));
        EXPECT_TRUE(type("", FinishKey::Tab));
        EXPECT_TRUE(type("50", FinishKey::Enter));
        ASSERT_EQ(book.entryMode(), EntryMode::SplitEntry);
        // Unlike a converted payment, this owner has no earlier state to go back to, so Esc
        // removes it together with the unfinished member and Checking is at 1000 again.
        book.escape();
        EXPECT_EQ(book.entryMode(), EntryMode::Idle);
        EXPECT_EQ(book.rowCount(), 0);
        EXPECT_EQ(db.transactions.size(), 0);
        EXPECT_NEAR(checking.balance, 1000, 0.001);
        expectBalancesConsistent();
    }

    TEST_F(BookSplitTest, EscAfterTwoStoredMembersGivesTheRemainderToOneOfThem)
    {
        open(checking);
        book.add();
        EXPECT_TRUE(type("15-Jun-05", FinishKey::Tab));
        EXPECT_TRUE(type("Market", FinishKey::Tab));
        EXPECT_TRUE(type("split", FinishKey::Tab));
        EXPECT_TRUE(type("", FinishKey::Tab));
        EXPECT_TRUE(type("", FinishKey::Tab));
        EXPECT_TRUE(type("50", FinishKey::Enter));
        typeMember("a", "gro", "30");
        // 30 + 10 leaves 10 of the 50 open, so a third member is being entered when Esc is
        // pressed.
        typeMember("b", "rent", "10");
        ASSERT_EQ(book.entryMode(), EntryMode::SplitEntry);
        book.escape();
        EXPECT_NE(std::find(ui.statuses.begin(), ui.statuses.end(), "SPLIT Transaction aborted"), ui.statuses.end());
        TransactionRecord* owner = book.rowAt(0);
        EXPECT_EQ(members(*owner), 2);
        // Either member may take the open 10: 40 and 10 or 30 and 20 both add up to 50, so only
        // the sum is checked.
        EXPECT_NEAR(groceries.balance + rent.balance, -50, 0.001);
        expectBalancesConsistent();
    }

    TEST_F(BookSplitTest, SplitOnAnOwnerAddsAMemberWhoseAmountIsTakenFromAnother)
    {
        TransactionRecord& owner = storedSplit(100, { { &groceries, 60 }, { &rent, 40 } });
        open(checking);
        book.splitCommand();
        ASSERT_EQ(book.entryMode(), EntryMode::SplitEntry);
        // The stored members already cover the 100, so nothing is left to offer.
        EXPECT_EQ(book.currentTransaction()->debit, 0.0);
        typeMember("extra", "gro", "10");
        EXPECT_EQ(book.entryMode(), EntryMode::Idle);
        EXPECT_EQ(owner.split_count, 3);
        EXPECT_NEAR(checking.balance, 900, 0.001);
        // The 10 for the new member comes out of an existing one, so the three still add up to
        // 100. Only the sum is checked, which holds whichever member gave it up.
        EXPECT_NEAR(groceries.balance + rent.balance, -100, 0.001);
        expectBalancesConsistent();
    }

    TEST_F(BookSplitTest, RefusedSplits)
    {
        TransactionRecord& budget = load(groceries, kBudgetAccount, bookDay(2005, 6, 1), 0, 100, "Budget Allocation");
        storedSplit(100, { { &groceries, 60 }, { &rent, 40 } });
        open(groceries);
        // Makes sure the budget row is the one that the first splitCommand() acts on.
        ASSERT_EQ(book.rowAt(0), &budget);
        book.splitCommand();
        // Taking the messages also empties the list, so the second check below sees only the
        // refusal of the member row. That row can be split only from the book of its owner's
        // account.
        EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "Cannot split this transaction" });
        book.selectRow(1, false, 0);
        book.splitCommand();
        EXPECT_EQ(ui.takeMessages(),
                  std::vector<std::string> { "Must be in account 'Checking' to split this transaction" });
        EXPECT_EQ(book.entryMode(), EntryMode::Idle);
        expectBalancesConsistent();
    }

} // namespace
} // namespace kestrava::test
