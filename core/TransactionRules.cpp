/*
 * Checks what a user typed for a transaction (source account, date, check number) and for an
 * account name against the open database, and reports a refusal with a message. The methods change
 * the caller's TransactionRecord in memory and leave saving to the caller. Source and date depend
 * on each other: choosing a source tests it against t.date, so that date has to be set first,
 * while the date check can test a new date against the source in t.src_acc. The check number is
 * also proposed from t.src_acc, so it comes after the source is chosen.
 */
#include "TransactionRules.h"

#include "AccountTable.h"
#include "Database.h"
#include "Formats.h"
#include "TextUtil.h"
#include "TransactionRecord.h"
#include "UserInterface.h"

namespace kestrava {

namespace {

    bool incomeOrAsset(const AccountRecord& account)
    {
        return account.type == 'I' || account.type == 'A';
    }

} // namespace

TransactionRules::TransactionRules(Database& db, UserInterface& ui, const Formats& formats)
    : m_db(db)
    , m_ui(ui)
    , m_formats(formats)
{
}

bool TransactionRules::activeOn(DateValue date, const AccountRecord* account)
{
    if (!account)
        return true;
    // The closing date is already outside the period: with open_date 100 and close_date 200, the
    // values 100 to 199 pass and 200 fails. A close_date of 0 leaves the end open.
    return date >= account->open_date && (account->close_date == 0 || date < account->close_date);
}

AccountRecord* TransactionRules::chooseSourceAccount(std::string_view text, const AccountRecord& current,
                                                     TransactionRecord& t, const TransactionRecord* previous)
{
    AccountRecord* source = m_db.accounts.byName(text);
    if (!source) {
        m_ui.showMessage("Invalid or Ambiguous Account name");
        return nullptr;
    }
    if (source->acc_no == t.acc) {
        m_ui.showMessage("Can't use current account as source for transaction");
        return nullptr;
    }
    // Tested both ways round, since either account may be the expense side: current 'I' with
    // source 'E' is refused, and so is current 'E' with source 'A'.
    if ((incomeOrAsset(current) && source->type == 'E') || (incomeOrAsset(*source) && current.type == 'E')) {
        m_ui.showMessage("For Income or Asset type accounts, you cannot move funds to/from an Expense type account. "
                         "First move them thru a real funds account such as Bank or Checking.");
        return nullptr;
    }
    // Seen from an account other than split_acc, a split member has to keep its source; naming the
    // same source again passes. A previous src_acc of 0 means there is no source to hold on to.
    if (previous && previous->src_acc != 0 && source->acc_no != previous->src_acc && t.isSplitMember()
        && current.acc_no != t.split_acc) {
        m_ui.showMessage("You cannot change source account of split transaction member from this account");
        return nullptr;
    }
    // The split state follows what was typed, not the account found for it.
    if (equalsNoCase(text, "SPLIT")) {
        if (previous && previous->src_acc == kBudgetAccount) {
            m_ui.showMessage("Cannot split this transaction");
            return nullptr;
        }
        if (previous && previous->isSplitMember()) {
            m_ui.showMessage("This transaction is already part of a split group");
            return nullptr;
        }
        // Without a previous record, or when that one was split already, is_split stays as the
        // caller set it.
        if (previous && !previous->is_split)
            t.is_split = 1;
    } else {
        // The mark may go once split_count is back at 0; otherwise the members would belong to a
        // transaction no longer marked as split.
        if (previous && previous->is_split && previous->split_count != 0) {
            m_ui.showMessage("Can't UNSPLIT, first delete the split members of this transaction");
            return nullptr;
        }
        t.is_split = 0;
    }
    if (!activeOn(t.date, source)) {
        m_ui.showMessage("That source account is not valid for transaction DATE specified");
        return nullptr;
    }
    // Stored after all the checks, so a refused text leaves the former src_acc in t.
    t.src_acc = source->acc_no;
    return source;
}

bool TransactionRules::checkTypedDate(DateValue date, const AccountRecord& current, const TransactionRecord& t,
                                      bool checkSource)
{
    if (date < m_db.purged_before) {
        m_ui.showMessage("Transactions for that date have already been purged");
        return false;
    }
    const AccountRecord* source = checkSource ? m_db.accounts.byNumberStrict(t.src_acc) : nullptr;
    // activeOn accepts a null account, so a source number that finds no account does not block the
    // date.
    if (!activeOn(date, &current) || (checkSource && !activeOn(date, source))) {
        m_ui.showMessage("Either this Account or Source Account was not active during Transaction date.");
        return false;
    }
    // A range.to of 0 sets no upper limit; a date equal to the limit still passes.
    if (m_db.range.to != 0 && date > m_db.range.to) {
        m_ui.showMessage("That date is greater than the current Range 'To:' Setting.\n"
                         "Change the Range To: setting first and then try again.");
        return false;
    }
    // Compared as formatted text, so two values that print as the same date count as unchanged
    // even when the numbers differ.
    if (t.isSplitMember() && m_formats.formatDate(date) != m_formats.formatDate(t.date)) {
        m_ui.showMessage("Any Date changes for a member of a split transaction\n"
                         "must be performed against the original transaction.");
        return false;
    }
    return true;
}

void TransactionRules::proposeCheckNumber(const AccountRecord& current, TransactionRecord& t)
{
    if (t.isSplitMember())
        return;
    // The current account takes precedence over the source when both are of type 'C'. A
    // last_check_no of 1041 proposes 1042; the account's own counter is not advanced here.
    if (current.type == 'C') {
        t.check_no = std::int16_t(current.last_check_no + 1);
        return;
    }
    const AccountRecord* source = m_db.accounts.byNumberStrict(t.src_acc);
    if (source && source->type == 'C')
        t.check_no = std::int16_t(source->last_check_no + 1);
}

std::string TransactionRules::cleanAccountName(std::string_view name)
{
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    // The limit counts bytes, so an accented letter uses up two or more, and the cut falls between
    // characters. Trailing blanks are removed afterwards because the cut itself can leave one at
    // the end.
    name = utf8Fit(name, sizeof AccountRecord::name - 1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\r' || name.back() == '\n'))
        name.remove_suffix(1);
    return std::string(name);
}

bool TransactionRules::CheckAccountName(std::string_view name, int counted)
{
    const std::string clean = cleanAccountName(name);
    if (clean.empty()) {
        m_ui.showMessage("You must enter an Account name");
        return false;
    }
    // With counted 1, a single match in the table makes 2 and the name is refused. With counted 0,
    // one match, such as the account's own entry, still passes and a second one refuses.
    int count = counted;
    for (const AccountRecord* account : m_db.accounts.all())
        if (equalsNoCase(shownText(account->name), clean))
            ++count;
    if (count >= 2) {
        m_ui.showMessage("Duplicate account name, please change the Name");
        return false;
    }
    return true;
}

bool TransactionRules::archivedGuard()
{
    if (m_db.archived) {
        m_ui.showMessage("Operation not allowed on Archived budget files");
        return false;
    }
    return true;
}

} // namespace kestrava
