#pragma once

#include "storage/FileSystem.h"

#include <string>
#include <vector>

namespace kestrava::test {

/// Passes every call to another file system and counts the calls that change something on the
/// disk (write, truncate, create, sync, rename, remove, folder sync): the injection points. When
/// armed, the chosen point fails in the chosen way. Used to fail each point of an operation in turn.
class InjectingFileSystem final : public FileSystem
{
public:
    enum class Fault
    {
        Error, ///< the call fails once with an input/output error
        NoSpace, ///< the disk is full from that point on: every later write and create fails too
        ShortWrite, ///< a write stores half its bytes, then fails (others fail like Error)
        Kill, ///< the process is killed (SIGKILL) just before the point, as by a crash or `kill -9`
    };

    explicit InjectingFileSystem(FileSystem& inner);

    /// Fails the point with this number (1 = the first after the last reset); 0 fails none.
    void arm(long long point, Fault fault);
    /// Starts counting again from 0, with nothing armed.
    void reset();
    long long points() const { return m_points; }
    bool fired() const { return m_fired; }
    /// What each point was ("write home.trn", "rename home.tr~ -> home.trn", ...).
    const std::vector<std::string>& log() const { return m_log; }

    std::unique_ptr<FileHandle> open(const std::string& path, Mode mode) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool remove(const std::string& path) override;
    bool exists(const std::string& path) override { return m_inner.exists(path); }
    bool syncFolder(const std::string& folder) override;
    std::string lastError() const override;

    /// One point: false when it is to fail. `isWrite` points also fail while the disk is full.
    bool pass(const std::string& what, bool isWrite);
    /// The fault of the point that just failed.
    Fault firedFault() const { return m_fault; }

private:
    FileSystem& m_inner;
    long long m_points = 0;
    long long m_armed = 0;
    Fault m_fault = Fault::Error;
    bool m_fired = false;
    bool m_full = false;
    bool m_injected = false;
    std::vector<std::string> m_log;
};

const char* faultName(InjectingFileSystem::Fault fault);

} // namespace kestrava::test
