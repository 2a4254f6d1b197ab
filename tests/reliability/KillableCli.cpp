// kestrava-cli on the real files, counting every change it makes to them (write, truncate, create,
// sync, rename, remove, folder sync). With KESTRAVA_KILL_AT=N it kills itself with SIGKILL just
// before the Nth change; KESTRAVA_COUNT_TO names a file that receives the count at the end.
#include "cli/Run.h"
#include "storage/FileSystem.h"
#include "tests/support/InjectingFileSystem.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    using kestrava::test::InjectingFileSystem;
    InjectingFileSystem files(kestrava::systemFileSystem());
    if (const char* at = std::getenv("KESTRAVA_KILL_AT"))
        files.arm(std::atoll(at), InjectingFileSystem::Fault::Kill);
    const int code = kestrava::cli::run(argc, argv, std::cout, std::cerr, files);
    if (const char* to = std::getenv("KESTRAVA_COUNT_TO"))
        std::ofstream(to) << files.points() << '\n';
    return code;
}
