#pragma once

#include <iosfwd>

namespace kestrava {
class FileSystem;
}

namespace kestrava::cli {

/// Runs one kestrava-cli command line (argv[0] is the program) on the file system and gives its
/// exit code. The program's main calls it with the operating system's files; tests call it in
/// process with files that fail on purpose.
int run(int argc, char** argv, std::ostream& out, std::ostream& err, FileSystem& fileSystem);

} // namespace kestrava::cli
