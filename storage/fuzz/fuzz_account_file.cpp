#include "storage/AccountFile.h"
#include "storage/MemoryFileSystem.h"
#include "tests/support/SilentUserInterface.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace kestrava;

// Loads the bytes as an account file, then writes every loaded record back in place and one new one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MemoryFileSystem fs;
    test::SilentUserInterface ui;
    fs.put("f.acc", data, size);
    AccountFile file(fs, ui);
    file.setPath("f.acc");
    std::vector<AccountRecord> loaded;
    if (!file.load([&](const AccountRecord& a) {
            loaded.push_back(a);
            return true;
        }))
        return 0;
    for (AccountRecord& a : loaded)
        file.writeAccount(a);
    AccountRecord added;
    file.writeAccount(added);
    return 0;
}
