/*
 * Keeps account balances in step with the transaction records. A recalculation resets the accounts
 * and passes each record through apply, while apply and unapply on their own put on or take off a
 * single record between recalculations. Both end in book, which changes owner and source together,
 * so what goes on with one sign comes off with the other. Totals depend on the current date range,
 * and records with missing accounts or dates an account does not allow are repaired in memory on
 * the way.
 */
#include "Ledger.h"

#include "AccountTable.h"
#include "Database.h"
#include "Formats.h"
#include "SplitTally.h"
#include "TextUtil.h"
#include "TransactionRules.h"
#include "UserInterface.h"

#include <utility>

namespace kestrava {

namespace {

    // The special accounts keep no transaction list: no view ever shows one.
    void appendToList(AccountRecord& account, TransactionRecord& t)
    {
        if (account.acc_no > 0)
            AccountTable::append(account, &t);
    }

    void resetComputed(AccountRecord& account)
    {
        account.range_start_bal = account.start_bal;
        account.balance = account.start_bal;
        account.reconciled_bal = account.start_bal;
        account.range_budget = 0;
        account.range_debits = 0;
        account.range_credits = 0;
        account.trns.clear();
        // Built again by the next search that needs it: filing every row here would slow every
        // Recalculate and every open.
        account.items.clear();
    }

} // namespace

void Ledger::recalculate(bool quiet, SplitTally* splits)
{
    WaitCursor wait(m_ui);
    if (!quiet)
        m_ui.setStatus("Recalculating");
    AccountTable& accounts = m_db.accounts;
    accounts.rebuildRange(m_db.range);
    for (AccountRecord* account : accounts.range()) {
        resetComputed(*account);
        AccountTable::append(*account, nullptr);
    }
    // The special accounts are booked to as well, so without a reset each recalculation would add
    // its amounts to those of the last.
    for (AccountRecord* special : { &accounts.split(), &accounts.budget(), &accounts.asset() })
        resetComputed(*special);
    for (const auto& t : m_db.transactions.records()) {
        apply(*t, FlagRecalc);
        if (splits)
            splits->add(*t);
    }
    if (!quiet)
        m_ui.resetStatus();
}

// Only one range is saved, so restoreRange must follow before the next call: a second call would
// save the full range over the earlier one.
void Ledger::beginFullRange()
{
    m_savedRange = m_db.range;
    m_db.range = DateRange {};
    recalculate();
}

void Ledger::restoreRange()
{
    m_db.range = m_savedRange;
    recalculate();
}

// The range end is exclusive, and zero leaves it open: with range.to at 1000 a date of 999 is
// booked and 1000 is not. A record past the end still returns true, because skipping it is no
// error.
bool Ledger::apply(TransactionRecord& t, unsigned flags)
{
    const DateRange& range = m_db.range;
    if (range.to != 0 && t.date >= range.to)
        return true;
    if (t.deleted)
        return false;
    AccountRecord* a = m_db.accounts.byNumberStrict(t.acc, AccountTable::Cache::Owner);
    AccountRecord* b = m_db.accounts.byNumberStrict(t.src_acc, AccountTable::Cache::Source);
    if ((!a || !b) && !repairOrphan(t, a, b))
        return false;
    if (!TransactionRules::activeOn(t.date, b) || !TransactionRules::activeOn(t.date, a))
        repairDate(t, *a, *b);
    if (flags & FlagNew) {
        appendToList(*b, t);
        if (flags & FlagActiveBook)
            appendToList(*a, t);
    }
    // New and modified records count as inside the range whatever their date. unapply does the
    // same for FlagModified, so the old and new versions of an edit meet in the same totals.
    const bool beforeRange = t.date < range.from && !(flags & (FlagNew | FlagModified));
    if ((flags & FlagRecalc) && !beforeRange) {
        appendToList(*a, t);
        appendToList(*b, t);
    }
    book(*a, *b, t, beforeRange, 1.0);
    return true;
}

// The caller must pass the account that t is seen from as owner, since it is not compared with
// t.acc.
void Ledger::unapply(AccountRecord& account, const TransactionRecord& t, unsigned flags)
{
    const DateRange& range = m_db.range;
    if (t.acc == 0 || (range.to != 0 && t.date >= range.to))
        return;
    AccountRecord* b = m_db.accounts.byNumberStrict(t.src_acc, AccountTable::Cache::Source);
    if (!b)
        return;
    const bool beforeRange = t.date < range.from && !(flags & (FlagModified | FlagDelete));
    book(account, *b, t, beforeRange, -1.0);
}

// Adds (sign 1) or takes away (sign -1) the effect of t on its owner a and its source b.
void Ledger::book(AccountRecord& a, AccountRecord& b, const TransactionRecord& t, bool beforeRange, double sign)
{
    // The account book turns records towards the account it shows, and what is taken off must be what
    // was put on: a budget transaction with a real-funds account books as that account's whichever
    // of the two holds it (on the same side both ways give the same figures).
    if (a.acc_no == kBudgetAccount && b.acc_no != kBudgetAccount && !sameSide(a, b)) {
        // The amounts stay as they are, because accounts on opposite sides both move by the same
        // net. The call nests only once: the new owner is not the budget account.
        TransactionRecord turned = t;
        std::swap(turned.acc, turned.src_acc);
        book(b, a, turned, beforeRange, sign);
        return;
    }
    const double net = sign * t.net();
    const double debit = sign * t.debit;
    const double credit = sign * t.credit;
    const bool reconciled = t.reconciled != 0;
    // A split member leaves the split's own account alone, as the split owner already booked the
    // total there. With 100 split into 60 and 40, that account moves by 100, not 200, and each
    // category gets its share.
    if (!(t.isSplitMember() && t.split_acc == a.acc_no)) {
        if (reconciled)
            a.reconciled_bal += net;
        if (beforeRange)
            a.range_start_bal += net;
        else if (b.acc_no == kBudgetAccount)
            a.range_budget += net;
        else {
            a.range_debits += debit;
            a.range_credits += credit;
        }
        a.balance += net;
    }
    if (t.isSplitMember() && t.split_acc == b.acc_no)
        return;
    // On the same side the amount passes between the accounts, so debit and credit change places:
    // a net of 50 raises a by 50 and lowers b by 50. On opposite sides both rise by 50.
    if (sameSide(a, b)) {
        if (beforeRange)
            b.range_start_bal -= net;
        else if (a.acc_no == kBudgetAccount)
            b.range_budget -= net;
        else {
            b.range_debits += credit;
            b.range_credits += debit;
        }
        b.balance -= net;
        if (reconciled)
            b.reconciled_bal -= net;
    } else {
        if (beforeRange)
            b.range_start_bal += net;
        else {
            b.range_debits += debit;
            b.range_credits += credit;
        }
        b.balance += net;
        if (reconciled)
            b.reconciled_bal += net;
    }
}

// Both placeholder accounts are obtained before t is touched, so a failure leaves it unchanged.
// The pointers are references: the caller goes on with the replacements.
bool Ledger::repairOrphan(TransactionRecord& t, AccountRecord*& a, AccountRecord*& b)
{
    ++m_db.orphan_count;
    AccountRecord* missingOwner = m_db.accounts.findOrCreate(m_ui, m_store, ".Missing1", 'E');
    AccountRecord* missingSource = m_db.accounts.findOrCreate(m_ui, m_store, ".Missing2", 'E');
    if (!missingOwner || !missingSource)
        return false;
    if (!a) {
        t.acc = missingOwner->acc_no;
        a = missingOwner;
    }
    if (!b) {
        t.src_acc = missingSource->acc_no;
        b = missingSource;
    }
    return true;
}

void Ledger::repairDate(TransactionRecord& t, const AccountRecord& a, const AccountRecord& b)
{
    // Kept for the message, since the loop overwrites the date: with an open_date of 100, a date
    // of 90 becomes 100. A close_date of 0 sets no upper limit.
    const DateValue old = t.date;
    for (const AccountRecord* account : { &a, &b }) {
        if (t.date < account->open_date)
            t.date = account->open_date;
        if (account->close_date != 0 && t.date > account->close_date)
            t.date = account->close_date;
    }
    m_ui.showMessage("Warning: transaction '" + m_formats.formatDate(old) + ": " + shownText(t.item)
                     + "' is out of range for account. Modifying date to " + m_formats.formatDate(t.date)
                     + "\nChoose optimize under file menu to Save these changes.");
}

} // namespace kestrava
