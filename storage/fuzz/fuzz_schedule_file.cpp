#include "core/ScheduleTable.h"
#include "storage/MemoryFileSystem.h"
#include "storage/ScheduleFile.h"
#include "tests/support/SilentUserInterface.h"

#include <cstddef>
#include <cstdint>

using namespace kestrava;

// Loads the bytes as a schedule file, rewrites every record in place and deletes the first.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MemoryFileSystem fs;
    test::SilentUserInterface ui;
    fs.put("f.atp", data, size);
    ScheduleFile file(fs, ui);
    file.setPath("f.atp");
    ScheduleTable table;
    file.load(table);
    for (int i = 0; i < table.count(); ++i)
        file.write(table.at(i));
    if (!table.empty())
        file.deleteRecord(table, 0);
    return 0;
}
