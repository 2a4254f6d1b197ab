#pragma once

#include <map>
#include <string>
#include <vector>

namespace kestrava {
class FileSystem;
}

namespace kestrava::test {

/// What one kestrava-cli command line gave, run in process.
struct CommandResult
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

/// Runs a kestrava-cli command line in process on the file system (args without the program name).
CommandResult runCommand(FileSystem& fileSystem, const std::vector<std::string>& args);

/// The content of a database as the program sees it after opening it: every transaction and
/// account (without file positions and counters), every scheduled record, and what `check` found.
struct DatabaseState
{
    bool opened = false;
    std::vector<std::string> messages; ///< shown while opening
    std::vector<std::string> problems; ///< found by the check
    std::map<int, std::string> transactions; ///< trn_no -> record bytes
    std::map<int, std::string> accounts; ///< acc_no -> record bytes
    std::vector<std::string> schedule;

    bool sameContent(const DatabaseState& other) const
    {
        return transactions == other.transactions && accounts == other.accounts && schedule == other.schedule;
    }
};

/// Opens the database (completing an interrupted Optimize as any open does), reads it and checks it.
DatabaseState readDatabase(FileSystem& fileSystem, const std::string& path);

/// A short text naming what differs, for failure messages.
std::string describeDifference(const DatabaseState& a, const DatabaseState& b);

} // namespace kestrava::test
