/*
 * Checks the list of recently used files: it holds four paths, newest first, and survives a round
 * trip through the settings as File1, File2 and so on, with File1 the newest.
 */
#include "app/RecentFileList.h"
#include "core/SettingsStore.h"

#include <gtest/gtest.h>

namespace kestrava {
namespace {

    TEST(RecentFileListTest, KeepsFourNewestFirstWithoutRepeats)
    {
        RecentFileList list;
        for (const char* path : { "/a.trn", "/b.trn", "/c.trn", "/d.trn", "/e.trn" })
            list.add(path);
        EXPECT_EQ(list.paths(), (std::vector<std::string> { "/e.trn", "/d.trn", "/c.trn", "/b.trn" }));
        // A path already in the list moves to the front instead of appearing twice, and the other
        // three keep their order.
        list.add("/c.trn");
        EXPECT_EQ(list.paths(), (std::vector<std::string> { "/c.trn", "/e.trn", "/d.trn", "/b.trn" }));
    }

    TEST(RecentFileListTest, RoundTripsThroughTheSettings)
    {
        MemorySettingsStore store;
        RecentFileList list;
        list.add("/one.trn");
        list.add("/two.trn");
        list.save(store);
        EXPECT_EQ(store.getString("Recent File List", "File1", ""), "/two.trn");
        EXPECT_EQ(store.getString("Recent File List", "File2", ""), "/one.trn");
        EXPECT_FALSE(store.contains("Recent File List", "File3"));
        RecentFileList again;
        again.load(store);
        EXPECT_EQ(again.paths(), list.paths());
    }

} // namespace
} // namespace kestrava
