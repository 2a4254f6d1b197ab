#pragma once

#include <string>
#include <vector>

namespace kestrava {

class FileSystem;
class PasswordVerifier;
class UserInterface;

/// An integrity check of a database's files that changes nothing: it reads the records as they
/// are on disk (no repair, no recalculation) and lists what an open would have to repair or what
/// no longer adds up.
struct DatabaseCheckReport
{
    /// One line per problem found.
    std::vector<std::string> problems;
    /// Facts worth knowing that are not problems (deleted records, space to free).
    std::vector<std::string> notes;
    int transactions = 0;
    int accounts = 0;

    bool clean() const { return problems.empty(); }
};

/// Checks the database at the path; false (after a message) when its files cannot be read at all.
bool checkDatabase(const std::string& path, UserInterface& ui, DatabaseCheckReport& report);
bool checkDatabase(const std::string& path, UserInterface& ui, DatabaseCheckReport& report, FileSystem& fileSystem);
/// With a verifier, the password of a database that has one is asked for first, as every open
/// does; a wrong one reports nothing and fails.
bool checkDatabase(const std::string& path, UserInterface& ui, DatabaseCheckReport& report, FileSystem& fileSystem,
                   const PasswordVerifier* verifier);

} // namespace kestrava
