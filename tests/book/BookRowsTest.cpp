/*
 * Checks what the account book shows for records already in the database: column indexes, cell
 * texts, colours, pick lists and the current account. Most tests put transactions in with load()
 * and then call open(), so the rows come from stored records instead of typed cells. One loaded
 * transaction appears in the books of both its accounts, and several tests open one side after the
 * other to see the same record turned round. The remaining tests call the column, colour and list
 * rules directly or send the book update hints.
 */
#include "BookFixture.h"

#include "book/BookCells.h"
#include "book/EntryLists.h"

namespace kestrava::test {
namespace {

    class BookRowsTest : public BookFixture
    {
    protected:
        BookRowsTest()
            : checking(addAccount("Checking", 'C'))
            , bank(addAccount("Bank", 'B'))
            , groceries(addAccount("Groceries", 'E'))
            , rent(addAccount("Rent", 'E'))
            , salary(addAccount("Salary", 'I'))
            , house(addAccount("House", 'A'))
            , visa(addAccount("Visa", 'V'))
        {
        }
        // Members are initialized in this order whatever the constructor's list says, so this is
        // also the order in which the accounts are added. The expected account lists further down
        // follow it.
        AccountRecord &checking, &bank, &groceries, &rent, &salary, &house, &visa;
    };

    // With the argument 1 the Flag column, index 5 in the full list, is left out and the later
    // columns close up: Debit is found at 5 and Credit at 6, while Num stays at 4. With 0 the Flag
    // keeps its place.
    TEST_F(BookRowsTest, VisibleIndexesSkipTheHiddenFlagColumn)
    {
        EXPECT_EQ(BookColumns::visibleCount(1), 9);
        EXPECT_EQ(BookColumns::idOf(5, 1), BookColumns::Debit);
        EXPECT_EQ(BookColumns::idOf(5, 0), BookColumns::Flag);
        EXPECT_EQ(BookColumns::idOf(4, 1), BookColumns::Num);
        // Nine visible columns have the indexes 0 to 8, so 9 is the first one without a column.
        // The same -1 answers for a column that is hidden.
        EXPECT_EQ(BookColumns::idOf(9, 1), -1);
        EXPECT_EQ(BookColumns::visibleIndexOf(BookColumns::Credit, 1), 6);
        EXPECT_EQ(BookColumns::visibleIndexOf(BookColumns::Flag, 1), -1);
        EXPECT_EQ(BookColumns::visible(1).size(), 9u);
        EXPECT_EQ(BookColumns::all()[9].title, "Balance");
    }

    TEST_F(BookRowsTest, SplitOwnerAndMembersSeenFromEitherSide)
    {
        TransactionRecord& owner = load(checking, kSplitAccount, bookDay(2005, 6, 1), 100, 0, "Market");
        owner.is_split = 1;
        owner.split_count = 3;
        for (auto [source, amount] : { std::pair { &groceries, 50.0 }, { &rent, 30.0 }, { &visa, 20.0 } }) {
            TransactionRecord& m = load(checking, source->acc_no, bookDay(2005, 6, 1), amount, 0);
            // These two fields tie the member to its owner and to the owner's account. They let
            // the book of Checking treat it as part of the split, while Groceries treats the same
            // record as an ordinary row.
            m.split_owner = owner.trn_no;
            m.split_acc = checking.acc_no;
        }
        checking.start_bal = 500;
        open(checking);
        ASSERT_EQ(book.rowCount(), 4);
        EXPECT_EQ(book.cellText(0, BookColumns::Account), "SPLIT");
        // 500 - 100 = 400: the owner carries the whole amount. The members (50 + 30 + 20) leave
        // their balance cells blank, since counting them as well would take the 100 off twice.
        EXPECT_EQ(book.cellText(0, BookColumns::Balance), "400.00");
        for (int row = 1; row < 4; ++row) {
            EXPECT_EQ(book.cellText(row, BookColumns::Num), " S ");
            EXPECT_EQ(book.cellText(row, BookColumns::Balance), "");
        }
        EXPECT_EQ(book.cellText(1, BookColumns::Account), "Groceries");
        EXPECT_EQ(ui.statuses.back(), "4 Transactions.");

        // Seen from Groceries the member does count, 200 - 50 = 150, and its account cell names
        // Checking instead of SPLIT.
        groceries.start_bal = 200;
        open(groceries);
        ASSERT_EQ(book.rowCount(), 1);
        EXPECT_EQ(book.cellText(0, BookColumns::Account), "Checking");
        EXPECT_EQ(book.cellText(0, BookColumns::Balance), "150.00");
    }

    TEST_F(BookRowsTest, SameSideTransfersSwapColumnsBetweenTheTwoBooks)
    {
        // Checking and Bank are on the same side, so the 40 debited in one is a credit in the
        // other. Groceries is an expense account, where the 25 stays in the debit column.
        load(checking, bank.acc_no, bookDay(2005, 6, 2), 40, 0, "to savings");
        load(checking, groceries.acc_no, bookDay(2005, 6, 3), 25, 0, "food");
        open(bank);
        EXPECT_EQ(book.cellText(0, BookColumns::Credit), "40.00");
        EXPECT_EQ(book.cellText(0, BookColumns::Debit), "0.00");
        open(groceries);
        EXPECT_EQ(book.cellText(0, BookColumns::Debit), "25.00");
        EXPECT_EQ(book.cellText(0, BookColumns::Account), "Checking");
    }

