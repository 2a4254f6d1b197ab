// A file written whole or not at all: the chosen name holds the old content or the new, never a part.
#include "core/OutputFile.h"
#include "core/FileNames.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// Counts the entries directly in the folder, so a temporary file left beside the target shows up
// as one too many.
std::size_t filesIn(const TempDir& dir)
{
    return std::size_t(std::distance(std::filesystem::directory_iterator(dir.path()), {}));
}

// The chain stops at the first step that fails, so nothing is committed after a failed write. The
// error is read while the file object still exists; its destructor then cleans up.
bool write(const std::string& path, const std::string& text, std::string& error)
{
    OutputFile file;
    const bool done = file.open(path) && file.write(text) && file.commit();
    error = file.error();
    return done;
}

/// The process may not grow a file past `bytes` while it lives: a write beyond fails with EFBIG.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // Comes before the limit is lowered: by default this signal ends the process, and only
        // when it is ignored does the write return an error.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Only the soft limit is lowered. The hard one stays, since an ordinary process could not
        // raise it again in the destructor.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes back first, so the signal is ignored for as long as the low limit holds.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    // A copy would restore the limit and the handler a second time.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved {};
    void (*m_handler)(int) = nullptr;
};

TEST(OutputFileTest, ReplacesTheFileOnlyWhenEverythingIsWritten)
{
    TempDir dir;
    const std::string path = dir.file("out.csv");
    std::ofstream(path) << "earlier export";
    chmod(path.c_str(), 0640);
    std::string error;
    {
        // The inner block lifts the limit again before the second write, which has to succeed.
        // 1000 bytes are well past the 100 allowed.
        FileSizeLimit limit(100);
        EXPECT_FALSE(write(path, std::string(1000, 'x'), error));
    }
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(readFile(path), "earlier export");
    EXPECT_EQ(filesIn(dir), 1u) << "the temporary file is gone";

    ASSERT_TRUE(write(path, "new export", error)) << error;
    EXPECT_EQ(readFile(path), "new export");
    EXPECT_EQ(filesIn(dir), 1u);
    struct stat info
    {
    };
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask leaves out the bits for the file type, so only the permissions set above are
    // compared.
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "a replaced file keeps who may read it";
}

TEST(OutputFileTest, AnUnfinishedFileLeavesNothingBehind)
{
    TempDir dir;
    {
        OutputFile file;
        ASSERT_TRUE(file.open(dir.file("new.qif")));
        ASSERT_TRUE(file.write("!Type:Bank\r\n"));
    }
    // Checked after the block, when the file object has been destroyed without a commit.
    EXPECT_EQ(filesIn(dir), 0u);
}

// Putting a new file under the link's own name would replace the link, so the content has to go to
// the file it points to.
TEST(OutputFileTest, ALinkIsFollowedAndStays)
{
    TempDir dir;
    std::ofstream(dir.file("target.txt")) << "old";
    std::filesystem::create_symlink(dir.file("target.txt"), dir.file("link.txt"));
    std::string error;
    ASSERT_TRUE(write(dir.file("link.txt"), "new", error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.txt")));
    EXPECT_EQ(readFile(dir.file("target.txt")), "new");
}

TEST(OutputFileTest, FailuresGiveTheSystemsReason)
{
    TempDir dir;
    std::string error;
    EXPECT_FALSE(write(dir.file("no/such/folder/x.txt"), "x", error));
    EXPECT_EQ(error, "No such file or directory");
    // Not every system has this device, so this part is skipped where it is absent.
    if (std::filesystem::exists("/dev/full")) {
        // A device is written in place: nothing can be put in its place.
        EXPECT_FALSE(write("/dev/full", "x", error));
        EXPECT_EQ(error, "No space left on device");
        EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    }
}

// Only the last part of the path counts, so the dots in ".local" and "C.backup" give nothing. A
// dot at the start of the name begins a hidden file and not an extension, a dot at the end is an
// extension by itself, and the case is kept.
TEST(FileNamesTest, TheExtensionIsTheFileNames)
{
    struct Case
    {
        const char* path;
        const char* extension;
    };
    for (const Case& c :
         { Case { "a.qif", ".qif" }, Case { "in.QIF", ".QIF" }, Case { "ab", "" }, Case { "/home/me/.local/out", "" },
           Case { "keep/.hidden", "" }, Case { "./x", "" }, Case { "C.backup/copy.TRN", ".TRN" }, Case { "x.", "." } })
        EXPECT_EQ(extensionOf(c.path), c.extension) << c.path;
}

} // namespace
