/*
 * Turns the budget list into pages of positioned texts and lines without touching a printer.
 * layout() keeps a running y, starts each page with header(), and moves on to a new page when the
 * next row or the totals would come too low. The column offsets in the header, the rows and the
 * totals belong together, so a column must be moved in all three.
 */
#include "BudgetPrintLayout.h"

#include "core/AccountRecord.h"
#include "core/Formats.h"
#include "core/TextUtil.h"

namespace kestrava {

namespace {

    using Item = BudgetPrintItem;

    Item text(int x, int y, Item::Align align, int height, bool bold, std::string value, bool red = false)
    {
        Item item;
        item.x = x;
        item.y = y;
        item.align = align;
        item.height = height;
        item.bold = bold;
        item.red = red;
        item.text = std::move(value);
        return item;
    }

    // The headings stand at 1400 and the rule at 1650, which leaves kFirstRowTop (1750) just below
    // them; moving either means checking that constant.
    void header(BudgetPrintPage& page, int left, const BudgetPrintSetup& setup)
    {
        page.push_back(text(setup.width / 2, 800, Item::Align::Center, 400, false, "Expense Budget"));
        page.push_back(text(setup.width, 1000, Item::Align::Right, 200, true, setup.today));
        page.push_back(text(left, 1400, Item::Align::Left, 200, true, "Expense account name"));
        page.push_back(text(left + 4000, 1400, Item::Align::Left, 200, true, "Budget Amount"));
        page.push_back(text(left + 6000, 1400, Item::Align::Left, 200, true, "Current Balance"));
        page.push_back(text(left + 8000, 1400, Item::Align::Left, 200, true, "Average Spent"));
        Item line;
        line.kind = Item::Kind::Line;
        line.x = left;
        line.x2 = left + BudgetPrintLayout::kTableWidth;
        line.y = 1650;
        page.push_back(line);
    }

} // namespace

std::vector<BudgetPrintPage> BudgetPrintLayout::layout(const std::vector<AccountRecord*>& rows,
                                                       const BudgetTotals& totals, const BudgetPrintSetup& setup,
                                                       const Formats& formats)
{
    // Centres the table: a width of 11500 gives a left edge of 1000. A page narrower than the
    // table gives a negative one.
    const int left = (setup.width - kTableWidth) / 2;
    // At least 1, because with a pitch of 0 y would stand still, the rows would overprint each
    // other and no page would ever end.
    const int pitch = std::max(setup.rowPitch, 1);
    const auto amount = [&formats](double value) { return formats.plainAmount(value); };
    const bool withTotals = rows.size() >= 2;

    // The first page exists before the loop, so an empty list still prints one page with its
    // header.
    std::vector<BudgetPrintPage> pages(1);
    header(pages.back(), left, setup);
    int y = kFirstRowTop;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const AccountRecord& a = *rows[i];
        // Fetched anew for each row, since emplace_back below may move the pages and leave an
        // older reference dangling.
        BudgetPrintPage& page = pages.back();
        page.push_back(text(left, y, Item::Align::Left, 200, false, shownText(a.name)));
        page.push_back(text(left + 5500, y, Item::Align::Right, 200, false, amount(a.budget_amt)));
        page.push_back(
            text(left + 7500, y, Item::Align::Right, 200, false, amount(a.balance), Formats::isRedAmount(a.balance)));
        if (a.budget_avg != 0)
            page.push_back(text(left + 9500, y, Item::Align::Right, 200, false, amount(a.budget_avg)));
        y += pitch;
        // A page ends when the next row would come too near the bottom; a last row opens a new
        // page only for the totals that follow it.
        const bool more = i + 1 < rows.size() || withTotals;
        // With a height of 15000 and a pitch of 240 the limit is 14300: after 52 rows y is 14230
        // and another fits, after 53 it is 14470 and a new page begins.
        if (more && y > setup.height - kBottomReserve) {
            pages.emplace_back();
            header(pages.back(), left, setup);
            y = kFirstRowTop;
        }
    }
    if (withTotals) {
        BudgetPrintPage& page = pages.back();
        const int top = y + 30;
        page.push_back(text(left, top, Item::Align::Left, 250, true, "Totals:"));
        // The offsets are the right edges of the row figures, so each total ends under its column.
        const std::pair<int, double> figures[]
            = { { 5500, totals.total_budgeted }, { 7500, totals.expense_sum }, { 9500, totals.average_total } };
        for (const auto& [offset, value] : figures)
            page.push_back(
                text(left + offset, top, Item::Align::Right, 250, true, amount(value), Formats::isRedAmount(value)));
        page.push_back(text(setup.width, setup.height - 250, Item::Align::Right, 130, false, setup.databasePath));
    }
    return pages;
}

} // namespace kestrava
