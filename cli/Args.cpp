/*
 * Splits a command line into positional words, options with values and flags, and answers lookups
 * on them. parse() fills the containers and has to run first, as the lookups only read. Option
 * values that are database texts are decoded during parsing, positional words only when asked for
 * through positionalText().
 */
#include "Args.h"

#include "core/Utf8Text.h"

namespace kestrava::cli {

namespace {

    /// Options whose values are texts for the database's fields or names in it; the others are
    /// paths, dates, amounts and choices, taken as they are.
    bool isTextOption(const std::string& name)
    {
        static const std::set<std::string> kTexts
            = { "account", "default-source", "item", "name", "number", "set", "source", "subcat", "uncategorized" };
        return kTexts.count(name) != 0;
    }

} // namespace

bool Args::parse(int argc, char** argv, int first, const std::set<std::string>& valueOptions,
                 const std::set<std::string>& flags)
{
    for (int i = first; i < argc; ++i) {
        std::string word = argv[i];
        // Words such as "-5" or a bare "--" count as positional, so a negative amount can stand on
        // its own.
        if (word.size() < 3 || word.compare(0, 2, "--") != 0) {
            m_positional.push_back(word);
            continue;
        }
        std::string name = word.substr(2);
        std::optional<std::string> inlineValue;
        // Only the first "=" splits: "--name=a=b" gives the value "a=b", and "--name=" gives an
        // empty value that still counts as given.
        if (auto eq = name.find('='); eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        if (valueOptions.count(name)) {
            // The next word is taken whatever it looks like, so "--balance -5" works.
            if (!inlineValue && i + 1 < argc)
                inlineValue = argv[++i];
            if (inlineValue) {
                m_values.emplace(name, isTextOption(name) ? decodedText(*inlineValue) : *inlineValue);
            } else {
                m_error = "option --" + name + " needs a value";
                return false;
            }
        } else if (flags.count(name) && !inlineValue) {
            // A flag written with "=value" does not get here and is reported as an unknown option.
            m_flags.insert(name);
        } else {
            m_error = "unknown option --" + name;
            return false;
        }
    }
    return true;
}

std::string Args::positionalText(std::size_t index) const
{
    return index < m_positional.size() ? decodedText(m_positional[index]) : std::string();
}

bool Args::has(const std::string& option) const
{
    return m_flags.count(option) || m_values.count(option);
}

std::optional<std::string> Args::value(const std::string& option) const
{
    auto range = m_values.equal_range(option);
    if (range.first == range.second)
        return std::nullopt;
    // Equal keys in a multimap keep their insertion order, so the last one given wins: "--name A
    // --name B" yields B.
    return std::prev(range.second)->second;
}

std::vector<std::string> Args::values(const std::string& option) const
{
    std::vector<std::string> out;
    for (auto [it, end] = m_values.equal_range(option); it != end; ++it)
        out.push_back(it->second);
    return out;
}

} // namespace kestrava::cli
