/*
 * Carries out the file interface with POSIX calls: one shared object opens files and hands out
 * handles that each own a descriptor. A failing system call leaves its reason in lastFailure,
 * which belongs to the calling thread, and lastError() returns it. A later success does not clear
 * that text, so it means something only right after a failure. The file system object has no
 * fields of its own, which lets one instance serve every caller.
 */
#include "FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrava {

namespace {

    /// The reason of the last failure, like errno (one per thread, read right after the failure).
    thread_local std::string lastFailure;

    // The default argument is evaluated at each call, so errno is taken at the point of failure.
    // Returning false lets a caller store the reason and report the failure in one expression.
    bool failed(int error = errno)
    {
        lastFailure = std::strerror(error);
        return false;
    }

    // Owns the descriptor and closes it when destroyed. Copying is deleted because a second close
    // could hit a number the system has since given to another file.
    class PosixFileHandle final : public FileHandle
    {
    public:
        explicit PosixFileHandle(int fd)
            : m_fd(fd)
        {
        }
        ~PosixFileHandle() override { ::close(m_fd); }
        PosixFileHandle(const PosixFileHandle&) = delete;
        PosixFileHandle& operator=(const PosixFileHandle&) = delete;

        long long read(long long offset, void* data, std::size_t size) override
        {
            if (offset < 0)
                return -1;
            std::size_t done = 0;
            // pread may return less than was asked, so the loop goes on until the buffer is full
            // or the file ends. In a 120-byte file, 100 bytes asked at offset 50 give 70, the next
            // round gives 0, and 70 is returned.
            while (done < size) {
                ssize_t n = ::pread(m_fd, static_cast<char*>(data) + done, size - done, off_t(offset + done));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0) {
                    failed();
                    return -1;
                }
                if (n == 0)
                    break;
                done += std::size_t(n);
            }
            return static_cast<long long>(done);
        }

        bool write(long long offset, const void* data, std::size_t size) override
        {
            if (offset < 0)
                return false;
            std::size_t done = 0;
            while (done < size) {
                ssize_t n = ::pwrite(m_fd, static_cast<const char*>(data) + done, size - done, off_t(offset + done));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    return failed();
                // A round without progress or error would repeat forever, so it counts as a full
                // disk. Bytes written by earlier rounds stay in the file.
                if (n == 0)
                    return failed(ENOSPC);
                done += std::size_t(n);
            }
            return true;
        }

        long long size() override
        {
            struct stat st;
            if (::fstat(m_fd, &st) != 0) {
                failed();
                return -1;
            }
            return static_cast<long long>(st.st_size);
        }

        bool sync() override { return ::fsync(m_fd) == 0 || failed(); }
        // The lock belongs to this one open of the file, so a second handle on the same file is
        // refused even within this program.
        bool tryLock() override { return ::flock(m_fd, LOCK_EX | LOCK_NB) == 0 || failed(); }
        bool truncate(long long size) override { return ::ftruncate(m_fd, off_t(size)) == 0 || failed(); }

    private:
        int m_fd;
    };

    class PosixFileSystem final : public FileSystem
    {
    public:
        std::unique_ptr<FileHandle> open(const std::string& path, Mode mode) override
        {
            // Without O_NONBLOCK a FIFO of a database file's name would wait for a writer forever.
            int flags = O_CLOEXEC | O_NONBLOCK;
            switch (mode) {
            case Mode::Read:
                flags |= O_RDONLY;
                break;
            case Mode::Update:
                flags |= O_RDWR;
                break;
            case Mode::Create:
                flags |= O_RDWR | O_CREAT | O_TRUNC;
                break;
            }
            // A FIFO, device or folder is no data file: refused before anything reads or truncates it.
            struct stat st;
            if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
                lastFailure = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
                return nullptr;
            }
            int fd = ::open(path.c_str(), flags, 0644);
            if (fd < 0) {
                failed();
                return nullptr;
            }
            // Checked again on the descriptor itself, since the path may have come to name
            // something else between stat and open.
            if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
                lastFailure = "Not a regular file";
                ::close(fd);
                return nullptr;
            }
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return std::make_unique<PosixFileHandle>(fd);
        }

        bool rename(const std::string& from, const std::string& to) override
        {
            return ::rename(from.c_str(), to.c_str()) == 0 || failed();
        }

        bool remove(const std::string& path) override { return ::unlink(path.c_str()) == 0 || failed(); }

        bool exists(const std::string& path) override
        {
            struct stat st;
            return ::stat(path.c_str(), &st) == 0;
        }

        bool syncFolder(const std::string& folder) override
        {
            // fsync needs a descriptor, so the folder is opened for it; an empty name stands for
            // the current folder.
            int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0)
                return failed();
            // The reason is stored before the close, which could change errno.
            bool ok = ::fsync(fd) == 0 || failed();
            ::close(fd);
            return ok;
        }

        std::string resolveLinks(const std::string& path) override
        {
            std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
            if (!real)
                return path;
            // A path without links stays as it was given (relative, say).
            std::error_code error;
            // Made absolute and freed of dots by text alone, without following links. With /budget
            // as the current folder, data/home.acc becomes /budget/data/home.acc; when realpath
            // gives the same, the path is returned as data/home.acc, otherwise the resolved one
            // is.
            const std::filesystem::path plain = std::filesystem::absolute(path, error).lexically_normal();
            return !error && plain == std::filesystem::path(real.get()) ? path : std::string(real.get());
        }

        std::string lastError() const override { return lastFailure; }
    };

} // namespace

FileSystem& systemFileSystem()
{
    static PosixFileSystem fileSystem;
    return fileSystem;
}

} // namespace kestrava
