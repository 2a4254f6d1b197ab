#include "storage/MemoryFileSystem.h"
#include "storage/TransactionFile.h"
#include "tests/support/SilentUserInterface.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace kestrava;

// Loads the bytes as a transaction file, then writes every loaded record back in place and one new one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MemoryFileSystem fs;
    test::SilentUserInterface ui;
    fs.put("f.trn", data, size);
    TransactionFile file(fs, ui);
    file.setPath("f.trn");
    std::vector<TransactionRecord> loaded;
    if (!file.load([&](const TransactionRecord& t) {
            loaded.push_back(t);
            return true;
        }))
        return 0;
    for (TransactionRecord& t : loaded)
        file.write(t);
    TransactionRecord added;
    file.write(added);
    return 0;
}
