#pragma once

#include "core/SettingsStore.h"

#include <QSettings>
#include <QString>

namespace kestrava {

/// The user settings in QSettings under the organisation "Veltrane" and application "Kestrava"
/// (~/.config/Veltrane/Kestrava.conf). A section is a group, a value a key of it; names are escaped
/// so that a key may be a file path.
class QtSettingsStore final : public SettingsStore
{
public:
    static constexpr const char* kOrganisation = "Veltrane";
    static constexpr const char* kLegacyOrganisation = "Tamberlin";
    static constexpr const char* kApplication = "Kestrava";

    QtSettingsStore();
    /// Another root, for the legacy move.
    QtSettingsStore(const QString& organisation, const QString& application);

    int getInt(const std::string& section, const std::string& key, int fallback) const override;
    std::string getString(const std::string& section, const std::string& key,
                          const std::string& fallback) const override;
    void setInt(const std::string& section, const std::string& key, int value) override;
    void setString(const std::string& section, const std::string& key, const std::string& value) override;
    bool contains(const std::string& section, const std::string& key) const override;
    void remove(const std::string& section, const std::string& key) override;

    /// Writes pending changes to disk.
    void sync() { m_settings.sync(); }
    QSettings& settings() { return m_settings; }

    /// When the legacy root holds a non-empty "Main Window"/"Rect", moves every value and section of it
    /// under the current root and removes the legacy root. True when something was moved.
    static bool moveLegacySettings();

private:
    static QString keyOf(const std::string& section, const std::string& key);

    mutable QSettings m_settings;
};

} // namespace kestrava
