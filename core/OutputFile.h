#pragma once

#include <string>
#include <string_view>

namespace kestrava {

/// A file that a command or dialog writes whole or not at all. The content goes to a new file
/// beside the chosen one, which takes the chosen name only when every byte is written and synced,
/// so that a full disk or a crash never leaves half a file under that name. A name that is not a
/// regular file (a device such as /dev/full, a pipe) is written in place; a symbolic link is
/// followed, so that the link stays. Every failure gives the system's reason in error().
class OutputFile
{
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    /// Creates the file the content goes to; false when it cannot be.
    bool open(const std::string& path);
    /// Writes the whole text; false when the system refused part of it.
    bool write(std::string_view text);
    /// Syncs the content and gives it the chosen name; false (the chosen file untouched, the
    /// temporary one gone) when that failed.
    bool commit();

    /// The system's reason for the last failure, e.g. "No space left on device".
    const std::string& error() const { return m_error; }

private:
    bool fail();
    void discard();

    std::string m_path; ///< the name the file ends up with
    std::string m_temporary; ///< the name it is written under; empty when written in place
    std::string m_error;
    int m_fd = -1;
};

/// The messages of a failed OutputFile: "Cannot open file" and "Error while writing file", each
/// naming the file the person chose and the system's reason.
std::string cannotOpenMessage(const std::string& path, const std::string& reason);
std::string writeErrorMessage(const std::string& path, const std::string& reason);

} // namespace kestrava
