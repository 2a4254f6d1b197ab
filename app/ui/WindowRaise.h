#pragma once

namespace kestrava {

/// Asks the X11 window manager to bring the top-level windows of another process of this desktop to
/// the front (restoring them when minimized). False where there is no X11 connection or no window of
/// that process.
bool raiseWindowsOfProcess(long long pid);

} // namespace kestrava
