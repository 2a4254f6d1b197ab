#include "DatabaseLock.h"

#include "FileSystem.h"

namespace kestrava {

DatabaseLock::DatabaseLock() = default;
DatabaseLock::~DatabaseLock() = default;

DatabaseLock::Result DatabaseLock::acquire(FileSystem& fs, const std::string& lockPath)
{
    release();
    std::unique_ptr<FileHandle> handle = fs.open(lockPath, FileSystem::Mode::Update);
    if (!handle && !fs.exists(lockPath))
        handle = fs.open(lockPath, FileSystem::Mode::Create);
    if (!handle) // a lock file that may only be read still carries the lock
        handle = fs.open(lockPath, FileSystem::Mode::Read);
    if (!handle)
        return Result::Unavailable;
    if (!handle->tryLock())
        return Result::InUse;
    // The lock file is kept afterwards: removing it would let two programs lock two different files.
    m_handle = std::move(handle);
    return Result::Locked;
}

void DatabaseLock::release()
{
    m_handle.reset();
}

bool DatabaseLock::inUse(FileSystem& fs, const std::string& lockPath)
{
    if (!fs.exists(lockPath))
        return false;
    std::unique_ptr<FileHandle> handle = fs.open(lockPath, FileSystem::Mode::Read);
    return handle && !handle->tryLock();
}

} // namespace kestrava
