#include "RowBalances.h"
#include "BookCells.h"

#include "core/AccountRecord.h"
#include "core/Ledger.h"
#include "core/ReadAhead.h"
#include "core/TransactionRecord.h"

namespace kestrava {

void RowBalances::reset(AccountRecord* account)
{
    m_account = account;
    m_ready = 0;
}

void RowBalances::changedFrom(int row)
{
    if (row < m_ready)
        m_ready = row < 0 ? 0 : row;
}

TransactionRecord* RowBalances::at(int row)
{
    if (!m_account || row < 0 || row >= m_account->trn_count())
        return nullptr;
    // A list that shrank without a word about it is computed again from the top.
    if (m_ready > m_account->trn_count())
        m_ready = 0;
    if (row >= m_ready)
        computeThrough(row);
    TransactionRecord* t = m_account->trns[std::size_t(row)];
    // Another window may have turned a shared row towards its own account meanwhile; turning back
    // costs nothing when it is already this account's way round.
    m_ledger.rehome(*m_account, *t);
    return t;
}

void RowBalances::computeThrough(int row)
{
    AccountRecord& account = *m_account;
    double balance = m_ready == 0 ? account.range_start_bal : account.trns[std::size_t(m_ready - 1)]->running_bal;
    const std::vector<TransactionRecord*>& rows = account.trns;
    for (int r = m_ready; r <= row; ++r) {
        readAhead(rows, std::size_t(r));
        readAhead<1>(rows, std::size_t(r), offsetof(TransactionRecord, running_bal));
        TransactionRecord& t = *rows[std::size_t(r)];
        m_ledger.rehome(account, t);
        if (BookCells::countsInBalance(account, t))
            balance += t.net();
        t.running_bal = balance;
    }
    m_ready = row + 1;
}

} // namespace kestrava