    TEST_F(BookRowsTest, EmptyAccountAndIncomeBalance)
    {
        open(rent);
        EXPECT_EQ(book.rowCount(), 0);
        EXPECT_FALSE(BookCells::balanceShown(salary));
        EXPECT_FALSE(BookCells::balanceShown(db.accounts.budget()));
        EXPECT_TRUE(BookCells::balanceShown(checking));
        // Emptied so that front() is the first status caused by the hint and not one left over
        // from open().
        ui.statuses.clear();
        book.onUpdate(CKvHint { CKvHint::hintAccountSwitched, -1, rent.acc_no });
        EXPECT_EQ(ui.statuses.front(), "0 Transactions.");
    }

    TEST_F(BookRowsTest, RowColours)
    {
        // The second flag wins: the row is white and black although the other two flags are set as
        // well.
        EXPECT_EQ(BookCells::colours(3, true, true, true), (RowColours { { 255, 255, 255 }, { 0, 0, 0 } }));
        EXPECT_EQ(BookCells::colours(3, true, false, false), (RowColours { { 200, 200, 200 }, { 0, 0, 45 } }));
        EXPECT_EQ(BookCells::colours(3, true, false, true), (RowColours { { 250, 245, 180 }, { 0, 0, 45 } }));
        // With the first two flags clear the background depends on the row number, so rows 3 and 4
        // differ. The third flag then changes the colour again.
        EXPECT_EQ(BookCells::colours(3, false, false, false).background, (Rgb { 224, 239, 224 }));
        EXPECT_EQ(BookCells::colours(4, false, false, false).background, (Rgb { 241, 250, 241 }));
        EXPECT_EQ(BookCells::colours(4, false, false, true).background, (Rgb { 247, 240, 208 }));
    }

    TEST_F(BookRowsTest, AccountListFollowsTheTypeRule)
    {
        using List = std::vector<std::string>;
        // This test never calls open(), so the accounts inside the date range are gathered here
        // before the lists are asked for.
        db.accounts.rebuildRange(db.range);
        EXPECT_EQ(EntryLists::accountList(db.accounts, checking),
                  (List { "SPLIT", "Checking", "Bank", "Groceries", "Rent", "Salary", "House", "Visa", "BUDGET" }));
        // An asset account gains ASSET at the front and loses the two expense accounts and Visa.
        // The rule works both ways: the list for Groceries below lacks only House.
        EXPECT_EQ(EntryLists::accountList(db.accounts, house),
                  (List { "ASSET", "SPLIT", "Checking", "Bank", "Salary", "House", "BUDGET" }));
        EXPECT_EQ(EntryLists::accountList(db.accounts, groceries),
                  (List { "SPLIT", "Checking", "Bank", "Groceries", "Rent", "Salary", "Visa", "BUDGET" }));
    }

    TEST_F(BookRowsTest, SubCategoriesSkipTextsThatAnEntryAlreadyBeginsWith)
    {
        // "food" is dropped because "Food store" begins with it when case is ignored, and "apples"
        // because "Apples" is there already. The empty text adds nothing, and "Apples" comes first
        // although it was loaded later.
        load(checking, groceries.acc_no, bookDay(2005, 6, 1), 1, 0, "a", "Food store");
        load(checking, groceries.acc_no, bookDay(2005, 6, 2), 1, 0, "b", "food");
        load(checking, groceries.acc_no, bookDay(2005, 6, 3), 1, 0, "c", "");
        load(checking, groceries.acc_no, bookDay(2005, 6, 4), 1, 0, "d", "Apples");
        load(checking, groceries.acc_no, bookDay(2005, 6, 5), 1, 0, "e", "apples");
        open(checking);
        EXPECT_EQ(surface.subCategories, (std::vector<std::string> { "Apples", "Food store" }));
    }

    TEST_F(BookRowsTest, StartTakesTheSavedAccountAndSavesItBack)
    {
        ledger.recalculate(true);
        // The saved text need not be a full name: "gro" finds Groceries by its beginning, ignoring
        // case. Saving writes the whole name, as "Bank" shows below.
        settings.setString("Account Book", "Account", "gro");
        book.start();
        ASSERT_NE(book.currentAccount(), nullptr);
        EXPECT_EQ(book.currentAccount()->acc_no, groceries.acc_no);
        document.setCurrentAccount(bank.acc_no);
        book.onUpdate(CKvHint { CKvHint::hintAccountSwitched, -1, bank.acc_no });
        book.saveAccountSetting();
        EXPECT_EQ(settings.getString("Account Book", "Account", ""), "Bank");

        // A text that fits no account makes start() fall back to the first account in the range.
        settings.setString("Account Book", "Account", "nothing like it");
        book.start();
        EXPECT_EQ(book.currentAccount(), db.accounts.range().front());
    }

    TEST_F(BookRowsTest, AnAccountClosedForTheWholeRangeBecomesNone)
    {
        AccountRecord& old = addAccount("Old", 'B', bookDay(2000, 1, 1), bookDay(2004, 1, 1));
        open(old);
        // The range now begins a year after the account closed. The recalculation has to come
        // before the reload hint, so that the book looks for its account in the new range.
        db.range.from = bookDay(2005, 1, 1);
        ledger.recalculate(true);
        book.onUpdate(CKvHint { CKvHint::hintReload, -1, 0 });
        // The old account left the range: no account is shown rather than another one.
        EXPECT_EQ(book.currentAccount(), nullptr);
        EXPECT_EQ(book.rowCount(), 0);
    }

} // namespace
} // namespace kestrava::test
