/*
 * Prints the accounts of a database, or the book of one account, as a table or as JSON. Both
 * commands check the argument count, then open the database and apply the date range before they
 * touch an account. The book is prepared in place on the account's own transaction list, and
 * printBook then shows that list as it stands.
 */
#include "CliContext.h"
#include "Commands.h"
#include "Json.h"
#include "Listings.h"
#include "TablePrinter.h"
#include "core/TextUtil.h"

#include <cstdlib>

namespace kestrava::cli {

int cmdAccounts(CliContext& c)
{
    if (c.args().positional().size() != 1)
        return c.usage("accounts DB [--from DATE] [--to DATE] [--json]");
    if (!c.openDatabase(true) || !c.applyRange())
        return ExitFailed;
    const auto& accounts = c.db().accounts.range();
    if (c.json()) {
        JsonArrayWriter json(c.out());
        for (const AccountRecord* a : accounts)
            writeAccountJson(json, c, *a);
        return ExitDone;
    }
    const Formats& f = c.formats();
    TablePrinter table({ { "Account" },
                         { "Type" },
                         { "Start Bal", true },
                         { "Budget Amount", true },
                         { "Total Budgeted", true },
                         { "Credit", true },
                         { "Debit", true },
                         { "End Bal", true } });
    double totals[6] = {};
    for (const AccountRecord* a : accounts) {
        // The order must match the six numeric column titles, because totals are added up by
        // position: index 0 is Start Bal and index 5 is End Bal.
        const double values[6]
            = { a->range_start_bal, a->budget_amt, a->range_budget, a->range_credits, a->range_debits, a->balance };
        std::vector<std::string> row { shownText(a->name), typeName(a->type) };
        for (int i = 0; i < 6; ++i) {
            row.push_back(f.plainAmount(values[i]));
            totals[i] += values[i];
        }
        table.addRow(std::move(row));
    }
    table.addRule();
    // The empty cell stands under Type and keeps the totals in their columns.
    std::vector<std::string> totalRow { "Totals", "" };
    for (double total : totals)
        totalRow.push_back(f.plainAmount(total));
    table.addRow(std::move(totalRow));
    table.print(c.out());
    return ExitDone;
}

int cmdBook(CliContext& c)
{
    const auto& words = c.args().positional();
    if (words.size() != 2)
        return c.usage("book DB ACCOUNT [--from DATE] [--to DATE] [--sort KEY] [--desc] [--json]");
    if (!c.openDatabase(true) || !c.applyRange())
        return ExitFailed;
    AccountRecord* account = c.db().accounts.byName(c.args().positionalText(1));
    // A null result and a negative account number end in the same message; number 0 is accepted
    // here.
    if (!account || account->acc_no < 0) {
        c.ui().showMessage("Invalid or Ambiguous Account name");
        return ExitFailed;
    }
    // printBook expects rows that are already re-homed and carry running balances, so both steps
    // come before it.
    c.ledger().rehomeList(*account);
    if (auto key = c.args().value("sort")) {
        // atoi gives 0 for text that is not a number, and a key that sortList refuses leads to the
        // usage text.
        const int k = std::atoi(key->c_str());
        if (!c.ledger().sortList(account->trns, k, c.args().has("desc")))
            return c.usage("book DB ACCOUNT --sort 1..10 (date, source, debit, credit, num, reconciled, item, "
                           "account, flag, sub cat.)");
    }
    // Called after the sort, when account->trns is already in the order it will be printed.
    c.ledger().runningBalances(*account, 0);
    printBook(c, account->trns);
    return ExitDone;
}

} // namespace kestrava::cli
