#pragma once

#include <memory>
#include <string>

namespace kestrava {

class FileHandle;
class FileSystem;

/// The exclusive advisory lock of one database, taken on its lock file (beside the data files,
/// never renamed) and held until release or destruction.
class DatabaseLock
{
public:
    enum class Result
    {
        Locked, ///< this object holds the lock
        InUse, ///< another program holds it
        Unavailable, ///< no lock file can be opened or created here (a read-only folder)
    };

    DatabaseLock();
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

    Result acquire(FileSystem& fileSystem, const std::string& lockPath);
    void release();
    bool held() const { return m_handle != nullptr; }

    /// Whether another program holds the lock of the database whose lock file this is.
    static bool inUse(FileSystem& fileSystem, const std::string& lockPath);

private:
    std::unique_ptr<FileHandle> m_handle;
};

} // namespace kestrava
