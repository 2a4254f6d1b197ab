/*
 * Defines the settings interface and an implementation that keeps its values in a map for as long
 * as the object lives. Callers pass a fallback with each read, so a missing setting is an ordinary
 * case and not an error.
 */
#pragma once

#include <map>
#include <string>
#include <utility>

namespace kestrava {

/// User-wide settings: named sections holding integer and string values. The windows store
/// them with QSettings; tests and tools use MemorySettingsStore.
class SettingsStore
{
public:
    // Virtual so that an implementation can be destroyed through a SettingsStore pointer.
    virtual ~SettingsStore() = default;

    virtual int getInt(const std::string& section, const std::string& key, int fallback) const = 0;
    virtual std::string getString(const std::string& section, const std::string& key,
                                  const std::string& fallback) const = 0;
    virtual void setInt(const std::string& section, const std::string& key, int value) = 0;
    virtual void setString(const std::string& section, const std::string& key, const std::string& value) = 0;
    virtual bool contains(const std::string& section, const std::string& key) const = 0;
    virtual void remove(const std::string& section, const std::string& key) = 0;
};

class MemorySettingsStore final : public SettingsStore
{
public:
    int getInt(const std::string& section, const std::string& key, int fallback) const override;
    std::string getString(const std::string& section, const std::string& key,
                          const std::string& fallback) const override;
    void setInt(const std::string& section, const std::string& key, int value) override;
    void setString(const std::string& section, const std::string& key, const std::string& value) override;
    bool contains(const std::string& section, const std::string& key) const override;
    void remove(const std::string& section, const std::string& key) override;

private:
    // Keyed by section and key together, so the same key in two sections is two entries. Integers
    // and strings share the entry: the later of setInt() and setString() replaces the earlier
    // value.
    std::map<std::pair<std::string, std::string>, std::string> m_values;
};

} // namespace kestrava
