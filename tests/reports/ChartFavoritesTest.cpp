// The chart favourites in the account file header: add, overwrite, delete, move, reset, apply.
#include "reports/ChartFavorites.h"
#include "tests/core/LedgerFixture.h"
#include "tests/support/FieldWidthTexts.h"

#include <cstring>

namespace kestrava::test {
namespace {

    // Each test gets a new header held in memory, and favorites works on that same header, so a
    // test can change entries directly and read back what was stored. The save callback just
    // counts its calls in writes and reports success. header must stay declared before favorites,
    // because members are built in declaration order and favorites is handed the header.
    class ChartFavoritesTest : public LedgerFixture
    {
    protected:
        ChartFavoritesTest()
            : header(AccountFileHeader::forNewDatabase())
            , favorites(header, [this] {
                ++writes;
                return true;
            })
        {
        }

        std::vector<std::string> names() const
        {
            std::vector<std::string> list;
            for (const auto& f : favorites.listed())
                list.push_back(f.name);
            return list;
        }

        // The date range is given as text and p.from and p.to are left alone, so the dates a test
        // finds in the header must have been parsed from the text with formats.
        ChartParameters settings() const
        {
            ChartParameters p;
            p.rows = RowsExpenseAccounts;
            p.columns = ColumnsMonths;
            p.dates = DatesCustom;
            p.fromText = "15-Mar-05";
            p.toText = "10-Jun-05";
            p.expenseMode = ModeBudgeted;
            p.type = ChartType::Line;
            p.showLegend = false;
            return p;
        }

        // Adds from the current size up to count: on the eight defaults, fill(25) makes Chart 8 to
        // Chart 24. These names match no default, so no overwrite question comes up. A failed
        // ASSERT_GE leaves this helper but not the test that called it.
        void fill(int count)
        {
            for (int i = int(favorites.listed().size()); i < count; ++i)
                ASSERT_GE(favorites.add("Chart " + std::to_string(i), settings(), formats, ui), 0);
        }

        AccountFileHeader header;
        ChartFavorites favorites;
        int writes = 0;
        static constexpr const char* kOverwrite
            = "A Favorite by that name already exists, do you wish to overwrite it?";
    };

    TEST_F(ChartFavoritesTest, ANewDatabaseHasTheEightDefaults)
    {
        EXPECT_EQ(names(),
                  (std::vector<std::string> { "Amount Spent - This Year", "Amount Spent - Last Year",
                                              "Amount Budget - This Year", "Amount Budget - Last Year",
                                              "Budget vs Actual - Last Year", "Total Income - Year to date",
                                              "Income Accounts - Last Year", "Income vs Spent - Last Year" }));
    }

    TEST_F(ChartFavoritesTest, AddTakesTheFirstFreeEntryWithTheDialogSettings)
    {
        // The blanks round the name are dropped before it is stored. The defaults take entries 0
        // to 7, so the first free one is 8.
        EXPECT_EQ(favorites.add("  Spending by month  ", settings(), formats, ui), 8);
        const ChartFavorite& f = header.chart_favorites[8];
        EXPECT_STREQ(f.name, "Spending by month");
        EXPECT_EQ(f.rows, RowsExpenseAccounts);
        EXPECT_EQ(f.columns, ColumnsMonths);
        EXPECT_EQ(f.dates, DatesCustom);
        EXPECT_EQ(f.from, day(2005, 3, 15, 0));
        // The last day is stored whole, as the chart reads its To date.
        EXPECT_EQ(f.to, DateValue(secondsFromCivil(2005, 6, 10, 23, 59, 59)));
        EXPECT_EQ(f.expense_mode, ModeBudgeted);
        // The entry keeps plain numbers: ChartType::Line is stored as 0, and so is a hidden
        // legend.
        EXPECT_EQ(f.chart_type, 0);
        EXPECT_EQ(f.show_legend, 0);
        EXPECT_EQ(writes, 1);
        // A name of blanks is empty once trimmed: add returns -1 and the count of writes stays at
        // 1.
        EXPECT_EQ(favorites.add("   ", settings(), formats, ui), -1);
        EXPECT_EQ(writes, 1);
    }

