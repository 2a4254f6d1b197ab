#include "AccountBook.h"
#include "BookCommands.h"
#include "BookDocument.h"
#include "BookSurface.h"
#include "CommandDialogs.h"
#include "ModifyFieldsCheck.h"

#include "core/Database.h"
#include "core/Formats.h"
#include "core/Ledger.h"
#include "core/NumberReading.h"
#include "core/TextUtil.h"
#include "core/UserInterface.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

namespace kestrava {

std::vector<TransactionRecord*> BookCommands::chosen(const std::vector<int>& marked) const
{
    std::vector<TransactionRecord*> list;
    if (marked.empty()) {
        if (TransactionRecord* t = m_book.currentTransaction())
            list.push_back(t);
        return list;
    }
    std::vector<int> sorted = marked;
    std::sort(sorted.begin(), sorted.end());
    for (int row : sorted) {
        if (TransactionRecord* t = m_book.rowAt(row))
            list.push_back(t);
    }
    return list;
}

bool BookCommands::mayChange()
{
    return m_book.m_document.canChange();
}

// Delete -----------------------------------------------------------------------------------------

void BookCommands::deleteCommand(const std::vector<int>& marked)
{
    const EntryMode mode = m_book.m_mode;
    TransactionRecord* current = m_book.currentTransaction();
    if (mode == EntryMode::Adding || mode == EntryMode::BeginSplit || mode == EntryMode::NextMember
        || mode == EntryMode::SplitEntry) {
        if (current)
            m_book.abort(*current);
        return;
    }
    if (mode == EntryMode::Editing && current)
        m_book.abort(*current);
    const bool many = !marked.empty();
    if (!m_book.m_ui.askOkCancel(many ? "Are you sure want to delete the selected Transactions?"
                                      : "Delete Transaction?"))
        return;
    const std::vector<TransactionRecord*> list = chosen(marked);
    if (many)
        m_book.m_surface->clearMarks();
    const int accountNo = m_book.m_current ? m_book.m_current->acc_no : 0;
    for (TransactionRecord* t : list) {
        // An owner deleted earlier takes its members along; only rows still shown are touched.
        if (m_book.rowOf(*t) < 0)
            continue;
        if (t->isSplitMember() && t->split_acc != accountNo) {
            if (list.size() == 1)
                m_book.m_ui.showMessage("You must be in account '" + m_book.m_db.accounts.nameOf(t->split_acc)
                                        + "' in order to delete this split transaction member.");
            continue;
        }
        deleteRow(*t);
    }
}

void BookCommands::deleteRow(TransactionRecord& t)
{
    AccountRecord* account = m_book.m_current;
    const int row = account ? m_book.rowOf(t) : -1;
    if (row < 0)
        return;
    std::vector<int> gone { row };
    // Every account the deletion changes shows a new balance in the accounts bar: the other
    // account, and for a split owner its members' categories.
    std::vector<int> touched { t.src_acc };
    if (t.is_split) {
        int position = -1;
        while (const TransactionRecord* member = m_book.m_ledger.nextMember(*account, t.trn_no, position))
            touched.push_back(member->src_acc);
    }
    if (t.file_pos != 0 && !t.isSplitMember() && !t.is_split) {
        m_book.m_undoRecord = t;
        m_book.m_undoKind = AccountBook::UndoKind::Delete;
        m_book.m_undoAccount = account->acc_no;
    }
    if (t.is_split) {
        // The list itself is read: the members' numbers need no balances.
        const std::vector<TransactionRecord*>& rows = account->trns;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (rows[r]->split_owner == t.trn_no)
                gone.push_back(int(r));
        }
    }
    // Highest first, so that every index still names its row when the view drops it.
    std::sort(gone.rbegin(), gone.rend());
    for (int r : gone)
        m_book.m_surface->rowDeleted(r);
    const int first = gone.back();
    m_book.m_document.removeTransaction(*account, t, first);
    for (int accountNo : touched) {
        m_book.m_surface->refreshAccountInBar(accountNo);
        // The row left the other account's list too, which the ledger does not announce.
        m_book.m_subCategoryCache.erase(accountNo);
    }
    m_book.m_currentRow = std::clamp(m_book.m_currentRow, 0, std::max(m_book.rowCount() - 1, 0));
    m_book.m_surface->redrawRow(m_book.m_currentRow);
    m_book.m_surface->redrawFrom(first);
}

