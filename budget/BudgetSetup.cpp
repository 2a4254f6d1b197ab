/*
 * Carries out the budget dialog's work on the ledger: listing envelopes, summing them, and
 * creating or removing the transactions that link them to kBudgetAccount. Creation runs as one
 * file batch that succeeds or is taken back whole, while removal stores each deletion by itself.
 * checkBudgetDate() and confirmBudgetDate() are separate questions; doBudget() repeats neither, so
 * a caller wanting them must ask first.
 */
#include "BudgetSetup.h"

#include "BudgetAverageParams.h"

#include "core/AccountTable.h"
#include "core/Database.h"
#include "core/Formats.h"
#include "core/Ledger.h"
#include "core/RecordStore.h"
#include "core/TransactionRecord.h"
#include "core/UserInterface.h"

#include <charconv>
#include <cmath>

namespace kestrava {

namespace {

    constexpr std::int64_t kDay = 86400;

    // BUDGET may stand on either side of a transaction, so both account fields are tested.
    bool touchesBudget(const TransactionRecord& t)
    {
        return t.acc == kBudgetAccount || t.src_acc == kBudgetAccount;
    }

} // namespace

// Keeps references only, so the ledger, user interface, store and formats must outlive this
// object. The database is the ledger's own, which keeps both on the same records.
BudgetSetup::BudgetSetup(Ledger& ledger, UserInterface& ui, RecordStore& store, const Formats& formats)
    : m_ledger(ledger)
    , m_db(ledger.database())
    , m_ui(ui)
    , m_store(store)
    , m_formats(formats)
{
}

std::vector<AccountRecord*> BudgetSetup::listedAccounts(const AccountTable& accounts)
{
    std::vector<AccountRecord*> rows;
    for (AccountRecord* account : accounts.range())
        if (account->type == 'E' && account->close_date == 0)
            rows.push_back(account);
    return rows;
}

BudgetTotals BudgetSetup::computeTotals(const BudgetAverageParams& params, bool ignoreOverexpensed)
{
    BudgetTotals totals;
    std::vector<AccountRecord*> expenses;
    double cards = 0;
    double funds = 0;
    for (AccountRecord* account : m_db.accounts.range()) {
        switch (account->type) {
        case 'E':
            expenses.push_back(account);
            totals.total_budgeted += account->budget_amt;
            // With balances of 100 and -30 the sum is 70 when ignoreOverexpensed is true and 100
            // when it is false.
            if (account->balance >= 0 || ignoreOverexpensed)
                totals.expense_sum += account->balance;
            break;
        case 'V':
            cards += account->balance;
            break;
        case 'B':
        case 'C':
            funds += account->balance;
            break;
        default:
            break;
        }
    }
    // Must run before the loop below, which sums the budget_avg values this call stores in the
    // accounts.
    m_ledger.budgetAverages(expenses, params.weeksPerInterval(), params.yearsBack(), params.limit != 0);
    for (const AccountRecord* account : expenses)
        totals.average_total += account->budget_avg;
    // Funds of 1000, cards of 80, expense balances of 120 and budgets of 500 leave 1000 - (80 +
    // 120) - 500 = 300.
    totals.remaining = funds - (cards + totals.expense_sum) - totals.total_budgeted;
    return totals;
}

DateValue BudgetSetup::defaultBudgetDate() const
{
    // The remainder of a day's seconds is the time of day: at 14:30 it is 52200, which is then
    // added to the month's first midnight.
    const std::int64_t timeOfDay = std::int64_t(m_formats.localNow()) % kDay;
    return DateValue(std::int64_t(m_formats.monthStart(0, 0)) + timeOfDay);
}

std::string BudgetSetup::defaultUndoText(const std::string& lastBudgetDate) const
{
    return lastBudgetDate.empty() ? m_formats.formatDate(m_formats.monthStart(0, 0)) : lastBudgetDate;
}

bool BudgetSetup::checkBudgetDate(DateValue date)
{
    const DateRange& range = m_db.range;
    // A bound of 0 means that side is open. From itself is allowed, To itself is not.
    if ((range.from != 0 && date < range.from) || (range.to != 0 && date >= range.to)) {
        m_ui.showMessage("Invalid Date for Budget Transactions");
        return false;
    }
    return true;
}

bool BudgetSetup::hasBudgetOn(DateValue date) const
{
    // The same date as the user reads it; only the transactions within a day of it are formatted.
    const std::string wanted = m_formats.formatDate(date);
    for (const TransactionRecord* t : m_db.transactions.records()) {
        // Two times on the same day differ by less than kDay, so the strict bounds lose no match;
        // the formatted text then decides between neighbouring days.
        if (touchesBudget(*t) && t->trn_no != 0 && t->date > date - kDay && t->date < date + kDay
            && m_formats.formatDate(t->date) == wanted)
            return true;
    }
    return false;
}

bool BudgetSetup::confirmBudgetDate(DateValue date)
{
    return !hasBudgetOn(date)
        || m_ui.askOkCancel("Budget transactions for " + m_formats.formatDate(date)
                            + " already exist. Create them again?");
}

int BudgetSetup::doBudget(DateValue date, const std::vector<AccountRecord*>& rows)
{
    // Every envelope is funded or none: a failure or a crash part way leaves the files as before,
    // so that doing the budget again never funds an envelope twice.
    int created = 0;
    // Marks the end of the list before the run; everything added after it can be dropped again if
    // the batch fails.
    const int listed = m_db.transactions.size();
    if (!m_store.beginBatch())
        return 0;
    bool stored = true;
    {
        WaitCursor wait(m_ui);
        for (AccountRecord* account : rows) {
            if (account->budget_amt == 0)
                continue;
            if (!m_ledger.budgetAllocation(date, *account)) {
                stored = false;
                break;
            }
            ++created;
        }
    }
    // When the batch does not go through, the transactions already made in memory are dropped as
    // well and the count returns to 0, so the notice agrees with the files.
    if (!m_store.endBatch(stored)) {
        if (m_db.transactions.size() > listed)
            m_ledger.dropNewSince(listed);
        created = 0;
    }
    m_ui.showNotice(std::to_string(created) + " Budget Transactions Created");
    return created;
}

int BudgetSetup::undoBudget(DateValue day)
{
    // The budget transactions the range holds, as BUDGET's own list would: none before From,
    // none from To on. They are gathered first, since each removal changes the transaction list.
    const DateRange& range = m_db.range;
    // The window is the 24 hours from day, not the calendar day around it, so callers pass the
    // start of the day.
    const std::int64_t start = day;
    std::vector<std::int32_t> doomed;
    for (const TransactionRecord* t : m_db.transactions.records()) {
        if (!touchesBudget(*t) || t->trn_no == 0 || t->date < start || t->date >= start + kDay)
            continue;
        if ((range.from != 0 && t->date < range.from) || (range.to != 0 && t->date >= range.to))
            continue;
        // Numbers are kept instead of pointers, because deleting one transaction can take others
        // with it.
        doomed.push_back(t->trn_no);
    }
    AccountRecord& budget = m_db.accounts.budget();
    int removed = 0;
    {
        WaitCursor wait(m_ui);
        for (const std::int32_t number : doomed) {
            // A split member whose owner went first is gone already.
            TransactionRecord* t = m_db.transactions.findQuiet(number);
            if (!t)
                continue;
            m_ledger.rehome(budget, *t);
            // Each deletion is stored as it is made: Undo Budget stopped part way finishes when run again.
            if (!m_ledger.deleteTransaction(&budget, *t))
                break;
            ++removed;
        }
    }
    m_ui.showMessage(std::to_string(removed) + " Budget Transactions Removed");
    m_ledger.recalculate();
    return removed;
}

int BudgetSetup::undoBudget(std::string_view typedDate)
{
    return undoBudget(m_formats.parseUserDate(typedDate, TimeOfDay::StartOfDay));
}

bool BudgetSetup::setBudgetAmount(AccountRecord& account, double amount)
{
    account.budget_amt = amount;
    return m_store.writeAccount(account);
}

} // namespace kestrava
