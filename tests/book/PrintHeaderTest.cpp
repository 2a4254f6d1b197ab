/*
 * Checks the texts and figures that PrintHeader::build() derives from an account record and the
 * date range. The figures are read from fields of the record, so the tests set those directly and
 * need no transactions. The last test turns to the book itself and checks which row is current
 * after update hints and searches.
 */
#include "BookFixture.h"

#include "book/PrintHeader.h"

namespace kestrava::test {
namespace {

    class PrintHeaderTest : public BookFixture
    {
    };

    TEST_F(PrintHeaderTest, NoAccountSelected)
    {
        const PrintHeader header = PrintHeader::build(formats, db.range, nullptr);
        EXPECT_TRUE(header.noAccount);
        EXPECT_EQ(header.name, "NO ACCOUNT SELECTED");
        EXPECT_TRUE(header.figures.empty());
    }

    TEST_F(PrintHeaderTest, FiguresOfACheckingAccount)
    {
        AccountRecord& checking = addAccount("Checking", 'C');
        // Without this mark the reconciled figure reads "n/a", as the salary account in the next
        // test shows.
        checking.reconcile = 'Y';
        checking.range_start_bal = 100;
        checking.reconciled_bal = -20;
        checking.range_debits = 30;
        checking.balance = 70;
        // Only the start of the range is set here; the end stays as it was and prints as "Latest".
        db.range.from = bookDay(2005, 1, 1, 0);
        const PrintHeader header = PrintHeader::build(formats, db.range, &checking);
        EXPECT_EQ(header.name, "Checking");
        EXPECT_EQ(header.typeLine, "(Checking Account)");
        EXPECT_EQ(header.fromText, "From: 01-Jan-05");
        EXPECT_EQ(header.toText, "To: Latest");
        ASSERT_EQ(header.figures.size(), 6u);
        EXPECT_EQ(header.figures[0].label, "Start Bal:");
        EXPECT_EQ(header.figures[0].value, "100.00");
        EXPECT_EQ(header.figures[0].labelEnd, 7);
        EXPECT_EQ(header.figures[0].valueEnd, 20);
        EXPECT_EQ(header.figures[2].value, "-20.00");
        // The negative reconciled balance of -20 is marked to be printed in red.
        EXPECT_TRUE(header.figures[2].red);
        EXPECT_EQ(header.figures[5].label, "End Bal:");
        EXPECT_EQ(header.figures[5].line, 1);
        EXPECT_EQ(header.figures[5].labelEnd, 62);
    }

    TEST_F(PrintHeaderTest, IncomeSpecialAndWideValues)
    {
        AccountRecord& salary = addAccount("Salary", 'I');
        // Nine digits before the decimal point are wide enough to move the label end from 34 to
        // 32.
        salary.range_credits = 123456789.0;
        const PrintHeader income = PrintHeader::build(formats, db.range, &salary);
        EXPECT_EQ(income.figures[5].value, "n/a"); // End Bal of an Income account
        EXPECT_EQ(income.figures[2].value, "n/a"); // not reconciled
        EXPECT_EQ(income.figures[1].labelEnd, 34 - 2); // wide values move the labels left
        const PrintHeader budget = PrintHeader::build(formats, db.range, &db.accounts.budget());
        EXPECT_EQ(budget.typeLine, "(Special account)");
        EXPECT_EQ(budget.figures[0].value, "n/a");
    }

    TEST_F(PrintHeaderTest, RowUpdatesAndReload)
    {
        AccountRecord& checking = addAccount("Checking", 'C');
        AccountRecord& food = addAccount("Food", 'E');
        // The later date is loaded first, so finding "a" in row 0 after the reload shows that the
        // rows are ordered by date and not by loading.
        load(checking, food.acc_no, bookDay(2005, 6, 2), 5, 0, "b");
        load(checking, food.acc_no, bookDay(2005, 6, 1), 5, 0, "a");
        open(checking);
        // A row hint of another account neither switches nor reselects.
        book.selectRow(1, false, 0);
        book.onUpdate(CKvHint { CKvHint::hintAccountChanged, 0, food.acc_no });
        EXPECT_EQ(book.currentRow(), 1);
        // A reload sorts the lists again by date and starts at row 0.
        book.onUpdate(CKvHint { CKvHint::hintReload, -1, 0 });
        EXPECT_EQ(book.currentRow(), 0);
        EXPECT_EQ(book.cellText(0, BookColumns::Item), "a");
        // The search goes by transaction number and makes the found row current; a number that no
        // row carries, such as 9999, gives false.
        EXPECT_EQ(book.goToTransaction(book.rowAt(1)->trn_no), true);
        EXPECT_EQ(book.currentRow(), 1);
        EXPECT_FALSE(book.goToTransaction(9999));
    }

} // namespace
} // namespace kestrava::test
