/*
 * Checks the rule that decides what becomes of a child window when it is asked to close, and the
 * fixed names and menu numbers of the window kinds. The four standard kinds do not close: a
 * maximized one hands the front to another kind, and one that is not maximized is minimized.
 * Search results close in either state.
 */
#include "app/ClosingRules.h"

#include <gtest/gtest.h>

namespace kestrava {
namespace {

    using Action = CloseDecision::Action;

    struct Case
    {
        ChildKind kind;
        bool maximized;
        // The whole decision is compared, kind included: ActivateOther carries the window to bring
        // forward, while Minimize repeats the kind that was asked to close.
        CloseDecision expected;
    };

    TEST(ClosingRulesTest, StandardWindowsNeverClose)
    {
        const Case cases[] = {
            { ChildKind::AccountBook, true, { Action::ActivateOther, ChildKind::AccountSummaries } },
            { ChildKind::AccountSummaries, true, { Action::ActivateOther, ChildKind::AccountBook } },
            { ChildKind::Graphs, true, { Action::ActivateOther, ChildKind::AccountBook } },
            { ChildKind::NetWorth, true, { Action::ActivateOther, ChildKind::AccountSummaries } },
            { ChildKind::AccountBook, false, { Action::Minimize, ChildKind::AccountBook } },
            { ChildKind::AccountSummaries, false, { Action::Minimize, ChildKind::AccountSummaries } },
            { ChildKind::Graphs, false, { Action::Minimize, ChildKind::Graphs } },
            { ChildKind::NetWorth, false, { Action::Minimize, ChildKind::NetWorth } },
        };
        for (const Case& c : cases)
            EXPECT_EQ(decideChildClose(c.kind, c.maximized), c.expected) << frameName(c.kind) << ' ' << c.maximized;
    }

    TEST(ClosingRulesTest, SearchResultsCloseInAnyState)
    {
        EXPECT_EQ(decideChildClose(ChildKind::SearchResults, true).action, Action::Close);
        EXPECT_EQ(decideChildClose(ChildKind::SearchResults, false).action, Action::Close);
    }

    TEST(ClosingRulesTest, FrameNamesAndMenus)
    {
        // The window placement tests use such names as settings sections, for example "Graph
        // Window", so a changed name would no longer find a placement stored under the old one.
        EXPECT_EQ(frameName(ChildKind::AccountBook), "Account Book Window");
        EXPECT_EQ(frameName(ChildKind::AccountSummaries), "AccountSum Window");
        EXPECT_EQ(frameName(ChildKind::NetWorth), "NetWorth Window");
        EXPECT_EQ(frameName(ChildKind::Graphs), "Graph Window");
        EXPECT_EQ(frameName(ChildKind::SearchResults), "Search Results");
        EXPECT_EQ(menuNumber(ChildKind::AccountBook), 3);
        EXPECT_EQ(menuNumber(ChildKind::AccountSummaries), 121);
        EXPECT_EQ(menuNumber(ChildKind::NetWorth), 134);
        EXPECT_EQ(menuNumber(ChildKind::Graphs), 160);
        EXPECT_EQ(menuNumber(ChildKind::SearchResults), 206);
    }

} // namespace
} // namespace kestrava
