/*
 * Checks the net worth report at two levels: the figures summed from the accounts, and the HTML
 * page that shows them. Two tests compare a whole page with a stored reference, and the others
 * change one balance, date or account list and look at the figure or fragment it affects. The flag
 * ignoreOverexpensed runs through all of it: false shows overspent envelopes as a separate
 * overexpenditure, true counts them within the expense allocations.
 */
#include "reports/NetWorthPage.h"

#include <cmath>

#include "tests/reports/ReportsFixture.h"

#include <fstream>
#include <sstream>

namespace kestrava::test {
namespace {

    // Binary mode keeps line ends as stored, so the comparison is byte for byte. A file that
    // cannot be opened gives an empty string, which then shows up as a mismatch with the page.
    std::string readReference(const std::string& name)
    {
        std::ifstream in(std::string(KESTRAVA_TEST_DATA) + "/networth/" + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    class NetWorthPageTest : public ReportsFixture
    {
    protected:
        std::string page(bool ignoreOverexpensed)
        {
            // Computed afresh on each call, so a test can change a balance or the date range and
            // call again.
            return NetWorthPage::html(db.accounts.range(), ignoreOverexpensed, db.range, formats);
        }
        NetWorthFigures figures(bool ignoreOverexpensed)
        {
            return NetWorthFigures::of(db.accounts.range(), ignoreOverexpensed);
        }
    };

    TEST_F(NetWorthPageTest, PageMatchesTheReferenceWithOverexpensedAccountsLeftOut)
    {
        // The heading contains the end date; without a fixed one it would show today and match the
        // reference on no other day.
        db.range.to = day(2005, 3, 31);
        EXPECT_EQ(page(false), readReference("networth-overexpensed-left-out.htm"));
    }

    TEST_F(NetWorthPageTest, PageMatchesTheReferenceWithOverexpensedAccountsCounted)
    {
        db.range.to = day(2005, 3, 31);
        EXPECT_EQ(page(true), readReference("networth-overexpensed-counted.htm"));
    }

    TEST_F(NetWorthPageTest, OverspentEnvelopeIsShownApartAndLeavesTheSurplusAlone)
    {
        ASSERT_DOUBLE_EQ(fun.balance, -50);
        const NetWorthFigures apart = figures(false);
        const NetWorthFigures counted = figures(true);
        EXPECT_DOUBLE_EQ(apart.overexpenditure, -50);
        EXPECT_DOUBLE_EQ(counted.overexpenditure, 0);
        // The -50 moves from one figure to the other: counted, it lowers the allocations by 50 and
        // leaves no overexpenditure to show.
        EXPECT_DOUBLE_EQ(counted.expenseAllocations, apart.expenseAllocations - 50);
        EXPECT_NE(page(false).find("<font color=red>-50.00</font>"), std::string::npos);
        EXPECT_EQ(page(true).find("Overexpenditure"), std::string::npos);
    }

    TEST_F(NetWorthPageTest, CreditCardsAddTheirSizeToTheAllocations)
    {
        const NetWorthFigures f = figures(false);
        // Makes sure that visa alone makes up the card figure, which the next test relies on when
        // it sets that balance to zero.
        ASSERT_DOUBLE_EQ(f.creditCards, visa.balance);
        // Cards and allocations are added with their signs, and only the size of the sum is taken
        // off the bank total.
        EXPECT_DOUBLE_EQ(f.totalAllocated, std::fabs(f.creditCards + f.expenseAllocations));
        EXPECT_DOUBLE_EQ(f.surplus, f.bankTotal - f.totalAllocated);
        EXPECT_DOUBLE_EQ(f.netWorth, f.surplus + 4000);
    }

    TEST_F(NetWorthPageTest, NoCreditCardRowWhenTheCardsSumToZero)
    {
        visa.balance = 0;
        EXPECT_EQ(page(false).find("<td>Credit cards</td>"), std::string::npos);
        // What binary fractions leave of a zero sum is no balance either.
        visa.balance = 0.1 + 0.2 - 0.3;
        // In binary the sum leaves about 5.6e-17. This guards the premise: with an exact zero the
        // check below would only repeat the one above.
        ASSERT_NE(visa.balance, 0.0);
        EXPECT_EQ(page(false).find("<td>Credit cards</td>"), std::string::npos);
        visa.balance = 0.0;
        const NetWorthFigures f = figures(false);
        EXPECT_DOUBLE_EQ(f.totalAllocated, f.expenseAllocations);
    }

    TEST_F(NetWorthPageTest, AnOverexpenditureBelowHalfACentShowsNoRow)
    {
        // To two decimals this is 0.00, so a row for it would show an overexpenditure of nothing.
        fun.balance = -0.004;
        EXPECT_EQ(page(false).find("Overexpenditure"), std::string::npos);
    }

    TEST_F(NetWorthPageTest, NoIncomeAccountsGiveAnEmptyIncomeTableWithZeroTotal)
    {
        std::vector<AccountRecord*> accounts;
        for (AccountRecord* a : db.accounts.range()) {
            // Only the pointers are filtered; the records stay in the database fixture.
            if (a->type != 'I')
                accounts.push_back(a);
        }
        const std::string html = NetWorthPage::html(accounts, false, db.range, formats);
        EXPECT_NE(html.find("<tr><th colspan=2>Income During period</th></tr><tr><td><b>Total Income</b></td>"
                            "<td align=right><b>0.00</b>"),
                  std::string::npos);
    }

    TEST_F(NetWorthPageTest, WithoutAnEndDateTheHeadingShowsToday)
    {
        // Zero stands for no end date.
        db.range.to = 0;
        // rfind with position 0 can match only at the very start, so this checks what the page
        // begins with.
        EXPECT_EQ(page(false).rfind("<h1>NetWorth Summary as of " + formats.formatDate() + "</h1>", 0), 0u);
    }

    TEST_F(NetWorthPageTest, AccountNamesAreEscaped)
    {
        const std::string html = page(true);
        // The raw name must be gone as well, since the escaped one could appear beside it.
        EXPECT_EQ(html.find("<Boat>"), std::string::npos);
        EXPECT_NE(html.find("<td>Car &amp; &lt;Boat&gt;</td>"), std::string::npos);
    }

} // namespace
} // namespace kestrava::test
