/*
 * Checks how window positions and states are turned into settings and back. The rectangle is
 * stored as a text of four numbers and the states as separate entries. The main window and the
 * child windows have different defaults, and the search results window ignores its stored
 * placement when it is read.
 */
#include "app/WindowPlacement.h"
#include "core/SettingsStore.h"

#include <gtest/gtest.h>

namespace kestrava {
namespace {

    TEST(WindowPlacementTest, MainWindowWithoutSettings)
    {
        MemorySettingsStore store;
        const WindowPlacement placement = readMainPlacement(store);
        EXPECT_EQ(placement, (WindowPlacement { 0, 0, 800, 600, false, false, true, true }));
    }

    TEST(WindowPlacementTest, RectTextIsReadAtFixedPositions)
    {
        WindowPlacement placement;
        parsePlacementRect("0010 0020 0810 0620", placement);
        EXPECT_EQ(formatPlacementRect(placement), "0010 0020 0810 0620");
        // The minus sign takes one of the four places of the field, so -5 is written as "-005".
        parsePlacementRect("-005 0020 1000 0700", placement);
        EXPECT_EQ(placement.left, -5);
        // A short text gives 0 for the numbers it does not reach.
        parsePlacementRect("0100 0200", placement);
        EXPECT_EQ(placement.left, 100);
        EXPECT_EQ(placement.top, 200);
        EXPECT_EQ(placement.right, 0);
        EXPECT_EQ(placement.bottom, 0);
        // Wider numbers shift the fields: each is read where it is expected.
        parsePlacementRect("12345 0020 0030 0040", placement);
        EXPECT_EQ(placement.left, 12345);
        EXPECT_EQ(placement.top, 20);
    }

    TEST(WindowPlacementTest, MaximizedMainWindowKeepsItsNormalRect)
    {
        MemorySettingsStore store;
        // The numbers are left, top, right and bottom, not a width and height: this window is 1000
        // wide and 700 high.
        WindowPlacement saved { 30, 40, 1030, 740 };
        saved.maximized = true;
        saved.toolbar = false;
        writeMainPlacement(store, saved);
        EXPECT_EQ(store.getString("Main Window", "Rect", ""), "0030 0040 1030 0740");
        EXPECT_EQ(store.getInt("Main Window", "max", -1), 1);
        EXPECT_EQ(store.getInt("Main Window", "tool", -1), 0);
        EXPECT_EQ(readMainPlacement(store), saved);
    }

    TEST(WindowPlacementTest, MinimizedMainWindowIsSavedAsNotMaximized)
    {
        MemorySettingsStore store;
        WindowPlacement saved { 0, 0, 800, 600 };
        saved.minimized = true;
        // With both flags set, minimized takes precedence and "max" is stored as 0, so the window
        // does not come back maximized.
        saved.maximized = true;
        writeMainPlacement(store, saved);
        EXPECT_EQ(store.getInt("Main Window", "max", -1), 0);
    }

    TEST(WindowPlacementTest, ChildDefaultsToMaximized640x480)
    {
        MemorySettingsStore store;
        const WindowPlacement placement = readChildPlacement(store, "Graph Window");
        // Unlike the main window, a child without settings starts maximized; that is the sixth
        // value.
        EXPECT_EQ(placement, (WindowPlacement { 0, 0, 640, 480, false, true, true, true }));
    }

    TEST(WindowPlacementTest, ChildRoundTripsEveryState)
    {
        const WindowPlacement states[] = {
            { 5, 6, 405, 306, false, false },
            { 5, 6, 405, 306, false, true },
            { 5, 6, 405, 306, true, false },
            { 5, 6, 405, 306, true, true },
        };
        for (const WindowPlacement& saved : states) {
            // A new store for each state keeps entries of the previous round from hiding one that
            // was not written.
            MemorySettingsStore store;
            writeChildPlacement(store, "NetWorth Window", saved);
            EXPECT_FALSE(store.contains("NetWorth Window", "tool"));
            EXPECT_EQ(readChildPlacement(store, "NetWorth Window"), saved);
        }
    }

    TEST(WindowPlacementTest, SearchResultsAlwaysOpenMaximizedAtTheDefaultSize)
    {
        MemorySettingsStore store;
        writeChildPlacement(store, "Search Results", { 5, 6, 405, 306, false, false });
        EXPECT_EQ(store.getString("Search Results", "Rect", ""), "0005 0006 0405 0306");
        // The rectangle and the state were written, as the line above shows, but reading gives 640
        // by 480 and maximized all the same.
        EXPECT_EQ(readChildPlacement(store, "Search Results"), (WindowPlacement { 0, 0, 640, 480, false, true }));
    }

} // namespace
} // namespace kestrava
