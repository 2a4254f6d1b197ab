/*
 * Drives the transaction entry of an account book from typed cells to stored records, using a
 * scripted user interface in place of real windows. A test first sets up accounts and loaded
 * transactions, then opens an account, starts an entry with add or selectRow, and feeds cells
 * through type or by writing straight into the surface's editor texts. The outcome is read back
 * from the book's rows and entry mode, from the store, and from the messages and questions that
 * the interface recorded. Setup has to come before open, and a scripted answer has to be queued
 * before the call that asks the question. Many tests finish by checking that the balances still
 * agree with the transactions.
 */
#include "BookFixture.h"

#include "book/CompletionRules.h"
#include "book/EntryLists.h"
#include "tests/support/FieldWidthTexts.h"

#include <cstring>

namespace kestrava::test {
namespace {

    // Holds four accounts by reference for the life of a test, so these must stay valid while a
    // test adds further accounts. The members are declared in the order of the initializer list,
    // which is also the order in which the accounts are created.
    class BookEntryTest : public BookFixture
    {
    protected:
        BookEntryTest()
            : checking(addAccount("Checking", 'C'))
            , groceries(addAccount("Groceries", 'E'))
            , gas(addAccount("Gasoline", 'E'))
            , salary(addAccount("Salary", 'I'))
        {
            // These starting values feed the numbers expected below: the next check number is
            // 1041, and a payment of 25 takes Checking from 1000 to 975 and Groceries from 300 to
            // 275.
            checking.last_check_no = 1040;
            checking.start_bal = 1000;
            groceries.start_bal = 300;
        }

        // Returns a copy of the text, so comparisons go by content and a result does not change
        // when the record is edited later.
        std::string item(const TransactionRecord& t) { return std::string(fieldText(t.item)); }

        AccountRecord &checking, &groceries, &gas, &salary;
    };

    TEST_F(BookEntryTest, APaymentTypedFromDateToDebitIsStoredWithTheNextCheckNumber)
    {
        open(checking);
        ASSERT_TRUE(book.add());
        EXPECT_EQ(book.entryMode(), EntryMode::Adding);
        ASSERT_EQ(book.rowCount(), 1);
        EXPECT_EQ(surface.shown.columnId, BookColumns::Date);

        EXPECT_TRUE(type("15-Jun-05", FinishKey::Tab));
        EXPECT_TRUE(type("Corner shop", FinishKey::Tab));
        EXPECT_EQ(surface.remembered, std::vector<std::string> { "Corner shop" });
        // A beginning in lower case is enough to find Groceries. Leaving the cell sets both the
        // account and the check number, 1040 + 1, on the record before anything is stored.
        EXPECT_TRUE(type("gro", FinishKey::Tab));
        TransactionRecord* t = book.currentTransaction();
        EXPECT_EQ(t->src_acc, groceries.acc_no);
        EXPECT_EQ(t->check_no, 1041);
        // The sub-category may stay empty. The next cell is Num because this entry is a payment to
        // an expense account; a deposit would go straight to Debit.
        EXPECT_TRUE(type("", FinishKey::Tab));
        EXPECT_EQ(book.editColumnId(), BookColumns::Num);
        EXPECT_EQ(surface.shown.text, "1041");
        EXPECT_TRUE(type("1041", FinishKey::Tab));
        EXPECT_EQ(book.editColumnId(), BookColumns::Debit);
        // Enter stores here because the entry now has an account and an amount. Without them it
        // only moves to another cell and type returns false.
        EXPECT_TRUE(type("25.00", FinishKey::Enter));

        // Stored, and the next new transaction is already waiting.
        ASSERT_EQ(store.transactions.size(), 1u);
        const TransactionRecord& stored = store.transactions.begin()->second;
        EXPECT_EQ(stored.check_no, 1041);
        EXPECT_EQ(stored.debit, 25.0);
        EXPECT_EQ(checking.last_check_no, 1041);
        EXPECT_NEAR(checking.balance, 975, 0.001);
        EXPECT_NEAR(groceries.balance, 275, 0.001);
        EXPECT_EQ(book.entryMode(), EntryMode::Adding);
        EXPECT_EQ(book.rowCount(), 2);
        EXPECT_EQ(book.cellText(0, BookColumns::Balance), "975.00");

        // The second row is the waiting new transaction, not a stored one, so escape takes the
        // count from 2 back to 1 and leaves the payment alone.
        book.escape();
        EXPECT_EQ(book.rowCount(), 1);
        EXPECT_TRUE(ui.messages.empty());
        expectBalancesConsistent();
    }

