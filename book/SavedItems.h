#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrava {

class SettingsStore;

/// A combo's remembered list, newest first, kept in the settings as "Item1", "Item2", ... under the
/// combo's section. At most kMaxItems are read and written.
class SavedItems
{
public:
    static constexpr int kMaxItems = 150;

    explicit SavedItems(std::string section);

    const std::string& section() const { return m_section; }
    const std::vector<std::string>& items() const { return m_items; }
    void setItems(std::vector<std::string> items) { m_items = std::move(items); }

    /// Appends the stored values until one is missing or empty; nothing without a section.
    void load(const SettingsStore& settings);
    /// Writes the first kMaxItems non-empty entries numbered from 1.
    void save(SettingsStore& settings) const;
    /// Moves the text to the front, dropping an entry equal to it without regard to case. Returns
    /// false (and changes nothing) without a section or for an empty text.
    bool remember(std::string_view text);

private:
    std::string m_section;
    std::vector<std::string> m_items;
};

} // namespace kestrava
