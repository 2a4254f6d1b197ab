// The reports: net worth summary, account summaries and the transaction search.
#include "CliContext.h"
#include "Commands.h"
#include "Json.h"
#include "TablePrinter.h"
#include "core/TextUtil.h"
#include "reports/AccountSummaries.h"
#include "reports/NetWorthPage.h"
#include "reports/SearchResults.h"
#include "reports/TransactionSearch.h"
#include "storage/DatabaseFiles.h"
#include "storage/FileHeaders.h"

#include <cstdlib>

namespace kestrava::cli {

// Gives the net worth figures in one of three forms: --html writes a page to a file and takes
// precedence over --json, which takes precedence over the table. All three start from the same
// accounts and the same over-expense setting.
int cmdNetWorth(CliContext& c)
{
    if (c.args().positional().size() != 1)
        return c.usage("networth DB [--from DATE] [--to DATE] [--html FILE] [--json]");
    if (!c.openDatabase() || !c.applyRange())
        return ExitFailed;
    const bool ignoreOverexpensed = c.session().files().header().ignore_overexpensed != 0;
    const auto& accounts = c.db().accounts.range();
    if (auto file = c.args().value("html")) {
        const std::string page
            = NetWorthPage::document(NetWorthPage::html(accounts, ignoreOverexpensed, c.db().range, c.formats()));
        return c.writeFile(*file, page) ? ExitDone : ExitFailed;
    }
    const NetWorthFigures f = NetWorthFigures::of(accounts, ignoreOverexpensed);
    // One list feeds both the JSON and the table, so a figure added here appears in both. The
    // names are also the JSON keys, so renaming one affects programs that read the output.
    const std::pair<const char*, double> lines[] = {
        { "total_income", f.totalIncome },
        { "total_budget", f.totalBudget },
        { "bank_total", f.bankTotal },
        { "expense_allocations", f.expenseAllocations },
        { "overexpenditure", f.overexpenditure },
        { "credit_cards", f.creditCards },
        { "total_allocated", f.totalAllocated },
        { "surplus", f.surplus },
        { "total_assets", f.totalAssets },
        { "net_worth", f.netWorth },
    };
    if (c.json()) {
        // Even a single object is wrapped in an array, since that is the only shape the writer
        // produces.
        JsonArrayWriter json(c.out());
        json.beginObject();
        for (const auto& [key, value] : lines)
            json.field(key, value);
        json.endObject();
        return ExitDone;
    }
    TablePrinter table({ { "Figure" }, { "Amount", true } });
    for (const auto& [key, value] : lines)
        table.addRow({ key, c.formats().plainAmount(value) });
    table.print(c.out());
    return ExitDone;
}

// Lists the accounts with their sums, filtered by type and sorted. The filter, the sort key and
// the direction are set before build runs, and both output forms then walk the same rows.
int cmdSummaries(CliContext& c)
{
    if (c.args().positional().size() != 1)
        return c.usage("summaries DB [--from DATE] [--to DATE] [--types ABCEIV] [--sort 1..6] [--desc] [--json]");
    if (!c.openDatabase() || !c.applyRange())
        return ExitFailed;
    AccountSummaries sums;
    if (auto types = c.args().value("types")) {
        // Toggles the types that the option does not name, which relies on a new AccountSummaries
        // having all types switched on. With --types AB, the letters A and B are left alone and
        // the rest of kTypeOrder is toggled. Letters outside kTypeOrder have no effect, and case
        // matters.
        for (char type : std::string(AccountSummaries::kTypeOrder)) {
            if (types->find(type) == std::string::npos)
                sums.toggleType(type);
        }
    }
    if (auto key = c.args().value("sort")) {
        // atoi gives 0 for a word such as "name", which the range check then refuses.
        const int k = std::atoi(key->c_str());
        if (k < 1 || k > 6)
            return c.usage("summaries DB --sort 1..6 (name, type, total budgeted, credit, debit, balance)");
        sums.setSortKey(k);
    }
    sums.setDescending(c.args().has("desc"));
    sums.build(c.db().accounts);
    const auto columns = AccountSummaries::columnTable();
    if (c.json()) {
        JsonArrayWriter json(c.out());
        for (const AccountRecord* a : sums.rows()) {
            json.beginObject();
            json.field("acc_no", int(a->acc_no));
            json.field("name", shownText(a->name));
            json.field("type", typeName(a->type));
            // The key start_bal carries range_start_bal here, whereas writeAccountJson uses that
            // key for the record's own start_bal.
            json.field("start_bal", a->range_start_bal);
            json.field("budget_amt", a->budget_amt);
            json.field("total_budgeted", a->range_budget);
            json.field("credit", a->range_credits);
            json.field("debit", a->range_debits);
            // An income account has no ending balance to show.
            if (a->type != 'I')
                json.field("end_bal", a->balance);
            json.endObject();
        }
        return ExitDone;
    }
    // Titles and cells are both built from columns, so they stay in step when a column is added or
    // moved.
    std::vector<TablePrinter::Column> titles;
    for (const ColumnSpec& column : columns)
        titles.push_back({ column.title, column.align == ColumnSpec::alignRight });
    TablePrinter table(titles);
    for (const AccountRecord* a : sums.rows()) {
        std::vector<std::string> row;
        for (const ColumnSpec& column : columns)
            row.push_back(AccountSummaries::cellText(*a, column.id, c.formats()));
        table.addRow(std::move(row));
    }
    table.print(c.out());
    return ExitDone;
}

namespace {

