#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrava {

/// One option of the `kestrava` command line, as `--help` and the manual page show it.
struct ProgramOption
{
    std::string_view names; ///< "-X FILE, -x FILE"
    std::string_view meaning;
};

/// The options of `kestrava`, in the order --help lists them.
const std::vector<ProgramOption>& programOptions();

/// What `kestrava --help` prints.
std::string programUsage();

/// The text to print for `kestrava --help` / `-h` or `kestrava --version` / `-V` as the first
/// argument (the arguments without the program's name), read before any window or display is
/// needed; nothing for every other command line, which names a database or a statement.
std::optional<std::string> informationRequested(const std::vector<std::string>& arguments, std::string_view version);

} // namespace kestrava
