/*
 * Builds the id and HTML pairs that summarise one account, choosing for each field between an
 * amount, "n/a" and a placeholder text.
 */
#include "AccountSummaryPage.h"

#include "core/AccountRecord.h"
#include "core/Formats.h"
#include "core/HtmlText.h"
#include "core/TextUtil.h"

namespace kestrava {

std::vector<PageElement> AccountSummaryPage::elements(const AccountRecord* account, const Formats& formats)
{
    // A default record takes the place of a null account, so the amounts below need no null check
    // of their own.
    const AccountRecord none;
    const AccountRecord& a = account ? *account : none;
    const auto amount = [&](double value) { return formats.amountNoSymbolRed(value); };
    // Numbers below 0 show "n/a" for the start and end balance; 0 is labelled special too but is
    // not covered by this flag.
    const bool special = a.acc_no < 0;

    std::string type = a.acc_no <= 0 ? "(Special account)" : "(" + std::string(typeName(a.type)) + " account)";
    std::string name = htmlEscape(shownText(a.name));
    if (!account) {
        // The entity with its semicolon: a lenient browser reads "&nbsp" as a blank, the pane would show it.
        type = "&nbsp;";
        name = "No Account Selected";
    }
    return {
        { "acctype", type },
        { "accname", name },
        { "StartBal", special ? "n/a" : amount(a.range_start_bal) },
        { "Budget", amount(a.range_budget) },
        { "RecBal", a.reconcile == 'Y' ? amount(a.reconciled_bal) : "n/a" },
        { "Debit", amount(a.range_debits) },
        { "Credit", amount(a.range_credits) },
        { "EndBal", a.type == 'I' || special ? "n/a" : amount(a.balance) },
    };
}

} // namespace kestrava
