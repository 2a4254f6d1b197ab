/*
 * Sends file calls on to the wrapped file system, but lets each one that changes the disk pass a
 * common gate first, here called a point. pass() numbers and logs the point and decides whether it
 * fails, and a refused call is not forwarded, apart from the half of a short write. File handles
 * report to the same gate as the file system that opened them, so one count runs across all files
 * in call order.
 */
#include "InjectingFileSystem.h"

#include <csignal>
#include <unistd.h>

namespace kestrava::test {

namespace {

    // Keeps the log free of folders: "/tmp/x/home.trn" becomes "home.trn", so entries are the same
    // wherever the test keeps its files.
    std::string nameOf(const std::string& path)
    {
        const std::size_t slash = path.find_last_of('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }

    class InjectingHandle final : public FileHandle
    {
    public:
        InjectingHandle(InjectingFileSystem& fs, std::unique_ptr<FileHandle> inner, std::string name)
            : m_fs(fs)
            , m_inner(std::move(inner))
            , m_name(std::move(name))
        {
        }
        long long read(long long offset, void* data, std::size_t size) override
        {
            return m_inner->read(offset, data, size);
        }
        bool write(long long offset, const void* data, std::size_t size) override
        {
            // A full disk refuses what needs new space; bytes rewritten in place still fit.
            if (m_fs.pass("write " + m_name, offset + static_cast<long long>(size) > m_inner->size()))
                return m_inner->write(offset, data, size);
            // Reached only when the gate refused the write. Half is rounded down: of 9 bytes 4 are
            // stored, and a single byte is not split at all.
            if (m_fs.firedFault() == InjectingFileSystem::Fault::ShortWrite && size > 1)
                m_inner->write(offset, data, size / 2);
            return false;
        }
        long long size() override { return m_inner->size(); }
        bool sync() override { return m_fs.pass("sync " + m_name, false) && m_inner->sync(); }
        bool tryLock() override { return m_inner->tryLock(); }
        bool truncate(long long size) override
        {
            return m_fs.pass("truncate " + m_name, size > m_inner->size()) && m_inner->truncate(size);
        }

    private:
        // A plain reference, so the file system must outlive the handles it gave out.
        InjectingFileSystem& m_fs;
        std::unique_ptr<FileHandle> m_inner;
        std::string m_name;
    };

} // namespace

const char* faultName(InjectingFileSystem::Fault fault)
{
    switch (fault) {
    case InjectingFileSystem::Fault::Error:
        return "error";
    case InjectingFileSystem::Fault::NoSpace:
        return "disk full";
    case InjectingFileSystem::Fault::ShortWrite:
        return "short write";
    case InjectingFileSystem::Fault::Kill:
        return "kill";
    }
    return "?";
}

InjectingFileSystem::InjectingFileSystem(FileSystem& inner)
    : m_inner(inner)
{
}

void InjectingFileSystem::arm(long long point, Fault fault)
{
    // The count is not restarted here, and reset() disarms, so a new run calls reset() first and
    // arm() after it.
    m_armed = point;
    m_fault = fault;
}

void InjectingFileSystem::reset()
{
    m_points = 0;
    m_armed = 0;
    m_fired = false;
    m_full = false;
    m_injected = false;
    m_log.clear();
}

bool InjectingFileSystem::pass(const std::string& what, bool isWrite)
{
    // Counted before the comparison, so the first point is 1 and an armed value of 0 matches none.
    ++m_points;
    m_log.push_back(what);
    if (m_points == m_armed) {
        // SIGKILL cannot be caught, so no destructor or exit handler runs and the disk keeps just
        // what earlier calls did.
        if (m_fault == Fault::Kill)
            ::kill(::getpid(), SIGKILL);
        m_fired = true;
        m_injected = true;
        if (m_fault == Fault::NoSpace)
            m_full = true;
        // The count moves past m_armed, so the fault fires once. With NoSpace armed at 3, point 3
        // fails whatever it is; later only points flagged isWrite fail, while syncs, renames and
        // removes pass.
        return false;
    }
    if (m_full && isWrite) {
        m_injected = true;
        return false;
    }
    // The real call comes next, so an error after this is the inner file system's to report.
    m_injected = false;
    return true;
}

std::unique_ptr<FileHandle> InjectingFileSystem::open(const std::string& path, Mode mode)
{
    // Only Create is a point; opening in another mode leaves the numbering alone.
    if (mode == Mode::Create && !pass("create " + nameOf(path), true))
        return nullptr;
    std::unique_ptr<FileHandle> inner = m_inner.open(path, mode);
    if (!inner)
        return nullptr;
    return std::make_unique<InjectingHandle>(*this, std::move(inner), nameOf(path));
}

bool InjectingFileSystem::rename(const std::string& from, const std::string& to)
{
    return pass("rename " + nameOf(from) + " -> " + nameOf(to), false) && m_inner.rename(from, to);
}

bool InjectingFileSystem::remove(const std::string& path)
{
    return pass("remove " + nameOf(path), false) && m_inner.remove(path);
}

bool InjectingFileSystem::syncFolder(const std::string& folder)
{
    return pass("sync folder", false) && m_inner.syncFolder(folder);
}

std::string InjectingFileSystem::lastError() const
{
    if (m_injected)
        return m_full || m_fault == Fault::NoSpace || m_fault == Fault::ShortWrite ? "No space left on device"
                                                                                   : "Input/output error";
    return m_inner.lastError();
}

} // namespace kestrava::test
