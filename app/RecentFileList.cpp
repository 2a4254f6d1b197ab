/*
 * Keeps a short list of paths, newest first, and copies it to and from numbered settings entries.
 * Adding and removing change only the list in memory; the caller has to save it afterwards.
 */
#include "RecentFileList.h"

#include "core/SettingsStore.h"

#include <algorithm>

namespace kestrava {

namespace {

    const char* const kSection = "Recent File List";

    std::string keyOf(int index)
    {
        return "File" + std::to_string(index + 1);
    }

} // namespace

void RecentFileList::load(const SettingsStore& store)
{
    m_paths.clear();
    for (int i = 0; i < kSize; ++i) {
        std::string path = store.getString(kSection, keyOf(i), "");
        // Gaps close up: with only File1 and File3 stored, File3 becomes the second path.
        if (!path.empty())
            m_paths.push_back(std::move(path));
    }
}

void RecentFileList::save(SettingsStore& store) const
{
    for (int i = 0; i < kSize; ++i) {
        if (i < int(m_paths.size()))
            store.setString(kSection, keyOf(i), m_paths[std::size_t(i)]);
        else
            store.remove(kSection, keyOf(i));
    }
}

void RecentFileList::add(const std::string& path)
{
    // Erasing equal entries first leaves the path in the list once; the comparison is exact, case
    // included.
    remove(path);
    m_paths.insert(m_paths.begin(), path);
    if (m_paths.size() > std::size_t(kSize))
        m_paths.resize(std::size_t(kSize));
}

void RecentFileList::remove(const std::string& path)
{
    m_paths.erase(std::remove(m_paths.begin(), m_paths.end(), path), m_paths.end());
}

} // namespace kestrava
