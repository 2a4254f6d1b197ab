#pragma once

#include <iosfwd>
#include <string>

namespace kestrava::cli {

struct CommandSpec;

/// Everything the command table tells its readers: the overview of `kestrava-cli --help`, one
/// command's help, the manual page and the bash completion script.
void printOverview(std::ostream& out);
void printCommandHelp(std::ostream& out, const CommandSpec& command);
/// The short reminder printed after wrong usage of a command.
void printCommandUsage(std::ostream& out, const CommandSpec& command);
void writeManPage(std::ostream& out, const std::string& version);
void writeBashCompletion(std::ostream& out);

/// The program's version, e.g. "0.1.0".
const char* programVersion();

} // namespace kestrava::cli
