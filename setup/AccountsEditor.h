#pragma once

#include "AccountFields.h"
#include "core/AccountRecord.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrava {

class Formats;
class Ledger;
class RecordStore;
class UserInterface;
class ViewObserver;

/// The logic of the accounts dialog: the list of every account, the current account with the copy
/// taken when it became current, and the commit that checks the fields and writes the account.
/// The window shows rows() and fieldsOf(), and hands the fields back to every operation that may
/// commit. The records edited are the live ones of the account table.
class AccountsEditor
{
public:
    AccountsEditor(Ledger& ledger, RecordStore& store, UserInterface& ui, const Formats& formats, ViewObserver& views);

    /// Fills the rows with every account in name order and makes the account of the active
    /// account book current (or the first one).
    void open();

    const std::vector<AccountRecord*>& rows() const { return m_rows; }
    /// Row of the current account, -1 when there is none.
    int currentRow() const { return m_row; }
    AccountRecord* current() const { return m_row >= 0 ? m_rows[std::size_t(m_row)] : nullptr; }
    /// What the fields show for an account ("Date Closed" is now for an open account).
    AccountFields fieldsOf(const AccountRecord& account) const;

    /// Commits the current account with the fields, then makes the row current (-1: none).
    /// False, with nothing changed, when the commit fails.
    bool select(int row, const AccountFields& fields);
    /// Checks the fields, stores them into the current account and writes it when it changed.
    bool commit(const AccountFields& fields);
    /// Appends a new unwritten "Untitled" account and makes it current. False when refused.
    bool add(const AccountFields& fields);
    /// Deletes the current account unless a transaction uses it. False when refused.
    bool remove(const AccountFields& fields);
    /// Commits; true when the dialog may close.
    bool done(const AccountFields& fields);
    /// Restores the current account from its copy; a never-written account leaves the table.
    void cancel();
    /// What follows the dialog whichever way it closed: name sort, Recalculate, views refreshed.
    void finish();

    /// The text "Opening Balance" shows for a balance.
    static std::string amountText(double value);

private:
    void makeCurrent(int row);
    bool storeChecked(AccountRecord& account, const AccountFields& fields);
    bool checkCloseDate(AccountRecord& account, DateValue closeDate);
    bool write(AccountRecord& account);
    bool checkName(std::string_view name);
    DateValue firstDateOf(const AccountRecord& account) const;
    DateValue lastDateOf(const AccountRecord& account) const;
    void refreshViews(unsigned flags, int account);

    Ledger& m_ledger;
    RecordStore& m_store;
    UserInterface& m_ui;
    const Formats& m_formats;
    ViewObserver& m_views;
    std::vector<AccountRecord*> m_rows;
    int m_row = -1;
    AccountRecord m_copy;
    /// An account was written, added or deleted since open().
    bool m_changed = false;
};

} // namespace kestrava