    // Runs the whole entry once for each sample text and expects the stored item to be that text
    // fitted to a width of 60. The label in the trace tells which sample failed.
    TEST_F(BookEntryTest, TypedItemsOfEveryCharacterWidthAreCutAtACharacterBoundary)
    {
        open(checking);
        for (const FieldWidthText& c : fieldWidthTexts(60)) {
            SCOPED_TRACE(c.label);
            ASSERT_TRUE(book.add());
            EXPECT_TRUE(type("15-Jun-05", FinishKey::Tab));
            EXPECT_TRUE(type(c.text, FinishKey::Tab));
            // The pointer has to be taken before the final Enter. After that the current
            // transaction is already the next new one, while this pointer still reaches the stored
            // record.
            TransactionRecord* t = book.currentTransaction();
            ASSERT_NE(t, nullptr);
            EXPECT_TRUE(type("gro", FinishKey::Tab));
            EXPECT_TRUE(type("", FinishKey::Tab));
            EXPECT_TRUE(type("", FinishKey::Tab));
            EXPECT_TRUE(type("1.00", FinishKey::Enter));
            // A file position other than 0 shows that the record was really written, so the item
            // checked next is the stored one.
            EXPECT_NE(t->file_pos, 0);
            expectFitted(item(*t), c.text, 60);
            // Storing has opened another new entry, and add is refused while one is open, so it
            // must be dropped before the next round.
            book.escape();
        }
    }

    TEST_F(BookEntryTest, StoredWindows1252TextsShowAsTheirLetters)
    {
        // In Windows-1252 the byte E9 is é, E8 is è and 96 is an en dash. The cells must show
        // these letters while the record keeps its single bytes.
        TransactionRecord& t
            = load(checking, groceries.acc_no, bookDay(2005, 6, 1), 5, 0, "Caf\xE9 cr\xE8me", "Boissons \x96 chaudes");
        open(checking);
        const int row = book.rowCount() - 1;
        EXPECT_EQ(book.cellText(row, BookColumns::Item), "Café crème");
        EXPECT_EQ(book.cellText(row, BookColumns::SubCat), "Boissons – chaudes");
        EXPECT_EQ(std::string(t.item), "Caf\xE9 cr\xE8me"); // shown decoded, stored as it was
    }

    TEST_F(BookEntryTest, OlderWindows1252NamesAndSubCategoriesCompleteAndMatchAsTheirLetters)
    {
        // The name is stored in Windows-1252, whereas the beginnings typed below are in the
        // encoding of this source. Matching works only if the lists hold decoded names.
        AccountRecord& spending = addAccount("D\xE9penses caf\xE9", 'E');
        load(checking, spending.acc_no, bookDay(2005, 6, 1), 5, 0, "Caf\xE9", "Boissons \x96 chaudes");
        open(checking);
        const std::vector<std::string> accounts = EntryLists::accountList(db.accounts, checking);
        const int entry = CompletionRules::firstMatch(accounts, "Dép");
        // The result is used as an index right after, so a negative value, meaning no match, has
        // to end the test here.
        ASSERT_GE(entry, 0);
        EXPECT_EQ(accounts[std::size_t(entry)], "Dépenses café");
        const std::vector<std::string> subCategories = EntryLists::subCategoryList(checking);
        EXPECT_EQ(subCategories, std::vector<std::string> { "Boissons – chaudes" });
        // The typed beginning runs past the en dash, so a match at index 0 proves that the dash
        // was decoded too and not just the plain letters before it.
        EXPECT_EQ(CompletionRules::firstMatch(subCategories, "Boissons –"), 0);
        // Typed into the book, the beginning of the name finds the account.
        ASSERT_TRUE(book.add());
        EXPECT_TRUE(type("15-Jun-05", FinishKey::Tab));
        EXPECT_TRUE(type("Crêpes", FinishKey::Tab));
        EXPECT_TRUE(type("Dép", FinishKey::Tab));
        EXPECT_EQ(book.currentTransaction()->src_acc, spending.acc_no);
    }

