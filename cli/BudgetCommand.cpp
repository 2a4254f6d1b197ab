/*
 * Runs the budget command: it can set one account's budget amount, do a budget or undo one, and
 * then prints the budget rows and totals. cmdBudget() settles the arguments and the average
 * parameters before it opens the database, and leaves the changes to BudgetSetup. Totals are
 * computed after the action, so the output shows its result. An action that was carried out only
 * in part is still followed by the output, and the exit code tells the difference.
 */
#include "CliContext.h"
#include "Commands.h"
#include "Json.h"
#include "TablePrinter.h"

#include "budget/BudgetAverageParams.h"
#include "budget/BudgetSetup.h"
#include "core/AmountReading.h"
#include "core/TextUtil.h"

#include <algorithm>

namespace kestrava::cli {

namespace {

    constexpr const char* kUsage = "budget DB [--do DATE | --undo DATE | --set ACCOUNT AMOUNT] "
                                   "[--average INTERVAL [--period 1|2] [--limit]] [--from DATE] [--to DATE] [--json]";

    /// The interval by its text ("Month", "Bi-Weekly", ...) or its number 0..5.
    std::optional<int> intervalOf(const std::string& text)
    {
        // The number must match exactly as text, so "2" picks the third interval while "02"
        // matches none.
        for (std::size_t i = 0; i < kBudgetIntervals.size(); ++i)
            if (equalsNoCase(text, kBudgetIntervals[i].text) || text == std::to_string(i))
                return int(i);
        return std::nullopt;
    }

    /// --average, --period and --limit as the Average Parameters dialog would set them (not stored).
    std::optional<BudgetAverageParams> averageParams(CliContext& c)
    {
        BudgetAverageParams params;
        const Args& a = c.args();
        // With none of the three options the default parameters are returned; an empty result is
        // kept for a wrong value, which the caller answers with the usage text.
        if (!a.value("average") && !a.value("period") && !a.has("limit"))
            return params;
        // --period or --limit alone implies the "Month" interval and, unless given, period 1.
        const auto interval = intervalOf(a.value("average").value_or("Month"));
        const std::string period = a.value("period").value_or("1");
        if (!interval || (period != "1" && period != "2"))
            return std::nullopt;
        // choose() takes the period as an index from 0, so "2" on the command line becomes 1.
        params.choose(*interval, period == "2" ? 1 : 0, a.has("limit"));
        return params;
    }

    void printBudget(CliContext& c, const std::vector<AccountRecord*>& rows, const BudgetTotals& totals,
                     const BudgetAverageParams& params)
    {
        const Formats& f = c.formats();
        if (c.json()) {
            JsonArrayWriter json(c.out());
            for (const AccountRecord* a : rows) {
                json.beginObject();
                // The kind field lets a reader tell the account objects from the totals object
                // that comes after them.
                json.field("kind", "account");
                json.field("name", shownText(a->name));
                json.field("budget_amt", a->budget_amt);
                json.field("balance", a->balance);
                json.field("new_balance", a->balance + a->budget_amt);
                json.field("budget_avg", a->budget_avg);
                json.endObject();
            }
            json.beginObject();
            json.field("kind", "totals");
            json.field("total_budgeted", totals.total_budgeted);
            json.field("expense_sum", totals.expense_sum);
            json.field("remaining", totals.remaining);
            json.field("average_total", totals.average_total);
            json.field("average_label", params.totalLabel());
            json.endObject();
            return;
        }
        TablePrinter table({ { "Account Name" },
                             { "Budget Amount", true },
                             { "Cur. Balance", true },
                             { "New Balance", true },
                             { "Ave Spent", true } });
        // An average of 0 is left blank in the table, whereas the JSON form writes the number.
        for (const AccountRecord* a : rows)
            table.addRow({ shownText(a->name), f.plainAmount(a->budget_amt), f.plainAmount(a->balance),
                           f.plainAmount(a->balance + a->budget_amt),
                           a->budget_avg == 0 ? std::string() : f.plainAmount(a->budget_avg) });
        table.print(c.out());
        const auto currency = [&f](double value) { return f.formatAmount(value, true, true, false); };
        c.out() << "\nTotal Budgeted: " << currency(totals.total_budgeted)
                << "\nRemaining: " << currency(totals.remaining) << '\n'
                << params.totalLabel() << ": " << currency(totals.average_total) << '\n';
    }

    /// --set ACCOUNT AMOUNT: the amount is the word after the database.
    bool setAmount(CliContext& c, BudgetSetup& setup, const std::string& name, const std::string& amountText)
    {
        AccountRecord* account = c.db().accounts.byName(name);
        // A name that is not found, a negative account number and a type other than 'E' all end in
        // the same message, before the amount is even read.
        if (!account || account->acc_no < 0 || account->type != 'E') {
            c.ui().showMessage("Invalid or Ambiguous Account name");
            return false;
        }
        const auto amount = readPlainAmount(amountText);
        if (!amount) {
            c.ui().showMessage(std::string(kAmountFieldMessage));
            return false;
        }
        return setup.setBudgetAmount(*account, *amount);
    }

} // namespace

int cmdBudget(CliContext& c)
{
    const Args& a = c.args();
    const auto set = a.value("set");
    // Counts how many of the three actions were given, as at most one may run.
    const int actions = int(bool(set)) + int(bool(a.value("do"))) + int(bool(a.value("undo")));
    // --set takes only the account as its value, so the amount remains as a second positional
    // word: "budget DB --set Food 120" leaves DB and 120.
    if (actions > 1 || c.args().positional().size() != (set ? 2U : 1U))
        return c.usage(kUsage);
    const auto params = averageParams(c);
    if (!params)
        return c.usage(kUsage);
    if (!c.openDatabase() || !c.applyRange())
        return ExitFailed;

    BudgetSetup setup(c.ledger(), c.ui(), c.session().files(), c.formats());
    // The rows point at the account records themselves, so printing them after the action shows
    // the amounts as they are by then.
    const auto rows = BudgetSetup::listedAccounts(c.db().accounts);
    bool done = true;
    if (set) {
        done = setAmount(c, setup, *set, a.positional()[1]);
    } else if (auto doText = a.value("do")) {
        const auto date = c.parseDate(*doText, TimeOfDay::KeepTime);
        if (!date || !setup.checkBudgetDate(*date))
            return ExitFailed;
        // Counts the listed accounts with an amount other than 0, and doBudget() has to return
        // that same number. With three such accounts, a result of 2 ends in ExitFailed.
        const auto wanted
            = std::count_if(rows.begin(), rows.end(), [](const AccountRecord* r) { return r->budget_amt != 0; });
        done = setup.doBudget(*date, rows) == wanted;
    } else if (auto undoText = a.value("undo")) {
        const auto day = c.parseDate(*undoText, TimeOfDay::StartOfDay);
        if (!day)
            return ExitFailed;
        // Success is judged by the count of write failures, taken before and after the undo: if it
        // has changed, the command fails.
        const int failures = c.session().files().writeFailures();
        setup.undoBudget(*day);
        done = c.session().files().writeFailures() == failures;
    }
    const bool ignoreOverexpensed = c.session().files().header().ignore_overexpensed != 0;
    const BudgetTotals totals = setup.computeTotals(*params, ignoreOverexpensed);
    printBudget(c, rows, totals, *params);
    return done ? ExitDone : ExitFailed;
}

} // namespace kestrava::cli
