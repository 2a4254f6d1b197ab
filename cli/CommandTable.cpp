// The commands of kestrava-cli with their options, summaries and examples: the one place that
// parsing, --help, the manual page and the bash completion read.
#include "CommandTable.h"

#include "Commands.h"

namespace kestrava::cli {

namespace {

    // Shared by the commands that work on a date range, so the option reads the same in each;
    // CliContext::applyRange looks the values up under the names from and to. buildTable copies
    // these objects, so they must be constructed before the first commandTable call, which rules
    // out calling it from another file's static initialiser.
    const OptionSpec kFrom { "from", "DATE", "start of the date range (YYYY-MM-DD or DD-MMM-YY)" };
    // The last day counts in full: applyRange parses a bare date here with TimeOfDay::EndOfDay, so
    // --to 2024-12-31 reaches 23:59:59.
    const OptionSpec kTo { "to", "DATE", "end of the date range" };

    // Serves add (adding true) and edit (adding false). Both get the same nine names; only the
    // wording of account and date differs. An option put in here therefore appears in both
    // commands, while one that suits add alone is appended after the call, as buildTable does with
    // split. Each call returns a new vector, so appending to it leaves the other command's list
    // alone.
    std::vector<OptionSpec> transactionOptions(bool adding)
    {
        // Each entry gives the name without dashes, the placeholder for its value and the help
        // text. A non-empty placeholder is what makes an option take a value, and that holds for
        // all nine here, even flag, which expects a letter.
        return {
            { "account", "NAME",
              adding ? "the account whose book holds the transaction" : "move it to this account's book" },
            { "source", "NAME", "the other account (a unique beginning of its name is enough)" },
            { "item", "TEXT", "the description" },
            { "date", "DATE", adding ? "the date (today when left out)" : "the new date" },
            { "debit", "AMOUNT", "money out of the account" },
            { "credit", "AMOUNT", "money into the account" },
            { "check", "N", "the check number" },
            { "subcat", "TEXT", "the sub-category" },
            { "flag", "C", "a one-letter flag" },
        };
    }

    // Serves account-add and account-edit. The common part is the same for both but for the
    // wording of name. The edit form then gains the options that take something back, which have
    // no meaning for an account that does not exist yet.
    std::vector<OptionSpec> accountOptions(bool adding)
    {
        // Only reconcile has an empty placeholder, so for account-add valueOptions gives seven
        // names and flagOptions just this one.
        std::vector<OptionSpec> options {
            { "name", "NAME", adding ? "the account's name (at most 25 characters)" : "a new name" },
            { "type", "T", "C Checking, B Bank, V Credit Card, I Income, E Expense, A Asset" },
            { "open", "DATE", "the date the account was opened" },
            { "balance", "AMOUNT", "the starting balance" },
            { "number", "TEXT", "the bank's account number (matches imported statements to the account)" },
            { "budget", "AMOUNT", "the budget amount of an Expense account" },
            { "close", "DATE", "close the account on that date" },
            { "reconcile", "", "reconcile the account with bank statements" },
        };
        // A flag is either present or absent, so leaving out --reconcile cannot tell "stop
        // reconciling" from "leave it as it is". The edit form needs a second name for switching
        // it off.
        if (!adding) {
            options.push_back({ "no-reconcile", "", "stop reconciling the account" });
            // close expects a date, so taking the date away has a flag of its own instead of a
            // special value.
            options.push_back({ "reopen", "", "remove the closing date" });
        }
        return options;
    }

