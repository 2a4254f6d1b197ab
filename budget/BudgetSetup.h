#pragma once

#include "core/DateValue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrava {

class AccountTable;
class Formats;
class Ledger;
class RecordStore;
class UserInterface;
struct AccountRecord;
struct BudgetAverageParams;
struct Database;

/// The figures under the budget list, kept for the printout as well.
struct BudgetTotals
{
    double total_budgeted = 0;
    /// Expense balances (negative ones only when over-expensed accounts count with the others).
    double expense_sum = 0;
    double average_total = 0;
    /// Funds - (card balances + expense_sum) - total_budgeted.
    double remaining = 0;
};

/// What the budget dialog does to the database: the expense accounts it lists, the totals and
/// averages, the budget transactions of one day made and removed, and budget amounts changed.
/// Every message goes through the user interface; the windows only draw and ask.
class BudgetSetup
{
public:
    BudgetSetup(Ledger& ledger, UserInterface& ui, RecordStore& store, const Formats& formats);

    /// The open Expense accounts (no close date) of the accounts in range, in that list's order.
    static std::vector<AccountRecord*> listedAccounts(const AccountTable& accounts);

    /// Totals over every account in range, closed ones included; stores each Expense account's
    /// budget_avg on the way. ignoreOverexpensed: negative Expense balances count with the others.
    BudgetTotals computeTotals(const BudgetAverageParams& params, bool ignoreOverexpensed);

    /// The date the "Create Budget Transactions" picker starts with: the first day of this month at
    /// the current time of day.
    DateValue defaultBudgetDate() const;
    /// The text the "Remove Budget Transactions" field starts with.
    std::string defaultUndoText(const std::string& lastBudgetDate) const;

    /// False (after "Invalid Date for Budget Transactions") when the date lies outside the range.
    bool checkBudgetDate(DateValue date);
    /// One budget transaction on the date for each listed account with a budget amount; stops at
    /// the first refusal. Reports and returns the number created.
    int doBudget(DateValue date, const std::vector<AccountRecord*>& rows);
    /// Whether budget transactions are dated on that day already.
    bool hasBudgetOn(DateValue date) const;
    /// True when the date has no budget transactions yet, or the user agrees to a second set.
    bool confirmBudgetDate(DateValue date);
    /// Removes every transaction of that day between BUDGET and another account (inside the range),
    /// reports the number, then recalculates. Returns the number removed.
    int undoBudget(DateValue day);
    /// The same for a date the user typed (start of that day); an unreadable text was reported by
    /// the date parser and removes what lies on the date the parser gave.
    int undoBudget(std::string_view typedDate);

    /// Stores the amount in the account and writes the account record; false when the write
    /// failed (the amount stays in memory).
    bool setBudgetAmount(AccountRecord& account, double amount);

private:
    Ledger& m_ledger;
    Database& m_db;
    UserInterface& m_ui;
    RecordStore& m_store;
    const Formats& m_formats;
};

} // namespace kestrava
