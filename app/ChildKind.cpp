/*
 * Maps each kind of child window to its settings section, caption, menu number and activating
 * command. The switches have no default label, so a compiler that warns about unhandled
 * enumerators can point to each of them when a kind is added; the returns after them serve values
 * outside the enumeration.
 */
#include "ChildKind.h"

#include "resources/CommandIds.h"

namespace kestrava {

std::string frameName(ChildKind kind)
{
    // These names are keys in the saved settings and may differ from the caption, as "AccountSum
    // Window" does from "Account Summaries". Renaming one cuts the window off from the placement
    // saved under the old key.
    switch (kind) {
    case ChildKind::AccountBook:
        return "Account Book Window";
    case ChildKind::AccountSummaries:
        return "AccountSum Window";
    case ChildKind::NetWorth:
        return "NetWorth Window";
    case ChildKind::Graphs:
        return "Graph Window";
    case ChildKind::SearchResults:
        return "Search Results";
    }
    return "Window size";
}

std::string childTitle(ChildKind kind)
{
    switch (kind) {
    case ChildKind::AccountBook:
        return "Account Book";
    case ChildKind::AccountSummaries:
        return "Account Summaries";
    case ChildKind::NetWorth:
        return "NetWorth";
    case ChildKind::Graphs:
        return "Graphs";
    case ChildKind::SearchResults:
        return "Search Results";
    }
    return {};
}

int menuNumber(ChildKind kind)
{
    switch (kind) {
    case ChildKind::AccountBook:
        return 3;
    case ChildKind::AccountSummaries:
        return 121;
    case ChildKind::NetWorth:
        return 134;
    case ChildKind::Graphs:
        return 160;
    case ChildKind::SearchResults:
        return 206;
    }
    return 2;
}

int activateCommand(ChildKind kind)
{
    switch (kind) {
    case ChildKind::AccountBook:
        return cmd::WindowAccountBook;
    case ChildKind::AccountSummaries:
        return cmd::WindowAccountSummaries;
    case ChildKind::NetWorth:
        return cmd::WindowNetWorth;
    case ChildKind::Graphs:
        return cmd::WindowGraphs;
    case ChildKind::SearchResults:
        return cmd::WindowSearchResults;
    }
    return 0;
}

} // namespace kestrava