// Move -------------------------------------------------------------------------------------------

void BookCommands::moveCommand(const std::vector<int>& marked)
{
    if (!mayChange())
        return;
    AccountTable& accounts = m_book.m_db.accounts;
    std::vector<std::string> names;
    for (const AccountRecord* a : accounts.range())
        names.emplace_back(shownText(a->name));
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return compareNoCase(a, b) < 0; });
    UserInterface& ui = m_book.m_ui;
    // Only an account of the list is a place to move to, not SPLIT or BUDGET.
    const auto target = [&](const std::string& text) {
        AccountRecord* account = accounts.byName(trim(text));
        return account && account->acc_no > 0 ? account : nullptr;
    };
    const auto accept = [&](const std::string& text) {
        if (trim(text).empty() || target(text))
            return true;
        ui.showMessage("Invalid or Ambiguous Account name");
        return false;
    };
    const std::optional<std::string> name = m_dialogs.askMoveTarget(names, accept);
    if (!name || trim(*name).empty())
        return;
    AccountRecord* chosenTarget = target(*name);
    // What is moved is already in the account chosen.
    if (!chosenTarget || chosenTarget == m_book.m_current)
        return;
    std::vector<TransactionRecord*> pending = chosen(marked);
    if (!marked.empty())
        m_book.m_surface->clearMarks();
    while (!pending.empty()) {
        TransactionRecord* t = pending.front();
        pending.erase(pending.begin());
        moveOne(*t, chosenTarget->acc_no, pending);
    }
}

void BookCommands::moveOne(TransactionRecord& t, int targetNo, std::vector<TransactionRecord*>& pending)
{
    AccountRecord& account = *m_book.m_current;
    AccountRecord* target = m_book.m_db.accounts.byNumberStrict(targetNo);
    if (!target)
        return;
    if (t.isSplitMember()) {
        m_book.m_ui.showMessage("You must select the Split owner to move these split transactions to another account");
        return;
    }
    Ledger& ledger = m_book.m_ledger;
    // A moved transaction keeps its other account (for a split, each member its category): moving it
    // to that very account would book money from an account into itself.
    bool intoItself = t.src_acc == targetNo;
    if (t.is_split) {
        int position = -1;
        while (const TransactionRecord* member = ledger.nextMember(account, t.trn_no, position))
            intoItself = intoItself || member->src_acc == targetNo;
    }
    if (intoItself) {
        m_book.m_ui.showMessage("Can't use current account as source for transaction");
        return;
    }
    // The rows leave at places known here: the rows before the first of them keep their balances.
    const bool placesKnown = std::exchange(m_book.m_rowsLeaveAtKnownPlaces, true);
    int from = std::numeric_limits<int>::max();
    const auto moveRow = [&](TransactionRecord& moved) {
        if (const int row = m_book.rowOf(moved); row >= 0) {
            m_book.m_surface->rowDeleted(row);
            from = std::min(from, row);
        }
        ledger.moveTransaction(moved, *target);
    };
    if (t.is_split) {
        int position = -1;
        while (TransactionRecord* member = ledger.nextMember(account, t.trn_no, position)) {
            moveRow(*member);
            std::erase(pending, member);
        }
    }
    moveRow(t);
    m_book.m_rowsLeaveAtKnownPlaces = placesKnown;
    if (from == std::numeric_limits<int>::max())
        from = 0;
    m_book.m_rows.changedFrom(from);
    m_book.m_currentRow = std::clamp(m_book.m_currentRow, 0, std::max(m_book.rowCount() - 1, 0));
    m_book.m_surface->redrawFrom(from);
}

// Reconcile and highlight ------------------------------------------------------------------------