    TEST_F(BookEntryTest, EscRightAfterAddLeavesNothing)
    {
        load(checking, groceries.acc_no, bookDay(2005, 6, 1), 10, 0, "old");
        open(checking);
        // Taken before add, so that the later comparison shows escape removed the new record from
        // the database as well as from the visible rows.
        const int transactions = db.transactions.size();
        ASSERT_TRUE(book.add());
        EXPECT_FALSE(book.canAdd());
        // A second add must fail while the first entry is open; otherwise one escape would leave a
        // row behind.
        EXPECT_FALSE(book.add());
        book.escape();
        EXPECT_EQ(book.entryMode(), EntryMode::Idle);
        EXPECT_EQ(book.rowCount(), 1);
        EXPECT_EQ(db.transactions.size(), transactions);
        EXPECT_FALSE(surface.visible);
        EXPECT_EQ(ui.statuses.back(), "Ready");
        // Nothing had been typed, so the entry is dropped without asking for confirmation.
        EXPECT_TRUE(ui.questions.empty());
        expectBalancesConsistent();
    }

    TEST_F(BookEntryTest, EnterStoresAnEditAtOnceAndEscRestores)
    {
        TransactionRecord& t = load(checking, groceries.acc_no, bookDay(2005, 6, 1), 10, 0, "old");
        open(checking);
        ASSERT_EQ(book.selectRow(0, true, BookColumns::Item), 1);
        EXPECT_EQ(book.entryMode(), EntryMode::Editing);
        EXPECT_TRUE(type("new", FinishKey::Enter));
        EXPECT_EQ(book.entryMode(), EntryMode::Idle);
        EXPECT_EQ(item(store.transactions[t.trn_no]), "new");
        EXPECT_EQ(book.undoKind(), AccountBook::UndoKind::Modify);
        // The undo record holds the transaction as it was before the edit, which is why it still
        // reads "old" after "new" was stored.
        EXPECT_EQ(item(book.undoRecord()), "old");

        book.selectRow(0, true, BookColumns::Item);
        // Writing to the editor directly, without a finishing key, leaves text that the book has
        // not yet taken over. Escape must discard it and keep the item stored by the earlier
        // Enter.
        surface.editor[BookColumns::Item] = "typed but dropped";
        book.escape();
        EXPECT_EQ(item(t), "new");
        EXPECT_EQ(book.entryMode(), EntryMode::Idle);
        expectBalancesConsistent();
    }

    // Raises the first debit from 10 to 15. The balance of row 0 becomes 1000 - 15 = 985 and that
    // of row 1 becomes 985 - 20 = 965, so a change in one row has to carry on into the rows after
    // it.
    TEST_F(BookEntryTest, ChangingTheAmountOfAnEditRecomputesTheRunningBalances)
    {
        load(checking, groceries.acc_no, bookDay(2005, 6, 1), 10, 0, "a");
        load(checking, groceries.acc_no, bookDay(2005, 6, 2), 20, 0, "b");
        open(checking);
        // selectRow takes the position among the visible columns, not a column id. The two can
        // differ for columns such as Debit when the flag column is hidden, hence the conversion.
        book.selectRow(0, true, BookColumns::visibleIndexOf(BookColumns::Debit, 1));
        // Tab finishes the cell but leaves the edit open, so it is the click on the other row that
        // stores it.
        EXPECT_TRUE(type("15", FinishKey::Tab));
        // Clicking another row stores the edit and moves there.
        EXPECT_EQ(book.selectRow(1, false, 0), 1);
        EXPECT_EQ(book.currentRow(), 1);
        EXPECT_EQ(book.cellText(0, BookColumns::Balance), "985.00");
        EXPECT_EQ(book.cellText(1, BookColumns::Balance), "965.00");
        expectBalancesConsistent();
    }

