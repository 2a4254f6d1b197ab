/*
 * Forwards file calls to the system's file system and breaks two chosen operations, picked by a
 * piece of text in the path. A rename is refused here directly, while writes are broken by
 * wrapping the opened file in a handle that counts down the writes it still allows. The choice for
 * writes is made when a file is opened, so failWritesTo has to be set before that; handles already
 * open keep their behaviour.
 */
#pragma once

#include "storage/FileSystem.h"

#include <memory>
#include <string>

namespace kestrava::test {

/// Passes everything to the real files, except the operations it is told to make fail.
class FaultyFileSystem final : public FileSystem
{
public:
    /// Writes to paths containing this text fail.
    std::string failWritesTo;
    /// Renames from paths containing this text fail.
    std::string failRenamesFrom;

    std::unique_ptr<FileHandle> open(const std::string& path, Mode mode) override
    {
        auto inner = systemFileSystem().open(path, mode);
        // An empty failWritesTo has to be tested on its own, because find() of an empty text
        // matches every path.
        if (!inner || failWritesTo.empty() || path.find(failWritesTo) == std::string::npos)
            return inner;
        return std::make_unique<FailingWrites>(std::move(inner), mode == Mode::Create);
    }
    bool rename(const std::string& from, const std::string& to) override
    {
        // The refused rename never reaches the disk, so both names stay as they were.
        if (!failRenamesFrom.empty() && from.find(failRenamesFrom) != std::string::npos) {
            m_injected = true;
            return false;
        }
        // Cleared before the real call, so that lastError() reports the system's own error if this
        // rename fails.
        m_injected = false;
        return systemFileSystem().rename(from, to);
    }
    bool remove(const std::string& path) override { return systemFileSystem().remove(path); }
    bool exists(const std::string& path) override { return systemFileSystem().exists(path); }
    bool syncFolder(const std::string& folder) override { return systemFileSystem().syncFolder(folder); }
    std::string lastError() const override
    {
        return m_injected ? std::string("Injected failure") : systemFileSystem().lastError();
    }

private:
    bool m_injected = false;
    /// Lets a created file get its header, then fails every later write.
    class FailingWrites final : public FileHandle
    {
    public:
        FailingWrites(std::unique_ptr<FileHandle> inner, bool allowFirst)
            : m_inner(std::move(inner))
            , m_allow(allowFirst ? 1 : 0)
        {
        }
        long long read(long long offset, void* data, std::size_t size) override
        {
            return m_inner->read(offset, data, size);
        }
        bool write(long long offset, const void* data, std::size_t size) override
        {
            // Counts down on every call, even a refused one. After Create m_allow goes 1, 0, -1:
            // the first write passes and the second fails. In other modes it starts at 0, so the
            // first write fails already.
            return m_allow-- > 0 && m_inner->write(offset, data, size);
        }
        long long size() override { return m_inner->size(); }
        bool sync() override { return m_inner->sync(); }
        bool tryLock() override { return m_inner->tryLock(); }
        bool truncate(long long size) override { return m_inner->truncate(size); }

    private:
        std::unique_ptr<FileHandle> m_inner;
        int m_allow;
    };
};

} // namespace kestrava::test