void BookCommands::reconcile(const std::vector<int>& marked, bool value)
{
    if (!m_book.m_current || !mayChange())
        return;
    const std::vector<TransactionRecord*> list = chosen(marked);
    for (TransactionRecord* t : list)
        m_book.m_ledger.setReconciled(*m_book.m_current, *t, value);
    afterMarking(list);
}

void BookCommands::turnRowsToBook()
{
    // Keeping a split balanced turns its members towards the owner's account, also those shown here
    // from their category's side; the rows and their balances are shown from this account again.
    AccountRecord* account = m_book.m_current;
    if (!account)
        return;
    m_book.m_rows.changedFrom(0);
    m_book.m_surface->redrawFrom(0);
}

void BookCommands::afterMarking(const std::vector<TransactionRecord*>& list)
{
    // A mark changes no amount, so no running balance; only a split group, whose members the
    // ledger turns while keeping it balanced, needs every row shown from this account again.
    const bool split = std::any_of(list.begin(), list.end(),
                                   [](const TransactionRecord* t) { return t->is_split || t->isSplitMember(); });
    if (split) {
        turnRowsToBook();
        return;
    }
    for (const TransactionRecord* t : list) {
        // Usually the current row: no search through the rows for it.
        const int row = t == m_book.currentTransaction() ? m_book.currentRow() : m_book.rowOf(*t);
        if (row >= 0)
            m_book.m_surface->redrawRow(row);
    }
}

void BookCommands::toggleReconciledAt(int row)
{
    TransactionRecord* t = m_book.rowAt(row);
    if (!t || t->trn_no == 0)
        return;
    if (t->isSplitMember() && t->split_acc != m_book.m_current->acc_no)
        return;
    // A new transaction or split member being typed is in the list unstored, and a split being
    // entered is not balanced yet: that entry is completed first, as for every other change.
    const EntryMode mode = m_book.m_mode;
    if (mode != EntryMode::Idle && mode != EntryMode::Editing) {
        if (!mayChange())
            return;
        t = m_book.rowAt(row);
        if (!t || t->trn_no == 0)
            return;
    }
    if (!m_book.m_editing || t != m_book.currentTransaction()) {
        m_book.m_ledger.setReconciled(*m_book.m_current, *t, t->reconciled == 0);
        turnRowsToBook();
        return;
    }
    // The row is under edit: the balances and the file hold the stored version (the edit copy), the
    // record holds what has been typed so far. The mark is stored on the stored version, and the edit
    // takes it over, so that neither committing nor abandoning the edit undoes it.
    const TransactionRecord typed = *t;
    *t = m_book.m_editCopy;
    m_book.m_ledger.setReconciled(*m_book.m_current, *t, t->reconciled == 0);
    m_book.m_editCopy = *t;
    const std::uint8_t mark = t->reconciled;
    *t = typed;
    t->reconciled = mark;
    m_book.m_surface->redrawRow(row);
}

void BookCommands::highlight(const std::vector<int>& marked)
{
    if (!m_book.m_current || !mayChange())
        return;
    const std::vector<TransactionRecord*> list = chosen(marked);
    for (TransactionRecord* t : list)
        m_book.m_ledger.toggleHighlight(*m_book.m_current, *t);
    afterMarking(list);
}

// Modify Selected --------------------------------------------------------------------------------

void BookCommands::modifySelected(const std::vector<int>& marked)
{
    if (!mayChange())
        return;
    const std::optional<ModifyFields> fields
        = m_dialogs.askModifyFields(int(marked.size()), m_book.accountList(), [this](const ModifyFields& typed) {
              return modifyFieldsRead(typed, m_book.m_formats, m_book.m_ui);
          });
    if (!fields)
        return;
    if (!m_book.m_ui.askOkCancel("Are you sure you want to modify the selected Transactions?\n\n"
                                 "This operation cannot be undone."))
        return;
    const int accountNo = m_book.m_current ? m_book.m_current->acc_no : 0;
    const std::vector<TransactionRecord*> list = chosen(marked);
    if (!fields->account.empty() && !modifiedAccountsAllowed(list, fields->account))
        return;
    for (TransactionRecord* t : list)
        applyModify(*t, *fields, accountNo);
    m_book.m_undoKind = AccountBook::UndoKind::None;
    turnRowsToBook();
}