    TEST_F(BookEntryTest, ClickingAnotherRowWhileAddingAsksToAbort)
    {
        load(checking, groceries.acc_no, bookDay(2005, 6, 1), 10, 0, "old");
        open(checking);
        book.add();
        EXPECT_TRUE(type("15-Jun-05", FinishKey::Tab));
        surface.editor[BookColumns::Item] = "half typed";
        // Answers Cancel. The click is then refused with 0, the entry stays open, and the count
        // stays at 2: the loaded row plus the new one.
        ui.expectOkCancel("Abort Current Transaction", false);
        EXPECT_EQ(book.selectRow(0, false, 0), 0);
        EXPECT_EQ(book.entryMode(), EntryMode::Adding);
        EXPECT_EQ(book.rowCount(), 2);

        // The same click answered with OK drops the new row and moves to the loaded one, giving 1.
        // The half typed item is not stored.
        ui.expectOkCancel("Abort Current Transaction", true);
        EXPECT_EQ(book.selectRow(0, false, 0), 1);
        EXPECT_EQ(book.entryMode(), EntryMode::Idle);
        EXPECT_EQ(book.rowCount(), 1);
        EXPECT_EQ(book.currentRow(), 0);
        // Confirms that both scripted questions were really asked; an answer left over would mean
        // a click went through without asking.
        EXPECT_TRUE(ui.scriptDone());
        expectBalancesConsistent();
    }

    // Transactions typed with the same day get date values one apart, so the order of entry
    // survives a sort by date. With equal values the sort could not tell them apart.
    TEST_F(BookEntryTest, ThreeTransactionsAddedOnOneTypedDateKeepTheirOrder)
    {
        open(checking);
        // One add is enough for three entries, because storing an entry opens the next. The escape
        // after the loop removes the fourth, unused one.
        book.add();
        for (const char* name : { "first", "second", "third" }) {
            EXPECT_TRUE(type("20-Jun-05", FinishKey::Tab));
            EXPECT_TRUE(type(name, FinishKey::Tab));
            EXPECT_TRUE(type("gro", FinishKey::Tab));
            EXPECT_TRUE(type("", FinishKey::Tab));
            // Types back the number already proposed in the cell, so the entry keeps it.
            EXPECT_TRUE(type(surface.editor[BookColumns::Num], FinishKey::Tab));
            EXPECT_TRUE(type("1", FinishKey::Enter));
        }
        book.escape();
        ASSERT_EQ(book.rowCount(), 3);
        EXPECT_EQ(book.rowAt(1)->date, book.rowAt(0)->date + 1);
        EXPECT_EQ(book.rowAt(2)->date, book.rowAt(0)->date + 2);
        // Sorting again must leave the names in the order they were typed, which holds only if the
        // date values alone decide it.
        ledger.sortList(checking.trns, 1, false);
        EXPECT_EQ(item(*book.rowAt(0)), "first");
        EXPECT_EQ(item(*book.rowAt(2)), "third");
        EXPECT_EQ(book.nextEntryDate(), book.rowAt(2)->date + 1);
        expectBalancesConsistent();
    }

    TEST_F(BookEntryTest, EnterWalksTheCellsUntilAnAmountAndReturnsToAMissingAccount)
    {
        open(checking);
        book.add();
        // Enter with no amount yet does not store: type returns false and the editor moves on to
        // Item.
        EXPECT_FALSE(type(surface.editor[BookColumns::Date], FinishKey::Enter));
        EXPECT_EQ(book.editColumnId(), BookColumns::Item);
        // Shift+Tab from the date goes round to Credit; Enter there without an account goes back to it.
        book.beginEditColumn(0);
        EXPECT_TRUE(type(surface.editor[BookColumns::Date], FinishKey::Tab, true));
        EXPECT_EQ(book.editColumnId(), BookColumns::Credit);
        // An amount alone is not enough. Enter finds no account, so it stores nothing and opens
        // the Account cell.
        EXPECT_FALSE(type("5", FinishKey::Enter));
        EXPECT_EQ(book.editColumnId(), BookColumns::Account);
        EXPECT_TRUE(type("sal", FinishKey::Tab));
        // A deposit from Income gets a check number, but the cell order skips Num.
        EXPECT_EQ(book.currentTransaction()->check_no, 1041);
        EXPECT_TRUE(type("", FinishKey::Tab));
        EXPECT_EQ(book.editColumnId(), BookColumns::Debit);
        // A zero counts as no amount, so Enter moves on to Credit instead of storing.
        EXPECT_FALSE(type("0", FinishKey::Enter));
        EXPECT_EQ(book.editColumnId(), BookColumns::Credit);
        EXPECT_TRUE(type("5", FinishKey::Enter));
        EXPECT_EQ(book.entryMode(), EntryMode::Adding);
        book.escape();
        // The deposit adds to the opening balance: 1000 + 5 = 1005. The escape before this only
        // drops the next waiting entry.
        EXPECT_NEAR(checking.balance, 1005, 0.001);
        expectBalancesConsistent();
    }

