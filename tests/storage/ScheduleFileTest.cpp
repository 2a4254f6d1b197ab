/*
 * Exercises ScheduleFile against real files in a temporary directory, with a fake user interface
 * that records what the user would see. Records go from the scheduled() helper into a
 * ScheduleTable or straight to write(), and load() then reads the file back into the table. The
 * raw bytes on disk are checked as well, so the tests pin the layout: a 24-byte header followed by
 * records of 152 bytes, or 112 in the older version. Expectations on messages depend on what ui
 * has collected so far, so loops empty it with takeMessages() after each step.
 */
#include "StorageTestSupport.h"

#include "core/ScheduleTable.h"
#include "storage/ScheduleFile.h"
#include "tests/support/FakeUserInterface.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kestrava::test {
namespace {

    // The text is copied with strcpy, so item must fit the record's item field including its
    // closing zero byte.
    ScheduledRecord scheduled(const char* item, std::int16_t acc = 1)
    {
        ScheduledRecord r;
        r.acc = acc;
        r.src_acc = 2;
        r.every = 1;
        r.unit[0] = 'M';
        r.remaining = -1;
        std::strcpy(r.item, item);
        return r;
    }

    // The order of the members matters: path is built from dir, and file is bound to ui, so each
    // must be declared after what it uses. Destruction runs the other way round, so file goes
    // before ui and dir.
    class ScheduleFileTest : public ::testing::Test
    {
    protected:
        ScheduleFileTest()
            : file(systemFileSystem(), ui)
        {
            file.setPath(path);
        }
        TempDir dir;
        std::string path = dir.file("db.atp");
        FakeUserInterface ui;
        ScheduleFile file;
        ScheduleTable table;
    };

    TEST_F(ScheduleFileTest, MissingFileGivesAnEmptyTableAndTheFirstWriteCreatesIt)
    {
        // A file that does not exist makes load() return false without any message. An existing
        // file of zero bytes is treated differently: it is reported as corrupt, as the test of
        // damaged files shows.
        EXPECT_FALSE(file.load(table));
        EXPECT_TRUE(table.empty());
        EXPECT_TRUE(ui.messages.empty());
        ScheduledRecord* r = table.add(scheduled("Rent"));
        ASSERT_TRUE(file.write(*r));
        // The first write puts the header down as well, so the first record starts at byte 24 and
        // the file ends at 24 + 152 = 176.
        EXPECT_EQ(r->file_pos, 24);
        EXPECT_EQ(ui.statuses, std::vector<std::string> { "Auto Payment file created" });
        Bytes bytes = readBytes(path);
        ASSERT_EQ(bytes.size(), 24u + 152);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "OTUA40.1");
    }

    TEST_F(ScheduleFileTest, DeletedRecordsStayInTheFileAndAreSkipped)
    {
        table.add(scheduled("Never written"));
        table.add(scheduled("Kept"));
        // Only the second record is written here. The first has no place in the file when it is
        // deleted below, and deleteRecord() must cope with that.
        ASSERT_TRUE(file.write(table.at(1)));
        ASSERT_TRUE(file.deleteRecord(table, 0));
        EXPECT_EQ(table.count(), 1);
        // The deletion shrinks nothing: the file holds two record slots, 24 + 2 * 152 = 328 bytes,
        // although "Never written" was never passed to write(). Loading then has to skip the
        // deleted one.
        EXPECT_EQ(readBytes(path).size(), 24u + 2 * 152);
        ASSERT_TRUE(file.load(table));
        ASSERT_EQ(table.count(), 1);
        EXPECT_STREQ(table.at(0).item, "Kept");
        ASSERT_TRUE(file.deleteRecord(table, 0));
        ASSERT_TRUE(file.load(table));
        EXPECT_TRUE(table.empty());
    }

    TEST_F(ScheduleFileTest, OldRecordsMoveTheirConfirmFlagAndNeedConversion)
    {
        ScheduleFileHeader header;
        header.magic = ScheduleFileHeader::kMagic;
        header.version = kVersion103;
        Bytes bytes;
        append(bytes, header);
        ScheduledRecord r = scheduled("Insurance");
        // An old record is the first 112 bytes of today's struct. The tail from byte 95 on, 112 -
        // 95 = 17 bytes, is cleared so that just the values set below remain in it.
        Bytes old(reinterpret_cast<const std::uint8_t*>(&r), reinterpret_cast<const std::uint8_t*>(&r) + 112);
        std::memset(old.data() + 95, 0, 17);
        old[96] = 1; // confirm
        old[104] = 0x5A; // carried over unchanged
        bytes.insert(bytes.end(), old.begin(), old.end());
        writeBytes(path, bytes);
        ASSERT_TRUE(file.load(table));
        ASSERT_EQ(table.count(), 1);
        // The table already holds the record in its new form, while the file on disk still has the
        // old one; needsConversion() tells the two apart.
        EXPECT_TRUE(file.needsConversion());
        const ScheduledRecord& loaded = table.at(0);
        EXPECT_EQ(loaded.confirm, 1);
        EXPECT_STREQ(loaded.item, "Insurance");
        EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&loaded)[104], 0x5A);
        // The old record ends at byte 112, so the file says nothing about these last 12 bytes of
        // the 152; they must come out as zero and not as leftovers of memory.
        for (std::size_t i = 140; i < 152; ++i)
            EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&loaded)[i], 0) << i;
    }

    TEST_F(ScheduleFileTest, TableHoldsAtMost99Records)
    {
        for (int i = 0; i < 105; ++i) {
            // A new record in each round carries no file position from an earlier write, so the
            // file grows by one record each time, to 105.
            ScheduledRecord r = scheduled("x");
            ASSERT_TRUE(file.write(r));
        }
        // More records than the table can hold are no error: load() still succeeds and leaves 105
        // - 99 = 6 of them out. A full table answers add() with a null pointer, which callers have
        // to check.
        ASSERT_TRUE(file.load(table));
        EXPECT_EQ(table.count(), 99);
        EXPECT_EQ(table.add(scheduled("y")), nullptr);
    }

    TEST_F(ScheduleFileTest, DamagedFilesAreReportedAndNeverWritten)
    {
        struct Case
        {
            Bytes bytes;
            const char* message;
        };
        ScheduleFileHeader badVersion;
        badVersion.magic = ScheduleFileHeader::kMagic;
        badVersion.version = 0x312E3039;
        Bytes versionBytes;
        append(versionBytes, badVersion);
        // In turn: no bytes at all, enough bytes but no valid magic, fewer bytes than the 24-byte
        // header, and a whole header whose version is not accepted. Just the last gets the version
        // message, so the magic has to be right before the version is judged.
        const Case cases[] = { { Bytes {}, "Corrupt Scheduled Payment file (.atp), ignored." },
                               { Bytes(200, 0), "Corrupt Scheduled Payment file (.atp), ignored." },
                               { Bytes { 'O', 'T', 'U' }, "Corrupt Scheduled Payment file (.atp), ignored." },
                               { versionBytes, "Invalid Autopay file version" } };
        for (const Case& c : cases) {
            writeBytes(path, c.bytes);
            EXPECT_FALSE(file.load(table));
            EXPECT_TRUE(table.empty());
            EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { c.message });
            // After a failed load the write must be refused too, and the comparison below proves
            // that the bytes stay exactly as they were. Otherwise a new header or record would
            // destroy what could still be rescued by hand.
            ScheduledRecord r = scheduled("New");
            EXPECT_FALSE(file.write(r));
            EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "Error writing Auto Payment" });
            EXPECT_EQ(readBytes(path), c.bytes);
        }
    }

} // namespace
} // namespace kestrava::test
