#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kestrava::cli {

/// The command line of one command: positional words, options with values and flags.
class Args
{
public:
    /// Parses argv from index first on; valueOptions take the next word (or "--opt=value").
    /// Unknown options make parse() fail with a message in error().
    bool parse(int argc, char** argv, int first, const std::set<std::string>& valueOptions,
               const std::set<std::string>& flags);

    const std::vector<std::string>& positional() const { return m_positional; }
    /// A positional word that names something in the database (an account), decoded as typed text
    /// is: UTF-8 as it is, else Windows-1252 (a terminal in an 8-bit code page). Paths stay bytes.
    std::string positionalText(std::size_t index) const;
    bool has(const std::string& option) const;
    std::optional<std::string> value(const std::string& option) const;
    /// Every value of a repeatable option, in order.
    std::vector<std::string> values(const std::string& option) const;
    const std::string& error() const { return m_error; }

private:
    std::vector<std::string> m_positional;
    std::multimap<std::string, std::string> m_values;
    std::set<std::string> m_flags;
    std::string m_error;
};

} // namespace kestrava::cli