    // Serves schedule-add and schedule-edit. Unlike accountOptions it builds the full list of
    // thirteen either way, and only the help text of date depends on adding. What the add form
    // does not offer is taken out afterwards by without, so a new option here reaches both
    // commands unless buildTable removes it.
    std::vector<OptionSpec> scheduleOptions(bool adding)
    {
        // every and unit belong together: --every 1 --unit M is monthly, --every 14 --unit D every
        // two weeks. remaining takes a value although '' is allowed, because an empty word is
        // still a word on the command line.
        return {
            { "account", "NAME", "the account the transaction is entered in" },
            { "source", "NAME", "the other account" },
            { "item", "TEXT", "the description" },
            { "subcat", "TEXT", "the sub-category" },
            { "debit", "AMOUNT", "money out of the account" },
            { "credit", "AMOUNT", "money into the account" },
            { "date", "DATE", adding ? "the next date it falls due" : "a new next date" },
            { "every", "N", "the interval, counted in --unit" },
            { "unit", "M|D", "months (M) or days (D)" },
            { "remaining", "N", "how many more times it runs ('' for no end)" },
            { "check", "N", "the check number" },
            { "confirm", "", "ask before entering it" },
            { "no-confirm", "", "enter it without asking" },
        };
    }

    // Gives the options less the one called name. The vector is taken by value, so the caller's
    // own list stays whole. A name that is not in the list removes nothing and raises no error: if
    // the option were renamed in scheduleOptions alone, schedule-add would quietly offer it again.
    std::vector<OptionSpec> without(std::vector<OptionSpec> options, const std::string& name)
    {
        // The other entries keep their order; taking no-confirm from the thirteen of
        // scheduleOptions leaves twelve.
        std::erase_if(options, [&](const OptionSpec& o) { return o.name == name; });
        return options;
    }

    // One text for export-qif and export-csv, so that their help cannot drift apart. Nothing in
    // this table checks a given format against it, so it has to be kept in step by hand with what
    // the exports accept. import-qif and import-csv list their own formats, which differ from
    // these.
    const std::string kExportFormats = "MM/dd/yy (default), dd/MM/yy, dd/MM/yyyy, MM/dd/yyyy, dd-MMM-yyyy, dd-MMM-yy";

