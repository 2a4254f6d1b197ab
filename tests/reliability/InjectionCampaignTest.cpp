#include "WritingOperations.h"

#include "storage/MemoryFileSystem.h"
#include "tests/support/DatabaseState.h"
#include "tests/support/InjectingFileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace kestrava::test {
namespace {

    using Fault = InjectingFileSystem::Fault;

    /// The same content, or both absent (a history database before a purge, after a merge).
    bool sameState(const DatabaseState& a, const DatabaseState& b)
    {
        return a.opened == b.opened && (!a.opened || a.sameContent(b));
    }

    /// Every writing operation with a failure at each of its file-system steps in turn (an error,
    /// a full disk from then on, a write cut short): the database must open, pass the check and
    /// hold the content from before the operation or after it; a success must be after.
    class InjectionCampaignTest : public ::testing::TestWithParam<WritingOperation>
    {
    protected:
        void SetUp() override
        {
            // Every run at the same moment: a date typed without a time takes the time of day.
            ::setenv("KESTRAVA_NOW", "2026-01-15T12:00:00", 1);
            startingDatabase(baseline);
            for (const auto& step : GetParam().setup) {
                const CommandResult result = runCommand(baseline, expand(step));
                ASSERT_EQ(result.exitCode, 0) << result.err;
            }
            before = readDatabase(baseline, kCampaignDatabase);
            ASSERT_TRUE(before.opened);
            ASSERT_TRUE(before.problems.empty()) << before.problems.front();
            if (!also().empty())
                alsoBefore = readDatabase(baseline, also());
        }
        void TearDown() override { ::unsetenv("KESTRAVA_NOW"); }
        std::string also() const
        {
            return GetParam().alsoWrites.empty() ? std::string() : expand({ GetParam().alsoWrites }).front();
        }

        MemoryFileSystem baseline;
        DatabaseState before;
        DatabaseState alsoBefore;
    };

    TEST_P(InjectionCampaignTest, EveryFailureLeavesTheStateBeforeOrAfter)
    {
        const WritingOperation& op = GetParam();
        const std::vector<std::string> command = expand(op.command);

        MemoryFileSystem dry = baseline.copy();
        InjectingFileSystem counting(dry);
        const CommandResult clean = runCommand(counting, command);
        ASSERT_EQ(clean.exitCode, 0) << clean.err;
        const long long points = counting.points();
        const DatabaseState after = readDatabase(dry, kCampaignDatabase);
        ASSERT_TRUE(after.problems.empty()) << after.problems.front();
        const DatabaseState alsoAfter = also().empty() ? DatabaseState {} : readDatabase(dry, also());

        int runs = 0, refused = 0, keptAfterReport = 0, unreported = 0, resumed = 0;
        for (Fault fault : { Fault::Error, Fault::NoSpace, Fault::ShortWrite }) {
            for (long long point = 1; point <= points; ++point) {
                MemoryFileSystem files = baseline.copy();
                InjectingFileSystem injecting(files);
                injecting.arm(point, fault);
                const CommandResult result = runCommand(injecting, command);
                ++runs;
                const std::string where = op.name + ", " + faultName(fault) + " at point " + std::to_string(point)
                    + " ("
                    + (point <= static_cast<long long>(injecting.log().size()) ? injecting.log()[std::size_t(point - 1)]
                                                                               : "?")
                    + "), exit " + std::to_string(result.exitCode) + ": " + result.err;
                const DatabaseState state = readDatabase(files, kCampaignDatabase);
                ASSERT_TRUE(state.opened) << where;
                EXPECT_TRUE(state.problems.empty()) << where << "\ncheck: " << state.problems.front();
                const bool isBefore = state.sameContent(before);
                const bool isAfter = state.sameContent(after);
                if (op.resumable && !isBefore && !isAfter) {
                    // Part done: running it again must finish it exactly.
                    const CommandResult again = runCommand(files, command);
                    const DatabaseState finished = readDatabase(files, kCampaignDatabase);
                    EXPECT_TRUE(finished.sameContent(after)) << where << "\nrun again: " << again.err << "\n"
                                                             << describeDifference(finished, after);
                    ++resumed;
                } else {
                    EXPECT_TRUE(isBefore || isAfter) << where << "\n" << describeDifference(state, before);
                }
                if (result.exitCode == 0) {
                    EXPECT_TRUE(isAfter) << "a reported success lost its change: " << where;
                    if (result.err.empty())
                        ++unreported;
                } else {
                    // A reported failure leaves the state before, or after where the failed step came once
                    // the change itself was stored (a sync, the check-number bookkeeping): reported either way.
                    ++refused;
                    keptAfterReport += isAfter && !isBefore;
                }
                if (!also().empty()) {
                    const DatabaseState copy = readDatabase(files, also());
                    EXPECT_TRUE(sameState(copy, alsoBefore) || sameState(copy, alsoAfter))
                        << "the other database is neither the old one nor the new one: " << where;
                }
                if (HasFailure())
                    return;
            }
        }
        // The figures of RELIABILITY.md.
        std::cout << "[campaign] " << op.name << ": " << points << " injection points, " << runs
                  << " runs, failure reported " << refused << " (of which the change was kept " << keptAfterReport
                  << "), unreported failures that kept the change " << unreported
                  << ", part done and finished by a re-run " << resumed << ", violations 0\n";
    }

    /// A typed entry whose append fails (cut short, or refused) is never loaded, and the next entry
    /// goes where it belongs.
    TEST(FailedAppendTest, AReportedFailureIsNeverLoaded)
    {
        MemoryFileSystem files;
        startingDatabase(files);
        const DatabaseState before = readDatabase(files, kCampaignDatabase);
        for (Fault fault : { Fault::ShortWrite, Fault::NoSpace, Fault::Error }) {
            MemoryFileSystem copy = files.copy();
            InjectingFileSystem injecting(copy);
            injecting.arm(1, fault); // the append of the record
            const std::vector<std::string> add
                = expand({ "add", "{db}", "--account", "Checking", "--source", "Food", "--item", "Lost", "--date",
                           "2005-06-03T09:00", "--debit", "1" });
            EXPECT_EQ(runCommand(injecting, add).exitCode, 1) << faultName(fault);
            EXPECT_TRUE(readDatabase(copy, kCampaignDatabase).sameContent(before)) << faultName(fault);
            EXPECT_EQ(copy.bytes(std::string(kCampaignDatabase) + ".trn"),
                      files.bytes(std::string(kCampaignDatabase) + ".trn"));
            const CommandResult next = runCommand(copy, add);
            EXPECT_EQ(next.exitCode, 0) << next.err;
            EXPECT_EQ(readDatabase(copy, kCampaignDatabase).transactions.size(), before.transactions.size() + 1);
        }
    }

    INSTANTIATE_TEST_SUITE_P(Writers, InjectionCampaignTest, ::testing::ValuesIn(writingOperations()),
                             [](const ::testing::TestParamInfo<WritingOperation>& info) {
                                 std::string name;
                                 for (char c : info.param.name)
                                     name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                                 return name;
                             });

} // namespace
} // namespace kestrava::test
