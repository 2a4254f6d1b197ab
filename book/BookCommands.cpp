/*
 * Answers whether the account book's commands are enabled or checked and what their menu text is,
 * and carries them out on the book it refers to. run sends a command id to its handler; menu
 * sorts, title clicks and a change of direction all end in resort, and account changes end in
 * switchAccount. Handlers that sort, switch accounts or change columns have the book finish the
 * open entry before they act, and stop if it refuses. Sort key, direction, undo state and column
 * choice live in the book; the last search text and last clicked title are kept here.
 */
#include "BookCommands.h"
#include "AccountBook.h"
#include "BookColumns.h"
#include "BookCommandIds.h"
#include "BookDocument.h"
#include "BookSurface.h"
#include "CommandDialogs.h"

#include "core/Database.h"
#include "core/Formats.h"
#include "core/Ledger.h"
#include "core/SettingsStore.h"
#include "core/TextUtil.h"
#include "core/UserInterface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace kestrava {

namespace {

    /// Sort commands and the keys they sort by.
    constexpr std::array<std::pair<int, int>, 9> kSortCommands { {
        { bookcmd::SortDate, 1 },
        { bookcmd::SortAccount, 2 },
        { bookcmd::SortDebit, 3 },
        { bookcmd::SortCredit, 4 },
        { bookcmd::SortCheckNumber, 5 },
        { bookcmd::SortReconciled, 6 },
        { bookcmd::SortItem, 7 },
        { bookcmd::SortFlag, 9 },
        { bookcmd::SortSubCategory, 10 },
    } };

    int sortKeyOfCommand(int command)
    {
        // The keys start at 1, so 0 can tell callers that the command is not a sort command.
        for (auto [id, key] : kSortCommands) {
            if (id == command)
                return key;
        }
        return 0;
    }

    /// The key a column title sorts by; 0 for the Balance title.
    int sortKeyOfColumn(int columnId)
    {
        switch (columnId) {
        case BookColumns::Date:
            return 1;
        case BookColumns::Item:
            return 7;
        case BookColumns::Account:
            return 2;
        case BookColumns::SubCat:
            return 10;
        case BookColumns::Num:
            return 5;
        case BookColumns::Flag:
            return 9;
        case BookColumns::Debit:
            return 3;
        case BookColumns::Credit:
            return 4;
        case BookColumns::Reconciled:
            return 6;
        default:
            return 0;
        }
    }

} // namespace

BookCommands::BookCommands(AccountBook& book, CommandDialogs& dialogs)
    : m_book(book)
    , m_dialogs(dialogs)
{
}

bool BookCommands::rows() const
{
    return m_book.m_current && m_book.rowCount() > 0;
}

bool BookCommands::adding() const
{
    return m_book.m_mode == EntryMode::Adding;
}

bool BookCommands::enabled(int command, int markedCount) const
{
    // Sort commands are recognised by lookup before the switch, which therefore needs no cases for
    // them.
    if (sortKeyOfCommand(command) != 0 || command == bookcmd::DescendingSort)
        return rows();
    switch (command) {
    case bookcmd::Add:
        return m_book.canAdd();
    case bookcmd::Delete:
    case bookcmd::UnReconcile:
    case bookcmd::Find:
    case bookcmd::FindNext:
        return rows();
    case bookcmd::Move:
    case bookcmd::Reconcile:
    case bookcmd::HighLight:
        return rows() && !adding();
    case bookcmd::ModifySelected:
        // Changing a selection takes at least two marked rows.
        return markedCount > 1;
    case bookcmd::Split:
        return rows() && !adding() && markedCount == 0;
    case bookcmd::NextAccount:
    case bookcmd::PreviousAccount:
        return m_book.m_current != nullptr;
    case bookcmd::GotoAccount:
    case bookcmd::DateRange:
    case bookcmd::FlagField:
        return true;
    case bookcmd::OtherAccount: {
        // Numbers of 0 or below are not accounts to switch to; gotoOtherAccount makes the same
        // test.
        const TransactionRecord* t = m_book.currentTransaction();
        return t && t->src_acc > 0;
    }
    case bookcmd::Undo:
        // An undo belongs to the account it was recorded in, so it is offered only while that
        // account is shown.
        return m_book.m_undoKind != AccountBook::UndoKind::None && m_book.m_current
            && m_book.m_current->acc_no == m_book.m_undoAccount;
    case bookcmd::SelectAll:
        return m_book.m_current && !adding() && m_book.rowCount() > 1;
    default:
        return false;
    }
}

bool BookCommands::checked(int command) const
{
    if (const int key = sortKeyOfCommand(command))
        return key == m_book.m_sortKey;
    if (command == bookcmd::DescendingSort)
        return m_book.m_descending;
    // The tick means the column is shown, the reverse of the stored hide flag.
    if (command == bookcmd::FlagField)
        return m_book.m_hideFlag == 0;
    return false;
}

