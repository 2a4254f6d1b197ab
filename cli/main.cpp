// kestrava-cli: the database from the command line, through the same operations as the windows.
#include "Args.h"
#include "CliContext.h"
#include "Commands.h"
#include "Run.h"

#include <cstring>
#include <iostream>
#include <set>
#include <string>

using namespace kestrava::cli;

namespace {

struct Command
{
    const char* name;
    int (*run)(CliContext&);
    std::set<std::string> values;
    std::set<std::string> flags;
};

const std::set<std::string> kTransactionValues{"account", "source", "item",  "date", "debit",
                                               "credit",  "check",  "subcat", "flag", "split"};
const std::set<std::string> kAccountValues{"name", "type", "open", "balance", "number", "budget", "close"};
const std::set<std::string> kRangeValues{"from", "to"};
const std::set<std::string> kScheduleValues{"account", "source", "item",      "subcat", "debit", "credit",
                                            "date",    "every",  "unit", "remaining", "check"};

const Command kCommands[] = {
    {"new", cmdNew, {}, {}},
    {"demo", cmdDemo, {"transactions", "years", "seed"}, {}},
    {"account-add", cmdAccountAdd, kAccountValues, {"reconcile"}},
    {"account-edit", cmdAccountEdit, kAccountValues, {"reconcile", "no-reconcile", "reopen"}},
    {"account-delete", cmdAccountDelete, {}, {}},
    {"accounts", cmdAccounts, kRangeValues, {}},
    {"add", cmdAdd, kTransactionValues, {}},
    {"book", cmdBook, {"from", "to", "sort"}, {"desc"}},
    {"edit", cmdEdit, kTransactionValues, {}},
    {"delete", cmdDelete, {}, {}},
    {"move", cmdMove, {"account"}, {}},
    {"reconcile", cmdReconcile, {}, {"undo"}},
    {"highlight", cmdHighlight, {}, {}},
    {"check", cmdCheck, {}, {}},
    {"stats", cmdStats, {}, {}},
    {"optimize", cmdOptimize, {}, {}},
    {"backup", cmdBackup, {}, {}},
    {"import-ofx", cmdImportOfx, {"account", "default-source"}, {"skip-similar"}},
    {"networth", cmdNetWorth, {"from", "to", "html"}, {}},
    {"summaries", cmdSummaries, {"from", "to", "types", "sort"}, {"desc"}},
    {"search", cmdSearch,
     {"from", "to", "item", "amount-from", "amount-to", "reconciled", "flag", "subcat", "account", "sort"},
     {"hide-budget", "expense-accounts", "desc"}},
    {"import-qif", cmdImportQif, {"date-format", "account", "uncategorized"}, {"no-prevent-duplicates"}},
    {"export-qif", cmdExportQif, {"date-format", "from", "to"}, {"all-transfers"}},
    {"export-csv", cmdExportCsv, {"date-format", "from", "to"}, {}},
    {"schedule", cmdSchedule, {}, {"run", "confirm-all"}},
    {"schedule-add", cmdScheduleAdd, kScheduleValues, {"confirm"}},
    {"schedule-edit", cmdScheduleEdit, kScheduleValues, {"confirm", "no-confirm"}},
    {"schedule-delete", cmdScheduleDelete, {}, {}},
    {"budget", cmdBudget, {"do", "undo", "set", "average", "period", "from", "to"}, {"limit"}},
    {"options", cmdOptions,
     {"default-range-months", "startup-schedule", "backup-on-exit", "ignore-overexpensed", "regional"},
     {"no-password"}},
};

// Options every command takes.
const std::set<std::string> kCommonFlags{"yes", "json", "regional", "password-stdin"};

int usage(std::ostream& err)
{
    err << "usage: kestrava-cli COMMAND DB [options]\n"
           "commands:";
    for (const Command& command : kCommands)
        err << ' ' << command.name;
    err << "\ncommon options: --yes --json --regional --password-stdin\n";
    return ExitUsage;
}

} // namespace

int kestrava::cli::run(int argc, char** argv, std::ostream& out, std::ostream& err, kestrava::FileSystem& fileSystem)
{
    if (argc < 2)
        return usage(err);
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "help")) {
        usage(out);
        return ExitDone;
    }
    for (const Command& command : kCommands) {
        if (command.name != std::string(argv[1]))
            continue;
        std::set<std::string> flags = command.flags;
        flags.insert(kCommonFlags.begin(), kCommonFlags.end());
        Args args;
        if (!args.parse(argc, argv, 2, command.values, flags)) {
            err << "kestrava-cli " << command.name << ": " << args.error() << '\n';
            return usage(err);
        }
        if (args.positional().empty()) {
            err << "kestrava-cli " << command.name << ": no database given\n";
            return usage(err);
        }
        CliContext context(args, out, err, fileSystem);
        const int code = command.run(context);
        context.session().close();
        // A record that could not be written was reported; the command did not do what was asked.
        return code == ExitDone && context.session().files().writeFailures() > 0 ? ExitFailed : code;
    }
    err << "kestrava-cli: unknown command " << argv[1] << '\n';
    return usage(err);
}
