/*
 * Brings everything that depends on a transaction up to date after it was added or changed.
 * rebalance compares the record with its previous copy, refiles its item, moves it between lists,
 * swaps the old booking for the new, stores it and notifies the views. Splits are then kept
 * consistent: members follow the owner's date, and a difference between owner and members is put
 * on one member. Those corrections go through rebalance again, and the chain ends once the members
 * add up to the owner.
 */
#include "Ledger.h"

#include "AccountTable.h"
#include "Database.h"
#include "Formats.h"
#include "Hint.h"
#include "RecordStore.h"
#include "TextUtil.h"
#include "UserInterface.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace kestrava {

bool Ledger::rebalance(AccountRecord& account, TransactionRecord& t, const TransactionRecord& previous, unsigned flags)
{
    if (std::memcmp(&t, &previous, sizeof t) == 0)
        return true;
    AccountTable& accounts = m_db.accounts;
    if (std::strncmp(t.item, previous.item, sizeof t.item) != 0)
        refileItem(account, t, previous, flags & FlagNew);
    AccountRecord* a = &account;
    // The previous copy is shown from the same account as t, so that comparing source accounts and
    // undoing the old version stay meaningful after re-homing.
    TransactionRecord p = previous;
    // When the account on show is the record's source, both versions are turned to it and it takes
    // the owner's part from here on.
    if ((flags & FlagActiveBook) && m_activeBook != 0 && m_activeBook == t.src_acc) {
        if (AccountRecord* shown = accounts.byNumberStrict(m_activeBook, AccountTable::Cache::Owner)) {
            rehome(*shown, t);
            rehome(*shown, p);
            a = shown;
        }
    }
    const bool isNew = flags & FlagNew;
    // A deleted transaction brought back by Undo is new again but keeps its number.
    const bool broughtBack = isNew && t.trn_no != 0;
    const bool sourceChanged = t.src_acc != p.src_acc;
    // A new or re-sourced record counts as reconciled unless one of its accounts has reconcile set
    // to 'Y'; a split member counts as reconciled in either case. A move keeps the mark it had.
    if (!(flags & FlagMove) && (isNew || sourceChanged)) {
        const AccountRecord* source = accounts.byNumberStrict(t.src_acc);
        t.reconciled = 1;
        if (!t.isSplitMember() && (a->reconcile == 'Y' || (source && source->reconcile == 'Y')))
            t.reconciled = 0;
    }
    if (isNew && t.isSplitMember()) {
        if (TransactionRecord* owner = m_db.transactions.find(m_ui, t.split_owner)) {
            // The count must include the new member, because memberSums and followOwnerDate visit
            // exactly split_count members.
            ++owner->split_count;
            if (!m_store.writeTransaction(*owner))
                return false;
        }
    }
    AccountRecord* oldSource = sourceChanged && !isNew ? accounts.byNumberStrict(p.src_acc) : nullptr;
    if ((flags & FlagModified) && sourceChanged) {
        if (oldSource && oldSource->acc_no > 0)
            AccountTable::remove(*oldSource, t);
        AccountRecord* newSource = accounts.byNumberStrict(t.src_acc);
        if (newSource && newSource->acc_no > 0)
            AccountTable::append(*newSource, &t);
    }
    // The old version comes off and the new one goes on under the same account and flags, so only
    // the difference remains: an edit from 40 to 55 moves the balance by 15.
    if (!isNew)
        unapply(*a, p, flags);
    if (!apply(t, flags))
        m_ui.showMessage("Internal Error: While Balancing in transaction");
    if (isNew)
        t.running_bal = a->balance;
    // Stored after apply, which may have repaired the date or the accounts, so the file receives
    // the corrected record.
    if (!m_store.writeTransaction(t))
        return false;

    notifyRow(a, t, false);
    notifyRow(accounts.byNumberStrict(t.src_acc), t, false);
    if (oldSource)
        notifyRow(oldSource, t, true);

    if (isNew && !(flags & FlagActiveBook)) {
        // A transaction brought back carries an old check number: the numbers proposed since
        // must not be proposed again.
        const AccountRecord* checking = checkingAccountOf(*a, t);
        // With last_check_no at 120, a restored transaction numbered 105 leaves it at 120, while a
        // truly new one numbered 105 sets it to 105.
        if (!broughtBack || !checking || t.check_no > checking->last_check_no)
            recordCheckNumber(*a, t);
    } else if (flags & FlagModified) {
        if (t.is_split && t.split_count > 0) {
            // Dates come first, and if a member cannot be found the amounts are left alone, since
            // the sums would be incomplete.
            if (t.date == p.date || followOwnerDate(*a, t))
                balanceSplit(a, t, nullptr);
        } else if (t.isSplitMember() && !(flags & FlagMove)) {
            if (TransactionRecord* owner = m_db.transactions.find(m_ui, t.split_owner))
                balanceSplit(a, *owner, &t);
        }
    }
    return true;
}

