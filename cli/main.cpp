// kestrava-cli: the database from the command line, through the same operations as the windows.
#include "Args.h"
#include "CliContext.h"
#include "Commands.h"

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

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage(std::cerr);
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "help")) {
        usage(std::cout);
        return ExitDone;
    }
    for (const Command& command : kCommands) {
        if (command.name != std::string(argv[1]))
            continue;
        std::set<std::string> flags = command.flags;
        flags.insert(kCommonFlags.begin(), kCommonFlags.end());
        Args args;
        if (!args.parse(argc, argv, 2, command.values, flags)) {
            std::cerr << "kestrava-cli " << command.name << ": " << args.error() << '\n';
            return usage(std::cerr);
        }
        if (args.positional().empty()) {
            std::cerr << "kestrava-cli " << command.name << ": no database given\n";
            return usage(std::cerr);
        }
        CliContext context(args, std::cout, std::cerr);
        return command.run(context);
    }
    std::cerr << "kestrava-cli: unknown command " << argv[1] << '\n';
    return usage(std::cerr);
}