    TEST_F(ChartFavoritesTest, AnExistingNameIsOverwrittenOnlyWhenTheUserAgrees)
    {
        // Agreeing replaces the favourite where it stands, in entry 1, instead of taking a free
        // entry.
        ui.expectOkCancel(kOverwrite, true);
        EXPECT_EQ(favorites.add("Amount Spent - Last Year", settings(), formats, ui), 1);
        EXPECT_EQ(header.chart_favorites[1].rows, RowsExpenseAccounts);
        // Refusing does not cancel the add: the favourite goes to the next free entry, 8, and the
        // list then holds the same name twice.
        ui.expectOkCancel(kOverwrite, false);
        EXPECT_EQ(favorites.add("Amount Spent - Last Year", settings(), formats, ui), 8);
        // Both scripted questions must have been used up, so an add that did not ask fails here.
        EXPECT_TRUE(ui.scriptDone());
        EXPECT_EQ(names()[8], "Amount Spent - Last Year");
    }

    TEST_F(ChartFavoritesTest, NothingIsSavedWhenAll25AreTaken)
    {
        fill(25);
        // Taken after fill, whose 17 adds have written the header themselves, so that the refused
        // add is measured alone.
        const int before = writes;
        EXPECT_EQ(favorites.add("One more", settings(), formats, ui), -1);
        EXPECT_EQ(writes, before);
        EXPECT_EQ(favorites.listed().size(), 25u);
    }

    TEST_F(ChartFavoritesTest, ALongTitleKeepsIts79FirstCharacters)
    {
        // Eleven characters too long. In plain ASCII a character is one byte, so cutting by either
        // count gives the same result; the next test takes the wider characters.
        const std::string title(90, 'n');
        EXPECT_EQ(favorites.add(title, settings(), formats, ui), 8);
        EXPECT_EQ(favorites.nameOf(8), title.substr(0, 79));
    }

    TEST_F(ChartFavoritesTest, NamesOfEveryCharacterWidthAreCutAtACharacterBoundary)
    {
        for (const FieldWidthText& c : fieldWidthTexts(ChartFavorites::kNameLength)) {
            SCOPED_TRACE(c.label);
            const int entry = favorites.add(c.text, settings(), formats, ui);
            // Checked before entry is used as an index, since -1 would reach outside the array.
            ASSERT_GE(entry, 0);
            expectFitted(std::string(fieldText(header.chart_favorites[entry].name)), c.text, 79);
            // Taking it out again gives the next text the same list to start from and keeps the 25
            // entries from running out.
            ASSERT_TRUE(favorites.remove(entry));
        }
    }

    TEST_F(ChartFavoritesTest, ANameStoredInWindows1252IsShownAndMatchedAsItsLetters)
    {
        // Thirteen one-byte characters and the terminating zero make 14. The zero has to be copied
        // too: the default name in this entry is longer, and its tail would otherwise still be
        // part of the name.
        std::memcpy(header.chart_favorites[0].name, "D\xE9penses caf\xE9", 14);
        EXPECT_EQ(favorites.nameOf(0), "Dépenses café");
        EXPECT_EQ(names().front(), "Dépenses café");
        // The same name typed again is the same favourite: the user is asked before it is overwritten.
        ui.expectOkCancel(kOverwrite, true);
        EXPECT_EQ(favorites.add("Dépenses café", settings(), formats, ui), 0);
        EXPECT_TRUE(ui.scriptDone());
    }

