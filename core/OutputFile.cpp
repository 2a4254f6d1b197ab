#include "OutputFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrava {

namespace {

    std::string folderOf(const std::string& path)
    {
        const std::size_t slash = path.rfind('/');
        return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    }

    std::string nameOf(const std::string& path)
    {
        const std::size_t slash = path.rfind('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }

    /// The file a symbolic link leads to, so that the new content replaces it and not the link.
    std::string followed(const std::string& path)
    {
        struct stat info
        {
        };
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        char* target = ::realpath(path.c_str(), nullptr);
        if (!target)
            return path;
        std::string resolved = target;
        std::free(target);
        return resolved;
    }

} // namespace

OutputFile::~OutputFile()
{
    discard();
}

bool OutputFile::open(const std::string& path)
{
    discard();
    m_error.clear();
    m_path = followed(path);
    struct stat info
    {
    };
    const bool exists = ::stat(m_path.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        // Nothing can be put in a device's or a pipe's place: it is written as it is.
        m_fd = ::open(m_path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        return m_fd >= 0 || fail();
    }
    // A hidden name beside the chosen one, unique to this process; O_EXCL never reuses a file.
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_temporary = folderOf(m_path) + "." + nameOf(m_path) + "." + std::to_string(::getpid()) + "-"
            + std::to_string(attempt) + ".part";
        m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0 || errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        m_temporary.clear();
        return fail();
    }
    // A replaced file keeps who may read it.
    if (exists)
        (void)::fchmod(m_fd, info.st_mode & 07777);
    return true;
}

bool OutputFile::write(std::string_view text)
{
    if (m_fd < 0)
        return false;
    while (!text.empty()) {
        const ssize_t written = ::write(m_fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail();
        }
        text.remove_prefix(std::size_t(written));
    }
    return true;
}

bool OutputFile::commit()
{
    if (m_fd < 0)
        return false;
    // A device or a pipe cannot be synced (EINVAL): only a regular file's sync counts.
    if (::fsync(m_fd) != 0 && !(m_temporary.empty() && (errno == EINVAL || errno == EROFS)))
        return fail();
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        m_error = std::strerror(errno);
        discard();
        return false;
    }
    if (m_temporary.empty())
        return true;
    if (::rename(m_temporary.c_str(), m_path.c_str()) != 0)
        return fail();
    m_temporary.clear();
    // The new name is in the folder only once the folder is synced.
    const std::string folder = folderOf(m_path);
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool OutputFile::fail()
{
    m_error = std::strerror(errno);
    discard();
    return false;
}

void OutputFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

std::string cannotOpenMessage(const std::string& path, const std::string& reason)
{
    return "Cannot open file " + path + " (" + reason + ")";
}

std::string writeErrorMessage(const std::string& path, const std::string& reason)
{
    return "Error while writing file: " + path + " (" + reason + ")";
}

} // namespace kestrava
