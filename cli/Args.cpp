#include "Args.h"

namespace kestrava::cli {

bool Args::parse(int argc, char** argv, int first, const std::set<std::string>& valueOptions,
                 const std::set<std::string>& flags)
{
    for (int i = first; i < argc; ++i) {
        std::string word = argv[i];
        if (word.size() < 3 || word.compare(0, 2, "--") != 0) {
            m_positional.push_back(word);
            continue;
        }
        std::string name = word.substr(2);
        std::optional<std::string> inlineValue;
        if (auto eq = name.find('='); eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        if (valueOptions.count(name)) {
            if (inlineValue) {
                m_values.emplace(name, *inlineValue);
            } else if (i + 1 < argc) {
                m_values.emplace(name, argv[++i]);
            } else {
                m_error = "option --" + name + " needs a value";
                return false;
            }
        } else if (flags.count(name) && !inlineValue) {
            m_flags.insert(name);
        } else {
            m_error = "unknown option --" + name;
            return false;
        }
    }
    return true;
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
