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

/// Runs kestrava-cli in a temporary folder with a fixed clock (10 June 2005 12:00 GMT), in the "C"
/// locale and the GMT time zone unless `environment` says otherwise.
class CliRunner
{
public:
    /// Variables set for the runs after the defaults, e.g. { "TZ", "Asia/Tokyo" }.
    std::vector<std::pair<std::string, std::string>> environment;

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