    TEST_F(ChartFavoritesTest, DeleteMovesTheLaterOnesUpAndFreesTheLast)
    {
        fill(25);
        const std::string second = favorites.nameOf(1);
        ASSERT_TRUE(favorites.remove(0));
        EXPECT_EQ(favorites.listed().size(), 24u);
        EXPECT_EQ(favorites.nameOf(0), second);
        // With 24 left, index 24 is the entry that was freed, and its name reads as empty.
        EXPECT_EQ(favorites.nameOf(24), "");
    }

    TEST_F(ChartFavoritesTest, MovesSwapNeighboursAndWriteTheHeader)
    {
        const int before = writes;
        // The first entry has no neighbour above it, so the move is refused and the header is not
        // written.
        EXPECT_FALSE(favorites.moveUp(0));
        EXPECT_EQ(writes, before);
        EXPECT_TRUE(favorites.moveUp(1));
        EXPECT_EQ(favorites.nameOf(0), "Amount Spent - Last Year");
        EXPECT_EQ(writes, before + 1);
        EXPECT_TRUE(favorites.moveDown(0));
        EXPECT_EQ(favorites.nameOf(0), "Amount Spent - This Year");
        EXPECT_EQ(writes, before + 2);
        // Entry 8 exists in the header but is free, so the last favourite must not change places
        // with it.
        EXPECT_FALSE(favorites.moveDown(7)); // the last listed one
        EXPECT_EQ(writes, before + 2);
    }

    TEST_F(ChartFavoritesTest, ResetAsksFirst)
    {
        // Eight defaults and four custom ones, so that the count shows whether the reset took
        // place.
        fill(12);
        const char* question = "Do you wish to remove all custom favorites and Reset to the default list of favorites?";
        ui.expectOkCancel(question, false);
        EXPECT_FALSE(favorites.reset(ui));
        EXPECT_EQ(favorites.listed().size(), 12u);
        ui.expectOkCancel(question, true);
        EXPECT_TRUE(favorites.reset(ui));
        EXPECT_EQ(favorites.listed().size(), 8u);
    }

    TEST_F(ChartFavoritesTest, ApplyingRecomputesRelativeDatesFromToday)
    {
        // Dates from 1999 on a favourite that means last year: apply has to replace them, not hand
        // them back.
        header.chart_favorites[1].from = day(1999, 1, 1, 0);
        header.chart_favorites[1].to = day(1999, 12, 31, 0);
        const ChartParameters p = favorites.apply(1, clock.now(), formats);
        EXPECT_EQ(p.favoriteName, "Amount Spent - Last Year");
        EXPECT_EQ(p.from, DateValue(secondsFromCivil(2004, 1, 1)));
        EXPECT_EQ(p.to, DateValue(secondsFromCivil(2004, 12, 31, 23, 59, 59)));
        EXPECT_EQ(p.fromText, "01-Jan-04");
        EXPECT_EQ(p.toText, "31-Dec-04");
        // The recomputed date is written back to the entry in the header as well as returned.
        EXPECT_EQ(header.chart_favorites[1].from, p.from);
        EXPECT_EQ(p.type, ChartType::Pie);
        EXPECT_EQ(p.expenseMode, ModeSpent);

        // A custom range does not follow the clock: it comes back as it was saved.
        EXPECT_EQ(favorites.add("Custom", settings(), formats, ui), 8);
        const ChartParameters custom = favorites.apply(8, clock.now(), formats);
        EXPECT_EQ(custom.from, day(2005, 3, 15, 0));
        EXPECT_EQ(custom.toText, "10-Jun-05");
        EXPECT_EQ(custom.to, DateValue(secondsFromCivil(2005, 6, 10, 23, 59, 59)));
        EXPECT_EQ(custom.type, ChartType::Line);
        // One saved with its last day at midnight still covers that day.
        header.chart_favorites[8].to = day(2005, 6, 1, 0);
        EXPECT_EQ(favorites.apply(8, clock.now(), formats).to, DateValue(secondsFromCivil(2005, 6, 1, 23, 59, 59)));
    }

} // namespace
} // namespace kestrava::test
