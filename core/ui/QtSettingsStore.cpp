/*
 * Keeps the user settings in QSettings and moves those of the legacy organisation to the current
 * one. Reads and writes build their key through keyOf, so a name is escaped the same way in both
 * directions, and a missing value gives the caller's fallback. The move opens two QSettings of its
 * own instead of using m_settings, and copies the keys just as they are stored.
 */
#include "QtSettingsStore.h"

#include <QFile>

namespace kestrava {

namespace {

    // '/' separates groups in QSettings and '\' is its Windows separator: keep both in names.
    QString escapeName(const std::string& name)
    {
        QString text = QString::fromStdString(name);
        // The percent sign has to go first, or the ones added by the later replacements would be
        // escaped again. The name a/b% becomes a%2Fb%25, which no other name can produce.
        text.replace('%', "%25").replace('/', "%2F").replace('\\', "%5C");
        return text;
    }

    // The legacy limits of names and data; anything longer was never written by the program.
    constexpr qsizetype kMaxNameLength = 511;
    // Measured in UTF-8 bytes, while the name limit counts UTF-16 units.
    constexpr qsizetype kMaxDataLength = 7680;

} // namespace

QtSettingsStore::QtSettingsStore()
    : QtSettingsStore(kOrganisation, kApplication)
{
}

QtSettingsStore::QtSettingsStore(const QString& organisation, const QString& application)
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, organisation, application)
{
}

QString QtSettingsStore::keyOf(const std::string& section, const std::string& key)
{
    return escapeName(section) + '/' + escapeName(key);
}

int QtSettingsStore::getInt(const std::string& section, const std::string& key, int fallback) const
{
    const QVariant value = m_settings.value(keyOf(section, key));
    if (!value.isValid())
        return fallback;
    bool ok = false;
    // Going through text handles both a number set in this run and the string a settings file
    // gives back. " 42 " reads as 42; "42x" gives the fallback.
    const int number = value.toString().trimmed().toInt(&ok);
    return ok ? number : fallback;
}

std::string QtSettingsStore::getString(const std::string& section, const std::string& key,
                                       const std::string& fallback) const
{
    const QVariant value = m_settings.value(keyOf(section, key));
    if (!value.isValid())
        return fallback;
    // A list or other non-text value reads as empty.
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray)
        return {};
    return value.toString().toStdString();
}

void QtSettingsStore::setInt(const std::string& section, const std::string& key, int value)
{
    m_settings.setValue(keyOf(section, key), value);
}

void QtSettingsStore::setString(const std::string& section, const std::string& key, const std::string& value)
{
    m_settings.setValue(keyOf(section, key), QString::fromStdString(value));
}

bool QtSettingsStore::contains(const std::string& section, const std::string& key) const
{
    return m_settings.contains(keyOf(section, key));
}

void QtSettingsStore::remove(const std::string& section, const std::string& key)
{
    m_settings.remove(keyOf(section, key));
}

bool QtSettingsStore::moveLegacySettings()
{
    QSettings legacy(QSettings::NativeFormat, QSettings::UserScope, kLegacyOrganisation, kApplication);
    // This is also the case after a completed move, since the legacy root is then empty, so a
    // second call returns false.
    if (legacy.value("Main Window/Rect").toString().isEmpty())
        return false;
    QSettings current(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication);
    const QStringList keys = legacy.allKeys();
    for (const QString& key : keys) {
        const QVariant value = legacy.value(key);
        // A copied value replaces one already stored under the same key in the current root.
        if (key.size() <= kMaxNameLength && value.toString().toUtf8().size() <= kMaxDataLength)
            current.setValue(key, value);
    }
    // Writes the copy out now, so that status() can report a failed write before the legacy
    // settings are deleted.
    current.sync();
    if (current.status() != QSettings::NoError)
        return false; // keep the legacy settings rather than lose them
    // Clearing empties the settings but can leave the file behind, so that is removed separately.
    // The sync comes first, so no pending change writes the file again.
    legacy.clear();
    legacy.sync();
    QFile::remove(legacy.fileName());
    return true;
}

} // namespace kestrava
