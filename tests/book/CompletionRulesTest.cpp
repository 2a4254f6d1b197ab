/*
 * Checks how typed text is matched against a list of entries, and how a list of recent texts is
 * kept and stored. The completion functions take everything they need as arguments, so no book is
 * involved. The saved items go through a MemorySettingsStore, where the tests read the written
 * values directly.
 */
#include "book/CompletionRules.h"
#include "book/SavedItems.h"

#include "core/SettingsStore.h"

#include <gtest/gtest.h>

namespace kestrava {
namespace {

    // The expected results are indexes into this list, counted from 0, so adding or moving a name
    // changes them.
    const std::vector<std::string> kAccounts = { "SPLIT", "Checking", "Groceries", "Gas", "Gifts", "BUDGET" };

    TEST(CompletionRulesTest, CompletesWithTheRestOfTheFirstEntryKeepingTheTypedCase)
    {
        // Three characters after two means that the text grew, which allows a completion. Only the
        // letters after the typed part are returned, so "gro" keeps its small g.
        const Completion c = CompletionRules::complete(kAccounts, "gro", true, 3, 2);
        EXPECT_EQ(c.entry, 2);
        EXPECT_EQ("gro" + c.rest, "groceries");
        EXPECT_EQ(c.rest, "ceries");
    }

    TEST(CompletionRulesTest, DoesNotCompleteWhenTheTextDidNotGrowOrTheCaretIsInside)
    {
        struct Case
        {
            const char* typed;
            bool caretAtEnd;
            std::size_t length, previous;
        };
        // Backspace after a completion leaves "gro" (3 after 3); deleting further shrinks; caret inside.
        for (const Case& c : { Case { "gro", true, 3, 3 }, Case { "gr", true, 2, 3 }, Case { "gro", false, 3, 2 },
                               Case { "", true, 0, 0 }, Case { "zz", true, 2, 1 } }) {
            // The last two cases fail for other reasons: one text is empty, and "zz" did grow but
            // begins no entry.
            EXPECT_EQ(CompletionRules::complete(kAccounts, c.typed, c.caretAtEnd, c.length, c.previous).entry, -1)
                << c.typed;
        }
    }

    TEST(CompletionRulesTest, UpAndDownWalkTheEntriesThatBeginWithTheTypedPart)
    {
        // "g" matches Groceries (2), Gas (3), Gifts (4).
        EXPECT_EQ(CompletionRules::nextMatch(kAccounts, "g", 2), 3);
        EXPECT_EQ(CompletionRules::nextMatch(kAccounts, "g", 4), 2); // wraps to the list start
        EXPECT_EQ(CompletionRules::previousMatch(kAccounts, "g", 4), 3);
        EXPECT_EQ(CompletionRules::previousMatch(kAccounts, "g", 2), 2); // nothing earlier: stays
        EXPECT_EQ(CompletionRules::nextMatch(kAccounts, "gro", 2), 2); // the only one
    }

    TEST(SavedItemsTest, RememberMovesTheTextToTheFrontIgnoringCase)
    {
        SavedItems items("SavedItems");
        items.setItems({ "Rent", "Groceries", "Fuel" });
        EXPECT_TRUE(items.remember("groceries"));
        // The old spelling is replaced by the new one, so the list still holds three texts.
        EXPECT_EQ(items.items(), (std::vector<std::string> { "groceries", "Rent", "Fuel" }));
        EXPECT_FALSE(items.remember(""));
        SavedItems unnamed("");
        EXPECT_FALSE(unnamed.remember("x"));
        EXPECT_TRUE(unnamed.items().empty());
    }

    TEST(SavedItemsTest, AtMost150AreWrittenAndReadBackNewestFirst)
    {
        MemorySettingsStore settings;
        SavedItems items("SavedItems");
        for (int i = 1; i <= 151; ++i)
            items.remember("item " + std::to_string(i));
        items.save(settings);
        // Item1 is the newest. Counting back from 151, Item150 holds number 2, and number 1 is the
        // one left out.
        EXPECT_EQ(settings.getString("SavedItems", "Item1", ""), "item 151");
        EXPECT_EQ(settings.getString("SavedItems", "Item150", ""), "item 2");
        EXPECT_FALSE(settings.contains("SavedItems", "Item151"));

        SavedItems loaded("SavedItems");
        loaded.load(settings);
        ASSERT_EQ(loaded.items().size(), 150u);
        EXPECT_EQ(loaded.items().front(), "item 151");
    }

    TEST(SavedItemsTest, ReadingStopsAtTheFirstMissingValueAndEmptyEntriesAreSkipped)
    {
        MemorySettingsStore settings;
        settings.setString("SavedItems", "Item1", "a");
        // Item2 is missing, so reading ends there and this value is not reached.
        settings.setString("SavedItems", "Item3", "c");
        SavedItems items("SavedItems");
        items.load(settings);
        EXPECT_EQ(items.items(), std::vector<std::string> { "a" });

        items.setItems({ "x", "", "y" });
        items.save(settings);
        // Skipping the empty text moves "y" up to Item2, which leaves no gap to stop a later load.
        // The "c" stored earlier under Item3 is removed by the save.
        EXPECT_EQ(settings.getString("SavedItems", "Item2", ""), "y");
        EXPECT_FALSE(settings.contains("SavedItems", "Item3"));
    }

} // namespace
} // namespace kestrava
