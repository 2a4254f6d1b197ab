/*
 * Sums a list of accounts into the net worth figures and writes them out as an HTML summary.
 * NetWorthFigures::of() does the arithmetic in one pass by account type; html() calls it first,
 * then walks the same list again for the single rows of the income, bank and asset accounts.
 * document() comes last and puts the finished content into a copy of the page template. No state
 * is kept between calls, and amounts are formatted only when written, so the sums build on
 * unformatted values.
 */
#include "reports/NetWorthPage.h"

#include "core/AccountRecord.h"
#include "core/Formats.h"
#include "core/HtmlText.h"
#include "core/TextUtil.h"
#include "reports/HtmlTemplate.h"
#include "reports/NetWorthTemplate.h"

#include <cmath>

namespace kestrava {

namespace {

    /// One table row "name | amount" of an account list.
    std::string accountRow(const AccountRecord& account, double amount, const Formats& formats, const char* end)
    {
        // The name is escaped after shownText(), so that whatever characters that step yields are
        // covered too. `end` goes behind the row: the asset list passes a line break there.
        return "<tr><td>" + htmlEscape(shownText(account.name)) + "</td><td align=right>" + formats.plainAmount(amount)
            + "</td></tr>" + end;
    }

} // namespace

// The list must hold no null pointers, since its entries are read unchecked. The range_ fields
// must already hold the figures of the wanted period; no date is looked at here.
NetWorthFigures NetWorthFigures::of(const std::vector<AccountRecord*>& accounts, bool ignoreOverexpensed)
{
    NetWorthFigures f;
    for (const AccountRecord* a : accounts) {
        switch (a->type) {
        case 'I':
            f.totalIncome += a->range_credits - a->range_debits;
            break;
        case 'E':
            f.totalBudget += a->range_budget;
            // With balances 300 and -50, ignoring gives allocations of 250; otherwise the
            // allocations are 300 and the overexpenditure is -50. A balance of exactly 0 counts as
            // allocation either way.
            if (ignoreOverexpensed || a->balance >= 0)
                f.expenseAllocations += a->balance;
            else
                f.overexpenditure += a->balance;
            break;
        // Both types share one total, and html() tests for the same two in its bank list; the two
        // places have to change together.
        case 'B':
        case 'C':
            f.bankTotal += a->balance;
            break;
        case 'V':
            f.creditCards += a->balance;
            break;
        case 'A':
            f.totalAssets += a->balance;
            break;
        default:
            break;
        }
    }
    // These three lines build on each other and need the finished sums. Bank 1000, credit cards
    // 200, expenses 300 and assets 2000 give 500 allocated, a surplus of 500 and a net worth of
    // 2500. The overexpenditure enters none of them.
    f.totalAllocated = std::fabs(f.creditCards + f.expenseAllocations);
    f.surplus = f.bankTotal - f.totalAllocated;
    f.netWorth = f.surplus + f.totalAssets;
    return f;
}

std::string NetWorthPage::html(const std::vector<AccountRecord*>& accounts, bool ignoreOverexpensed,
                               const DateRange& range, const Formats& formats)
{
    const NetWorthFigures f = NetWorthFigures::of(accounts, ignoreOverexpensed);
    const auto amount = [&formats](double value) { return formats.plainAmount(value); };
    // `range` serves only for this heading date; the income and budget figures come from the
    // accounts as they stand.
    const std::string asOf = range.to != kNoDate ? formats.formatDate(range.to) : formats.formatDate();

    std::string page = "<h1>NetWorth Summary as of " + asOf + "</h1>";
    page += "<table title=\"Income from all of your Income sources during the date range specified\">"
            "<tr><th colspan=2>Income During period</th></tr>";
    // Same type test and same difference as in of(), so that the rows add up to the total printed
    // below them.
    for (const AccountRecord* a : accounts) {
        if (a->type == 'I')
            page += accountRow(*a, a->range_credits - a->range_debits, formats, "");
    }
    page += "<tr><td><b>Total Income</b></td><td align=right><b>" + amount(f.totalIncome) + "</b></td></tr></table>";
    page += "<table title=\"Total of all Budget transactions for the date range specified\">"
            "<tr><th colspan=2>Budget</th></tr>";
    page += "<tr><td>Total Budget during period</td><td align=right>" + amount(f.totalBudget) + "</td></tr></table>";
    page += "<table title=\"Bank Account Balances\"><tr><th colspan=2>Money in the Bank</th></tr>";
    for (const AccountRecord* a : accounts) {
        if (a->type == 'B' || a->type == 'C')
            page += accountRow(*a, a->balance, formats, "");
    }
    page += "<tr><td><b>Total Balance</b><td align=right><b>" + amount(f.bankTotal) + "</b></td></tr></table>\n";
    page += "<table><tr><th colspan=2>Allocations</th></tr>";
    page += "<tr title=\"Expense accounts (Envelopes) allocate money to cover an expected Expense\">"
            "<td>Expense Accounts</td><td align=right>"
        + amount(f.expenseAllocations) + "</td></tr>";
    // The overexpenditure is zero or negative, so a one-sided test is enough; a remainder such as
    // -0.004 prints no row.
    if (f.overexpenditure < -0.005)
        page += "<tr title=\"Indicates one or more of your Expense accounts have a negative balance.\">"
                "<td>Overexpenditure</td><b><td align=right><font color=red>"
            + amount(f.overexpenditure) + "</font></td></tr>";
    // Money is compared in cents: a sum left at 5.6e-17 by binary fractions is no balance at all.
    if (Formats::roundToCents(f.creditCards) != 0)
        page += "<tr title=\"Money allocated to pay for credit card purchases\"><td>Credit cards</td>"
                "<td align=right>"
            + amount(f.creditCards) + "</td></tr>";
    page += "<tr title=\"This is the total amount allocated by all of your Expense Accounts and Credit cards\">"
            "<td><b>Total Allocated</b></td><td align=right><b>"
        + amount(f.totalAllocated) + "</b></td></tr></table>";
    page += "<table  title=\"A positive Surplus Balance is the amount of money remaining in your accounts after "
            "deducting all of the allocations.\"><tr><th colspan=2>Money on Hand - Allocations</th></tr>";
    page += "<tr><td><b>Surplus Balance</b></td><td align=right><b>" + amount(f.surplus) + "</b></td></tr></table>";
    page += "<br><table><tr><th colspan=2>Asset Accounts</th></tr>";
    for (const AccountRecord* a : accounts) {
        if (a->type == 'A')
            page += accountRow(*a, a->balance, formats, "\n");
    }
    page += "<tr><td><b>Total Assets</b></td><td align=right><b>" + amount(f.totalAssets) + "</b></td></tr></table>\n";
    page += "<table><tr><th colspan=2>NetWorth</th></tr>";
    page += "<td><b>Surplus + Assets</b></td><td align=right><b>" + amount(f.netWorth) + "</b></td></tr></table>\n";
    return page;
}

// `content` is taken as markup, so user text in it has to be escaped beforehand, as html() does
// with account names.
std::string NetWorthPage::document(const std::string& content)
{
    std::string page = kNetWorthTemplate;
    HtmlTemplate::setInnerHtml(page, kElement, content);
    return page;
}

} // namespace kestrava
