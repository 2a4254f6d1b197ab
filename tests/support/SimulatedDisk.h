#pragma once

#include "storage/FileSystem.h"
#include "storage/MemoryFileSystem.h"

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace kestrava::test {

/// Files in memory that remember what a power loss could take away: file data written since the
/// file's last sync, and names created, renamed or removed since the last folder sync. crash()
/// gives the files as they might be found after a power loss at this moment: the synced state,
/// plus a random part of the unsynced writes (some dropped, applied out of order, or torn) and
/// an in-order part of the unsynced name changes, as journaling file systems keep them.
class SimulatedDisk final : public FileSystem
{
public:
    struct Inode;
    using Bytes = MemoryFileSystem::Bytes;

    std::unique_ptr<FileHandle> open(const std::string& path, Mode mode) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool remove(const std::string& path) override;
    bool exists(const std::string& path) override { return m_names.count(path) != 0; }
    bool syncFolder(const std::string& folder) override;
    std::string lastError() const override { return "No such file or directory"; }

    /// Called after every change (write, truncate, create, sync, rename, remove, folder sync).
    std::function<void()> onChange;

    /// The files after a simulated power loss now; `durableOnly` keeps only what was synced.
    MemoryFileSystem crash(std::mt19937& random, bool durableOnly) const;
    /// Writes not yet synced, over all files.
    std::size_t unsyncedWrites() const;

    void changed();

private:
    struct NameChange
    {
        enum Kind
        {
            Link,
            Unlink,
            Rename
        } kind;
        std::string name;
        std::shared_ptr<Inode> inode;
        std::string from; ///< Rename: the name that goes
        void apply(std::map<std::string, std::shared_ptr<Inode>>& names) const;
    };
    std::map<std::string, std::shared_ptr<Inode>> m_names;
    std::map<std::string, std::shared_ptr<Inode>> m_durableNames;
    std::vector<NameChange> m_pendingNames;
};

} // namespace kestrava::test
