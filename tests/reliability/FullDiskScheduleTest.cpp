/*
 * Runs the scheduled-transaction command on in-memory copies of one prepared database, with disk
 * space running out at chosen steps. One undisturbed run supplies the content to end up with, and
 * another, through a counting wrapper, supplies the number of steps to choose from. Each failing
 * run then starts from a fresh copy, and its message, its stored rows and a plain re-run are held
 * against those results.
 */
#include "WritingOperations.h"

#include "storage/MemoryFileSystem.h"
#include "tests/support/DatabaseState.h"
#include "tests/support/InjectingFileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

namespace kestrava::test {
namespace {

    /// A scheduled run that fills the disk part way: the count it reports is of the occurrences
    /// stored, every other one stays due, and a run after space is freed enters exactly those.
    TEST(FullDiskScheduleTest, TheCountIsWhatWasStoredAndTheRestStaysDue)
    {
        ::setenv("KESTRAVA_NOW", "2026-01-15T12:00:00", 1);
        MemoryFileSystem baseline;
        startingDatabase(baseline);
        const auto command = expand({ "schedule", "{db}", "--run", "--yes" });
        // Twelve monthly occurrences from 2005-07-01 end at 2006-06-01, so all of them are due at
        // the moment set above and one run can enter the whole series.
        ASSERT_EQ(runCommand(baseline,
                             expand({ "schedule-add", "{db}", "--account", "Checking", "--source", "Rent", "--item",
                                      "Rent", "--debit", "600", "--date", "2005-07-01", "--every", "1", "--unit", "M",
                                      "--remaining", "12" }))
                      .exitCode,
                  0);
        const std::size_t before = readDatabase(baseline, kCampaignDatabase).transactions.size();
        MemoryFileSystem whole = baseline.copy();
        ASSERT_EQ(runCommand(whole, command).exitCode, 0);
        const DatabaseState uninterrupted = readDatabase(whole, kCampaignDatabase);
        ASSERT_EQ(uninterrupted.transactions.size(), before + 12);

        MemoryFileSystem dry = baseline.copy();
        // This run has to come before the loop, because two of the three failure points are
        // derived from its step count: with 100 steps they would be 10, 50 and 92.
        InjectingFileSystem dryCounting(dry);
        runCommand(dryCounting, command);
        const std::regex created("([0-9]+) Scheduled Transactions were created");
        for (long long point : { 10LL, dryCounting.points() / 2, dryCounting.points() - 8 }) {
            SCOPED_TRACE(point);
            MemoryFileSystem files = baseline.copy();
            InjectingFileSystem full(files);
            full.arm(point, InjectingFileSystem::Fault::NoSpace);
            const CommandResult result = runCommand(full, command);
            EXPECT_EQ(result.exitCode, 1);
            std::smatch count;
            ASSERT_TRUE(std::regex_search(result.err, count, created)) << result.err;
            const DatabaseState state = readDatabase(files, kCampaignDatabase);
            EXPECT_TRUE(state.problems.empty());
            // If the message says 5, exactly 5 rows beyond those of the baseline must be found on
            // the disk.
            EXPECT_EQ(state.transactions.size(), before + std::stoul(count[1]));
            EXPECT_LT(std::stoul(count[1]), 12u);
            // One message for the occurrence that did not fit, not one for every occurrence left.
            EXPECT_EQ(result.err.find("No space left on device"), result.err.rfind("No space left on device"))
                << result.err;

            // The re-run goes to the files directly, past the injecting wrapper, so the full disk
            // no longer applies to it.
            const CommandResult again = runCommand(files, command);
            EXPECT_EQ(again.exitCode, 0) << again.err;
            EXPECT_TRUE(readDatabase(files, kCampaignDatabase).sameContent(uninterrupted));
        }
        ::unsetenv("KESTRAVA_NOW");
    }

} // namespace
} // namespace kestrava::test