std::string BookCommands::menuText(int command) const
{
    if (command == bookcmd::Undo) {
        switch (m_book.m_undoKind) {
        case AccountBook::UndoKind::Modify:
            return "&Undo Modify Transaction\tCtrl+Z";
        case AccountBook::UndoKind::Delete:
            return "&Undo Delete Transaction\tCtrl+Z";
        default:
            return "&Undo\tCtrl+Z";
        }
    }
    if (command == bookcmd::OtherAccount) {
        const TransactionRecord* t = m_book.currentTransaction();
        return t && t->src_acc > 0 ? m_book.m_db.accounts.nameOf(t->src_acc) : std::string("Account");
    }
    // Empty means the command has no changing text.
    return {};
}

// Returns whether the command was handled here; ids such as Add or Split fall through to false and
// are left to the caller.
bool BookCommands::run(int command, const std::vector<int>& marked)
{
    if (const int key = sortKeyOfCommand(command)) {
        sortBy(key);
        return true;
    }
    switch (command) {
    case bookcmd::Delete:
        deleteCommand(marked);
        return true;
    case bookcmd::Move:
        moveCommand(marked);
        return true;
    case bookcmd::ModifySelected:
        modifySelected(marked);
        return true;
    case bookcmd::Reconcile:
        reconcile(marked, true);
        return true;
    case bookcmd::UnReconcile:
        reconcile(marked, false);
        return true;
    case bookcmd::HighLight:
        highlight(marked);
        return true;
    case bookcmd::Find:
        find();
        return true;
    case bookcmd::FindNext:
        findNext();
        return true;
    case bookcmd::DescendingSort:
        toggleDescending();
        return true;
    case bookcmd::NextAccount:
        stepAccount(1);
        return true;
    case bookcmd::PreviousAccount:
        stepAccount(-1);
        return true;
    case bookcmd::OtherAccount:
        gotoOtherAccount();
        return true;
    case bookcmd::Undo:
        undo();
        return true;
    case bookcmd::FlagField:
        toggleFlagField();
        return true;
    default:
        return false;
    }
}

// Sorting ----------------------------------------------------------------------------------------

int BookCommands::sortKey() const
{
    return m_book.m_sortKey;
}

bool BookCommands::descending() const
{
    return m_book.m_descending;
}

void BookCommands::sortBy(int key)
{
    if (!m_book.finishEntry(FinishKey::Leave))
        return;
    resort(key);
}

void BookCommands::toggleDescending()
{
    // The direction flips only after the entry is finished, so a refusal leaves both order and
    // direction as they were.
    if (!m_book.finishEntry(FinishKey::Leave))
        return;
    m_book.m_descending = !m_book.m_descending;
    resort(m_book.m_sortKey);
}

void BookCommands::resort(int key)
{
    m_book.m_sortKey = key;
    const TransactionRecord* t = m_book.currentTransaction();
    // Sorting moves rows, so the selection is remembered by transaction number; 0 means there was
    // none to go back to.
    const int trnNo = t ? t->trn_no : 0;
    // The sort by account names reads the rows turned towards the account shown.
    if (m_book.m_current)
        m_book.m_ledger.rehomeList(*m_book.m_current);
    m_book.m_ledger.sortAccountLists(key, m_book.m_descending);
    if (!m_book.m_current)
        return;
    // The book is updated as for a switch of account, since any row may have moved; the
    // transaction is looked up afterwards, in the new order.
    m_book.onUpdate(CKvHint { CKvHint::hintAccountSwitched, -1, m_book.m_current->acc_no });
    if (trnNo != 0)
        m_book.goToTransaction(trnNo);
}

void BookCommands::headerClick(int columnId)
{
    const int key = sortKeyOfColumn(columnId);
    if (key == 0)
        return;
    // Clicking Debit once sorts by key 3, and clicking it again reverses the direction. The
    // Balance title has returned above without being remembered, so a click on it in between does
    // not break the pair.
    if (columnId == m_lastHeader)
        toggleDescending();
    else
        sortBy(key);
    m_lastHeader = columnId;
}

// Accounts -----------------------------------------------------------------------------------------

void BookCommands::switchAccount(int accountNo)
{
    m_book.m_document.setCurrentAccount(accountNo);
    m_book.onUpdate(CKvHint { CKvHint::hintAccountSwitched, -1, std::int16_t(accountNo) });
    // The document already holds the new number and this book has followed it before the other
    // views are told.
    m_book.m_document.updateOtherViews(accountNo, -1, CKvHint::hintAccountSwitched);
}

