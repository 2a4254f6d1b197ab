/*
 * Keeps a list of texts in memory and copies it to and from numbered settings values. Loading
 * stops at the first gap, so saving numbers the entries without holes and removes the value after
 * the last one. An empty section name switches off loading, saving and remembering.
 */
#include "SavedItems.h"

#include "core/SettingsStore.h"
#include "core/TextUtil.h"

#include <algorithm>

namespace kestrava {

namespace {

    std::string keyOf(int number)
    {
        return "Item" + std::to_string(number);
    }

} // namespace

SavedItems::SavedItems(std::string section)
    : m_section(std::move(section))
{
}

void SavedItems::load(const SettingsStore& settings)
{
    if (m_section.empty())
        return;
    for (int number = 1; number <= kMaxItems; ++number) {
        std::string value = settings.getString(m_section, keyOf(number), "");
        if (value.empty())
            break;
        m_items.push_back(std::move(value));
    }
}

void SavedItems::save(SettingsStore& settings) const
{
    if (m_section.empty())
        return;
    int number = 0;
    for (const std::string& item : m_items) {
        if (number == kMaxItems)
            break;
        // The number advances only for a stored entry: "A", "", "B" become Item1 = A and Item2 =
        // B.
        if (!item.empty())
            settings.setString(m_section, keyOf(++number), item);
    }
    // A shorter list than last time must not be followed by older values on the next load.
    if (number < kMaxItems)
        settings.remove(m_section, keyOf(number + 1));
}

bool SavedItems::remember(std::string_view text)
{
    if (m_section.empty() || text.empty())
        return false;
    auto same = [text](const std::string& item) { return equalsNoCase(item, text); };
    // Erasing before inserting keeps the text listed once, in its latest spelling.
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(), same), m_items.end());
    m_items.insert(m_items.begin(), std::string(text));
    return true;
}

} // namespace kestrava
