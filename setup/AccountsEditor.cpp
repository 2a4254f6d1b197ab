/*
 * Edits the database's accounts in place for the accounts dialog, one current account at a time.
 * makeCurrent() keeps a copy of the record as it was; commit() checks the dialog's fields, stores
 * them into the live record and writes it if it differs from that copy, and cancel() puts the copy
 * back. Moving to another row, adding, deleting and closing all commit first, so a failed check
 * keeps the user on the account. Call open() before anything else and finish() at the end, which
 * sorts, recalculates and reloads the views if something changed.
 */
#include "AccountsEditor.h"

#include "core/Clock.h"
#include "core/Database.h"
#include "core/Formats.h"
#include "core/Hint.h"
#include "core/Ledger.h"
#include "core/RecordStore.h"
#include "core/TextUtil.h"
#include "core/TransactionRules.h"
#include "core/UserInterface.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace kestrava {

namespace {

    // The bank's account number field holds more, but the dialog keeps it to what statements carry.
    constexpr std::size_t kAccountNumberLength = 17;

    // A never-written account leaves the table without ever reaching the file: writing its deleted
    // image would append a dead record and use up an account number.
    class DiscardingStore final : public RecordStore
    {
    public:
        bool writeAccount(AccountRecord&) override { return true; }
        bool writeTransaction(TransactionRecord&) override { return true; }
    };

    bool hasTypeName(AccountType type)
    {
        // The 0 test comes first because 0 stands for "no type chosen"; a code whose type name is
        // empty counts as no type either.
        return type != 0 && *typeName(type) != '\0';
    }

} // namespace

AccountsEditor::AccountsEditor(Ledger& ledger, RecordStore& store, UserInterface& ui, const Formats& formats,
                               ViewObserver& views)
    : m_ledger(ledger)
    , m_store(store)
    , m_ui(ui)
    , m_formats(formats)
    , m_views(views)
{
}

void AccountsEditor::open()
{
    // The rows are pointers to the database's own records, sorted separately from its table, so
    // the table's order stays as it is until finish().
    m_rows = m_ledger.database().accounts.all();
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const AccountRecord* a, const AccountRecord* b) {
        return compareNoCase(fieldText(a->name), fieldText(b->name)) < 0;
    });
    const int book = m_ledger.activeBookAccount();
    // An active number of 0 means no account. Without the test it would match a record that has no
    // number yet.
    auto shown = std::find_if(m_rows.begin(), m_rows.end(),
                              [book](const AccountRecord* a) { return book != 0 && a->acc_no == book; });
    m_row = -1;
    if (shown != m_rows.end())
        makeCurrent(int(shown - m_rows.begin()));
    else
        makeCurrent(m_rows.empty() ? -1 : 0);
}

// Translates a record into what the dialog shows. A type without a name becomes 0, so no type
// button is checked, and an open account proposes today as its close date without being marked
// closed.
AccountFields AccountsEditor::fieldsOf(const AccountRecord& account) const
{
    AccountFields fields;
    fields.name = shownText(account.name);
    fields.openDate = account.open_date;
    fields.openingBalance = account.start_bal;
    fields.reconcile = account.reconcile == 'Y';
    fields.type = hasTypeName(account.type) ? account.type : 0;
    fields.accountNumber = shownText(account.acc_number);
    fields.closed = account.close_date != 0;
    fields.closeDate = fields.closed ? account.close_date : m_formats.localNow();
    return fields;
}

// The current row changes only after the commit passes. A row outside the list leaves no current
// account.
bool AccountsEditor::select(int row, const AccountFields& fields)
{
    if (!commit(fields))
        return false;
    makeCurrent(row >= 0 && row < int(m_rows.size()) ? row : -1);
    return true;
}

// Takes the copy that commit() compares with, write() measures the opening balance against and
// cancel() restores. It must therefore be taken before any field is stored into the record.
void AccountsEditor::makeCurrent(int row)
{
    m_row = row;
    if (AccountRecord* account = current())
        m_copy = *account;
}

bool AccountsEditor::commit(const AccountFields& fields)
{
    AccountRecord* account = current();
    // Nothing is selected, so there is nothing to save and the caller may go on.
    if (!account)
        return true;
    if (!storeChecked(*account, fields))
        return false;
    // An unchanged stored account needs no write.
    if (account->file_pos != 0 && account->toImage() == m_copy.toImage())
        return true;
    return write(*account);
}

