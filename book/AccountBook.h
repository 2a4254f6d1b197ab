#pragma once

#include "EntryMode.h"
#include "RowBalances.h"

#include "core/DateValue.h"
#include "core/Hint.h"
#include "core/TransactionRecord.h"
#include "core/TransactionRules.h"

#include <map>
#include <string>
#include <vector>

namespace kestrava {

class BookDocument;
class BookSurface;
class Formats;
class Ledger;
class SettingsStore;
class UserInterface;
struct AccountRecord;
struct Database;
struct EditorFill;

/// The account book without its window: the rows of the current account, the in-place entry with
/// its state machine, and split entry. The window (CTrnView) draws what this says and forwards the
/// user's keys and clicks; every message goes through the UserInterface.
class AccountBook
{
public:
    enum class UndoKind
    {
        None,
        Modify,
        Delete
    };

    AccountBook(Ledger& ledger, UserInterface& ui, const Formats& formats, SettingsStore& settings,
                BookDocument& document);
    AccountBook(const AccountBook&) = delete;
    AccountBook& operator=(const AccountBook&) = delete;

    void setSurface(BookSurface* surface);

    // Rows -------------------------------------------------------------------------------------------
    AccountRecord* currentAccount() const { return m_current; }
    int rowCount() const;
    /// The row turned towards the current account with its running balance (computed on the way).
    TransactionRecord* rowAt(int row) const;
    /// The transaction of the current row; none while there are no rows.
    TransactionRecord* currentTransaction() const { return rowAt(m_currentRow); }
    int currentRow() const { return m_currentRow; }
    std::string cellText(int row, int columnId) const;
    /// The row showing this very record, searching from the end; -1 when it is not shown.
    int rowOf(const TransactionRecord& t) const;
    /// The first row with the number from the top; -1 when none.
    int rowOfNumber(int trnNo) const;
    /// Finds the first row with the number from the top and selects it without editing.
    bool goToTransaction(int trnNo);

    // Settings and start -------------------------------------------------------------------------------
    int hideFlag() const { return m_hideFlag; }
    void setHideFlag(int hide) { m_hideFlag = hide ? 1 : 0; }
    /// Picks the account named by the "Account Book"/"Account" setting (else the first in range) and
    /// runs the account switch.
    void start();
    /// Writes the current account's name back to the setting.
    void saveAccountSetting();
    /// The document's update hint.
    void onUpdate(const CKvHint& hint);

    // Entry --------------------------------------------------------------------------------------------
    EntryMode entryMode() const { return m_mode; }
    bool editing() const { return m_editing; }
    int editColumn() const { return m_editColumn; }
    int editColumnId() const;
    const TransactionRecord& editCopy() const { return m_editCopy; }
    DateValue nextEntryDate() const { return m_nextEntryDate; }

    /// 1 when the selection is where the caller wanted it (or the call is satisfied), 0 when it stays.
    int selectRow(int row, bool beginEditing, int column);
    /// select row with the current row plus or minus one, without editing.
    int selectNextRow(int direction);
    void beginEditColumn(int column);
    /// Takes the edit column's text into the transaction and acts on the key; false keeps the entry
    /// where it is. `shift` turns Tab backwards.
    bool finishEntry(FinishKey key, bool shift = false);
    /// Esc in an editor.
    void escape();
    /// What the document asks before a command changes data.
    bool completePendingEntry() { return finishEntry(FinishKey::Leave); }
    bool canAdd() const;
    /// The Add command (Ctrl+A): a new transaction at the end, dated one second after the last one.
    bool add();
    void commit(TransactionRecord& t);
    void abort(TransactionRecord& t);
    /// Cell order over visible indexes.
    int nextCell(int column, const TransactionRecord& t) const;
    int previousCell(int column, const TransactionRecord& t) const;
    bool numApplies(const TransactionRecord& t) const;
    /// What the editor over the current cell starts with (placing it turns Idle into Editing).
    EditorFill placeEditor();

    // Split --------------------------------------------------------------------------------------------
    bool canSplit() const;
    void splitCommand();
    const TransactionRecord* splitInProgress() const { return m_splitOwner; }
    const TransactionRecord& presplitCopy() const { return m_presplitCopy; }

    UndoKind undoKind() const { return m_undoKind; }
    const TransactionRecord& undoRecord() const { return m_undoRecord; }

    // Lists for the combos -----------------------------------------------------------------------------
    std::vector<std::string> accountList() const;
    std::vector<std::string> subCategoryList() const;

private:
    // The commands of the menus share the entry state, the sort and the undo record.
    friend class BookCommands;

    void accountSwitch(unsigned flags);
    bool currentAccountActive() const;
    void resolveCurrentAccount();
    void refillCombos();
    /// Drops what the sub-category lists remember after a change of the hint's kind.
    void forgetSubCategories(const CKvHint& hint);
    bool applyCell(int columnId, const std::string& text, TransactionRecord& t);
    /// Tells why a typed cell is refused and keeps the caret in it.
    bool refuseCell(const std::string& message);
    bool applyDate(const std::string& text, TransactionRecord& t);
    bool applyAccount(const std::string& text, TransactionRecord& t);
    bool finishKey(FinishKey key, bool shift, TransactionRecord& t);
    void moveEditTo(int column);
    bool startNewTransaction();
    void idleStep();
    void removeRow(TransactionRecord& t);
    void restoreEditCopy(TransactionRecord& t);
    bool askGotoSplitAccount(const TransactionRecord& t);

    void beginSplit(TransactionRecord& owner, bool committedWasStored);
    void nextMember(double debit, double credit, bool committedWasStored);
    void commitMember(TransactionRecord& member);
    void abortSplit(TransactionRecord& member);

    Ledger& m_ledger;
    Database& m_db;
    UserInterface& m_ui;
    const Formats& m_formats;
    SettingsStore& m_settings;
    BookDocument& m_document;
    TransactionRules m_rules;
    BookSurface* m_surface = nullptr;

    AccountRecord* m_current = nullptr;
    /// The current account's rows as far as they have been read; reading a row computes it.
    mutable RowBalances m_rows;
    /// While a command of the book takes rows out itself and tells m_rows where, a row leaving
    /// "somewhere" (a hint without a row) does not send the balances back to the top.
    bool m_rowsLeaveAtKnownPlaces = false;
    int m_currentRow = 0;
    int m_hideFlag = 1;
    bool m_editing = false;
    int m_editColumn = 0;
    TransactionRecord m_editCopy;
    EntryMode m_mode = EntryMode::Idle;
    DateValue m_nextEntryDate = 0;
    int m_sortKey = 1;
    bool m_descending = false;
    UndoKind m_undoKind = UndoKind::None;
    int m_undoAccount = 0;
    TransactionRecord m_undoRecord;

    /// The sub-category combo's list for the current account: read from every row on an account
    /// switch, then kept up to date with each stored row instead of reading them all again.
    std::vector<std::string> m_subCategories;
    /// The account m_subCategories belongs to (0: none).
    int m_subCategoriesAccount = 0;
    /// The lists of accounts shown before, kept for switching back until a row of theirs changes.
    std::map<int, std::vector<std::string>> m_subCategoryCache;

    TransactionRecord* m_splitOwner = nullptr;
    TransactionRecord* m_newMember = nullptr;
    int m_membersAtStart = 0;
    TransactionRecord m_presplitCopy;
};

} // namespace kestrava
