/*
 * Forwards calls to another file system and charges changes against one shared count. Handles
 * opened here keep a reference to the wrapper, so writes through different files and changes to
 * names use up the same count. The wrapper must therefore outlive its handles, and the inner file
 * system must outlive the wrapper. Reads, sizes, locks and existence checks cost nothing and still
 * work after the stop.
 */
#pragma once

#include "storage/FileSystem.h"

#include <memory>
#include <string>

namespace kestrava::test {

/// Stops changing anything after a number of changes, as if the machine stopped there: every later
/// write, sync, create, rename and removal fails and leaves the files as they were.
class StoppingFileSystem final : public FileSystem
{
public:
    StoppingFileSystem(FileSystem& inner, long long changes)
        : m_inner(inner)
        , m_left(changes)
    {
    }
    // With m_left at 2, two calls return true and the third false. Callers charge before the inner
    // call, so a change that fails there still counts.
    bool pass() { return m_left-- > 0; }

    std::unique_ptr<FileHandle> open(const std::string& path, Mode mode) override
    {
        // Only Create is charged; opening in another mode still reaches the inner file system
        // after the stop.
        if (mode == Mode::Create && !pass())
            return nullptr;
        std::unique_ptr<FileHandle> inner = m_inner.open(path, mode);
        return inner ? std::make_unique<Handle>(*this, std::move(inner)) : nullptr;
    }
    bool rename(const std::string& from, const std::string& to) override { return pass() && m_inner.rename(from, to); }
    bool remove(const std::string& path) override { return pass() && m_inner.remove(path); }
    bool exists(const std::string& path) override { return m_inner.exists(path); }
    bool syncFolder(const std::string& folder) override { return pass() && m_inner.syncFolder(folder); }
    std::string lastError() const override { return "Input/output error"; }

private:
    class Handle final : public FileHandle
    {
    public:
        Handle(StoppingFileSystem& fs, std::unique_ptr<FileHandle> inner)
            : m_fs(fs)
            , m_inner(std::move(inner))
        {
        }
        long long read(long long offset, void* data, std::size_t size) override
        {
            return m_inner->read(offset, data, size);
        }
        bool write(long long offset, const void* data, std::size_t size) override
        {
            // pass() must come first: when it returns false, && skips the inner write.
            return m_fs.pass() && m_inner->write(offset, data, size);
        }
        long long size() override { return m_inner->size(); }
        bool sync() override { return m_fs.pass() && m_inner->sync(); }
        bool tryLock() override { return m_inner->tryLock(); }
        bool truncate(long long size) override { return m_fs.pass() && m_inner->truncate(size); }

    private:
        StoppingFileSystem& m_fs;
        std::unique_ptr<FileHandle> m_inner;
    };

    FileSystem& m_inner;
    long long m_left;
};

} // namespace kestrava::test