// Stores the fields into the account in order, stopping at the first check that fails; what was
// stored before the failure stays until the next commit or Cancel.
bool AccountsEditor::storeChecked(AccountRecord& account, const AccountFields& fields)
{
    if (!fields.openingBalance) {
        m_ui.showMessage("Please enter a number.");
        return false;
    }
    // Stored as the rule reads it, so that no name differs from another only by blanks.
    storeShownText(account.name, TransactionRules::cleanAccountName(fields.name));
    if (!checkName(shownText(account.name)))
        return false;
    // A transaction on the open date itself is allowed; only one before it stops the change. An
    // account not yet written skips this check.
    if (account.file_pos != 0 && firstDateOf(account) < fields.openDate) {
        m_ui.showMessage("Cannot change open date to be after first transaction for this account");
        return false;
    }
    account.open_date = fields.openDate;
    if (!hasTypeName(fields.type)) {
        m_ui.showMessage("You Must select an Account Type");
        return false;
    }
    // Only a stored account asks; the first choice of a type for a new one needs no confirmation.
    if (fields.type != account.type && account.file_pos != 0) {
        const std::string question = "Are You Sure you want to change Account " + shownText(account.name)
            + "\nFrom type: '" + typeName(account.type) + "' to type: '" + typeName(fields.type) + "'";
        if (!m_ui.askOkCancel(question))
            return false;
    }
    account.type = fields.type;
    // Derived from the type, so the two must change together.
    account.real_funds = realFundsOf(fields.type);
    account.reconcile = fields.reconcile ? 'Y' : 'N';
    account.start_bal = *fields.openingBalance;
    storeShownText(account.acc_number, utf8Left(fields.accountNumber, kAccountNumberLength));
    // Unchecking "Closed" clears the date whatever its field shows, which reopens the account.
    const DateValue closeDate = fields.closed ? fields.closeDate : 0;
    if (closeDate != 0 && !checkCloseDate(account, closeDate))
        return false;
    account.close_date = closeDate;
    return true;
}

// Relies on storeChecked() having already stored the new open date, type and opening balance,
// since it reads them from the record and not from the fields.
bool AccountsEditor::checkCloseDate(AccountRecord& account, DateValue closeDate)
{
    if (account.open_date >= closeDate) {
        m_ui.showMessage("Invalid date. Closed date must be after open date");
        return false;
    }
    // The close date has to be later than the last transaction; the same date is refused.
    if (lastDateOf(account) >= closeDate) {
        m_ui.showMessage("Invalid date. Closed date must occur after last transaction in this account");
        return false;
    }
    // These two types may be closed with money left in them; the others must end at zero.
    if (account.type == 'I' || account.type == 'A')
        return true;
    // An account without a number has no transactions, so its opening balance is also its ending
    // balance. Rounding first keeps a remainder such as 0.001 from blocking the close.
    const double ending
        = Formats::roundToCents(account.acc_no != 0 ? m_ledger.endingBalance(account) : account.start_bal);
    if (ending != 0) {
        m_ui.showMessage("Ending Balance must be zero to close this account.\nThe Current Balance is "
                         + m_formats.formatAmount(ending, true, true, false));
        return false;
    }
    return true;
}

// The computed balances follow the opening balance at once, so the views need no Recalculate.
bool AccountsEditor::write(AccountRecord& account)
{
    const AccountRecord before = account;
    // The shift is the change since the last written state. If the opening balance goes from
    // 100.00 to 150.00, the shift is 50.00 and a balance of 230.00 becomes 280.00.
    const double shift = account.start_bal - m_copy.start_bal;
    account.balance = Formats::roundToCents(account.balance + shift);
    account.range_start_bal = Formats::roundToCents(account.range_start_bal + shift);
    account.reconciled_bal += shift;
    account.start_bal = Formats::roundToCents(account.start_bal);
    if (!m_store.writeAccount(account)) {
        // Undone so that the next attempt does not move the balances a second time.
        account.balance = before.balance;
        account.range_start_bal = before.range_start_bal;
        account.reconciled_bal = before.reconciled_bal;
        return false;
    }
    // The written state becomes the new baseline; otherwise the next commit would add the same
    // shift again.
    m_copy = account;
    m_changed = true;
    return true;
}

bool AccountsEditor::add(const AccountFields& fields)
{
    TransactionRules rules(m_ledger.database(), m_ui, m_formats);
    // The current account is saved before a new one is made, because makeCurrent() below replaces
    // the copy that belongs to it.
    if (!rules.archivedGuard() || !commit(fields))
        return false;
    AccountRecord* account = m_ledger.database().accounts.createAccount(m_ui);
    if (!account)
        return false;
    // The new account opens on 1 January of the current year.
    account->open_date = DateValue(secondsFromCivil(Formats::yearOf(m_formats.localNow()), 1, 1));
    setField(account->name, "Untitled");
    m_changed = true;
    // Appended to the end, out of name order; the rows are sorted again at the next open().
    m_rows.push_back(account);
    makeCurrent(int(m_rows.size()) - 1);
    return true;
}

