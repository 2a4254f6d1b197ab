#include "WritingOperations.h"

#include "storage/FileSystem.h"
#include "tests/support/DatabaseState.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrava::test {
namespace {

    namespace fs = std::filesystem;

    /// How a run of the killable kestrava-cli ended.
    struct Ending
    {
        bool killed = false;
        int exitCode = -1;
    };

    /// Runs the killable kestrava-cli on the real files (its output goes to the log), killed just
    /// before its change number killAt (0: never); the count of its changes goes to countTo.
    Ending runKillable(const std::vector<std::string>& args, long long killAt, const std::string& countTo,
                       const std::string& log)
    {
        std::vector<std::string> words = { KESTRAVA_KILLABLE_CLI };
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            ::dup2(out, 1);
            ::dup2(out, 2);
            ::setenv("KESTRAVA_KILL_AT", std::to_string(killAt).c_str(), 1);
            ::setenv("KESTRAVA_COUNT_TO", countTo.c_str(), 1);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        Ending ending;
        ending.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ending.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return ending;
    }

    std::string readLog(const std::string& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    bool sameState(const DatabaseState& a, const DatabaseState& b)
    {
        return a.opened == b.opened && (!a.opened || a.sameContent(b));
    }

    /// A copy of the folder, for one run.
    fs::path copyOf(const fs::path& from, const fs::path& to)
    {
        fs::remove_all(to);
        fs::copy(from, to, fs::copy_options::recursive);
        return to;
    }

    /// Every writing operation run as a separate kestrava-cli process on real files and killed
    /// just before each of its changes of the files in turn, as a crash or `kill -9` would stop it
    /// (what was written stays, as in the system's cache). The database must open, pass the check
    /// and hold the content from before or after the operation, or, for an operation that stores
    /// its work piece by piece, give exactly the content after once the command is run again.
    class KillCampaignTest : public ::testing::TestWithParam<WritingOperation>
    {
    protected:
        // Every run at the same moment: a date typed without a time takes the time of day.
        void SetUp() override { ::setenv("KESTRAVA_NOW", "2026-01-15T12:00:00", 1); }
        void TearDown() override { ::unsetenv("KESTRAVA_NOW"); }
    };

    TEST_P(KillCampaignTest, AKillAtAnyChangeLeavesBeforeOrAfterOrFinishesOnARerun)
    {
        const WritingOperation& op = GetParam();
        TempDir temp;
        const fs::path baseline = temp.path() / "baseline";
        fs::create_directory(baseline);
        const auto words = [&](const fs::path& folder, const std::vector<std::string>& command) {
            return expand(command, (folder / "home").string(), folder.string());
        };
        const auto database = [](const fs::path& folder) { return (folder / "home").string(); };
        const auto also = [&](const fs::path& folder) {
            return op.alsoWrites.empty() ? std::string() : words(folder, { op.alsoWrites }).front();
        };
        FileSystem& real = systemFileSystem();
        startingDatabase(real, database(baseline));
        for (const auto& step : op.setup) {
            const CommandResult result = runCommand(real, words(baseline, step));
            ASSERT_EQ(result.exitCode, 0) << result.err;
        }
        const std::string count = temp.file("count");
        const std::string log = temp.file("log");

        const fs::path before = copyOf(baseline, temp.path() / "before");
        const DatabaseState stateBefore = readDatabase(real, database(before));
        const DatabaseState alsoBefore = also(before).empty() ? DatabaseState {} : readDatabase(real, also(before));
        ASSERT_TRUE(stateBefore.opened);

        const fs::path dry = copyOf(baseline, temp.path() / "dry");
        const Ending clean = runKillable(words(dry, op.command), 0, count, log);
        ASSERT_EQ(clean.exitCode, 0) << readLog(log);
        long long points = 0;
        std::ifstream(count) >> points;
        ASSERT_GT(points, 0);
        const DatabaseState stateAfter = readDatabase(real, database(dry));
        const DatabaseState alsoAfter = also(dry).empty() ? DatabaseState {} : readDatabase(real, also(dry));

        int asBefore = 0, asAfter = 0, finished = 0;
        for (long long point = 1; point <= points; ++point) {
            const fs::path run = copyOf(baseline, temp.path() / "run");
            fs::remove(log);
            const Ending ending = runKillable(words(run, op.command), point, count, log);
            const std::string where = op.name + ", killed before change " + std::to_string(point) + " of "
                + std::to_string(points) + "\n" + readLog(log);
            ASSERT_TRUE(ending.killed) << where;
            const DatabaseState state = readDatabase(real, database(run));
            ASSERT_TRUE(state.opened) << where;
            EXPECT_TRUE(state.problems.empty()) << where << "\ncheck: " << state.problems.front();
            if (state.sameContent(stateBefore)) {
                ++asBefore;
            } else if (state.sameContent(stateAfter)) {
                ++asAfter;
            } else {
                EXPECT_TRUE(op.resumable) << where << "\nagainst before: " << describeDifference(state, stateBefore)
                                          << "\nagainst after: " << describeDifference(state, stateAfter);
                const Ending again = runKillable(words(run, op.command), 0, count, log);
                EXPECT_EQ(again.exitCode, 0) << where << readLog(log);
                const DatabaseState rerun = readDatabase(real, database(run));
                EXPECT_TRUE(rerun.sameContent(stateAfter)) << where << "\n" << describeDifference(rerun, stateAfter);
                ++finished;
            }
            if (!also(run).empty()) {
                // A backup or history database cut short is finished by `check`, leaving its files
                // under their own names for a restore by hand.
                runCommand(real, { "check", also(run) });
                for (const auto& entry : fs::directory_iterator(run)) {
                    const std::string name = entry.path().filename().string();
                    const bool temporary = !name.empty() && (name.back() == '~' || name.back() == '-');
                    EXPECT_FALSE(temporary && name.rfind(fs::path(also(run)).filename().string() + ".", 0) == 0)
                        << name << " left after check: " << where;
                }
                const DatabaseState copy = readDatabase(real, also(run));
                EXPECT_TRUE(sameState(copy, alsoBefore) || sameState(copy, alsoAfter))
                    << "the other database is neither the old one nor the new one: " << where;
            }
            if (HasFailure())
                return;
        }
        // The figures of RELIABILITY.md.
        std::cout << "[kill] " << op.name << ": " << points << " kills, as before " << asBefore << ", as after "
                  << asAfter << ", finished by a re-run " << finished << ", violations 0\n";
    }

    INSTANTIATE_TEST_SUITE_P(Killed, KillCampaignTest, ::testing::ValuesIn(writingOperations()),
                             [](const ::testing::TestParamInfo<WritingOperation>& info) {
                                 std::string name;
                                 for (char c : info.param.name)
                                     name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                                 return name;
                             });

} // namespace
} // namespace kestrava::test
