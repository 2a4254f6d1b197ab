/*
 * Checks the two texts made from the account table: the grouped tree of accounts and the named
 * HTML elements of the summary page. The fixture fills the table with six accounts, and the tests
 * pass it, or one of its records, to AccountsTree::build and AccountSummaryPage::elements. Both
 * results are plain data, so they are compared without a window.
 */
#include "BookFixture.h"

#include "book/AccountSummaryPage.h"
#include "book/AccountsTree.h"

namespace kestrava::test {
namespace {

    class AccountsTreeTest : public BookFixture
    {
    protected:
        // Types C and B share the bank group, so six accounts give five groups. They are added in
        // another order than the groups appear in.
        AccountsTreeTest()
        {
            addAccount("Checking", 'C').balance = 1234.56;
            addAccount("Salary", 'I').balance = -5000;
            addAccount("Visa", 'V').balance = -310.4;
            addAccount("Groceries", 'E').balance = 80;
            addAccount("House", 'A').balance = 90000;
            addAccount("Savings", 'B').balance = 10;
            // Comes after the last account, so that the range is rebuilt with all of them and
            // their balances in place.
            db.accounts.rebuildRange(db.range);
        }
    };

    TEST_F(AccountsTreeTest, FiveGroupsWithTheirAccountsAndTexts)
    {
        const std::vector<AccountsTreeItem> groups = AccountsTree::build(db.accounts, formats);
        ASSERT_EQ(groups.size(), 5u);
        const std::vector<std::string> titles { "Bank Accounts", "Income Accounts", "Credit Cards", "Expense Accounts",
                                                "Assets" };
        // Group pictures have even numbers and an account uses the one after its group's: 0 and 1
        // for banks, 8 and 9 for assets.
        const std::vector<int> images { 0, 2, 6, 4, 8 };
        for (std::size_t i = 0; i < groups.size(); ++i) {
            EXPECT_EQ(groups[i].text, titles[i]);
            EXPECT_EQ(groups[i].image, images[i]);
            EXPECT_EQ(groups[i].accountNo, 0);
            // Only the last group, Assets, starts closed.
            EXPECT_EQ(groups[i].expanded, i != 4);
        }
        ASSERT_EQ(groups[0].children.size(), 2u);
        // The tree rounds to whole dollars, 1234.56 to $1,235, and puts a minus sign after the
        // dollar sign. An income account shows its name alone, although Salary has a balance.
        EXPECT_EQ(groups[0].children[0].text, "Checking  $1,235");
        EXPECT_EQ(groups[0].children[1].text, "Savings  $10");
        EXPECT_EQ(groups[0].children[0].image, 1);
        EXPECT_EQ(groups[1].children[0].text, "Salary");
        EXPECT_EQ(groups[1].children[0].image, 3);
        EXPECT_EQ(groups[2].children[0].text, "Visa  $-310");
        EXPECT_EQ(groups[3].children[0].text, "Groceries  $80");
        EXPECT_EQ(groups[4].children[0].text, "House  $90,000");
        EXPECT_EQ(groups[4].children[0].image, 9);
        EXPECT_GT(groups[4].children[0].accountNo, 0);
    }

    TEST_F(AccountsTreeTest, SummaryPageElementsWithRedNegativesAndNotApplicableValues)
    {
        AccountRecord& visa = *db.accounts.byName("Visa");
        // The figures agree with the balance from the fixture: -100 less 210.40 of debits plus no
        // credits is -310.40.
        visa.range_start_bal = -100;
        visa.range_budget = 0;
        visa.range_debits = 210.4;
        visa.range_credits = 0;
        visa.reconcile = 'Y';
        visa.reconciled_bal = -50;
        EXPECT_EQ(AccountSummaryPage::elements(&visa, formats),
                  (std::vector<PageElement> { { "acctype", "(Credit Card account)" },
                                              { "accname", "Visa" },
                                              { "StartBal", "<font color=red>-100.00</font>" },
                                              { "Budget", "0.00" },
                                              { "RecBal", "<font color=red>-50.00</font>" },
                                              { "Debit", "210.40" },
                                              { "Credit", "0.00" },
                                              { "EndBal", "<font color=red>-310.40</font>" } }));

        const auto salary = AccountSummaryPage::elements(db.accounts.byName("Salary"), formats);
        // The elements keep a fixed order, so 4 is RecBal and 7 is EndBal; 2, used for the split
        // account below, is StartBal.
        EXPECT_EQ(salary[4].html, "n/a");
        EXPECT_EQ(salary[7].html, "n/a");

        const auto split = AccountSummaryPage::elements(&db.accounts.split(), formats);
        EXPECT_EQ(split[0].html, "(Special account)");
        EXPECT_EQ(split[2].html, "n/a");
        EXPECT_EQ(split[7].html, "n/a");
    }

    TEST_F(AccountsTreeTest, WithoutAnAccountThePageSaysSoWithZeroValues)
    {
        // A null account is valid input and still yields all eight elements, in the same order as
        // for a real one.
        EXPECT_EQ(AccountSummaryPage::elements(nullptr, formats),
                  (std::vector<PageElement> { { "acctype", "&nbsp;" },
                                              { "accname", "No Account Selected" },
                                              { "StartBal", "0.00" },
                                              { "Budget", "0.00" },
                                              { "RecBal", "n/a" },
                                              { "Debit", "0.00" },
                                              { "Credit", "0.00" },
                                              { "EndBal", "0.00" } }));
    }

    TEST_F(AccountsTreeTest, AnAccountNameWithMarkupIsEscapedOnThePage)
    {
        AccountRecord& a = addAccount("x", 'E');
        setField(a.name, "<a href=\"app:Sub\">x</a>");
        const auto page = AccountSummaryPage::elements(&a, formats);
        // Unescaped, this name would turn into a link on the page; the quotes are escaped as well
        // as the angle brackets.
        EXPECT_EQ(page[1].html, "&lt;a href=&quot;app:Sub&quot;&gt;x&lt;/a&gt;");
    }

} // namespace
} // namespace kestrava::test
