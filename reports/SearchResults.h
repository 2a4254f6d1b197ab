#pragma once

#include "core/ColumnSpec.h"
#include "core/TransactionRecord.h"

#include <string>
#include <vector>

namespace kestrava {

class Formats;
class Ledger;
class UserInterface;
struct Database;
struct ModifyFields;

/// The rows of the search results window: re-homed copies of the transactions found, with the
/// totals row last while there are two or more. The live transactions are reached through the
/// account each copy was found in, by trn_no.
class SearchResults
{
public:
    /// Column ids.
    enum ColumnId
    {
        colDate = 0,
        colItem = 1,
        colAccountFrom = 2,
        colSubCat = 3,
        colNum = 4,
        colFlag = 5,
        colDebit = 6,
        colCredit = 7,
        colReconciled = 8,
        colAccountTo = 10,
    };

    /// The columns in display order; the flag column is left out while it is hidden.
    static std::vector<ColumnSpec> columns(bool hideFlag);
    /// The sort key of a column's title.
    static int sortKeyOfColumn(int columnId);

    SearchResults() = default;
    explicit SearchResults(std::vector<TransactionRecord> rows);

    int rowCount() const { return int(m_rows.size()); }
    bool hasTotals() const { return m_rows.size() > 1; }
    bool isTotalsRow(int row) const { return hasTotals() && row == rowCount() - 1; }
    /// The results without the totals row.
    int foundCount() const { return hasTotals() ? rowCount() - 1 : rowCount(); }
    const TransactionRecord& row(int row) const { return m_rows[std::size_t(row)]; }
    const std::vector<TransactionRecord>& rows() const { return m_rows; }
    /// "%d Transactions found."
    std::string foundText() const;

    /// Removes a found row (never the totals row); with one result left the totals row goes too.
    /// Returns false when the row cannot be hidden.
    bool hide(int row);
    /// The totals row's debit and credit become the sums of the rows before it.
    void recomputeTotals();

    /// Sorts the found rows by the key (1 to 10); the totals row stays last.
    void sort(Ledger& ledger, int key, bool descending);

    /// The result of the live transaction (by trn_no) takes its present state, re-homed to the
    /// account it was found in; returns the row, or -1 when the transaction is not listed.
    int refresh(Ledger& ledger, const Database& db, const TransactionRecord& live);

    /// The live transaction of a row, in the list of the account it was found in; none for the
    /// totals row or when it is gone.
    TransactionRecord* live(Database& db, int row) const;

    /// Set reconciled on the live transactions of the rows (split members and rows without a
    /// live transaction are skipped).
    void reconcile(Ledger& ledger, Database& db, const std::vector<int>& rows, bool value);
    /// Modify Selected over the rows except the totals row.
    void modify(Ledger& ledger, Database& db, const Formats& formats, const std::vector<int>& rows,
                const ModifyFields& fields);

    /// What a cell shows; the totals row shows only Item, Debit and Credit.
    std::string cellText(Database& db, const Formats& formats, int row, int columnId) const;
    /// The first row from `fromRow` with a visible cell containing the text (letter case ignored), or -1.
    int find(Database& db, const Formats& formats, const std::vector<ColumnSpec>& shown, int fromRow,
             const std::string& text) const;

private:
    std::vector<TransactionRecord> m_rows;
};

} // namespace kestrava
