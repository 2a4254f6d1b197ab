#include "WritingOperations.h"

#include "tests/support/DatabaseState.h"
#include "tests/support/SimulatedDisk.h"

#include <gtest/gtest.h>

#include <iostream>
#include <set>

namespace kestrava::test {
namespace {

    /// Power losses at every change of the files during a day's work (entries, a split, changes,
    /// deletions, account changes, an optimize, a backup): unsynced writes are dropped, reordered
    /// or torn. Every database found afterwards must open, the check must name any damage, and
    /// nothing that had reached the disk with a sync may be missing.
    TEST(PowerLossTest, NoCrashLosesASyncedWriteAndEveryDatabaseOpens)
    {
        SimulatedDisk disk;
        startingDatabase(disk);
        disk.syncFolder(kCampaignFolder);

        struct Crash
        {
            MemoryFileSystem synced; ///< only what was synced
            MemoryFileSystem crashed; ///< with a random part of the rest
            std::string during;
            std::string also; ///< the other database the operation writes (a history database)
        };
        std::vector<Crash> crashes;
        std::mt19937 random(20051215);
        std::string during, also;
        disk.onChange = [&] {
            // Two crash images per change: every moment is tried, with different luck.
            for (int i = 0; i < 2; ++i)
                crashes.push_back({ disk.crash(random, true), disk.crash(random, false), during, also });
        };
        // Every version each record had at the end of a command: a crash may keep any later one.
        std::map<int, std::set<std::string>> versions;
        auto remember = [&] {
            const DatabaseState state = readDatabase(disk, kCampaignDatabase);
            for (const auto& [number, bytes] : state.transactions)
                versions[number].insert(bytes);
        };
        auto onChange = disk.onChange;
        disk.onChange = nullptr;
        remember();
        disk.onChange = onChange;
        for (const WritingOperation& op : writingOperations()) {
            also = op.alsoWrites.empty() ? std::string() : expand({ op.alsoWrites }).front();
            for (auto command : op.setup) {
                during = op.name + " (setup)";
                runCommand(disk, expand(command));
                // A record a setup creates may be deleted by the operation itself.
                disk.onChange = nullptr;
                remember();
                disk.onChange = onChange;
            }
            during = op.name;
            const CommandResult result = runCommand(disk, expand(op.command));
            EXPECT_EQ(result.exitCode, 0) << op.name << ": " << result.err;
            disk.onChange = nullptr;
            remember();
            disk.onChange = onChange;
        }
        disk.onChange = nullptr;
        // Numbers deleted by some command: a crash may already have removed them.
        std::set<int> deleted, deletedAccounts;
        const DatabaseState last = readDatabase(disk, kCampaignDatabase);
        for (const auto& [number, seen] : versions)
            if (!last.transactions.count(number))
                deleted.insert(number);
        for (Crash& crash : crashes)
            for (const auto& [number, bytes] : readDatabase(crash.synced, kCampaignDatabase).accounts)
                if (!last.accounts.count(number))
                    deletedAccounts.insert(number);

        int opened = 0, clean = 0, damaged = 0, lost = 0;
        for (Crash& crash : crashes) {
            const DatabaseState synced = readDatabase(crash.synced, kCampaignDatabase);
            const DatabaseState found = readDatabase(crash.crashed, kCampaignDatabase);
            ASSERT_TRUE(synced.opened) << crash.during;
            EXPECT_TRUE(found.opened) << crash.during << ": "
                                      << (found.messages.empty() ? std::string() : found.messages.front());
            if (!found.opened)
                continue;
            ++opened;
            (found.problems.empty() ? clean : damaged) += 1;
            // A purge moves records into a history database: found there, they are not lost.
            const DatabaseState history
                = crash.also.empty() ? DatabaseState {} : readDatabase(crash.crashed, crash.also);
            for (const auto& [number, bytes] : synced.transactions) {
                auto it = found.transactions.find(number);
                if (it == found.transactions.end() && history.transactions.count(number))
                    continue;
                const bool kept = it != found.transactions.end()
                    && (it->second == bytes || versions[number].count(it->second) != 0);
                // A record deleted afterwards may be gone; every other one must be there.
                const bool deletedLater = it == found.transactions.end() && deleted.count(number) != 0;
                if (!kept && !deletedLater) {
                    ++lost;
                    ADD_FAILURE() << "transaction " << number << " synced before a crash during " << crash.during
                                  << " is " << (it == found.transactions.end() ? "missing" : "changed");
                }
            }
            for (const auto& [number, bytes] : synced.accounts)
                if (!found.accounts.count(number) && !deletedAccounts.count(number)) {
                    ++lost;
                    ADD_FAILURE() << "account " << number << " synced before a crash during " << crash.during
                                  << " is missing";
                }
        }
        std::cout << "[power loss] " << crashes.size() << " simulated crashes, " << opened << " opened, " << clean
                  << " checked clean, " << damaged << " with damage named by the check, " << lost
                  << " lost a synced write\n";
        EXPECT_EQ(lost, 0);
    }

} // namespace
} // namespace kestrava::test
