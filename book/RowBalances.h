#pragma once

namespace kestrava {

class Ledger;
struct AccountRecord;
struct TransactionRecord;

/// The rows of the account shown in the book, turned towards it and with their running balances,
/// computed as far as rows are read instead of over the whole list at every switch or change: a
/// switch costs the rows drawn, an edit the rows from it to the ones drawn, whatever the account's size.
class RowBalances
{
public:
    explicit RowBalances(Ledger& ledger)
        : m_ledger(ledger)
    {
    }

    /// Shows the account (none: nullptr); no row is computed yet.
    void reset(AccountRecord* account);
    AccountRecord* account() const { return m_account; }
    /// The rows from this one on changed (in amount, place or number): they are computed again when read.
    void changedFrom(int row);
    /// The row turned towards the account, its running balance up to date; nullptr outside the list.
    TransactionRecord* at(int row);
    /// How many rows from the top are computed (for tests of what a change costs).
    int computedRows() const { return m_ready; }

private:
    void computeThrough(int row);

    Ledger& m_ledger;
    AccountRecord* m_account = nullptr;
    /// Rows [0, m_ready) hold their running balance.
    int m_ready = 0;
};

} // namespace kestrava
