#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kestrava::cli {

class CliContext;

/// One option of a command: a flag when it takes no argument, otherwise it reads the next word.
struct OptionSpec
{
    std::string name;
    std::string argument; // "" for a flag, else the placeholder shown in help ("DATE", "N")
    std::string text;
};

/// One command: how it is run, and everything its help, the manual page and the shell completion
/// show. Parsing reads the options from here too, so the help cannot name an option the command
/// refuses, nor miss one it takes.
struct CommandSpec
{
    std::string name;
    int (*run)(CliContext&);
    std::string arguments; // the words after the command, e.g. "DB ACCOUNT"
    std::string summary; // one line
    std::vector<OptionSpec> options;
    std::vector<std::string> examples;
    std::string details; // a paragraph for the command's help and the manual page, may be empty

    std::set<std::string> valueOptions() const;
    std::set<std::string> flagOptions() const;
};

/// Every command in the order the overview lists them.
const std::vector<CommandSpec>& commandTable();
/// The options every command takes.
const std::vector<OptionSpec>& commonOptions();
const CommandSpec* findCommand(std::string_view name);

} // namespace kestrava::cli
