/*
 * Keeps files as a map from path to a shared byte vector, with handles that work directly on that
 * vector. Opening looks the path up and gives the handle a share of the bytes, so a handle stays
 * usable after its file is renamed or removed. Putting a file or opening it with Create places a
 * new vector under the name, and handles opened earlier keep the old one.
 */
#include "MemoryFileSystem.h"

#include <algorithm>
#include <cstring>

namespace kestrava {

namespace {

    class MemoryFileHandle final : public FileHandle
    {
    public:
        explicit MemoryFileHandle(std::shared_ptr<MemoryFileSystem::Bytes> bytes)
            : m_bytes(std::move(bytes))
        {
        }

        long long read(long long offset, void* data, std::size_t size) override
        {
            if (offset < 0)
                return -1;
            if (static_cast<unsigned long long>(offset) >= m_bytes->size())
                return 0;
            // The check above keeps this subtraction from wrapping. Reading 8 bytes at offset 6 of
            // a 10-byte file gives 4.
            std::size_t n = std::min(size, m_bytes->size() - std::size_t(offset));
            std::memcpy(data, m_bytes->data() + offset, n);
            return static_cast<long long>(n);
        }

        bool write(long long offset, const void* data, std::size_t size) override
        {
            if (offset < 0)
                return false;
            // A write past the end grows the file and fills the gap with zeros: 2 bytes at offset
            // 5 of a 3-byte file make it 7 long, with bytes 3 and 4 zero. The target address is
            // taken after the resize, which may move the storage.
            if (m_bytes->size() < std::size_t(offset) + size)
                m_bytes->resize(std::size_t(offset) + size);
            std::memcpy(m_bytes->data() + offset, data, size);
            return true;
        }

        long long size() override { return static_cast<long long>(m_bytes->size()); }
        bool sync() override { return true; }
        bool tryLock() override { return true; }
        bool truncate(long long size) override
        {
            if (size < 0)
                return false;
            m_bytes->resize(std::size_t(size));
            return true;
        }

    private:
        std::shared_ptr<MemoryFileSystem::Bytes> m_bytes;
    };

} // namespace

std::unique_ptr<FileHandle> MemoryFileSystem::open(const std::string& path, Mode mode)
{
    auto it = m_files.find(path);
    if (mode == Mode::Create) {
        auto bytes = std::make_shared<Bytes>();
        m_files[path] = bytes;
        return std::make_unique<MemoryFileHandle>(bytes);
    }
    if (it == m_files.end())
        return nullptr;
    return std::make_unique<MemoryFileHandle>(it->second);
}

bool MemoryFileSystem::rename(const std::string& from, const std::string& to)
{
    auto it = m_files.find(from);
    if (it == m_files.end())
        return false;
    // The extra share keeps the bytes alive while the old name is erased. Erasing before inserting
    // also lets a file be renamed to its own name without being lost.
    auto bytes = it->second;
    m_files.erase(it);
    m_files[to] = bytes;
    return true;
}

bool MemoryFileSystem::remove(const std::string& path)
{
    return m_files.erase(path) != 0;
}

void MemoryFileSystem::put(const std::string& path, Bytes bytes)
{
    m_files[path] = std::make_shared<Bytes>(std::move(bytes));
}

void MemoryFileSystem::put(const std::string& path, const unsigned char* data, std::size_t size)
{
    put(path, Bytes(data, data + size));
}

MemoryFileSystem::Bytes MemoryFileSystem::bytes(const std::string& path) const
{
    auto it = m_files.find(path);
    return it == m_files.end() ? Bytes() : *it->second;
}

} // namespace kestrava

namespace kestrava {

std::vector<std::string> MemoryFileSystem::names() const
{
    std::vector<std::string> names;
    for (const auto& [name, bytes] : m_files)
        names.push_back(name);
    return names;
}

MemoryFileSystem MemoryFileSystem::copy() const
{
    MemoryFileSystem other;
    // The vector is passed by value, so the other file system gets its own bytes.
    for (const auto& [name, bytes] : m_files)
        other.put(name, *bytes);
    return other;
}

} // namespace kestrava
