/*
 * Checks what the New Account Wizard's pages collect and turns it into an account. A run begins
 * with startRun(), passes the page checks, creates the account in finish() and ends with done(),
 * which brings order, balances and views up to date. The checks show their own message and return
 * false, so a page only has to stay open. The object outlives a run to carry the open date over to
 * the next one.
 */
#include "AccountWizard.h"

#include "core/AccountTable.h"
#include "core/AmountReading.h"
#include "core/Database.h"
#include "core/DateCalendar.h"
#include "core/Formats.h"
#include "core/Hint.h"
#include "core/Ledger.h"
#include "core/TransactionRules.h"
#include "core/UserInterface.h"

namespace kestrava {

AccountWizard::AccountWizard(Ledger& ledger, RecordStore& store, TransactionRules& rules, UserInterface& ui,
                             const Formats& formats, ViewObserver& views)
    : m_ledger(ledger)
    , m_store(store)
    , m_rules(rules)
    , m_ui(ui)
    , m_formats(formats)
    , m_views(views)
    , m_lastOpenDate(firstOpenDate())
{
}

DateValue AccountWizard::firstOpenDate()
{
    return DateValue(calendar::secondsFromDate(2000, 1, 1));
}

AccountWizardValues AccountWizard::startRun()
{
    AccountWizardValues values;
    values.openDate = m_lastOpenDate;
    return values;
}

bool AccountWizard::checkName(std::string_view name)
{
    // Tested in its cleaned form, the one finish() stores, so a name that cleans to nothing is
    // refused.
    if (TransactionRules::cleanAccountName(name).empty()) {
        m_ui.showMessage("You must enter an account name");
        return false;
    }
    return m_rules.CheckAccountName(name, 1);
}

bool AccountWizard::checkType(AccountType type)
{
    static constexpr std::string_view kTypes = "VBCEIA";
    if (type == 0 || kTypes.find(type) == std::string_view::npos) {
        m_ui.showMessage("You Must select an Account Type");
        return false;
    }
    return true;
}

bool AccountWizard::checkBalance(const std::string& text)
{
    if (m_formats.readAmountField(text))
        return true;
    m_ui.showMessage(std::string(kAmountFieldMessage));
    return false;
}

// Name and type are used as given, so checkName() and checkType() have to pass first.
AccountRecord* AccountWizard::finish(const AccountWizardValues& values)
{
    // A starting balance that is not an amount is refused, not started at 0 (blank is 0).
    const std::optional<double> balance = m_formats.readAmountField(values.startBalance);
    // checkBalance() reads the text again here just to show its message.
    if (!balance && !checkBalance(values.startBalance))
        return nullptr;
    // Remembered before the account is made, so the next run proposes this date even if no account
    // results.
    m_lastOpenDate = values.openDate;
    return m_ledger.database().accounts.findOrCreate(m_ui, m_store, TransactionRules::cleanAccountName(values.name),
                                                     values.type, balance.value_or(0), values.reconcile,
                                                     values.openDate);
}

void AccountWizard::done()
{
    m_ledger.database().accounts.sortAllByName();
    // The balances must be computed before the views reload below, or they would show the old
    // ones.
    m_ledger.recalculate();
    CKvHint hint;
    hint.flags = CKvHint::hintReload;
    m_views.updateViews(hint);
}

} // namespace kestrava