    /// The accounts to search: --account (repeatable), --expense-accounts, or all in range.
    bool searchedAccounts(CliContext& c, SearchCriteria& criteria)
    {
        const auto names = c.args().values("account");
        for (const std::string& name : names) {
            // Names are resolved in turn, and the first one that fails ends the command even if
            // earlier ones matched.
            const AccountRecord* account = c.db().accounts.byName(name);
            // Stricter than cmdBook, which lets account number 0 through.
            if (!account || account->acc_no <= 0) {
                c.ui().showMessage("Invalid or Ambiguous Account name");
                return false;
            }
            criteria.accounts.push_back(account->acc_no);
        }
        // Named accounts take precedence: --expense-accounts is not looked at when --account is
        // given.
        if (!names.empty())
            return true;
        const bool expenseOnly = c.args().has("expense-accounts");
        for (const AccountRecord* account : c.db().accounts.range()) {
            if (!expenseOnly || account->type == 'E')
                criteria.accounts.push_back(account->acc_no);
        }
        return true;
    }

} // namespace

// Searches the transactions and prints what was found. The criteria and the sort key are read
// before the database is opened, so a usage mistake ends early; account names need the open
// database and are resolved afterwards.
int cmdSearch(CliContext& c)
{
    const char* const usage = "search DB [--item TEXT] [--amount-from X] [--amount-to Y] "
                              "[--reconciled yes|no] [--flag F] [--hide-budget] [--subcat TEXT] "
                              "[--account NAME]... [--expense-accounts] [--from DATE] [--to DATE] "
                              "[--sort 1..10] [--desc] [--json]";
    if (c.args().positional().size() != 1)
        return c.usage(usage);
    SearchCriteria criteria;
    // An option that is not given becomes an empty text. utf8Left limits the item to 35 here and
    // the sub-category to 25 below.
    criteria.item = utf8Left(c.args().value("item").value_or(""), 35);
    // The amounts stay as text; this command passes them on to the search without checking them.
    criteria.amountFrom = c.args().value("amount-from").value_or("");
    criteria.amountTo = c.args().value("amount-to").value_or("");
    // Only the first byte counts, so --flag XY searches for X. On an empty text substr(0, 1) is
    // allowed and gives an empty one.
    criteria.flag = c.args().value("flag").value_or("").substr(0, 1);
    criteria.subCategory = utf8Left(c.args().value("subcat").value_or(""), 25);
    criteria.hideBudget = c.args().has("hide-budget");
    // Without the option, criteria.reconciled keeps its default; a word other than yes or no ends
    // in the usage text.
    if (auto state = c.args().value("reconciled")) {
        if (*state == "yes")
            criteria.reconciled = SearchCriteria::Reconciled::Yes;
        else if (*state == "no")
            criteria.reconciled = SearchCriteria::Reconciled::No;
        else
            return c.usage(usage);
    }
    // Zero stands for no --sort, and the rows then keep the order in which the search gave them.
    // That is why a given key must be from 1 to 10.
    int sortKey = 0;
    if (auto key = c.args().value("sort")) {
        sortKey = std::atoi(key->c_str());
        if (sortKey < 1 || sortKey > 10)
            return c.usage(usage);
    }
    // The order matters: searchedAccounts looks names up in the open database, and without names
    // it takes the accounts from range(), so the date range is applied first. The first failure
    // skips the remaining steps.
    if (!c.openDatabase() || !c.applyRange() || !searchedAccounts(c, criteria))
        return ExitFailed;
    TransactionSearch search(c.db(), c.ledger(), c.formats());
    SearchResults results(search.run(criteria, c.ui()));
    // An empty result shows in the exit code, so a script can tell it from a hit. It returns
    // before the JSON writer exists, so not even an empty array is written.
    if (results.rowCount() == 0)
        return ExitFailed;
    if (sortKey != 0)
        results.sort(c.ledger(), sortKey, c.args().has("desc"));

    const auto columns = SearchResults::columns(false);
    if (c.json()) {
        JsonArrayWriter json(c.out());
        for (int row = 0; row < results.rowCount(); ++row) {
            const TransactionRecord& t = results.row(row);
            json.beginObject();
            // Totals are rows of the result like the others, so every object says which kind it
            // is. A totals object has only total, debit and credit, because the remaining fields
            // describe a single transaction.
            json.field("total", results.isTotalsRow(row));
            if (!results.isTotalsRow(row)) {
                json.field("trn_no", t.trn_no);
                json.field("date", CliContext::isoDate(t.date));
                // acc and src_acc are named account_from and account_to here, while
                // writeTransactionJson calls the same fields account and source.
                json.field("account_from", c.db().accounts.nameOf(t.acc));
                json.field("account_to", c.db().accounts.nameOf(t.src_acc));
                json.field("item", shownText(t.item));
                json.field("sub_cat", shownText(t.sub_cat));
                json.field("check_no", int(t.check_no));
                json.field("split_member", t.isSplitMember());
                json.field("flag", t.flag ? std::string(1, t.flag) : std::string());
                json.field("reconciled", t.reconciled != 0);
            }
            json.field("debit", t.debit);
            json.field("credit", t.credit);
            json.endObject();
        }
        return ExitDone;
    }
    std::vector<TablePrinter::Column> titles;
    for (const ColumnSpec& column : columns)
        titles.push_back({ column.title, column.align == ColumnSpec::alignRight });
    TablePrinter table(titles);
    for (int row = 0; row < results.rowCount(); ++row) {
        // The rule sets a totals row apart from the rows above it.
        if (results.isTotalsRow(row))
            table.addRule();
        std::vector<std::string> cells;
        for (const ColumnSpec& column : columns)
            cells.push_back(results.cellText(c.db(), c.formats(), row, column.id));
        table.addRow(std::move(cells));
    }
    table.print(c.out());
    // Printed only with the table; after a JSON array this line would make the output invalid.
    c.out() << results.foundText() << "\n";
    return ExitDone;
}

} // namespace kestrava::cli
