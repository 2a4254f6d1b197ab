/*
 * Carries out the user-level changes to transactions: deleting, moving, marking and allocating
 * budget. Apart from deletion, each keeps a copy of the record, edits it in place and hands both
 * to rebalance, which corrects balances and lists and stores the result. Deletion undoes the
 * booking itself and calls rebalance just for the owner of a split that lost a member.
 */
#include "Ledger.h"

#include "AccountTable.h"
#include "Database.h"
#include "Formats.h"
#include "RecordStore.h"
#include "TextUtil.h"
#include "UserInterface.h"

namespace kestrava {

bool Ledger::deleteTransaction(AccountRecord* account, TransactionRecord& t)
{
    AccountTable& accounts = m_db.accounts;
    AccountRecord* owner = account ? account : accounts.byNumberStrict(t.acc, AccountTable::Cache::Owner);
    if (t.is_split && owner) {
        // Deleting a member lowers t.split_count through the split owner found below, which is
        // what ends this loop. The search restarts from -1 each time, because removing a record
        // shifts the positions.
        while (t.split_count > 0) {
            int position = -1;
            TransactionRecord* member = nextMember(*owner, t.trn_no, position);
            if (!member)
                break;
            if (!deleteTransaction(owner, *member))
                return false;
        }
    }
    // A record with no file position is dropped without touching the file or the balances, and it
    // must be the last in the list.
    if (t.file_pos == 0) {
        if (account)
            AccountTable::remove(*account, t);
        TransactionList& list = m_db.transactions;
        if (!list.empty() && list.at(list.size() - 1) == &t)
            list.removeLast();
        else
            m_ui.showMessage("Internal Error during Transaction delete\n");
        return true;
    }
    // The deletion is stored first: a transaction whose deletion did not reach the file stays.
    t.deleted = 1;
    if (!m_store.writeTransaction(t)) {
        t.deleted = 0;
        return false;
    }
    if (owner)
        AccountTable::remove(*owner, t);
    AccountRecord* source = accounts.byNumberStrict(t.src_acc);
    if (source && source->acc_no > 0)
        AccountTable::remove(*source, t);
    if (owner)
        unapply(*owner, t, FlagDelete);

    TransactionRecord* splitOwner = nullptr;
    TransactionRecord ownerCopy;
    if (t.isSplitMember()) {
        splitOwner = m_db.transactions.find(m_ui, t.split_owner);
        if (splitOwner) {
            // Copied before the edits, so that rebalance can see what changed and undo the old
            // booking.
            ownerCopy = *splitOwner;
            if (splitOwner->split_count == 1) {
                // The last member leaves: the owner books straight to the member's category.
                splitOwner->is_split = 0;
                splitOwner->src_acc = t.acc == t.split_acc ? t.src_acc : t.acc;
            }
            --splitOwner->split_count;
        }
    }
    const int position = m_db.transactions.positionOf(m_ui, t);
    if (position >= 0)
        m_db.transactions.removeAt(position); // releases t
    // This waits until t is out of the list: nextMember does not look at the deleted mark and
    // would still count it among the remaining members.
    if (splitOwner) {
        if (AccountRecord* ownerAccount = accounts.byNumberStrict(splitOwner->acc, AccountTable::Cache::Owner))
            rebalance(*ownerAccount, *splitOwner, ownerCopy, FlagModified);
    }
    return true;
}

bool Ledger::moveTransaction(TransactionRecord& t, AccountRecord& target)
{
    AccountTable& accounts = m_db.accounts;
    // Seen from its source, the record has the account it leaves in src_acc, which is the field
    // replaced below. The copy follows the turn so that only the move shows as a difference.
    if (AccountRecord* source = accounts.byNumberStrict(t.src_acc))
        rehome(*source, t);
    const TransactionRecord copy = t;
    t.src_acc = target.acc_no;
    if (t.isSplitMember())
        t.split_acc = target.acc_no;
    AccountRecord* owner = accounts.byNumberStrict(t.acc, AccountTable::Cache::Owner);
    if (!owner)
        return false;
    return rebalance(*owner, t, copy, FlagModified | FlagMove);
}

bool Ledger::toggleHighlight(AccountRecord& account, TransactionRecord& t)
{
    const TransactionRecord copy = t;
    t.highlight = std::uint8_t(1 - t.highlight);
    return rebalance(account, t, copy, FlagModified);
}

// Marking a record with a net of 50 takes it off and puts it on again: balance stays the same and
// reconciled_bal rises by 50. Setting the value it already has writes nothing.
bool Ledger::setReconciled(AccountRecord& account, TransactionRecord& t, bool value)
{
    const TransactionRecord copy = t;
    t.reconciled = value ? 1 : 0;
    return rebalance(account, t, copy, FlagModified);
}

bool Ledger::budgetAllocation(DateValue date, AccountRecord& account)
{
    if (date < account.open_date) {
        m_ui.showMessage("Date " + m_formats.formatDate(date) + " is out of range for account "
                         + shownText(account.name) + "\n");
        return false;
    }
    TransactionRecord* t = newTransaction();
    if (!t)
        return false;
    const TransactionRecord blank = *t;
    t->acc = account.acc_no;
    t->src_acc = kBudgetAccount;
    t->date = date;
    setField(t->item, "Budget Allocation");
    t->credit = account.budget_amt;
    // FlagActiveBook makes apply add the row to the account's own list too, and keeps rebalance
    // from recording a check number.
    return rebalance(account, *t, blank, FlagNew | FlagActiveBook);
}

} // namespace kestrava
