/*
 * Runs transaction searches against a small ledger and checks the resulting list. A search takes
 * the criteria, walks the chosen accounts and reports problems through the test's ui; its rows
 * then go into a results object that adds a totals row when there is more than one. That object is
 * also the way back to the ledger: it finds the live transaction behind a row, changes it and
 * brings its own copy and the totals up to date. A row is shown from the side of the searched
 * account, whichever side the live record is on.
 */
#include "reports/TransactionSearch.h"
#include "reports/SearchResults.h"

#include "book/CommandDialogs.h"
#include "tests/reports/ReportsFixture.h"

namespace kestrava::test {
namespace {

    // Builds on the shared household ledger, where checking holds four transactions: a deposit of
    // 1000 and debits of 120.5, 90 and 200.
    class TransactionSearchTest : public ReportsFixture
    {
    protected:
        // An empty account list counts as no account chosen, not as all of them, so a search over
        // everything has to name each account.
        SearchCriteria allAccounts() const
        {
            SearchCriteria c;
            for (const AccountRecord* a : db.accounts.range())
                c.accounts.push_back(a->acc_no);
            return c;
        }

        SearchResults run(const SearchCriteria& criteria)
        {
            TransactionSearch search(db, ledger, formats);
            return SearchResults(search.run(criteria, ui));
        }

        // The totals row is part of rows(), so expected lists with two or more hits end with the
        // totals text.
        std::vector<std::string> items(const SearchResults& results) const
        {
            std::vector<std::string> out;
            for (const TransactionRecord& t : results.rows())
                out.emplace_back(fieldText(t.item));
            return out;
        }
    };

    TEST_F(TransactionSearchTest, TransferBetweenTwoSearchedAccountsIsListedOnceFromTheFirst)
    {
        SearchCriteria c = allAccounts();
        // The text is matched anywhere in the item and without regard to case, so this finds "To
        // savings". Both its accounts are searched, yet it must be listed once.
        c.item = "SAVINGS";
        const SearchResults results = run(c);
        ASSERT_EQ(results.rowCount(), 1);
        EXPECT_FALSE(results.hasTotals());
        EXPECT_EQ(results.row(0).acc, checking.acc_no);
        EXPECT_EQ(results.row(0).src_acc, savings.acc_no);
        EXPECT_DOUBLE_EQ(results.row(0).debit, 200);
    }

    TEST_F(TransactionSearchTest, SearchedFromTheOtherSideTheTransferIsReHomed)
    {
        SearchCriteria c;
        c.accounts = { savings.acc_no };
        const SearchResults results = run(c);
        ASSERT_EQ(results.rowCount(), 1);
        EXPECT_EQ(results.row(0).acc, savings.acc_no);
        EXPECT_EQ(results.row(0).src_acc, checking.acc_no);
    }

    TEST_F(TransactionSearchTest, TwoResultsGetATotalsRowWithTheirSums)
    {
        SearchCriteria c;
        c.accounts = { checking.acc_no };
        // "in" occurs in "Cinema" and "To savings" but in neither "Grocer" nor "Pay January",
        // which gives exactly two hits with debits of 90 + 200 = 290.
        c.item = "in";
        const SearchResults results = run(c);
        EXPECT_EQ(items(results),
                  (std::vector<std::string> { "Cinema", "To savings", TransactionSearch::kTotalsItem }));
        EXPECT_TRUE(results.isTotalsRow(2));
        EXPECT_DOUBLE_EQ(results.row(2).debit, 290);
        EXPECT_EQ(results.foundText(), "2 Transactions found.");
        EXPECT_EQ(results.cellText(db, formats, 2, SearchResults::colDate), "");
        EXPECT_EQ(results.cellText(db, formats, 2, SearchResults::colDebit), "290.00");
    }

    TEST_F(TransactionSearchTest, HidingOneOfTwoRemovesTheTotalsRowAndASingleResultCannotBeHidden)
    {
        SearchCriteria c;
        c.accounts = { checking.acc_no };
        c.item = "in";
        SearchResults results = run(c);
        EXPECT_FALSE(results.hide(2)); // the totals row
        EXPECT_TRUE(results.hide(0));
        EXPECT_EQ(items(results), (std::vector<std::string> { "To savings" }));
        // One result is left, and the last one stays in the list.
        EXPECT_FALSE(results.hide(0));
    }