void Ledger::refileItem(AccountRecord& account, const TransactionRecord& t, const TransactionRecord& previous,
                        bool isNew)
{
    // Every list that may hold t filed it under its previous item.
    AccountTable& accounts = m_db.accounts;
    AccountRecord* holders[] = { &account,
                                 accounts.byNumberStrict(previous.acc),
                                 accounts.byNumberStrict(previous.src_acc),
                                 accounts.byNumberStrict(t.acc),
                                 accounts.byNumberStrict(t.src_acc),
                                 m_activeBook != 0 ? accounts.byNumberStrict(m_activeBook) : nullptr };
    // The same account can stand in several places of the array; only its first occurrence is
    // handled, so no index is refiled twice.
    for (std::size_t i = 0; i < std::size(holders); ++i) {
        AccountRecord* holder = holders[i];
        if (!holder || std::find(holders, holders + i, holder) != holders + i)
            continue;
        // A new row is filed under its blank item when it already stands in a list, else nowhere.
        holder->items.refile(t, fieldText(previous.item), !holder->trns.empty() && holder->trns.back() == &t, !isNew);
    }
}

AccountRecord* Ledger::checkingAccountOf(AccountRecord& account, const TransactionRecord& t)
{
    AccountRecord* source = m_db.accounts.byNumberStrict(t.src_acc);
    return source && source->type == 'C' ? source : (account.type == 'C' ? &account : nullptr);
}

void Ledger::recordCheckNumber(AccountRecord& account, const TransactionRecord& t)
{
    AccountRecord* checking = checkingAccountOf(account, t);
    if (t.check_no != 0 && checking) {
        checking->last_check_no = t.check_no;
        m_store.writeAccount(*checking);
    }
}

// Accepts null, so callers can pass a lookup result directly. A removed row is reported as -1, as
// it no longer has a position in that list.
void Ledger::notifyRow(AccountRecord* account, const TransactionRecord& t, bool removed)
{
    // The special accounts have no list and no view.
    if (!account || account->acc_no < 0)
        return;
    CKvHint hint;
    hint.flags = CKvHint::hintAccountChanged;
    hint.account = account->acc_no;
    hint.row = removed ? -1 : AccountTable::positionOf(*account, t);
    m_views.updateViews(hint);
}

bool Ledger::followOwnerDate(AccountRecord& account, TransactionRecord& owner)
{
    int position = -1;
    for (int i = 0; i < owner.split_count; ++i) {
        TransactionRecord* member = nextMember(account, owner.trn_no, position);
        if (!member) {
            m_ui.showMessage("Error: Transaction Split count incorrect");
            return false;
        }
        const TransactionRecord copy = *member;
        member->date = owner.date;
        rebalance(account, *member, copy, FlagModified);
    }
    return true;
}

// Walks the records from the end, with position as the cursor: -1 starts at the last record, and
// after a hit at 3 the next call starts at 2. Records must not be added or removed between calls.
// The member returned has been turned to the given account, so its debit and credit compare
// directly with the owner's. Number 0 is refused because it names no split.
TransactionRecord* Ledger::nextMember(const AccountRecord& account, int ownerNo, int& position)
{
    if (ownerNo == 0)
        return nullptr;
    const auto& records = m_db.transactions.records();
    int i = position < 0 ? int(records.size()) - 1 : position - 1;
    for (; i >= 0; --i) {
        TransactionRecord& t = *records[std::size_t(i)];
        if (t.split_owner == ownerNo) {
            position = i;
            rehome(account, t);
            return &t;
        }
    }
    // Nothing more: a later call from here finds nothing either.
    position = 0;
    return nullptr;
}

// Despite the type's name, debit and credit hold what the owner has beyond its members: 100
// against 60 and 25 gives 15.
MemberSums Ledger::memberSums(const AccountRecord& account, const TransactionRecord& owner)
{
    MemberSums sums;
    double debit = 0;
    double credit = 0;
    int position = -1;
    for (int i = 0; i < owner.split_count; ++i) {
        const TransactionRecord* member = nextMember(account, owner.trn_no, position);
        if (!member) {
            m_ui.showMessage("Error: Transaction Split count incorrect");
            sums.complete = false;
            break;
        }
        debit += member->debit;
        credit += member->credit;
    }
    // Rounding removes the tiny remainders of floating-point addition, so that balanceSplit can
    // compare with exactly zero.
    sums.debit = Formats::roundToCents(owner.debit - debit);
    sums.credit = Formats::roundToCents(owner.credit - credit);
    return sums;
}

void Ledger::balanceSplit(AccountRecord* account, TransactionRecord& owner, TransactionRecord* changed)
{
    // The caller's account may be the member's other side, but the sums need the members seen from
    // the owner's account.
    if (!account || account->acc_no != owner.acc)
        account = m_db.accounts.byNumberStrict(owner.acc, AccountTable::Cache::Owner);
    if (!account)
        return;
    const MemberSums difference = memberSums(*account, owner);
    if (!difference.complete || (difference.debit == 0 && difference.credit == 0))
        return;
    TransactionRecord* target = nullptr;
    int position = -1;
    // Another member absorbs the difference, so the user's edit stands: with 100 split into 60 and
    // 40, raising 60 to 75 lowers 40 to 25. A sole member has nobody to pass it to and is set back
    // to the owner's amount.
    if (!changed) {
        target = nextMember(*account, owner.trn_no, position);
    } else if (owner.split_count == 1) {
        target = changed;
    } else {
        do
            target = nextMember(*account, owner.trn_no, position);
        while (target == changed);
    }
    if (!target) {
        m_ui.showMessage("Error: Split member not found");
        return;
    }
    const TransactionRecord copy = *target;
    target->debit += difference.debit;
    target->credit += difference.credit;
    rebalance(*account, *target, copy, FlagModified);
}

} // namespace kestrava