bool AccountsEditor::remove(const AccountFields& fields)
{
    // The fields must pass the checks even though the account is about to go, so a wrong entry
    // stops the deletion.
    if (!commit(fields))
        return false;
    AccountRecord* account = current();
    if (!account)
        return false;
    // kLatestDate is the answer for "no transactions"; any other date means there is at least one.
    if (firstDateOf(*account) != kLatestDate) {
        m_ui.showMessage("You cannot delete an account that contains transactions.\n"
                         "Instead, close the account by entering a Closed Date.");
        return false;
    }
    // Kept now because the record must not be read once it is deleted.
    const int number = account->acc_no;
    AccountTable& accounts = m_ledger.database().accounts;
    if (!accounts.deleteAccount(m_store, *account))
        return false;
    m_changed = true;
    m_ledger.recalculate();
    // The account book was showing the deleted account, so it moves to the first account in range,
    // or to 0 when there is none.
    if (m_ledger.activeBookAccount() == number) {
        const int first = accounts.range().empty() ? 0 : accounts.range().front()->acc_no;
        m_ledger.setActiveBookAccount(first);
        refreshViews(CKvHint::hintReload | CKvHint::hintAccountSwitched, first);
    } else {
        refreshViews(CKvHint::hintReload, 0);
    }
    m_rows.erase(m_rows.begin() + m_row);
    // Selects the row above: after deleting row 3 it is row 2. Deleting row 0 selects the new row
    // 0, or nothing when the list is empty.
    const int next = m_row > 0 ? m_row - 1 : (m_rows.empty() ? -1 : 0);
    m_row = -1;
    makeCurrent(next);
    return true;
}

// Only saves the current account; sorting and refreshing are left to finish().
bool AccountsEditor::done(const AccountFields& fields)
{
    return commit(fields);
}

// Undoes what is unsaved in the current account only; accounts already written stay changed.
void AccountsEditor::cancel()
{
    AccountRecord* account = current();
    if (!account)
        return;
    // The live transaction list is set aside, because restoring the copy would replace it with the
    // list as it was when the copy was taken.
    std::vector<TransactionRecord*> trns = std::move(account->trns);
    *account = m_copy;
    account->trns = std::move(trns);
    if (account->file_pos == 0) {
        DiscardingStore nowhere;
        m_ledger.database().accounts.deleteAccount(nowhere, *account);
        m_rows.erase(m_rows.begin() + m_row);
    }
    // With no current account left, a later commit() does nothing and succeeds.
    m_row = -1;
}

void AccountsEditor::finish()
{
    AccountTable& accounts = m_ledger.database().accounts;
    // The order is remembered because a rename or an added account can move rows; a changed order
    // alone is enough to reload.
    const std::vector<AccountRecord*> before = accounts.all();
    accounts.sortAllByName();
    // Looked at and closed: the balances and every account's rows are as they were, and reading
    // every transaction again would only make the user wait.
    if (!m_changed && accounts.all() == before)
        return;
    m_ledger.recalculate();
    refreshViews(CKvHint::hintReload, 0);
}

std::string AccountsEditor::amountText(double value)
{
    char text[64];
    // Adding 0.0 turns a negative zero into a plain one, so a tiny negative value that rounds to
    // zero shows "0.00" and not "-0.00".
    std::snprintf(text, sizeof text, "%.2f", Formats::roundToCents(value) + 0.0);
    return text;
}

bool AccountsEditor::checkName(std::string_view name)
{
    TransactionRules rules(m_ledger.database(), m_ui, m_formats);
    return rules.CheckAccountName(name, 0);
}

// An account without a number has no transactions; asking the list for number 0 would mean all of them.
DateValue AccountsEditor::firstDateOf(const AccountRecord& account) const
{
    // kLatestDate lets the open-date check pass and tells remove() that the account is empty.
    return account.acc_no != 0 ? m_ledger.database().transactions.firstDate(account.acc_no) : kLatestDate;
}

DateValue AccountsEditor::lastDateOf(const AccountRecord& account) const
{
    // 0 lies before a real close date, so the check against the last transaction passes.
    return account.acc_no != 0 ? m_ledger.database().transactions.lastDate(account.acc_no) : 0;
}

void AccountsEditor::refreshViews(unsigned flags, int account)
{
    CKvHint hint;
    hint.flags = flags;
    hint.account = std::int16_t(account);
    m_views.updateViews(hint);
}

} // namespace kestrava
