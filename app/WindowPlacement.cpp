/*
 * Turns window rectangles into fixed-column text and back, and moves them with the show state and
 * bar flags between a settings section and a WindowPlacement. The readers start from default
 * values that saved entries replace, so an empty store still gives a usable placement. The main
 * window and the child windows treat the saved show state differently.
 */
#include "WindowPlacement.h"

#include "core/SettingsStore.h"

#include <cstdio>
#include <cstdlib>

namespace kestrava {

namespace {

    const char* const kMainSection = "Main Window";

    // A position at or past the end of the text gives 0; otherwise atoi stops at the space after
    // the number.
    int numberAt(const std::string& text, std::size_t position)
    {
        return position < text.size() ? std::atoi(text.c_str() + position) : 0;
    }

} // namespace

std::string formatPlacementRect(const WindowPlacement& placement)
{
    char text[64];
    // Numbers from -999 to 9999 take exactly four characters, so they start at the columns
    // parsePlacementRect reads: 10, 20, 810, 620 gives "0010 0020 0810 0620".
    std::snprintf(text, sizeof text, "%04d %04d %04d %04d", placement.left, placement.top, placement.right,
                  placement.bottom);
    return text;
}

void parsePlacementRect(const std::string& text, WindowPlacement& placement)
{
    placement.left = numberAt(text, 0);
    placement.top = numberAt(text, 5);
    placement.right = numberAt(text, 10);
    placement.bottom = numberAt(text, 15);
}

WindowPlacement readMainPlacement(const SettingsStore& store)
{
    WindowPlacement placement { 0, 0, 800, 600 };
    const std::string rect = store.getString(kMainSection, "Rect", "");
    if (!rect.empty()) {
        parsePlacementRect(rect, placement);
        placement.maximized = store.getInt(kMainSection, "max", 0) != 0;
    }
    placement.toolbar = store.getInt(kMainSection, "tool", 1) != 0;
    placement.statusBar = store.getInt(kMainSection, "status", 1) != 0;
    return placement;
}

void writeMainPlacement(SettingsStore& store, const WindowPlacement& placement)
{
    store.setString(kMainSection, "Rect", formatPlacementRect(placement));
    // The main section has no entry for minimized, so a main window saved while minimized comes
    // back normal.
    store.setInt(kMainSection, "max", placement.maximized && !placement.minimized ? 1 : 0);
    store.setInt(kMainSection, "tool", placement.toolbar ? 1 : 0);
    store.setInt(kMainSection, "status", placement.statusBar ? 1 : 0);
}

WindowPlacement readChildPlacement(const SettingsStore& store, const std::string& frameName)
{
    WindowPlacement placement { 0, 0, 640, 480 };
    const std::string rect = store.getString(frameName, "Rect", "");
    if (!rect.empty() && frameName != "Search Results") {
        parsePlacementRect(rect, placement);
        placement.minimized = store.getInt(frameName, "icon", 0) != 0;
        placement.maximized = store.getInt(frameName, "max", 0) != 0;
    } else {
        // Restoring such a window from maximized gives the 640 by 480 rectangle set above.
        placement.maximized = true;
    }
    placement.toolbar = store.getInt(frameName, "tool", 1) != 0;
    placement.statusBar = store.getInt(frameName, "status", 1) != 0;
    return placement;
}

void writeChildPlacement(SettingsStore& store, const std::string& frameName, const WindowPlacement& placement,
                         bool hasBars)
{
    store.setString(frameName, "Rect", formatPlacementRect(placement));
    store.setInt(frameName, "icon", placement.minimized ? 1 : 0);
    store.setInt(frameName, "max", placement.maximized ? 1 : 0);
    // Without bars, "tool" and "status" entries already stored stay as they are.
    if (hasBars) {
        store.setInt(frameName, "tool", placement.toolbar ? 1 : 0);
        store.setInt(frameName, "status", placement.statusBar ? 1 : 0);
    }
}

} // namespace kestrava
