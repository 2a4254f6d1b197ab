#pragma once

#include "ChildKind.h"

namespace kestrava {

/// What a click on a child window's close button does.
struct CloseDecision
{
    enum class Action
    {
        Close,
        Minimize,
        ActivateOther
    };
    Action action = Action::Close;
    /// The window brought to the front for ActivateOther.
    ChildKind other = ChildKind::AccountBook;

    bool operator==(const CloseDecision&) const = default;
};

/// The four standard windows never close while the database is open: a normal one is minimized,
/// a maximized one stays and hands the front to its partner. Search results close normally.
CloseDecision decideChildClose(ChildKind kind, bool maximized);

} // namespace kestrava
