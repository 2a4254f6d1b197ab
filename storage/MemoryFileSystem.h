#pragma once

#include "FileSystem.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kestrava {

/// Files held in memory, for tests and fuzzing. Handles share the bytes of their file, so a
/// change made through one handle is seen by every other; locks are not shared.
class MemoryFileSystem final : public FileSystem
{
public:
    using Bytes = std::vector<unsigned char>;

    std::unique_ptr<FileHandle> open(const std::string& path, Mode mode) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool remove(const std::string& path) override;
    bool exists(const std::string& path) override { return m_files.count(path) != 0; }
    bool syncFolder(const std::string&) override { return true; }
    std::string lastError() const override { return "No such file or directory"; }

    /// Puts a file with these bytes in place.
    void put(const std::string& path, Bytes bytes);
    void put(const std::string& path, const unsigned char* data, std::size_t size);
    /// The file's bytes; empty when there is none.
    Bytes bytes(const std::string& path) const;
    /// The names of every file.
    std::vector<std::string> names() const;
    /// A copy whose files share no bytes with these.
    MemoryFileSystem copy() const;

private:
    std::map<std::string, std::shared_ptr<Bytes>> m_files;
};

} // namespace kestrava
