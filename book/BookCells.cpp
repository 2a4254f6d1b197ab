/*
 * Works out what a row of the account book displays from the transaction, the account shown and
 * the row's state, and keeps no state of its own. text chooses by column id, not by visible
 * position, and leaves the balance cell blank where countsInBalance says the row adds nothing.
 * colours depends on the row number and three flags.
 */
#include "BookCells.h"
#include "BookColumns.h"

#include "core/AccountTable.h"
#include "core/Formats.h"
#include "core/TextUtil.h"
#include "core/TransactionRecord.h"

namespace kestrava {

namespace {

    std::string amountText(const Formats& formats, double value)
    {
        return formats.formatAmount(value, true, false, false);
    }

    std::string numText(const TransactionRecord& t)
    {
        // A check number wins over the split mark: a member with number 12 shows "12", one with 0
        // shows " S ".
        if (t.check_no != 0)
            return std::to_string(t.check_no);
        return t.isSplitMember() ? " S " : "";
    }

} // namespace

std::string BookCells::text(AccountTable& table, const Formats& formats, const AccountRecord& current,
                            const TransactionRecord& t, int columnId)
{
    switch (columnId) {
    case BookColumns::Date:
        return formats.formatDate(t.date);
    case BookColumns::Item:
        return shownText(t.item);
    case BookColumns::Account:
        // 0 stands for no account, so no name is looked up.
        return t.src_acc == 0 ? std::string() : table.nameOf(t.src_acc);
    case BookColumns::SubCat:
        return shownText(t.sub_cat);
    case BookColumns::Num:
        return numText(t);
    case BookColumns::Flag:
        return t.flag ? std::string(1, t.flag) : std::string();
    case BookColumns::Debit:
        return amountText(formats, t.debit);
    case BookColumns::Credit:
        return amountText(formats, t.credit);
    case BookColumns::Reconciled:
        return t.reconciled ? " " : "*";
    case BookColumns::Balance:
        return countsInBalance(current, t) ? amountText(formats, t.running_bal) : std::string();
    default:
        return {};
    }
}

RowColours BookCells::colours(int row, bool selected, bool editing, bool highlighted)
{
    // The order of the tests matters: editing counts just for a selected row, and a selected row
    // that is also highlighted differs from other selected rows in its background alone.
    if (selected && editing)
        return { { 255, 255, 255 }, { 0, 0, 0 } };
    if (selected)
        return { highlighted ? Rgb { 250, 245, 180 } : Rgb { 200, 200, 200 }, { 0, 0, 45 } };
    if (highlighted)
        return { { 247, 240, 208 }, { 0, 0, 0 } };
    // Row 0 gets the lighter green, row 1 the darker, and so on in turn.
    return { row % 2 ? Rgb { 224, 239, 224 } : Rgb { 241, 250, 241 }, { 0, 0, 0 } };
}

bool BookCells::balanceShown(const AccountRecord& current)
{
    return current.type != 'I' && current.acc_no != kBudgetAccount;
}

bool BookCells::countsInBalance(const AccountRecord& current, const TransactionRecord& t)
{
    // The same member seen from another account does count, so both conditions are needed.
    return !(t.isSplitMember() && t.split_acc == current.acc_no);
}

bool BookCells::isRightAligned(int columnId)
{
    return columnId == BookColumns::Debit || columnId == BookColumns::Credit || columnId == BookColumns::Balance;
}

} // namespace kestrava
