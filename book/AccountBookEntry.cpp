/*
 * Runs the in-place entry of the account book: which row and cell is open, what the typed text
 * does to the transaction, and how the entry ends. selectRow opens a cell through placeEditor;
 * finishEntry reads the editor, applyCell writes the value into the live record, and finishKey
 * then moves on, stays, aborts or commits. Because cells are written straight into the record,
 * m_editCopy, taken when editing starts, is what abort goes back to and what commit compares with.
 * m_editing says whether a cell is open and m_mode what kind of entry it is; both must be up to
 * date before a method here calls another.
 */
#include "AccountBook.h"
#include "BookCells.h"
#include "BookColumns.h"
#include "BookDocument.h"
#include "BookSurface.h"
#include "EntryLists.h"

#include "core/AmountReading.h"
#include "core/Database.h"
#include "core/Formats.h"
#include "core/Ledger.h"
#include "core/NumberReading.h"
#include "core/TextUtil.h"
#include "core/UserInterface.h"

#include <cctype>
#include <charconv>
#include <cstring>

namespace kestrava {

namespace {

    /// The editor keeps at most this many characters before the column's own limit applies.
    constexpr std::size_t kEditorLimit = 80;

} // namespace

int AccountBook::editColumnId() const
{
    return BookColumns::idOf(m_editColumn, m_hideFlag);
}

int AccountBook::selectRow(int row, bool beginEditing, int column)
{
    if (row < 0)
        return 0;
    // A new row is left by abandoning it, with a question if something was entered. If the user
    // agrees, abort sets the mode to Idle and the checks below let the move go on.
    const bool otherRow = row != m_currentRow;
    if (otherRow && m_mode == EntryMode::Adding && !finishEntry(FinishKey::Leave))
        return 0;
    // What is still neither Idle nor Editing here, such as the entry of split members, cannot be
    // left by choosing another row.
    if (otherRow && m_mode != EntryMode::Idle && m_mode != EntryMode::Editing) {
        m_surface->focusEditor();
        return 0;
    }
    // Going to another row stores the edit under way; staying on the row only takes the cell's
    // text into the record.
    if (!finishEntry(otherRow ? FinishKey::Enter : FinishKey::Keep))
        return 0;
    // Checked after the entry has ended, because abandoning a new row shortens the list. A row
    // past the end counts as satisfied and the current row stays.
    if (row >= rowCount())
        return 1;
    const bool sameRowEditing = m_editing && !otherRow;
    if (sameRowEditing && !beginEditing) {
        // Selecting the row under entry again (a right click on it, a search landing on it) keeps the
        // entry open: closing the editor here would leave what was typed neither stored nor undone.
        m_surface->updateRow(row);
        return 1;
    }
    m_currentRow = row;
    TransactionRecord& t = *rowAt(row);
    const int id = BookColumns::idOf(column, m_hideFlag);
    // These two columns take no typing: the row becomes current but no editor opens.
    if (beginEditing && (id == BookColumns::Reconciled || id == BookColumns::Balance)) {
        m_surface->updateRow(row);
        return 1;
    }
    // A member seen from another account is not edited here. The call counts as satisfied whether
    // or not the user agrees to switch.
    if (beginEditing && t.isSplitMember() && t.split_acc != m_current->acc_no) {
        m_surface->updateRow(row);
        askGotoSplitAccount(t);
        return 1;
    }
    if (beginEditing && t.file_pos == 0 && m_surface->markedCount() != 0) {
        // A new row is typed in its editor, which marked rows would keep closed: it would stay in the
        // list unstored, with no way to finish or abandon it.
        m_surface->clearMarks();
    }
    // Moving between cells of the row under entry skips this block, so m_editCopy keeps the values
    // from before the first cell and Esc undoes the whole row, not just the last cell. Marked rows
    // keep editing from starting.
    if (!(sameRowEditing && beginEditing) && m_surface->markedCount() == 0) {
        if (!m_editing && beginEditing)
            m_editCopy = t;
        m_editing = beginEditing;
        if (!m_editing)
            m_surface->hideEntryBar();
    }
    m_editColumn = BookColumns::idOf(column, m_hideFlag) < 0 ? 0 : column;
    m_surface->updateRow(row);
    if (m_editing)
        m_surface->showEditor(placeEditor());
    return 1;
}

int AccountBook::selectNextRow(int direction)
{
    // Above the first row this asks for row -1, which selectRow turns down. Below the last one an
    // open edit is stored, but the current row does not move.
    return selectRow(m_currentRow + direction, false, 0);
}

bool AccountBook::askGotoSplitAccount(const TransactionRecord& t)
{
    const std::string name = m_db.accounts.nameOf(t.split_acc);
    if (!m_ui.askOkCancel("To edit a split member transaction you must be in the originating account.\n"
                          "Would you like to Goto the account '"
                          + name + "' now?"))
        return false;
    // Both numbers are read before the switch, which resets the rows that t was taken from; the
    // transaction is then found again by its number in the other account.
    const int trnNo = t.trn_no;
    const int target = t.split_acc;
    // The document must name the new account first, since onUpdate resolves the current account
    // from it.
    m_document.setCurrentAccount(target);
    CKvHint hint;
    hint.flags = CKvHint::hintAccountSwitched;
    hint.account = std::int16_t(target);
    onUpdate(hint);
    m_document.updateOtherViews(target, -1, CKvHint::hintAccountSwitched);
    return goToTransaction(trnNo);
}

void AccountBook::beginEditColumn(int column)
{
    m_editColumn = BookColumns::idOf(column, m_hideFlag) < 0 ? 0 : column;
}

void AccountBook::moveEditTo(int column)
{
    // The row is redrawn before the editor is placed, so the cell being left shows the value just
    // taken.
    beginEditColumn(column);
    m_surface->redrawRow(m_currentRow);
    if (m_editing)
        m_surface->showEditor(placeEditor());
}

EditorFill AccountBook::placeEditor()
{
    // Only Idle changes, so Adding and the split modes survive each move to another cell.
    if (m_mode == EntryMode::Idle)
        m_mode = EntryMode::Editing;
    EditorFill fill;
    fill.row = m_currentRow;
    fill.column = m_editColumn;
    fill.columnId = editColumnId();
    TransactionRecord* t = currentTransaction();
    if (!t)
        return fill;
    fill.text = cellText(m_currentRow, fill.columnId);
    fill.dateValue = t->date;
    // The account is only proposed as editor text and reaches src_acc when the cell is finished,
    // while the sub-category goes into the record at once.
    if (fill.columnId == BookColumns::Account && t->src_acc == 0) {
        // A new entry starts from the account of the last transaction with a similar item.
        if (const TransactionRecord* model = m_ledger.findSimilarItem(*m_current, *t)) {
            fill.text = m_db.accounts.nameOf(model->src_acc);
            std::memcpy(t->sub_cat, model->sub_cat, sizeof t->sub_cat);
        }
    }
    return fill;
}

// True means the caller may go on, not that anything was stored: Tab and Keep return true with the
// entry still open. False covers a refused cell and also Enter moving a new entry to its next
// cell. With no cell open it returns true, so callers need not check first.
bool AccountBook::finishEntry(FinishKey key, bool shift)
{
    if (!m_editing)
        return true;
    TransactionRecord* t = currentTransaction();
    if (!t) {
        m_ui.showMessage("Internal Error: ParseCurrentField");
        return true;
    }
    const int id = editColumnId();
    std::string text = m_surface->editorText(id);
    text = utf8Left(text, kEditorLimit);
    // A number that does not fit its column is refused by its reader, never cut to another number.
    if (id != BookColumns::Num && id != BookColumns::Debit && id != BookColumns::Credit)
        text = utf8Left(text, std::size_t(BookColumns::maxChars(id)));
    // The text is applied before the key is looked at, so a refused cell holds the entry even when
    // the key is Leave.
    if (!applyCell(id, text, *t))
        return false;
    return finishKey(key, shift, *t);
}

bool AccountBook::applyCell(int columnId, const std::string& text, TransactionRecord& t)
{
    switch (columnId) {
    case BookColumns::Date:
        return applyDate(text, t);
    case BookColumns::Item:
        storeShownText(t.item, text);
        m_surface->rememberItem(text);
        return true;
    case BookColumns::Account:
        return applyAccount(text, t);
    case BookColumns::SubCat:
        storeShownText(t.sub_cat, text);
        return true;
    // The readers for numbers and amounts return no value for text they refuse, and the record
    // then keeps what it had.
    case BookColumns::Num: {
        const std::optional<std::int16_t> number = readCheckNumber(text);
        if (!number)
            return refuseCell(checkNumberMessage());
        t.check_no = *number;
        return true;
    }
    case BookColumns::Flag:
        t.flag = flagFromText(text);
        return true;
    case BookColumns::Debit:
    case BookColumns::Credit: {
        const std::optional<double> amount = m_formats.readAmountField(text);
        if (!amount)
            return refuseCell(std::string(kAmountFieldMessage));
        (columnId == BookColumns::Debit ? t.debit : t.credit) = *amount;
        return true;
    }
    default:
        return true;
    }
}

bool AccountBook::refuseCell(const std::string& message)
{
    m_ui.showMessage(message);
    m_surface->focusEditor();
    return false;
}

bool AccountBook::applyDate(const std::string& text, TransactionRecord& t)
{
    const DateValue date = m_formats.parseUserDate(text, TimeOfDay::KeepTime);
    if (date == 0) {
        m_surface->focusEditor();
        return false;
    }
    // The member rule is applied below, after the date has been noted for the next entry.
    TransactionRecord plain = t;
    // Only the copy loses its split owner; t stays a member for the test further down.
    plain.split_owner = 0;
    if (!m_rules.checkTypedDate(date, *m_current, plain, m_mode != EntryMode::Adding)) {
        m_surface->focusEditor();
        return false;
    }
    // Days are compared as formatted text because the values also carry a time of day.
    const bool sameDay = m_formats.formatDate(date) == m_formats.formatDate(m_editCopy.date);
    if (!sameDay && t.isSplitMember()) {
        m_ui.showMessage("Any Date changes for a member of a split transaction\n"
                         "must be performed against the original transaction.");
        // The entry is over after this; returning false keeps finishEntry from acting on the key
        // with a record that abort has already dealt with.
        abort(t);
        return false;
    }
    // An unchanged date text keeps the stored time of day, and the next new transaction follows
    // the date kept, so a run typed on one day stays one second apart.
    if (!sameDay)
        t.date = date;
    // Only a transaction not yet stored moves the date for the next one; editing an old row leaves
    // it alone.
    if (t.file_pos == 0)
        m_nextEntryDate = t.date;
    return true;
}

bool AccountBook::applyAccount(const std::string& text, TransactionRecord& t)
{
    if (!m_rules.chooseSourceAccount(text, *m_current, t, &m_editCopy)) {
        m_surface->focusEditor();
        return false;
    }
    // A changed account of an existing transaction keeps its check number.
    if (m_mode != EntryMode::Editing && t.src_acc != 0)
        m_rules.proposeCheckNumber(*m_current, t);
    return true;
}

bool AccountBook::finishKey(FinishKey key, bool shift, TransactionRecord& t)
{
    if (key == FinishKey::Tab) {
        moveEditTo(shift ? previousCell(m_editColumn, t) : nextCell(m_editColumn, t));
        return true;
    }
    if (key == FinishKey::Keep)
        return true;
    // An existing transaction skips this and is committed on Leave just as on Enter. A new one is
    // given up, without a question when both amounts are zero and the item is blank, even if a
    // date or account was chosen.
    if (key == FinishKey::Leave && m_mode != EntryMode::Editing) {
        const bool entered = t.debit != 0 || t.credit != 0 || !isBlank(fieldText(t.item));
        if (entered && !m_ui.askOkCancel("Abort Current Transaction"))
            return false;
        abort(t);
        return true;
    }
    const int id = editColumnId();
    // Enter walks a new entry cell by cell until Credit, or until Debit holds an amount. With
    // 12.50 in Debit it goes on to commit; with 0 it moves to Credit. An existing transaction is
    // committed from whichever cell is open.
    if (m_mode != EntryMode::Editing && id < BookColumns::Credit && !(id == BookColumns::Debit && t.debit != 0)) {
        moveEditTo(nextCell(m_editColumn, t));
        return false;
    }
    // Nothing is committed without a source account: the caret goes to that cell and the entry
    // stays open.
    if (t.src_acc == 0) {
        moveEditTo(BookColumns::visibleIndexOf(BookColumns::Account, m_hideFlag));
        return false;
    }
    commit(t);
    return true;
}

void AccountBook::escape()
{
    if (TransactionRecord* t = currentTransaction(); t && m_editing)
        abort(*t);
}

// Decides whether Tab stops at the check number: one of the two accounts must have type 'C', and a
// source of type 'I' rules it out.
bool AccountBook::numApplies(const TransactionRecord& t) const
{
    if (t.src_acc == 0 || t.isSplitMember() || !m_current)
        return false;
    const AccountRecord* source = m_db.accounts.byNumberStrict(t.src_acc, AccountTable::Cache::Owner);
    if (!source || source->type == 'I')
        return false;
    return m_current->type == 'C' || source->type == 'C';
}

int AccountBook::nextCell(int column, const TransactionRecord& t) const
{
    // Columns are visible indexes. With the flag column hidden, Credit stands at index Credit - 1,
    // where the sum becomes Credit + 1 and Tab wraps to the first cell.
    if (column + m_hideFlag + 1 > BookColumns::Credit)
        return 0;
    // Index 5 is the cell after Num whether or not the flag is hidden. previousCell uses the same
    // fixed indexes, so a change in column order must reach both.
    if (column == BookColumns::SubCat && !numApplies(t))
        return 5;
    return column + 1;
}

int AccountBook::previousCell(int column, const TransactionRecord& t) const
{
    if (column == 0)
        return BookColumns::Credit - m_hideFlag;
    if (column == 5)
        return numApplies(t) ? 4 : 3;
    return column - 1;
}

bool AccountBook::canAdd() const
{
    return m_current && m_mode != EntryMode::Adding;
}

bool AccountBook::add()
{
    return canAdd() && startNewTransaction();
}

bool AccountBook::startNewTransaction()
{
    // Noted before finishEntry, whose commit clears m_editing. When commit itself calls this
    // method it is already false, so a mode still at Adding does not end the call at the check
    // below.
    const bool entering = m_editing;
    if (!finishEntry(FinishKey::Enter))
        return false;
    // Storing the entry under way may have begun the next one itself (split members, the next new
    // transaction after a split): that one goes on.
    if (entering && m_mode != EntryMode::Idle)
        return true;
    if (m_surface->markedCount() == 0)
        m_editing = false;
    // selectRow refuses to leave a row while the mode is Adding, so the mode must be Idle before
    // the new row can be selected.
    m_mode = EntryMode::Idle;
    const int row = rowCount();
    TransactionRecord* t = m_document.newTransactionAt(*m_current, row);
    if (!t)
        return false;
    m_surface->rowInserted(row);
    if (m_nextEntryDate == 0)
        m_nextEntryDate = m_formats.localNow();
    // With the last date at T this row gets T + 1; if the day is kept, applyDate notes T + 1 and
    // the next row gets T + 2.
    t->date = ++m_nextEntryDate;
    // With the source preset, placeEditor proposes no account and finishKey does not send the
    // caret back for one.
    if (m_current->type == 'A')
        t->src_acc = kAssetAccount;
    // Set after selectRow, because placeEditor has just turned Idle into Editing. Adding is what
    // makes abort remove the row instead of restoring a copy.
    if (selectRow(rowCount() - 1, true, 0))
        m_mode = EntryMode::Adding;
    return true;
}

void AccountBook::commit(TransactionRecord& t)
{
    // Read before rebalance, so the choices below rest on the state the transaction had when it
    // was entered.
    const bool wasStored = t.file_pos != 0;
    if (wasStored) {
        m_undoRecord = m_editCopy;
        m_undoKind = UndoKind::Modify;
        m_undoAccount = m_current->acc_no;
    } else {
        m_undoKind = UndoKind::None;
    }
    m_ledger.rebalance(*m_current, t, m_editCopy, wasStored ? FlagModified : FlagNew);
    EntryLists::addSubCategory(m_subCategories, shownText(t.sub_cat));
    // Cleared before the next step: startNewTransaction calls finishEntry, which would otherwise
    // commit this same transaction again.
    m_editing = false;
    switch (m_mode) {
    case EntryMode::Adding:
        if (t.is_split)
            beginSplit(t, wasStored);
        else if (!wasStored)
            startNewTransaction();
        else
            idleStep();
        return;
    case EntryMode::Editing:
        // Only a transaction that became a split in this edit starts member entry; one that was
        // already split is stored like any other.
        if (t.is_split && !m_editCopy.is_split) {
            m_presplitCopy = m_editCopy;
            beginSplit(t, wasStored);
            return;
        }
        // A changed amount shifts the running balance of this row and those after it, so they are
        // computed and drawn again from here. Other edits leave the balances as they are.
        if (t.debit != m_editCopy.debit || t.credit != m_editCopy.credit) {
            const int row = rowOf(t);
            if (row >= 0) {
                m_rows.changedFrom(row);
                m_surface->redrawFrom(row);
            }
        }
        idleStep();
        return;
    case EntryMode::SplitEntry:
        commitMember(t);
        return;
    case EntryMode::BeginSplit:
        beginSplit(t, wasStored);
        return;
    default:
        idleStep();
        return;
    }
}

void AccountBook::abort(TransactionRecord& t)
{
    // The kind of entry is remembered and the state reset first, so the undoing below runs with no
    // entry open. After Adding, t has been taken out of the account and callers must not use it.
    const EntryMode was = m_mode;
    m_mode = EntryMode::Aborting;
    m_editing = false;
    m_mode = EntryMode::Idle;
    if (was == EntryMode::Adding)
        removeRow(t);
    else if (was == EntryMode::Editing)
        restoreEditCopy(t);
    else if (was == EntryMode::SplitEntry)
        abortSplit(t);
    idleStep();
}

void AccountBook::restoreEditCopy(TransactionRecord& t)
{
    // The running balance shown stays: it belongs to the row's place, which the edit did not move.
    const double shown = t.running_bal;
    // Copying the record back is enough, since typed amounts reach the ledger only through commit.
    t = m_editCopy;
    t.running_bal = shown;
}

void AccountBook::removeRow(TransactionRecord& t)
{
    // Looked up while t is still in the list, as rowOf searches for the record itself.
    const int row = rowOf(t);
    if (row >= 0)
        m_surface->rowDeleted(row);
    m_document.removeTransaction(*m_current, t, row);
    // If the last of five rows goes, row 4 becomes row 3; an empty list leaves 0.
    if (m_currentRow >= rowCount())
        m_currentRow = std::max(rowCount() - 1, 0);
    m_surface->repaint();
}

void AccountBook::idleStep()
{
    m_mode = EntryMode::Idle;
    m_surface->hideEntryBar();
    m_presplitCopy.acc = 0;
    m_surface->redrawRow(m_currentRow);
    // Filled again because commit may just have added a sub-category to the list.
    m_surface->fillSubCategoryList(m_subCategories);
    m_ui.setStatus("Ready");
}

} // namespace kestrava
