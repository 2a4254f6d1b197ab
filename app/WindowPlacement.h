#pragma once

#include <string>

namespace kestrava {

class SettingsStore;

/// A window's normal-state rectangle (left, top, right, bottom) and show state, as kept in the
/// user settings under the window's section.
struct WindowPlacement
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool minimized = false; ///< "icon"
    bool maximized = false; ///< "max"; for a minimized window: restore to maximized
    bool toolbar = true; ///< "tool"
    bool statusBar = true; ///< "status"

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const WindowPlacement&) const = default;
};

/// "%04d %04d %04d %04d" of the rectangle.
std::string formatPlacementRect(const WindowPlacement& placement);
/// Reads the four numbers at character positions 0, 5, 10 and 15 of the text (as atoi would).
void parsePlacementRect(const std::string& text, WindowPlacement& placement);

/// The main window: (0, 0)-(800, 600), normal, toolbar and status bar shown, unless "Main Window" says otherwise.
WindowPlacement readMainPlacement(const SettingsStore& store);
void writeMainPlacement(SettingsStore& store, const WindowPlacement& placement);

/// A child window under its frame name: (0, 0)-(640, 480) maximized when nothing is saved; the
/// search results window always opens that way, although it is saved like the others.
WindowPlacement readChildPlacement(const SettingsStore& store, const std::string& frameName);
/// Writes "Rect", "icon" and "max"; "tool" and "status" only for a frame that has those bars.
void writeChildPlacement(SettingsStore& store, const std::string& frameName, const WindowPlacement& placement,
                         bool hasBars = false);

} // namespace kestrava
