#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace kestrava {

/// One open file. Reads and writes name their offset, so no call depends on a shared position.
class FileHandle
{
public:
    virtual ~FileHandle() = default;
    /// Bytes read (fewer at the end of the file), or -1 on error.
    virtual long long read(long long offset, void* data, std::size_t size) = 0;
    /// True when every byte was written.
    virtual bool write(long long offset, const void* data, std::size_t size) = 0;
    /// Current size in bytes, or -1 on error.
    virtual long long size() = 0;
    /// Pushes the file's data to the disk.
    virtual bool sync() = 0;
    /// Takes an exclusive advisory lock without waiting; held until the handle closes.
    virtual bool tryLock() = 0;
    /// Cuts the file to the size (or extends it with zeros).
    virtual bool truncate(long long size) = 0;
};

/// Every file access of the database code goes through here, so tests can make any step fail.
class FileSystem
{
public:
    enum class Mode
    {
        Read, ///< existing file, reading only
        Update, ///< existing file, reading and writing
        Create, ///< created or emptied, reading and writing
    };

    virtual ~FileSystem() = default;
    /// None when the file cannot be opened in that mode.
    virtual std::unique_ptr<FileHandle> open(const std::string& path, Mode mode) = 0;
    /// Replaces `to` when it exists.
    virtual bool rename(const std::string& from, const std::string& to) = 0;
    virtual bool remove(const std::string& path) = 0;
    /// True for any kind of file, folder or special file of that name.
    virtual bool exists(const std::string& path) = 0;
    /// Makes renames and new names in the folder durable.
    virtual bool syncFolder(const std::string& folder) = 0;
    /// The path with every symbolic link in it followed (the path itself when it names nothing or
    /// the file system has no links).
    virtual std::string resolveLinks(const std::string& path) { return path; }
    /// Why the last call that failed on this thread failed, in the system's words.
    virtual std::string lastError() const = 0;
};

/// The operating system's files (stateless).
FileSystem& systemFileSystem();

} // namespace kestrava
