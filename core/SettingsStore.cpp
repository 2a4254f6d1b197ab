/*
 * Holds settings in one in-memory map where every value is text, so the integer calls are
 * conversions around the same entries the string calls use: setInt() with 7 stores "7", which
 * getString() then returns.
 */
#include "SettingsStore.h"

#include <charconv>

namespace kestrava {

// The whole text must be a number that fits an int, otherwise the fallback is returned: "12" gives
// 12, while "12px", "12 " and an empty text give the fallback.
int MemorySettingsStore::getInt(const std::string& section, const std::string& key, int fallback) const
{
    auto it = m_values.find({ section, key });
    if (it == m_values.end())
        return fallback;
    int value = fallback;
    const std::string& text = it->second;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size() ? value : fallback;
}

std::string MemorySettingsStore::getString(const std::string& section, const std::string& key,
                                           const std::string& fallback) const
{
    auto it = m_values.find({ section, key });
    return it == m_values.end() ? fallback : it->second;
}

void MemorySettingsStore::setInt(const std::string& section, const std::string& key, int value)
{
    m_values[{ section, key }] = std::to_string(value);
}

void MemorySettingsStore::setString(const std::string& section, const std::string& key, const std::string& value)
{
    m_values[{ section, key }] = value;
}

bool MemorySettingsStore::contains(const std::string& section, const std::string& key) const
{
    return m_values.count({ section, key }) != 0;
}

void MemorySettingsStore::remove(const std::string& section, const std::string& key)
{
    // Erasing a pair that is not there does nothing, so callers need not ask contains() first.
    m_values.erase({ section, key });
}

} // namespace kestrava
