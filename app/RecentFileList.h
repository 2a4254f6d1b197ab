#pragma once

#include <string>
#include <vector>

namespace kestrava {

class SettingsStore;

/// The databases opened last, newest first, kept as "Recent File List"/"File1".."File4".
class RecentFileList
{
public:
    static constexpr int kSize = 4;

    void load(const SettingsStore& store);
    void save(SettingsStore& store) const;
    /// Puts the path first; an entry naming the same path moves up instead of repeating.
    void add(const std::string& path);
    void remove(const std::string& path);
    const std::vector<std::string>& paths() const { return m_paths; }

private:
    std::vector<std::string> m_paths;
};

} // namespace kestrava
