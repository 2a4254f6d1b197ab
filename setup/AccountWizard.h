#pragma once

#include "core/AccountRecord.h"
#include "core/DateValue.h"

#include <string>
#include <string_view>

namespace kestrava {

class Formats;
class Ledger;
class RecordStore;
class TransactionRules;
class UserInterface;
class ViewObserver;

/// What the New Account Wizard collects in one run.
struct AccountWizardValues
{
    std::string name;
    AccountType type = 'E';
    DateValue openDate = 0;
    std::string startBalance = "0";
    bool reconcile = false;

    static constexpr std::size_t kMaxBalanceText = 20;
};

/// The checks and the result of the New Account Wizard; the pages only collect the values.
class AccountWizard
{
public:
    AccountWizard(Ledger& ledger, RecordStore& store, TransactionRules& rules, UserInterface& ui,
                  const Formats& formats, ViewObserver& views);

    /// The values a new run starts with: empty name, Expense, "0", the open date of the previous run.
    AccountWizardValues startRun();
    /// The name page's Next: not empty and not the name of another account.
    bool checkName(std::string_view name);
    /// The type page's Next.
    bool checkType(AccountType type);
    /// The Balance page's check: blank or an amount within the currency range, else "Please enter a number.".
    bool checkBalance(const std::string& text);
    /// Finish: finds or creates the account and remembers the open date for the next run.
    AccountRecord* finish(const AccountWizardValues& values);
    /// After the wizard ended: name order, Recalculate, every view reloaded.
    void done();

    /// 1 January 2000, the open date of a first run.
    static DateValue firstOpenDate();

private:
    Ledger& m_ledger;
    RecordStore& m_store;
    TransactionRules& m_rules;
    UserInterface& m_ui;
    const Formats& m_formats;
    ViewObserver& m_views;
    DateValue m_lastOpenDate;
};

} // namespace kestrava
