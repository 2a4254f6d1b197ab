// kestrava-cli: the database from the command line, through the same operations as the windows.
#include "Args.h"
#include "CliContext.h"
#include "CommandTable.h"
#include "HelpText.h"
#include "Run.h"

#include <iostream>
#include <string>

using namespace kestrava::cli;

namespace {

// Options every command takes.
const std::set<std::string> kCommonFlags { "yes", "json", "regional", "password-stdin" };

// Takes the names from commandTable(), so a new entry there is listed without a change here. It
// returns ExitUsage so that callers can return its result directly.
int usage(std::ostream& err)
{
    err << "usage: kestrava-cli COMMAND DB [options]\n"
           "commands:";
    for (const CommandSpec& command : commandTable())
        err << ' ' << command.name;
    err << "\nTry 'kestrava-cli --help' for more information.\n";
    return ExitUsage;
}

bool asksForHelp(const std::string& word)
{
    return word == "--help" || word == "-h";
}

/// `kestrava-cli --help`, `kestrava-cli help [COMMAND]` and `kestrava-cli --version`; nothing
/// when the command line asks for something else.
std::optional<int> programHelp(int argc, char** argv, std::ostream& out, std::ostream& err)
{
    // Reads argv[1] unchecked; run() has already turned away a command line without it.
    const std::string first = argv[1];
    if (first == "--version" || first == "-V") {
        out << "kestrava-cli " << programVersion() << '\n';
        return ExitDone;
    }
    if (!asksForHelp(first) && first != "help")
        return std::nullopt;
    if (argc < 3) {
        printOverview(out);
        return ExitDone;
    }
    if (const CommandSpec* command = findCommand(argv[2])) {
        printCommandHelp(out, *command);
        return ExitDone;
    }
    err << "kestrava-cli: unknown command " << argv[2] << '\n';
    return usage(err);
}

} // namespace

// Each stage returns early: program help, then the command's name, its help and its options. The
// context is made and the command run only when all of them have passed.
int kestrava::cli::run(int argc, char** argv, std::ostream& out, std::ostream& err, kestrava::FileSystem& fileSystem)
{
    if (argc < 2)
        return usage(err);
    if (const auto code = programHelp(argc, argv, out, err))
        return *code;
    const CommandSpec* command = findCommand(argv[1]);
    if (!command) {
        err << "kestrava-cli: unknown command " << argv[1] << '\n';
        return usage(err);
    }
    // Help is looked for before the options are parsed, so "add --help" works without a database
    // and beside faulty options. The word counts anywhere after the command, even where an
    // option's value would stand.
    for (int i = 2; i < argc; ++i)
        if (asksForHelp(argv[i])) {
            printCommandHelp(out, *command);
            return ExitDone;
        }
    std::set<std::string> flags = command->flagOptions();
    flags.insert(kCommonFlags.begin(), kCommonFlags.end());
    Args args;
    if (!args.parse(argc, argv, 2, command->valueOptions(), flags)) {
        err << "kestrava-cli " << command->name << ": " << args.error() << '\n';
        printCommandUsage(err, *command);
        return ExitUsage;
    }
    // A command whose table entry names no arguments may run without a database.
    if (args.positional().empty() && !command->arguments.empty()) {
        err << "kestrava-cli " << command->name << ": no database given\n";
        printCommandUsage(err, *command);
        return ExitUsage;
    }
    CliContext context(args, out, err, fileSystem);
    const int code = command->run(context);
    // Closed before writeFailures() is read, so that a failure while closing counts too. Such
    // failures turn only ExitDone into ExitFailed; any other code is returned unchanged.
    context.session().close();
    // A record that could not be written was reported; the command did not do what was asked.
    return code == ExitDone && context.session().files().writeFailures() > 0 ? ExitFailed : code;
}
