#pragma once

#include <array>
#include <string>

namespace kestrava {

/// The five kinds of child window of the open database; at most one of each exists.
enum class ChildKind
{
    AccountBook,
    AccountSummaries,
    NetWorth,
    Graphs,
    SearchResults
};

constexpr std::array<ChildKind, 5> kAllChildKinds
    = { ChildKind::AccountBook, ChildKind::AccountSummaries, ChildKind::NetWorth, ChildKind::Graphs,
        ChildKind::SearchResults };

/// The settings section that keeps the window's placement.
std::string frameName(ChildKind kind);
/// The caption of the window.
std::string childTitle(ChildKind kind);
/// The number of the menu bar shown while the window is active (3, 121, 134, 160, 206).
int menuNumber(ChildKind kind);
/// The Window-menu command that brings the window to the front.
int activateCommand(ChildKind kind);

} // namespace kestrava