bool BookCommands::stepAccount(int step)
{
    if (!m_book.m_current || !m_book.finishEntry(FinishKey::Leave))
        return false;
    const auto& range = m_book.m_db.accounts.range();
    const int position = m_book.m_db.accounts.rangePosition(m_book.m_current->acc_no);
    const int next = position + step;
    // There is no wrap-around: in a range of 3, a step of 1 from position 2 gives 3 and returns
    // false. A negative position means the current account is itself outside the range.
    if (position < 0 || next < 0 || next >= int(range.size()))
        return false;
    switchAccount(range[std::size_t(next)]->acc_no);
    return true;
}

bool BookCommands::gotoOtherAccount()
{
    const TransactionRecord* t = m_book.currentTransaction();
    // The number is handed over by value, so finishing the entry in switchTo cannot change the
    // target.
    return t && t->src_acc > 0 && switchTo(t->src_acc);
}

bool BookCommands::switchTo(int accountNo)
{
    // The target is checked before the entry is finished, so an unusable number leaves an open
    // editor alone.
    if (accountNo <= 0 || m_book.m_db.accounts.rangePosition(accountNo) < 0)
        return false;
    if (!m_book.finishEntry(FinishKey::Leave))
        return false;
    switchAccount(accountNo);
    return true;
}

std::string BookCommands::gotoPreset() const
{
    const TransactionRecord* t = m_book.currentTransaction();
    return t ? m_book.m_db.accounts.nameOf(t->src_acc) : std::string();
}

int BookCommands::toggleFlagField()
{
    // The open editor's text belongs to the column it was typed in: it is taken before the columns change.
    if (!m_book.finishEntry(FinishKey::Leave))
        return m_book.m_hideFlag;
    // Kept to 0 or 1 because BookColumns adds the value to an index.
    const int hide = m_book.m_hideFlag ? 0 : 1;
    m_book.setHideFlag(hide);
    m_book.m_settings.setInt("Settings", "HideFlagField", hide);
    m_book.m_surface->repaint();
    return hide;
}

// Find ---------------------------------------------------------------------------------------------

std::string BookCommands::searchText(const std::string& typed) const
{
    const Formats& formats = m_book.m_formats;
    // Only digits, points and commas count as a number, so "12 May" or "-5" is searched for as
    // typed.
    const bool numeric = !typed.empty() && std::all_of(typed.begin(), typed.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == ',';
    });
    if (!formats.useCommas() || !numeric)
        return typed;
    const double value = formats.parseAmount(typed);
    // Amounts up to 999.99 have no thousands separator to add.
    if (!(value > 999.99))
        return typed;
    if (!formats.useDecimals()) {
        // Amounts are shown without cents: the grouped whole part, then what was typed from its point on.
        const std::string whole = formats.formatAmount(std::trunc(value), false, false, false);
        const std::size_t point = typed.find('.');
        return whole + (point == std::string::npos ? std::string() : typed.substr(point));
    }
    const std::string shown = formats.formatAmount(value, true, false, false);
    if (shown.size() < 3)
        return typed;
    // The decimal sign is read from the shown text, third from its end. If 1234.5 is shown as
    // 1,234.50, typed "1234.5" becomes "1,234" plus ".5", which still matches the start of ".50"
    // in a cell.
    const char decimal = shown[shown.size() - 3];
    const std::size_t point = typed.find(decimal);
    return shown.substr(0, shown.size() - 3) + (point == std::string::npos ? std::string() : typed.substr(point));
}

bool BookCommands::search(int fromRow, const std::string& typed)
{
    const std::string wanted = searchText(typed);
    m_book.m_ui.setStatus("Searching for '" + wanted + "'");
    const int hide = m_book.m_hideFlag;
    // A negative start is raised to 0. Rows are tried in their shown order and the first hit is
    // selected.
    for (int row = std::max(fromRow, 0); row < m_book.rowCount(); ++row) {
        // Going by visible columns keeps the flag text out of the search while that column is
        // hidden.
        for (int column = 0; column < BookColumns::visibleCount(hide); ++column) {
            const std::string cell = m_book.cellText(row, BookColumns::idOf(column, hide));
            if (findNoCase(cell, wanted) != std::string::npos) {
                m_book.selectRow(row, false, 0);
                m_book.m_ui.setStatus("Found");
                return true;
            }
        }
    }
    return false;
}

void BookCommands::find()
{
    const std::optional<std::string> text = m_dialogs.askFindText(m_findText);
    if (!text)
        return;
    // Kept even when nothing is found: it is passed to the next dialog and is what findNext looks
    // for.
    m_findText = *text;
    if (!search(0, m_findText))
        m_book.m_ui.showMessage("A Transaction containing '" + m_findText + "' was not found");
    // Takes back the status that search set, whichever way it ended.
    m_book.m_ui.resetStatus();
}

void BookCommands::findNext()
{
    if (m_findText.empty())
        return;
    // Starts below the current row, so the hit just selected is not found again; there is no wrap
    // to the top.
    if (!search(m_book.m_currentRow + 1, m_findText))
        m_book.m_ui.setStatus("No more transactions containing '" + m_findText + "' found");
}

} // namespace kestrava