    TEST_F(TransactionSearchTest, HidingRecomputesTheTotals)
    {
        SearchCriteria c;
        c.accounts = { checking.acc_no };
        SearchResults results = run(c);
        ASSERT_EQ(results.foundCount(), 4);
        results.hide(0);
        double debit = 0;
        // foundCount() leaves out the totals row, so the loop adds up just the transactions; the
        // totals row itself is reached through back(), as its index moves when a row is hidden.
        for (int i = 0; i < results.foundCount(); ++i)
            debit += results.row(i).debit;
        EXPECT_DOUBLE_EQ(results.rows().back().debit, debit);
    }

    TEST_F(TransactionSearchTest, AmountCriteriaCompareWithTheDebit)
    {
        struct Case
        {
            std::string from, to;
            std::vector<std::string> found;
        };
        // Both bounds are inclusive, as the 120.50 to 120.50 case shows, and an empty bound sets
        // no limit. The deposit has a debit of 0, so it passes when there is no lower bound.
        const Case cases[] = {
            { "10",
              "",
              { "Grocer", "Cinema", "To savings", TransactionSearch::kTotalsItem } }, // the 1,000 deposit has no debit
            { "", "100", { "Pay January", "Cinema", TransactionSearch::kTotalsItem } },
            { "120.50", "120.50", { "Grocer" } },
            { "abc", "0", { "Pay January" } }, // not an amount counts as 0
        };
        for (const Case& k : cases) {
            SearchCriteria c;
            c.accounts = { checking.acc_no };
            c.amountFrom = k.from;
            c.amountTo = k.to;
            SearchResults results = run(c);
            // The search order is not what is tested here; sorting puts the hits in the order of
            // the expected lists.
            results.sort(ledger, 1, false);
            EXPECT_EQ(items(results), k.found) << k.from << ".." << k.to;
        }
    }

    TEST_F(TransactionSearchTest, FlagCriterion)
    {
        checking.trns[1]->flag = 'X';
        struct Case
        {
            std::string flag;
            std::size_t found;
        };
        // The flag is compared without regard to case. A blank finds the three transactions
        // without a flag, while an empty string switches the criterion off and finds all four.
        for (const Case& k : { Case { "x", 1 }, Case { "X", 1 }, Case { " ", 3 }, Case { "", 4 } }) {
            SearchCriteria c;
            c.accounts = { checking.acc_no };
            c.flag = k.flag;
            EXPECT_EQ(std::size_t(run(c).foundCount()), k.found) << "'" << k.flag << "'";
        }
    }

    TEST_F(TransactionSearchTest, ReconciledStateHideBudgetAndSubCategory)
    {
        // This becomes the one unreconciled transaction in the two accounts, so the search for
        // Reconciled::No must find it alone.
        fun.trns[0]->reconciled = 0;
        setField(food.trns[1]->sub_cat, "Weekly Shop");
        SearchCriteria c;
        c.accounts = { food.acc_no, fun.acc_no };
        c.reconciled = SearchCriteria::Reconciled::No;
        EXPECT_EQ(run(c).foundCount(), 1);
        c.reconciled = SearchCriteria::Reconciled::Either;
        c.hideBudget = true;
        // Hits come account by account, not by date: Market of 20 January stands before Cinema of
        // 12 January because food is searched before fun.
        EXPECT_EQ(items(run(c)),
                  (std::vector<std::string> { "Grocer", "Market", "Cinema", TransactionSearch::kTotalsItem }));
        // hideBudget is still set; the criteria add up, and a hit has to meet all that are filled
        // in.
        c.subCategory = "weekly";
        EXPECT_EQ(run(c).foundCount(), 1);
    }

    TEST_F(TransactionSearchTest, NoAccountAndNothingFoundAreTold)
    {
        SearchCriteria c;
        EXPECT_EQ(run(c).rowCount(), 0);
        c = allAccounts();
        c.item = "nothing like this";
        EXPECT_EQ(run(c).rowCount(), 0);
        // The messages gather over both searches, so their order also shows which search gave
        // which.
        EXPECT_EQ(ui.takeMessages(),
                  (std::vector<std::string> { TransactionSearch::kNoAccount, TransactionSearch::kNothingFound }));
    }

