#pragma once

#include <string>
#include <vector>

namespace kestrava {

class AccountBook;
class CommandDialogs;
struct ModifyFields;
struct TransactionRecord;

/// The commands of the account book: delete, move, reconcile, highlight, modify selected, undo,
/// find, sort, account navigation and the Flag column switch, with their enable, check and menu
/// text rules. Marked rows are passed in by the window (an empty list means the current row).
class BookCommands
{
public:
    BookCommands(AccountBook& book, CommandDialogs& dialogs);
    BookCommands(const BookCommands&) = delete;
    BookCommands& operator=(const BookCommands&) = delete;

    // Menu state -----------------------------------------------------------------------------------
    /// Whether the command may run now; `markedCount` is the number of marked rows.
    bool enabled(int command, int markedCount) const;
    bool checked(int command) const;
    /// The text of a menu entry that changes (Undo, the other account); empty for fixed texts.
    std::string menuText(int command) const;
    /// Runs a command of this class; false for a command it does not know.
    bool run(int command, const std::vector<int>& marked);

    // Changes ----------------------------------------------------------------------------------------
    void deleteCommand(const std::vector<int>& marked);
    /// Removes one transaction from the view and the database; a stored ordinary one can be undone.
    void deleteRow(TransactionRecord& t);
    void moveCommand(const std::vector<int>& marked);
    void reconcile(const std::vector<int>& marked, bool value);
    /// The double click in the R cell.
    void toggleReconciledAt(int row);
    void highlight(const std::vector<int>& marked);
    void modifySelected(const std::vector<int>& marked);
    void undo();

    // Find ---------------------------------------------------------------------------------------------
    void find();
    void findNext();
    const std::string& findText() const { return m_findText; }
    /// What is searched for: the typed text, or a large amount in its grouped form.
    std::string searchText(const std::string& typed) const;

    // Sort ---------------------------------------------------------------------------------------------
    void sortBy(int key);
    void toggleDescending();
    /// A click on a visible column title, by column id.
    void headerClick(int columnId);
    int sortKey() const;
    bool descending() const;

    // Accounts -----------------------------------------------------------------------------------------
    /// Next (+1) or previous (-1) account in range; false at either end or when the entry stays.
    bool stepAccount(int step);
    /// The current row's other account (32850).
    bool gotoOtherAccount();
    /// Switches the account book to the account (the Goto Account dialog's answer).
    bool switchTo(int accountNo);
    /// The name the Goto Account dialog starts with: the current row's other account.
    std::string gotoPreset() const;

    /// Flag Field: completes the pending entry, then hides or shows the Flag column and writes the
    /// setting; returns the hide flag now in force.
    int toggleFlagField();

private:
    std::vector<TransactionRecord*> chosen(const std::vector<int>& marked) const;
    /// The document's Can change: the pending entry is completed before data changes under it.
    bool mayChange();
    /// Shows every row from the current account's side again and recomputes the running balances.
    void turnRowsToBook();
    /// Redraws what a reconcile mark or highlight changed.
    void afterMarking(const std::vector<TransactionRecord*>& list);
    /// The account rules for the Modify Selected account text, tried on every transaction before
    /// any is changed; false after the first refusal.
    bool modifiedAccountsAllowed(const std::vector<TransactionRecord*>& list, const std::string& text);
    bool rows() const;
    bool adding() const;
    bool search(int fromRow, const std::string& typed);
    void resort(int key);
    void switchAccount(int accountNo);
    void moveOne(TransactionRecord& t, int targetNo, std::vector<TransactionRecord*>& pending);
    void applyModify(TransactionRecord& t, const ModifyFields& f, int accountNo);

    AccountBook& m_book;
    CommandDialogs& m_dialogs;
    std::string m_findText;
    int m_lastHeader = -1;
};

} // namespace kestrava