    // Checks the cell order directly on two records that are never added to the book; their source
    // account alone makes one a payment and the other a deposit.
    TEST_F(BookEntryTest, CellOrderWithAndWithoutNumAndFlag)
    {
        TransactionRecord payment;
        payment.src_acc = groceries.acc_no;
        TransactionRecord deposit;
        deposit.src_acc = salary.acc_no;
        open(checking);
        // Gives the hide setting, the record and a starting cell, then the cells expected after
        // and before it. A deposit skips cell 4, the check number, both ways: 3 leads to 5 and 5
        // leads back to 3. The order wraps at the ends: the last cell is 6 with the flag column
        // hidden and 7 with it shown.
        struct Case
        {
            int hide;
            const TransactionRecord* t;
            int from, next, previous;
        };
        for (const Case& c :
             { Case { 1, &payment, 3, 4, 2 }, Case { 1, &deposit, 3, 5, 2 }, Case { 1, &payment, 5, 6, 4 },
               Case { 1, &deposit, 5, 6, 3 }, Case { 1, &payment, 6, 0, 5 }, Case { 1, &payment, 0, 1, 6 },
               Case { 0, &payment, 7, 0, 6 }, Case { 0, &payment, 0, 1, 7 }, Case { 0, &deposit, 3, 5, 2 } }) {
            book.setHideFlag(c.hide);
            EXPECT_EQ(book.nextCell(c.from, *c.t), c.next) << c.hide << " " << c.from;
            EXPECT_EQ(book.previousCell(c.from, *c.t), c.previous) << c.hide << " " << c.from;
        }
    }

    TEST_F(BookEntryTest, FlagAndNumCellsWithTheFlagColumnShown)
    {
        TransactionRecord& t = load(checking, groceries.acc_no, bookDay(2005, 6, 1), 10, 0, "old");
        open(checking);
        book.setHideFlag(0);
        // Only the field belonging to the column is compared, so the other expected value in a
        // case is just a filler.
        struct Case
        {
            int column;
            const char* text;
            char flag;
            int checkNo;
        };
        // The order matters because all cases edit the same record: "x" sets a flag, stored in
        // upper case, that " y" then clears, since a leading blank means no flag. In the same way
        // " " resets the check number 1234 to 0.
        for (const Case& c : { Case { BookColumns::Flag, "x", 'X', 0 }, Case { BookColumns::Flag, " y", 0, 0 },
                               Case { BookColumns::Num, "1234", 0, 1234 }, Case { BookColumns::Num, " ", 0, 0 } }) {
            book.selectRow(0, true, BookColumns::visibleIndexOf(c.column, 0));
            EXPECT_TRUE(type(c.text, FinishKey::Enter)) << c.text;
            if (c.column == BookColumns::Flag)
                EXPECT_EQ(store.transactions[t.trn_no].flag, c.flag) << c.text;
            else
                EXPECT_EQ(store.transactions[t.trn_no].check_no, c.checkNo) << c.text;
        }
        EXPECT_EQ(book.cellText(0, BookColumns::Reconciled), " ");
        expectBalancesConsistent();
    }

