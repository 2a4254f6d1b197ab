#pragma once

#include "tests/support/TempDir.h"

#include <map>
#include <string>
#include <vector>

namespace kestrava::test {

/// What one run of kestrava-cli gave.
struct CliResult
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

/// Runs kestrava-cli in a temporary folder with a fixed clock (10 June 2005 12:00 GMT).
class CliRunner
{
public:
    CliResult run(const std::vector<std::string>& args, const std::string& input = {}) const;
    /// Runs a command that must succeed (the test fails otherwise, naming it) and gives its output.
    std::string ok(const std::vector<std::string>& args) const;
    std::string db(const std::string& name = "home") const { return dir.file(name); }

    TempDir dir;
};

/// The numeric field `key` of the JSON object whose "name" (or other key) is `name`.
double jsonNumber(const std::string& json, const std::string& matchKey, const std::string& name,
                  const std::string& key);

} // namespace kestrava::test