    TEST_F(TransactionSearchTest, SortingByAccountToOrdersByNameAndKeepsTheTotalsLast)
    {
        SearchCriteria c;
        c.accounts = { checking.acc_no };
        SearchResults results = run(c);
        results.sort(ledger, 2, false);
        std::vector<std::string> to;
        for (int i = 0; i < results.rowCount(); ++i)
            to.push_back(results.cellText(db, formats, i, SearchResults::colAccountTo));
        // The totals row has an empty account name, which would sort first by text; it must stay
        // last all the same.
        EXPECT_EQ(to, (std::vector<std::string> { "Food", "Fun", "Savings", "Wages", "" }));
        EXPECT_TRUE(results.isTotalsRow(4));
        EXPECT_EQ(fieldText(results.rows().back().item), TransactionSearch::kTotalsItem);
    }

    TEST_F(TransactionSearchTest, ReconcileChangesTheLiveTransactionSeenFromTheOtherSide)
    {
        SearchCriteria c;
        c.accounts = { savings.acc_no };
        SearchResults results = run(c);
        TransactionRecord* live = results.live(db, 0);
        ASSERT_NE(live, nullptr);
        // The live record may be held from the checking side while the row shows savings. Its side
        // is noted here because reconciling must not leave the record turned round.
        const std::int16_t owner = live->acc;
        const int writes = store.transactionWrites;
        // Earlier hints are dropped so that those found below can only come from reconcile().
        observer.hints.clear();
        results.reconcile(ledger, db, { 0 }, false);
        EXPECT_EQ(live->reconciled, 0);
        EXPECT_EQ(live->acc, owner); // still read from the side it was on
        EXPECT_EQ(results.row(0).reconciled, 0);
        EXPECT_EQ(results.row(0).acc, savings.acc_no);
        EXPECT_FALSE(observer.hints.empty());
        // The transfer belongs to two accounts but is a single record, so it is written once.
        EXPECT_EQ(store.transactionWrites, writes + 1);
    }

    TEST_F(TransactionSearchTest, ModifySelectedChangesFilledFieldsAndRebalances)
    {
        SearchCriteria c;
        c.accounts = { checking.acc_no };
        c.item = "in";
        SearchResults results = run(c);
        ModifyFields f;
        f.subCategory = "Misc";
        f.debit = "95";
        f.flag = "Q";
        const double before = checking.balance;
        // Row 2 is the totals row; selecting it along with the others must do no harm, and its sum
        // is worked out anew. Only the filled fields are applied, so the items and dates keep
        // their values.
        results.modify(ledger, db, formats, { 0, 1, 2 }, f);
        for (int row : { 0, 1 }) {
            EXPECT_EQ(fieldText(results.row(row).sub_cat), "Misc");
            EXPECT_EQ(results.row(row).flag, 'Q');
            EXPECT_DOUBLE_EQ(results.row(row).debit, 95);
        }
        // The old debits of 200 and 90 are given back and two of 95 are taken, so the balance
        // rises by 100.
        EXPECT_DOUBLE_EQ(checking.balance, before + 200 + 90 - 190);
        EXPECT_DOUBLE_EQ(results.rows().back().debit, 190);
    }

    TEST_F(TransactionSearchTest, RefreshTakesThePresentStateOfAListedTransaction)
    {
        SearchCriteria c;
        c.accounts = { savings.acc_no };
        SearchResults results = run(c);
        TransactionRecord* live = results.live(db, 0);
        // Changes the ledger's record behind the back of the results, whose row keeps the old text
        // until refresh() copies it again. refresh() returns the index of the row it updated.
        setField(live->item, "Renamed");
        EXPECT_EQ(results.refresh(ledger, db, *live), 0);
        EXPECT_EQ(fieldText(results.row(0).item), "Renamed");
        EXPECT_EQ(results.row(0).acc, savings.acc_no);
    }

    TEST_F(TransactionSearchTest, FindLooksThroughTheShownCells)
    {
        SearchCriteria c;
        c.accounts = { checking.acc_no };
        SearchResults results = run(c);
        const auto shown = SearchResults::columns(true);
        EXPECT_EQ(results.find(db, formats, shown, 0, "cinema"), 2);
        // The search begins at the given row and does not wrap round: Cinema is in row 2, so
        // starting from 3 finds nothing and gives -1.
        EXPECT_EQ(results.find(db, formats, shown, 3, "cinema"), -1);
        EXPECT_EQ(results.find(db, formats, shown, 0, "savings"), 3);
    }

} // namespace
} // namespace kestrava::test