    TEST_F(BookEntryTest, CellsThatDoNotReadAreRefusedAndChangeNothing)
    {
        TransactionRecord& t = load(checking, groceries.acc_no, bookDay(2005, 6, 1), 10, 0, "old");
        t.check_no = 77;
        open(checking);
        book.setHideFlag(0);
        // A copy of the stored record before any attempt, against which each refused entry is
        // compared.
        const TransactionRecord before = store.transactions[t.trn_no];
        struct Case
        {
            int column;
            const char* text;
            const char* message;
        };
        const char* amountMessage = "Please enter a number.";
        const char* checkMessage = "Please enter an integer between 0 and 32767.";
        // Refused amounts include values that are numbers in other settings, such as "nan", "inf"
        // and "1e308", a letter O in place of a zero, and commas in the wrong places. For check
        // numbers, 32768 is the first value above the limit.
        for (const Case& c :
             { Case { BookColumns::Debit, "nan", amountMessage }, Case { BookColumns::Debit, "inf", amountMessage },
               Case { BookColumns::Debit, "1e308", amountMessage }, Case { BookColumns::Credit, "-inf", amountMessage },
               Case { BookColumns::Debit, "12.5O", amountMessage }, Case { BookColumns::Debit, "1,2,3", amountMessage },
               Case { BookColumns::Credit, "99999999999999999999.99", amountMessage },
               Case { BookColumns::Num, "32768", checkMessage }, Case { BookColumns::Num, "ATM", checkMessage } }) {
            book.selectRow(0, true, BookColumns::visibleIndexOf(c.column, 0));
            EXPECT_FALSE(type(c.text, FinishKey::Enter)) << c.text;
            EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { c.message }) << c.text;
            // A refused cell stays open so that the text can be corrected. The escape that follows
            // closes it before the next case selects the row again.
            EXPECT_EQ(book.editColumnId(), c.column) << c.text;
            book.escape();
            // Compares the whole record byte by byte, so a change to any field is noticed, not
            // only to the one being typed.
            EXPECT_EQ(std::memcmp(&store.transactions[t.trn_no], &before, sizeof before), 0) << c.text;
        }
        expectBalancesConsistent();
    }

    // Only a new entry is given the next check number when its account is set. An existing
    // transaction keeps its 77 instead of becoming 1041.
    TEST_F(BookEntryTest, ChangingTheAccountOfAnExistingTransactionKeepsItsCheckNumber)
    {
        TransactionRecord& t = load(checking, groceries.acc_no, bookDay(2005, 6, 1), 10, 0, "old");
        t.check_no = 77;
        open(checking);
        book.selectRow(0, true, BookColumns::Account);
        EXPECT_TRUE(type("gas", FinishKey::Enter));
        EXPECT_EQ(store.transactions[t.trn_no].check_no, 77);
        EXPECT_EQ(store.transactions[t.trn_no].src_acc, gas.acc_no);
        expectBalancesConsistent();
    }

    TEST_F(BookEntryTest, TheAccountOfASimilarItemIsProposed)
    {
        load(checking, groceries.acc_no, bookDay(2005, 6, 1), 10, 0, "Corner shop", "food");
        load(checking, gas.acc_no, bookDay(2005, 6, 2), 10, 0, "Corner garage");
        open(checking);
        book.add();
        // An empty date cell is accepted for a new entry, so the test can go straight on to the
        // item.
        EXPECT_TRUE(type("", FinishKey::Tab));
        // Both loaded items begin with "Corner", but the proposal has to come from the one that
        // fits the typed text, even though the garage entry is later. Its sub-category is taken
        // over along with the account.
        EXPECT_TRUE(type("Corner shop", FinishKey::Tab));
        EXPECT_EQ(surface.shown.text, "Groceries");
        EXPECT_EQ(std::string(fieldText(book.currentTransaction()->sub_cat)), "food");
        book.escape();
    }

    TEST_F(BookEntryTest, DateRulesAndTheirMessages)
    {
        TransactionRecord& t = load(checking, groceries.acc_no, bookDay(2005, 6, 1), 10, 0, "old");
        // The three limits are set so that each date below meets a chosen message: Groceries
        // closes on 15 June, the range ends on 11 June, and everything before 1 January is purged.
        groceries.close_date = bookDay(2005, 6, 15, 0);
        db.purged_before = bookDay(2005, 1, 1, 0);
        db.range.to = bookDay(2005, 6, 11, 23);
        open(checking);
        book.selectRow(0, true, 0);
        struct Case
        {
            const char* text;
            const char* message;
        };
        // 20 June breaks both the closing date and the range, and the account message is the one
        // shown. 13 June is before the closing date, so only the range refuses it. 10 June, typed
        // after the loop, passes every limit.
        for (const Case& c :
             { Case { "20-Jun-05", "Either this Account or Source Account was not active during Transaction date." },
               Case { "13-Jun-05",
                      "That date is greater than the current Range 'To:' Setting.\nChange the Range To: "
                      "setting first and then try again." },
               Case { "05-Dec-04", "Transactions for that date have already been purged" },
               Case { "32-Jun-05", "Invalid date. Enter using format DD-MMM-YY" } }) {
            EXPECT_FALSE(type(c.text, FinishKey::Tab)) << c.text;
            EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { c.message });
            EXPECT_EQ(book.editColumnId(), BookColumns::Date);
        }
        EXPECT_TRUE(type("10-Jun-05", FinishKey::Enter));
        EXPECT_EQ(store.transactions[t.trn_no].date, bookDay(2005, 6, 10));
        expectBalancesConsistent();