    // Builds every entry by position: the name, the function that runs the command, its positional
    // words, a one-line summary, the options, the example command lines and closing notes, which
    // may be empty. The words, the summary and the notes are all plain text, so the compiler would
    // not notice if two of them were swapped.
    std::vector<CommandSpec> buildTable()
    {
        // Names must be unique, because findCommand stops at the first match and a second entry
        // would never be reached. Options that belong to every command stay in commonOptions and
        // are not repeated for each entry. The positional words are descriptive text only:
        // cmdCheck, for one, tests the number of words itself, so changing "DB" here also means
        // changing the command and its usage line.
        return {
            { "new",
              cmdNew,
              "DB",
              "create an empty database (DB.acc and DB.trn)",
              {},
              { "kestrava-cli new ~/money/home" },
              "DB is the base name of the database: its files share it. DB.atp, the scheduled transactions, is "
              "written with the first scheduled transaction. An existing database is replaced only with --yes." },
            { "demo",
              cmdDemo,
              "DB",
              "create a demo database of a household's accounts and transactions",
              { { "transactions", "N",
                  "how many transactions (default 1500, at most 2000000; at least the monthly routine, about 30 a "
                  "month)" },
                { "years", "Y", "how many years back it reaches (default 2)" },
                { "seed", "S", "another seed gives other, equally plausible figures" } },
              { "kestrava-cli demo /tmp/demo --transactions 5000 --years 3" },
              "The same options always give the same database, apart from the dates, which end today." },
            { "account-add",
              cmdAccountAdd,
              "DB",
              "add an account",
              accountOptions(true),
              { "kestrava-cli account-add ~/money/home --name Groceries --type E --open 2024-01-01 --budget 400" },
              "" },
            { "account-edit",
              cmdAccountEdit,
              "DB NAME",
              "change an account's name, type, dates, balance or budget",
              accountOptions(false),
              { "kestrava-cli account-edit ~/money/home Groceries --budget 450" },
              "Changing the type of an account that holds transactions asks first; --yes agrees." },
            { "account-delete",
              cmdAccountDelete,
              "DB NAME",
              "delete an account that holds no transactions",
              {},
              { "kestrava-cli account-delete ~/money/home \"Old Savings\"" },
              "" },
            { "accounts",
              cmdAccounts,
              "DB",
              "list the accounts with their balances in the date range",
              { kFrom, kTo },
              { "kestrava-cli accounts ~/money/home --from 2024-01-01 --to 2024-12-31" },
              "" },
            { "add",
              cmdAdd,
              "DB",
              "enter a transaction, split across several accounts with --split",
              [] {
                  // A lambda called on the spot, because split has to be appended while the
                  // surrounding braced list is being written. The result is the nine shared
                  // options and split as the tenth.
                  auto options = transactionOptions(true);
                  // That the option may be repeated is said only in its help text; an OptionSpec
                  // has no field set for it here. In the second example below, the parts 45 and 15
                  // make the debit of 60, and Soap after the colon is the item of the second part.
                  options.push_back({ "split", "SOURCE=AMOUNT[:ITEM]",
                                      "one part of a split transaction (repeat it; the parts make the total)" });
                  return options;
              }(),
              { "kestrava-cli add ~/money/home --account Checking --source Groceries --item \"Corner shop\" --debit "
                "42.10",
                "kestrava-cli add ~/money/home --account Checking --item \"Market\" --debit 60 --split Groceries=45 "
                "--split Household=15:Soap" },
              "A debit lowers the account and the source (an Expense account's envelope); a credit raises both. The "
              "new transaction's number is printed." },
            { "book",
              cmdBook,
              "DB ACCOUNT",
              "list an account's transactions with running balances",
              { kFrom,
                kTo,
                { "sort", "KEY",
                  "1 date, 2 source, 3 debit, 4 credit, 5 number, 6 reconciled, 7 item, 8 account, 9 flag, 10 "
                  "sub-category" },
                { "desc", "", "sort in descending order" } },
              { "kestrava-cli book ~/money/home Checking --from 2024-06-01" },
              "" },
            { "edit",
              cmdEdit,
              "DB TRN_NO",
              "change a transaction",
              transactionOptions(false),
              { "kestrava-cli edit ~/money/home 1234 --debit 43.10 --item \"Corner shop\"" },
              "" },
            { "delete",
              cmdDelete,
              "DB TRN_NO",
              "delete a transaction",
              {},
              { "kestrava-cli delete ~/money/home 1234" },
              "" },
            { "move",
              cmdMove,
              "DB TRN_NO TARGET",
              "move a transaction to another account",
              { { "account", "NAME", "the account it leaves (by default the account whose book holds it)" } },
              { "kestrava-cli move ~/money/home 1234 Savings" },
              "" },
            { "reconcile",
              cmdReconcile,
              "DB TRN_NO...",
              "mark transactions as reconciled",
              { { "undo", "", "mark them as not reconciled" } },
              { "kestrava-cli reconcile ~/money/home 1234 1235 1240" },
              "" },
            { "highlight",
              cmdHighlight,
              "DB TRN_NO...",
              "switch the highlight of transactions on or off",
              {},
              { "kestrava-cli highlight ~/money/home 1234" },
              "" },
            { "check",
              cmdCheck,
              "DB",
              "check a database's files for damage without changing them",
              {},
              { "kestrava-cli check ~/money/home" },
              "A database with a password asks for it first. The transaction, account and schedule files "
              "are read as an open reads them. Exits with 1 when a problem was found." },
            { "stats",
              cmdStats,
              "DB",
              "show the database's version, size and archived dates",
              {},
              { "kestrava-cli stats ~/money/home" },
              "" },
            { "optimize",
              cmdOptimize,
              "DB",
              "clean up, reorder and rewrite the database files",
              {},
              { "kestrava-cli optimize ~/money/home" },
              "The files before the rewrite are kept as OLD.*." },
            { "backup",
              cmdBackup,
              "DB PATH",
              "copy the database to PATH (which ends in .trn)",
              {},
              { "kestrava-cli backup ~/money/home /media/usb/home-backup.trn" },
              "All three files are copied, sharing the base name of PATH. An existing backup is replaced only with "
              "--yes." },
            { "purge",
              cmdPurge,
              "DB",
              "move the transactions before a date into yearly history databases",
              { { "before", "DATE", "the first day that stays in the database" } },
              { "kestrava-cli purge ~/money/home --before 2024-01-01 --yes" },
              "Every transaction before DATE must be reconciled. The transactions of each year go to a history "
              "database "
              "named after the first six characters of the database's name and the year's last two digits (home24), "
              "which can be opened to look at that year. The opening balances are raised so that every balance stays "
              "the same. Asks for confirmation unless --yes is given; on any failure every file stays as it was." },
            { "merge",
              cmdMerge,
              "DB",
              "move the transactions of the history databases back, from a year on",
              { { "from-year", "YYYY", "the first year to bring back" } },
              { "kestrava-cli merge ~/money/home --from-year 2023 --yes" },
              "Each account's balance is compared before and after each year; the history databases are deleted only "
              "when every balance agreed, otherwise a warning names each account and year that differs." },
            { "import-ofx",
              cmdImportOfx,
              "DB FILE",
              "import an OFX or QFX bank or credit-card statement",
              { { "account", "NAME", "import into this account instead of the one matched by the bank account number" },
                { "default-source", "NAME", "source account for lines unlike any earlier transaction" },
                { "skip-similar", "", "skip lines that look like a transaction already entered" } },
              { "kestrava-cli import-ofx ~/money/home ~/Downloads/statement.ofx --default-source Uncategorized" },
              "Each statement line becomes a transaction whose source is taken from earlier transactions of the same "
              "payee. Lines imported before are recognised and skipped. What happened to each line is printed." },
            { "import-csv",
              cmdImportCsv,
              "DB FILE",
              "import a bank's CSV statement into an account",
              { { "account", "NAME", "the account the statement belongs to" },
                { "profile", "NAME", "read the file with this saved mapping (see csv-profiles)" },
                { "date", "COL", "the date column: its number from 1 or its header" },
                { "description", "COL[,COL]", "the description column, or several joined" },
                { "amount", "COL", "the signed amount column (or, with --indicator, the unsigned one)" },
                { "debit", "COL", "the column of money out" },
                { "credit", "COL", "the column of money in" },
                { "indicator", "COL=DEBITVALUE", "the column saying which way the amount goes, and its debit value" },
                { "date-format", "F", "DD.MM.YYYY, DD/MM/YYYY, MM/DD/YYYY, YYYY-MM-DD or D MMM YYYY" },
                { "decimal", ", | .", "the decimal mark of the amounts" },
                { "skip", "N", "lines before the header row" },
                { "default-source", "NAME", "source account for lines unlike any earlier transaction" },
                { "skip-similar", "", "skip lines that look like a transaction already entered" },
                { "skip-bad-rows", "", "import the rows that read when others do not" },
                { "ignore-balance", "", "import although the running balance column does not agree" },
                { "save-profile", "NAME", "save the mapping under this name for the next file" },
                { "dry-run", "", "show what would be imported and store nothing" } },
              { "kestrava-cli import-csv ~/money/home export.csv --account Checking --default-source Uncategorized",
                "kestrava-cli import-csv ~/money/home export.csv --account Checking --debit 4 --credit 5 "
                "--date-format DD/MM/YYYY --save-profile \"My bank\" --dry-run" },
              "The mapping comes from the file itself (separator, header row, columns, date order, decimal mark), "
              "from a saved mapping that knows the file's header row, or from --profile; the options correct it. "
              "Rows whose date or amount does not read are named by line and column, and nothing is stored unless "
              "--skip-bad-rows is given. Each record then goes through the statement import as an OFX record does: "
              "records imported before are recognised by their reference or by a fingerprint of date, amount, "
              "description and occurrence, and skipped. What happened to each record is printed." },
            { "csv-profiles",
              cmdCsvProfiles,
              "",
              "list the saved mappings of bank CSV statements",
              {},
              { "kestrava-cli csv-profiles > mappings.txt" },
              "" },
            { "networth",
              cmdNetWorth,
              "DB",
              "show the net worth summary",
              { kFrom, kTo, { "html", "FILE", "write the page as HTML" } },
              { "kestrava-cli networth ~/money/home --html networth.html" },
              "" },
            { "summaries",
              cmdSummaries,
              "DB",
              "show the account summaries",
              { kFrom,
                kTo,
                { "types", "LETTERS", "only accounts of these types, e.g. E for the envelopes" },
                { "sort", "KEY", "1 name, 2 type, 3 total budgeted, 4 credit, 5 debit, 6 balance" },
                { "desc", "", "sort in descending order" } },
              { "kestrava-cli summaries ~/money/home --types E --sort 6" },
              "" },
            { "search",
              cmdSearch,
              "DB",
              "find transactions",
              { { "item", "TEXT", "the description contains TEXT" },
                { "amount-from", "X", "amount at least X" },
                { "amount-to", "Y", "amount at most Y" },
                { "reconciled", "yes|no", "only reconciled or only open transactions" },
                { "flag", "C", "only transactions with this flag" },
                { "subcat", "TEXT", "only this sub-category" },
                { "account", "NAME", "search this account (repeat for more; all accounts by default)" },
                { "expense-accounts", "", "search the Expense accounts only" },
                { "hide-budget", "", "leave out budget transactions" },
                kFrom,
                kTo,
                { "sort", "KEY", "1..10, as for book" },
                { "desc", "", "sort in descending order" } },
              { "kestrava-cli search ~/money/home --item rent --from 2024-01-01" },
              "Exits with 1 when nothing was found." },
            { "graph",
              cmdGraph,
              "DB",
              "compute a chart as the Graphs window does and print its figures",
              { { "rows", "R",
                  "0 Total, 1 Budget vs Actual, 2 Income vs Budget, 3 Income vs Spent, 4 Months, 5 Years, "
                  "6 Income Accounts, 7 Expense Accounts, 8 Ending Balance (number or name)" },
                { "columns", "C", "0 Expense Accounts, 1 Income Accounts, 2 Months, 3 Years, 4 Sub Categories" },
                { "account", "NAME", "chart this account only" },
                { "dates", "CHOICE",
                  "0 Year to Date (default), 1 Last 12 Months, 2 Previous Year, 3 Current Month, "
                  "4 Previous Month, 5 All Dates" },
                kFrom,
                kTo,
                { "mode", "spent|budgeted", "what an expense account's amount is (default spent)" },
                { "type", "T", "the chart type, e.g. Pie or \"3D Vert Bar\" (a pie takes at most 4 rows)" },
                { "csv", "FILE", "also write the figures as comma-separated values" },
                { "png", "FILE", "also draw the chart into a PNG picture, as the Graphs window draws it" },
                { "size", "WxH", "the picture's size in pixels (default 800x500)" } },
              { "kestrava-cli graph ~/money/home --rows \"Expense Accounts\" --columns Months --dates 1",
                "kestrava-cli graph ~/money/home --rows 1 --columns 0 --png chart.png --size 1000x600" },
              "Exits with 1 when the settings conflict or the chart has too many rows or columns." },
            { "import-qif",
              cmdImportQif,
              "DB FILE",
              "import a QIF file, creating the accounts it names",
              { { "date-format", "F", "MM/dd/yy (default), MM/dd/yyyy, dd/MM/yy, dd/MM/yyyy or dd/MMM/yyy" },
                { "account", "NAME", "the account for a file that names none" },
                { "uncategorized", "skip|abort|NAME",
                  "what to do with a transaction without a category (default abort)" },
                { "no-prevent-duplicates", "",
                  "keep both copies of a transfer that the file lists under both of its accounts" },
                { "skip-identical", "",
                  "skip records identical to one already in the account (same day, amount and description)" } },
              { "kestrava-cli import-qif ~/money/home export.qif --date-format dd/MM/yyyy",
                "kestrava-cli import-qif ~/money/home export.qif --skip-identical" },
              "What happened to each record is printed. This cannot be undone: make a backup first." },
            { "export-qif",
              cmdExportQif,
              "DB ACCOUNT FILE",
              "export a checking, bank or credit-card account as QIF",
              { { "date-format", "F", kExportFormats },
                { "all-transfers", "", "export transfers from both sides" },
                kFrom,
                kTo },
              { "kestrava-cli export-qif ~/money/home Checking checking.qif --from 2024-01-01" },
              "" },
            { "export-csv",
              cmdExportCsv,
              "DB ACCOUNT FILE",
              "export an account's transactions as comma-delimited text",
              { { "date-format", "F", kExportFormats }, kFrom, kTo },
              { "kestrava-cli export-csv ~/money/home Groceries groceries.txt" },
              "" },
            { "schedule",
              cmdSchedule,
              "DB",
              "list the scheduled transactions, or enter those that are due",
              { { "run", "", "enter the scheduled transactions that are due" },
                { "confirm-all", "", "treat every scheduled transaction as one that asks first" } },
              { "kestrava-cli schedule ~/money/home", "kestrava-cli schedule ~/money/home --run --yes" },
              "With --run, a scheduled transaction that asks first is skipped unless --yes is given. Run it from cron "
              "to enter the due transactions every morning:\n"
              "  0 7 * * * kestrava-cli schedule $HOME/money/home --run --yes" },
            { "schedule-add",
              cmdScheduleAdd,
              "DB",
              "add a scheduled transaction",
              without(scheduleOptions(true), "no-confirm"),
              { "kestrava-cli schedule-add ~/money/home --account Checking --source Rent --item Rent --debit 950 "
                "--date 2024-07-01 --every 1 --unit M" },
              "" },
            { "schedule-edit",
              cmdScheduleEdit,
              "DB NUMBER",
              "change a scheduled transaction (numbers as schedule lists them)",
              scheduleOptions(false),
              { "kestrava-cli schedule-edit ~/money/home 2 --debit 975" },
              "" },
            { "schedule-delete",
              cmdScheduleDelete,
              "DB NUMBER",
              "delete a scheduled transaction",
              {},
              { "kestrava-cli schedule-delete ~/money/home 2 --yes" },
              "" },
            { "budget",
              cmdBudget,
              "DB",
              "show the budget, set amounts, or enter and remove budget transactions",
              { { "set", "ACCOUNT", "set the budget amount of an Expense account to the word after DB" },
                { "do", "DATE", "enter the budget transactions on DATE" },
                { "undo", "DATE", "remove the budget transactions of DATE" },
                { "average", "INTERVAL", "show the average spent per Month, Bi-Weekly, ... (or 0..5)" },
                { "period", "1|2", "average over the last 1 or 2 years" },
                { "limit", "", "limit the period to the account's activity" },
                kFrom,
                kTo },
              { "kestrava-cli budget ~/money/home", "kestrava-cli budget ~/money/home --set Groceries 400",
                "kestrava-cli budget ~/money/home --do 2024-07-01" },
              "" },
            { "options",
              cmdOptions,
              "DB",
              "show or change the database's options",
              { { "default-range-months", "N", "months the date range reaches back when the database opens (0 all)" },
                { "startup-schedule", "none|remind|execute", "what happens to due scheduled transactions on opening" },
                { "backup-on-exit", "yes|no", "back up the database when it is closed after a change" },
                { "ignore-overexpensed", "yes|no",
                  "yes: negative expense balances (overspent envelopes) are added into the expense "
                  "allocations of the net worth and the budget setup; no: they are shown apart as "
                  "overexpenditure and left out of the totals" },
                { "regional", "yes|no", "show dates and amounts in the regional format" },
                { "new-password-stdin", "", "set the password read from standard input (at most 64 characters)" },
                { "no-password", "", "remove the password" } },
              { "kestrava-cli options ~/money/home --backup-on-exit yes",
                "echo secret | kestrava-cli options ~/money/home --new-password-stdin" },
              "--password-stdin gives the current password, as for every command. With --new-password-stdin the "
              "line read from standard input becomes the password; when the database has one, the current password "
              "comes first." },
        };
    }

} // namespace

// Collects the options that are followed by a value, recognised by their non-empty placeholder.
// Together with flagOptions it divides the command's options in two, so each option lands in
// exactly one of the sets. The common options are in neither; a caller that needs the full picture
// has to add commonOptions. A command without options, such as check, gives an empty set.
std::set<std::string> CommandSpec::valueOptions() const
{
    // The set sorts the names, so the order of the table is lost; code that shows the options to a
    // reader should walk options instead.
    std::set<std::string> names;
    // For budget this gives average, do, from, period, set, to and undo, and passes over limit.
    for (const OptionSpec& o : options)
        if (!o.argument.empty())
            names.insert(o.name);
    return names;
}

// Collects the options that stand alone, recognised by their empty placeholder. The placeholder is
// therefore more than help text: giving a flag one would make a parser that follows these sets
// take the next word as its value, and emptying the placeholder of a value option would leave its
// value among the positional words.
std::set<std::string> CommandSpec::flagOptions() const
{
    std::set<std::string> names;
    // For import-csv this gives dry-run, ignore-balance, skip-bad-rows and skip-similar. In the
    // options command new-password-stdin counts as a flag too, since the password comes from
    // standard input and not from the next word.
    for (const OptionSpec& o : options)
        if (o.argument.empty())
            names.insert(o.name);
    return names;
}

// Hands out the one shared table by reference. Pointers and references to its entries stay valid
// until the program ends its static objects, which findCommand relies on; a pointer into a copy of
// the table would last only as long as that copy.
const std::vector<CommandSpec>& commandTable()
{
    // Built on the first call and exactly once, even if several threads arrive together. Being
    // const, the vector cannot grow and move its entries later.
    static const std::vector<CommandSpec> table = buildTable();
    return table;
}

// The options that do not depend on the command. CliContext looks up json, yes, regional and
// password-stdin by these very names, so renaming one here without changing it there would make
// the option have no effect.
const std::vector<OptionSpec>& commonOptions()
{
    // All five placeholders are empty, so none of these takes a value. That includes
    // password-stdin: readPresetPassword gets the password from standard input, which keeps it out
    // of the command line.
    static const std::vector<OptionSpec> options {
        { "json", "", "print the result as JSON" },
        { "yes", "", "answer every question with OK (without it, every question is answered Cancel)" },
        { "regional", "", "show dates and amounts in the regional format of the system's locale" },
        { "password-stdin", "", "read the database's password from the first line of standard input" },
        { "help", "", "show the command's help" },
    };
    return options;
}

// Finds an entry by its exact name, with case and hyphens counting: account finds neither accounts
// nor account-add. The result is null for an unknown name and must be tested before use. Otherwise
// it points into the shared table, so the caller does not own it and must not delete it.
const CommandSpec* findCommand(std::string_view name)
{
    // The loop variable has to be a reference: with a copy, the returned address would belong to a
    // local object that is gone after the return.
    for (const CommandSpec& command : commandTable())
        if (command.name == name)
            return &command;
    // An empty name ends here as well, since no entry has one.
    return nullptr;
}

} // namespace kestrava::cli
