/*
 * Turns a transaction into a split and takes in its member transactions until no remainder is left
 * against the owner. splitCommand marks or finds the owner and commits it; beginSplit asks the
 * ledger for the remainder, and nextMember opens a row prefilled with it. commitMember then opens
 * a further row or finishes, while abortSplit takes the open row out and puts the owner right. The
 * steps share m_mode, m_splitOwner and m_membersAtStart, so the owner must be set before a member
 * is opened.
 */
#include "AccountBook.h"
#include "BookDocument.h"
#include "BookSurface.h"

#include "core/Database.h"
#include "core/Ledger.h"
#include "core/TextUtil.h"
#include "core/UserInterface.h"

namespace kestrava {

bool AccountBook::canSplit() const
{
    return rowCount() > 0 && m_mode != EntryMode::Adding && m_surface->markedCount() == 0;
}

void AccountBook::splitCommand()
{
    // An open entry is finished first and a refusal ends the command, so the record read next is
    // the finished one.
    if (!canSplit() || !finishEntry(FinishKey::Leave))
        return;
    TransactionRecord* t = currentTransaction();
    if (!t)
        return;
    // Taken before the record changes below, so the copy keeps the account the transaction had;
    // nextMember reads it from here.
    m_editCopy = *t;
    if (t->isSplitMember()) {
        if (t->split_acc != m_current->acc_no) {
            m_ui.showMessage("Must be in account '" + m_db.accounts.nameOf(t->split_acc)
                             + "' to split this transaction");
            return;
        }
        TransactionRecord* owner = m_db.transactions.find(m_ui, t->split_owner);
        if (!owner)
            return;
        m_mode = EntryMode::BeginSplit;
        t = owner;
        m_editCopy = *owner;
    } else if (t->is_split) {
        m_mode = EntryMode::BeginSplit;
    } else {
        if (t->src_acc == kBudgetAccount) {
            m_ui.showMessage("Cannot split this transaction");
            return;
        }
        t->is_split = 1;
        t->src_acc = kSplitAccount;
        m_mode = EntryMode::Editing;
    }
    commit(*t);
}

void AccountBook::beginSplit(TransactionRecord& owner, bool committedWasStored)
{
    m_mode = EntryMode::BeginSplit;
    m_splitOwner = &owner;
    const MemberSums remainder = m_ledger.memberSums(*m_current, owner);
    if (owner.split_count == 0)
        m_ui.setStatus("Enter SPLIT transactions, completed when balanced to owner transaction");
    // commitMember tells by this count whether a split is being built from nothing or gets one
    // more member.
    m_membersAtStart = owner.split_count;
    nextMember(remainder.debit, remainder.credit, committedWasStored);
}

void AccountBook::nextMember(double debit, double credit, bool committedWasStored)
{
    m_mode = EntryMode::NextMember;
    TransactionRecord* member = m_ledger.newTransaction();
    if (!member) {
        idleStep();
        return;
    }
    m_newMember = member;
    // The row takes over the account from the edit copy; kSplitAccount marks an owner and is not
    // passed on.
    if (committedWasStored && m_editCopy.src_acc != kSplitAccount)
        member->src_acc = m_editCopy.src_acc;
    member->split_owner = m_splitOwner->trn_no;
    member->split_acc = m_splitOwner->acc;
    member->date = m_splitOwner->date;
    member->debit = debit;
    member->credit = credit;
    const int row = m_currentRow + 1;
    AccountTable::insert(*m_current, member, row);
    member->acc = m_current->acc_no;
    m_surface->rowInserted(row);
    m_mode = EntryMode::Idle;
    selectRow(row, true, 1);
    m_mode = EntryMode::SplitEntry;
}

void AccountBook::commitMember(TransactionRecord& member)
{
    // A member stored amid the rows starts with the account's balance as its own; it adds nothing to
    // the owner's account, so the rows from the owner on are computed again.
    if (const int row = rowOf(*m_splitOwner); row >= 0) {
        m_rows.changedFrom(row);
        m_surface->redrawFrom(row);
    }
    // A split that already had members ends after one new member: the ledger balances it at once
    // instead of another row being opened.
    if (m_membersAtStart != 0) {
        m_ledger.balanceSplit(m_current, *m_splitOwner, &member);
        idleStep();
        return;
    }
    const MemberSums remainder = m_ledger.memberSums(*m_current, *m_splitOwner);
    if (remainder.debit != 0 || remainder.credit != 0) {
        // With a remainder of debit 40 and credit 0 the next row opens with debit 40; false keeps
        // the edit copy's account out of it.
        nextMember(remainder.debit, remainder.credit, false);
        return;
    }
    m_mode = EntryMode::Idle;
    m_ui.setStatus("Finished SPLIT Transactions");
    // An account of 0 in the pre-split copy means there is no earlier state to return to: entry
    // goes on with a new transaction here, and abortSplit removes an owner left without members.
    if (m_presplitCopy.acc == 0)
        startNewTransaction();
    else
        idleStep();
}

void AccountBook::abortSplit(TransactionRecord& member)
{
    TransactionRecord& owner = *m_splitOwner;
    // The unstored member goes first: it carries the owner's number, so the member searches
    // below would otherwise count it.
    removeRow(member);
    m_newMember = nullptr;
    if (owner.split_count > 0) {
        m_ledger.balanceSplit(m_current, owner, nullptr);
        m_ui.setStatus("SPLIT Transaction aborted");
    } else if (m_presplitCopy.acc != 0) {
        // The owner is overwritten next, so its present state is kept for the ledger to rebalance
        // from.
        const TransactionRecord before = owner;
        owner = m_presplitCopy;
        m_ledger.rebalance(*m_current, owner, before, FlagModified);
    } else {
        removeRow(owner);
    }
    m_splitOwner = nullptr;
    // Balancing may have changed a stored member amid the rows.
    m_rows.changedFrom(0);
    m_surface->redrawFrom(0);
}

} // namespace kestrava
