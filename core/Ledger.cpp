/*
 * Shows transactions from either of their two accounts and works out balances from them. A record
 * names its owner in acc and the other account in src_acc, and rehome turns it in place, so debit
 * and credit have meaning only relative to the current acc. runningBalances therefore needs rows
 * already turned to its account, while endingBalance leaves the records alone and adjusts the sign
 * itself.
 */
#include "Ledger.h"

#include "AccountTable.h"
#include "Clock.h"
#include "Database.h"
#include "Hint.h"
#include "UserInterface.h"

#include <algorithm>
#include <utility>

namespace kestrava {

Ledger::Ledger(Database& db, UserInterface& ui, RecordStore& store, ViewObserver& views, const Formats& formats,
               const Clock& clock)
    : m_db(db)
    , m_ui(ui)
    , m_store(store)
    , m_views(views)
    , m_formats(formats)
    , m_clock(clock)
{
}

bool Ledger::sameSide(const AccountRecord& a, const AccountRecord& b)
{
    return a.real_funds == b.real_funds;
}

void Ledger::rehome(const AccountRecord& account, TransactionRecord& t)
{
    if (t.src_acc != account.acc_no || t.acc == account.acc_no)
        return;
    // Looked up before the swap, since afterwards t.acc names this account.
    const AccountRecord* formerOwner = m_db.accounts.byNumberStrict(t.acc, AccountTable::Cache::Owner);
    std::swap(t.acc, t.src_acc);
    // On the same side, a debit of 50 for the former owner becomes a credit of 50 here.
    if (formerOwner && sameSide(account, *formerOwner))
        std::swap(t.debit, t.credit);
}

void Ledger::rehomeList(AccountRecord& account)
{
    WaitCursor wait(m_ui);
    for (TransactionRecord* t : account.trns)
        rehome(account, *t);
}

void Ledger::runningBalances(AccountRecord& account, int firstRow)
{
    const int count = account.trn_count();
    if (firstRow < 0 || firstRow >= count)
        return;
    // Continues from the row above, whose running_bal must already be right.
    double balance = firstRow == 0 ? account.range_start_bal : account.trns[std::size_t(firstRow - 1)]->running_bal;
    for (int row = firstRow; row < count; ++row) {
        TransactionRecord& t = *account.trns[std::size_t(row)];
        if (!(t.isSplitMember() && t.split_acc == account.acc_no))
            balance += t.credit - t.debit;
        // A skipped split member still gets a value, the same as the row above.
        t.running_bal = balance;
    }
}

double Ledger::endingBalance(const AccountRecord& account)
{
    const int number = account.acc_no;
    double balance = account.start_bal;
    for (const auto& record : m_db.transactions.records()) {
        const TransactionRecord& t = *record;
        if (t.acc != number && t.src_acc != number)
            continue;
        if (t.isSplitMember() && t.split_acc == number)
            continue;
        if (t.acc == number) {
            balance += t.net();
            continue;
        }
        const AccountRecord* owner = m_db.accounts.byNumberStrict(t.acc, AccountTable::Cache::Owner);
        const bool same = owner && sameSide(*owner, account);
        // Matches rehome's swap: a net of -50 for a same-side owner counts +50 here; an unknown
        // owner leaves the sign.
        balance += same ? -t.net() : t.net();
    }
    return balance;
}

TransactionRecord* Ledger::newTransaction()
{
    return m_db.transactions.newTransaction(m_ui, DateValue(m_clock.now()));
}

void Ledger::dropNewSince(int count)
{
    const bool dropped = m_db.transactions.size() > count;
    while (m_db.transactions.size() > count)
        m_db.transactions.removeLast();
    recalculate(true);
    // The views may show rows of the transactions that went.
    if (dropped)
        m_views.updateViews(CKvHint { CKvHint::hintReload, -1, 0 });
}

TransactionRecord* Ledger::newTransactionAt(AccountRecord& account, int row)
{
    TransactionRecord* t = newTransaction();
    if (!t)
        return nullptr;
    t->acc = account.acc_no;
    // Row -1 becomes 0; row 9 of a three-row list becomes 3, the end.
    AccountTable::insert(account, t, std::clamp(row, 0, account.trn_count()));
    return t;
}

} // namespace kestrava
