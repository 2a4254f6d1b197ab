/*
 * Decides what a close click does from the window's kind and whether it is maximized; search
 * results are settled first, so their maximized state plays no part.
 */
#include "ClosingRules.h"

namespace kestrava {

CloseDecision decideChildClose(ChildKind kind, bool maximized)
{
    using Action = CloseDecision::Action;
    if (kind == ChildKind::SearchResults)
        return { Action::Close, kind };
    if (!maximized)
        return { Action::Minimize, kind };
    switch (kind) {
    case ChildKind::AccountBook:
    case ChildKind::NetWorth:
        return { Action::ActivateOther, ChildKind::AccountSummaries };
    case ChildKind::AccountSummaries:
    case ChildKind::Graphs:
        return { Action::ActivateOther, ChildKind::AccountBook };
    // Already answered above; the label only keeps the switch complete.
    case ChildKind::SearchResults:
        break;
    }
    return { Action::Close, kind };
}

} // namespace kestrava