        // While adding only the current account's dates are tested.
        db.range.to = 0;
        book.add();
        EXPECT_TRUE(type("20-Jun-05", FinishKey::Tab));
        EXPECT_TRUE(ui.messages.empty());
        book.escape();
    }

    // A split is an owner record on the split account plus members that point back to it through
    // split_owner and name the originating account in split_acc. The test links them by hand
    // before opening the book.
    TEST_F(BookEntryTest, TheDateOfASplitMemberCannotBeChanged)
    {
        TransactionRecord& owner = load(checking, kSplitAccount, bookDay(2005, 6, 1), 10, 0, "split");
        owner.is_split = 1;
        owner.split_count = 1;
        TransactionRecord& member = load(checking, groceries.acc_no, bookDay(2005, 6, 1), 10, 0, "part");
        member.split_owner = owner.trn_no;
        member.split_acc = checking.acc_no;
        open(checking);
        book.selectRow(1, true, 0);
        EXPECT_FALSE(type("02-Jun-05", FinishKey::Tab));
        EXPECT_EQ(ui.takeMessages(),
                  std::vector<std::string> { "Any Date changes for a member of a split transaction\n"
                                             "must be performed against the original transaction." });
        // Unlike the other refused dates, which keep the cell open for correction, this one ends
        // the edit, since no other date would be accepted for a member.
        EXPECT_EQ(book.entryMode(), EntryMode::Idle);
        EXPECT_EQ(member.date, bookDay(2005, 6, 1));
        expectBalancesConsistent();
    }

    TEST_F(BookEntryTest, LeavingTheDocumentWithAPendingEditStoresIt)
    {
        TransactionRecord& t = load(checking, groceries.acc_no, bookDay(2005, 6, 1), 10, 0, "old");
        open(checking);
        book.selectRow(0, true, BookColumns::Item);
        surface.editor[BookColumns::Item] = "kept";
        // No key finished the cell, so the call has to take the text from the editor itself before
        // it stores the entry.
        EXPECT_TRUE(book.completePendingEntry());
        EXPECT_EQ(item(store.transactions[t.trn_no]), "kept");

        // A refused account keeps the entry open.
        book.selectRow(0, true, BookColumns::Account);
        surface.editor[BookColumns::Account] = "nowhere";
        // The false result tells the caller not to leave yet: the entry is still open in Editing
        // mode, and the escape below is what finally drops it.
        EXPECT_FALSE(book.completePendingEntry());
        EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "Invalid or Ambiguous Account name" });
        EXPECT_EQ(book.entryMode(), EntryMode::Editing);
        book.escape();
    }

    TEST_F(BookEntryTest, EditingAMemberElsewhereOffersToGoToItsAccount)
    {
        TransactionRecord& owner = load(checking, kSplitAccount, bookDay(2005, 6, 1), 10, 0, "split");
        owner.is_split = 1;
        owner.split_count = 1;
        TransactionRecord& member = load(checking, groceries.acc_no, bookDay(2005, 6, 1), 10, 0, "part");
        member.split_owner = owner.trn_no;
        member.split_acc = checking.acc_no;
        // Opens the member's other account. The member is listed there too, but its originating
        // account is Checking, so it cannot be edited in this place.
        open(groceries);
        ui.expectOkCancel("To edit a split member transaction you must be in the originating account.\n"
                          "Would you like to Goto the account 'Checking' now?",
                          true);
        // With OK the call succeeds, but by switching the book to Checking and selecting the
        // member there. It does not start the edit, so the user has to begin it again in that
        // account.
        EXPECT_EQ(book.selectRow(0, true, 1), 1);
        EXPECT_EQ(book.currentAccount(), &checking);
        EXPECT_EQ(book.currentTransaction(), &member);
        EXPECT_FALSE(book.editing());
        // Guards the call to back on the next line, which is undefined for an empty list.
        ASSERT_FALSE(document.others.empty());
        EXPECT_EQ(document.others.back().flags, unsigned(CKvHint::hintAccountSwitched));
    }

} // namespace
} // namespace kestrava::test