bool BookCommands::modifiedAccountsAllowed(const std::vector<TransactionRecord*>& list, const std::string& text)
{
    AccountRecord* account = m_book.m_current;
    if (!account)
        return false;
    for (const TransactionRecord* t : list) {
        // A member seen outside its owner's account keeps its account here.
        if (t->isSplitMember() && t->split_acc != account->acc_no)
            continue;
        TransactionRecord trial = *t;
        if (!m_book.m_rules.chooseSourceAccount(text, *account, trial, t))
            return false;
        // Splitting needs its members entered, which only the Split command does.
        if (trial.is_split && !t->is_split) {
            m_book.m_ui.showMessage("Cannot split this transaction");
            return false;
        }
    }
    return true;
}

void BookCommands::applyModify(TransactionRecord& t, const ModifyFields& f, int accountNo)
{
    AccountRecord* account = m_book.m_current;
    if (!account)
        return;
    TransactionRecord& copy = m_book.m_editCopy;
    copy = t;
    if (!f.item.empty())
        setField(t.item, utf8Left(f.item, 60));
    if (!f.subCategory.empty())
        setField(t.sub_cat, utf8Left(f.subCategory, 24));
    if (!f.checkNumber.empty())
        t.check_no = readCheckNumber(f.checkNumber).value_or(t.check_no);
    if (!f.flag.empty())
        t.flag = flagFromText(f.flag);
    if (!t.isSplitMember() || t.split_acc == accountNo) {
        // Checked for every transaction beforehand (modifiedAccountsAllowed), so this passes.
        if (!f.account.empty())
            m_book.m_rules.chooseSourceAccount(f.account, *account, t, &copy);
        if (!f.debit.empty())
            t.debit = m_book.m_formats.readAmount(f.debit).value_or(t.debit);
        if (!f.credit.empty())
            t.credit = m_book.m_formats.readAmount(f.credit).value_or(t.credit);
    }
    m_book.m_ledger.rebalance(*account, t, copy, FlagModified);
}

// Undo -------------------------------------------------------------------------------------------

void BookCommands::undo()
{
    if (m_book.m_mode != EntryMode::Idle) {
        m_book.m_ui.showMessage("Undo operations cannot be completed while editing a transation");
        return;
    }
    AccountRecord* account = m_book.m_current;
    if (!account || m_book.m_undoKind == AccountBook::UndoKind::None)
        return;
    const TransactionRecord saved = m_book.m_undoRecord;
    if (m_book.m_undoKind == AccountBook::UndoKind::Modify) {
        const int row = m_book.rowOfNumber(saved.trn_no);
        if (row < 0) {
            m_book.m_ui.showMessage("Could not find Transaction to Undo. Check date range");
            return;
        }
        m_book.selectRow(row, false, 0);
        TransactionRecord& t = *m_book.rowAt(row);
        m_book.m_editCopy = t;
        t = saved;
        // The running balance belongs to the row's place now, not to the moment of the change.
        t.running_bal = m_book.m_editCopy.running_bal;
        m_book.m_mode = EntryMode::Editing;
        m_book.commit(t);
    } else {
        TransactionRecord* t = m_book.m_document.newTransactionAt(*account, m_book.rowCount());
        if (!t)
            return;
        m_book.m_surface->rowInserted(m_book.rowCount() - 1);
        m_book.m_editCopy = *t;
        *t = saved;
        t->file_pos = 0;
        m_book.m_mode = EntryMode::Idle;
        m_book.commit(*t);
        // A new transaction takes the reconcile default; the one brought back keeps its own mark.
        if (t->reconciled != saved.reconciled)
            m_book.m_ledger.setReconciled(*account, *t, saved.reconciled != 0);
        // The rows before the one brought back are as they were.
        m_book.m_rows.changedFrom(m_book.rowOf(*t));
        m_book.m_surface->redrawFrom(0);
    }
    m_book.m_undoKind = AccountBook::UndoKind::None;
    m_book.m_mode = EntryMode::Idle;
}

} // namespace kestrava
