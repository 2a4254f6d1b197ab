/*
 * Holds the found transactions as copies for display and carries edits through to the live
 * records. An edit goes from a row number through live() to the record in the account's list, is
 * made there as seen from that account, and comes back into the copy by refresh(), which also
 * renews the totals. Whether a totals row exists is read from the row count alone, so the list
 * must have one whenever it has more than one row. Row numbers stay valid during edits, but hide()
 * and sort() change them.
 */
#include "reports/SearchResults.h"

#include "book/CommandDialogs.h"
#include "core/Database.h"
#include "core/Formats.h"
#include "core/Ledger.h"
#include "core/NumberReading.h"
#include "core/TextUtil.h"
#include "reports/TransactionSearch.h"

#include <algorithm>
#include <utility>

namespace kestrava {

namespace {

    /// Runs a change on a live transaction seen from the account it was found in, and turns it
    /// back to the account book's side afterwards so the open book keeps reading it as before.
    template <typename Change>
    void changeFromAccount(Ledger& ledger, AccountRecord& account, TransactionRecord& t, Change change)
    {
        Database& db = ledger.database();
        // Has to be read before rehome(), after which t.acc may name the account the result was
        // found in.
        const int formerOwner = t.acc;
        ledger.rehome(account, t);
        change(t);
        if (t.acc != formerOwner) {
            if (AccountRecord* owner = db.accounts.byNumberStrict(formerOwner, AccountTable::Cache::Owner))
                ledger.rehome(*owner, t);
        }
    }

} // namespace

// The order here is the display order and differs from the ids: colAccountTo has id 10 but stands
// fourth.
std::vector<ColumnSpec> SearchResults::columns(bool hideFlag)
{
    std::vector<ColumnSpec> all = {
        { colDate, 12, 11, 0, ColumnSpec::alignLeft, "Date" },
        { colItem, 20, 60, 0, ColumnSpec::alignLeft, "Item" },
        { colAccountFrom, 11, 25, 0, ColumnSpec::alignLeft, "Account From" },
        { colAccountTo, 11, 25, 0, ColumnSpec::alignLeft, "Account To" },
        { colSubCat, 9, 24, 0, ColumnSpec::alignLeft, "Sub Cat." },
        { colNum, 4, 4, 0, ColumnSpec::alignLeft, "Num" },
        { colFlag, 2, 1, 0, ColumnSpec::alignCenter, "F" },
        { colDebit, 12, 12, 0, ColumnSpec::alignRight, "Debit" },
        { colCredit, 12, 12, 0, ColumnSpec::alignRight, "Credit" },
        { colReconciled, 1, 1, 0, ColumnSpec::alignCenter, "R" },
    };
    if (hideFlag)
        std::erase_if(all, [](const ColumnSpec& c) { return c.id == colFlag; });
    return all;
}

// The keys are those Ledger::sortList() is given and are unrelated to the column ids; an unknown
// column yields 0, outside the range of 1 to 10.
int SearchResults::sortKeyOfColumn(int columnId)
{
    switch (columnId) {
    case colDate:
        return 1;
    case colItem:
        return 7;
    case colAccountFrom:
        return 8;
    case colAccountTo:
        return 2;
    case colSubCat:
        return 10;
    case colNum:
        return 5;
    case colFlag:
        return 9;
    case colDebit:
        return 3;
    case colCredit:
        return 4;
    case colReconciled:
        return 6;
    default:
        return 0;
    }
}

// Rows are taken as they come: two or more results must already be followed by their totals row,
// as TransactionSearch::run() delivers them.
SearchResults::SearchResults(std::vector<TransactionRecord> rows)
    : m_rows(std::move(rows))
{
}

std::string SearchResults::foundText() const
{
    return std::to_string(foundCount()) + " Transactions found.";
}

bool SearchResults::hide(int row)
{
    // The last remaining result cannot be hidden, so the list never becomes empty this way.
    if (row < 0 || row >= foundCount() || rowCount() < 2)
        return false;
    m_rows.erase(m_rows.begin() + row);
    // One result and the totals row: the totals row goes as well.
    if (m_rows.size() == 2)
        m_rows.pop_back();
    recomputeTotals();
    return true;
}

void SearchResults::recomputeTotals()
{
    if (!hasTotals())
        return;
    // The count leaves out the old totals row; otherwise its sums would be added in again.
    m_rows.back() = TransactionSearch::totalsRow(m_rows, m_rows.size() - 1);
}

void SearchResults::sort(Ledger& ledger, int key, bool descending)
{
    // Only the found rows are handed to the sort, as the totals row would otherwise be ordered by
    // its amounts like a result.
    const std::size_t found = std::size_t(foundCount());
    std::vector<TransactionRecord*> order;
    order.reserve(found);
    for (std::size_t i = 0; i < found; ++i)
        order.push_back(&m_rows[i]);
    if (!ledger.sortList(order, key, descending))
        return;
    // The pointers in `order` refer to elements of m_rows, so the sorted rows are copied to a
    // second list before m_rows is replaced.
    std::vector<TransactionRecord> sorted;
    sorted.reserve(m_rows.size());
    for (const TransactionRecord* t : order)
        sorted.push_back(*t);
    for (std::size_t i = found; i < m_rows.size(); ++i)
        sorted.push_back(m_rows[i]);
    m_rows = std::move(sorted);
}

int SearchResults::refresh(Ledger& ledger, const Database& db, const TransactionRecord& live)
{
    for (int i = 0; i < foundCount(); ++i) {
        TransactionRecord& result = m_rows[std::size_t(i)];
        if (result.trn_no != live.trn_no)
            continue;
        // The account the row was found in has to be saved first, because the assignment
        // overwrites it with the side the live record is held from.
        const int home = result.acc;
        result = live;
        for (AccountRecord* account : db.accounts.all()) {
            if (account->acc_no == home) {
                ledger.rehome(*account, result);
                break;
            }
        }
        recomputeTotals();
        return i;
    }
    return -1;
}

TransactionRecord* SearchResults::live(Database& db, int row) const
{
    if (row < 0 || row >= foundCount())
        return nullptr;
    // The row is only a copy, so the record is looked up by number in its account's list. Changes
    // through the returned pointer reach the book but not this row until refresh() is called.
    const TransactionRecord& result = m_rows[std::size_t(row)];
    AccountRecord* account = db.accounts.byNumberStrict(result.acc);
    if (!account || account->acc_no <= 0)
        return nullptr;
    for (TransactionRecord* t : account->trns) {
        if (t->trn_no == result.trn_no)
            return t;
    }
    return nullptr;
}

void SearchResults::reconcile(Ledger& ledger, Database& db, const std::vector<int>& rows, bool value)
{
    for (int row : rows) {
        if (row < 0 || row >= foundCount() || m_rows[std::size_t(row)].isSplitMember())
            continue;
        TransactionRecord* t = live(db, row);
        if (!t)
            continue;
        // live() has just found this same account, which is why the lookup is not tested again.
        AccountRecord& account = *db.accounts.byNumberStrict(m_rows[std::size_t(row)].acc);
        changeFromAccount(ledger, account, *t,
                          [&](TransactionRecord& shown) { ledger.setReconciled(account, shown, value); });
        // Runs after the record has been turned back; refresh() turns the copy to the account it
        // was found in by itself.
        refresh(ledger, db, *t);
    }
}

void SearchResults::modify(Ledger& ledger, Database& db, const Formats& formats, const std::vector<int>& rows,
                           const ModifyFields& f)
{
    for (int row : rows) {
        TransactionRecord* t = live(db, row);
        if (!t)
            continue;
        AccountRecord& account = *db.accounts.byNumberStrict(m_rows[std::size_t(row)].acc);
        changeFromAccount(ledger, account, *t, [&](TransactionRecord& shown) {
            // Taken after the record is turned to the account and before any field changes, so
            // that rebalance() can compare both states from the same side.
            const TransactionRecord before = shown;
            if (!f.item.empty())
                setField(shown.item, utf8Left(f.item, 60));
            if (!f.subCategory.empty())
                setField(shown.sub_cat, utf8Left(f.subCategory, 24));
            // Empty input leaves a field as it is, and a number that cannot be read keeps the
            // present value as well; the amounts below follow the same rule.
            if (!f.checkNumber.empty())
                shown.check_no = readCheckNumber(f.checkNumber).value_or(shown.check_no);
            if (!f.flag.empty())
                shown.flag = flagFromText(f.flag);
            // Split members take the new texts, number and flag but keep their amounts.
            if (!shown.isSplitMember()) {
                if (!f.debit.empty())
                    shown.debit = formats.readAmount(f.debit).value_or(shown.debit);
                if (!f.credit.empty())
                    shown.credit = formats.readAmount(f.credit).value_or(shown.credit);
            }
            ledger.rebalance(account, shown, before, FlagModified);
        });
        refresh(ledger, db, *t);
    }
}

std::string SearchResults::cellText(Database& db, const Formats& formats, int row, int columnId) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const TransactionRecord& t = m_rows[std::size_t(row)];
    // Leaves the other cells of the totals row blank, so that default values such as its date are
    // not shown as data.
    if (isTotalsRow(row) && columnId != colItem && columnId != colDebit && columnId != colCredit)
        return {};
    switch (columnId) {
    case colDate:
        return formats.formatDate(t.date);
    case colItem:
        return shownText(t.item);
    case colAccountFrom:
        return t.acc == 0 ? std::string() : db.accounts.nameOf(t.acc);
    case colAccountTo:
        return t.src_acc == 0 ? std::string() : db.accounts.nameOf(t.src_acc);
    case colSubCat:
        return shownText(t.sub_cat);
    // A split member shows its S mark in place of a check number.
    case colNum:
        if (t.isSplitMember())
            return " S ";
        return t.check_no != 0 ? std::to_string(t.check_no) : std::string();
    case colFlag:
        return t.flag != 0 ? std::string(1, t.flag) : std::string();
    case colDebit:
        return formats.plainAmount(t.debit);
    case colCredit:
        return formats.plainAmount(t.credit);
    case colReconciled:
        // The star marks the transactions that are not yet reconciled.
        return t.reconciled ? " " : "*";
    default:
        return {};
    }
}

int SearchResults::find(Database& db, const Formats& formats, const std::vector<ColumnSpec>& shown, int fromRow,
                        const std::string& text) const
{
    // Runs over rowCount(), so the totals row can be found too. Cells are compared as displayed,
    // which means an amount is matched in its formatted form. The search does not wrap around at
    // the end.
    for (int row = std::max(fromRow, 0); row < rowCount(); ++row) {
        for (const ColumnSpec& column : shown) {
            if (findNoCase(cellText(db, formats, row, column.id), text) != std::string::npos)
                return row;
        }
    }
    return -1;
}

} // namespace kestrava
