/*
 * Exercises the text helpers: trimming, case-blind search, counting and cutting UTF-8 by
 * character, and moving between Windows-1252 and UTF-8. Stored fields may hold either encoding, so
 * the later tests follow a text from its stored bytes to the shown form and back. Cuts must never
 * split a character, and bytes that are no valid UTF-8 are read as Windows-1252.
 */
#include "core/TextUtil.h"
#include "tests/support/FieldWidthTexts.h"

#include <cstring>
#include <optional>

#include <gtest/gtest.h>

using namespace kestrava;

TEST(TextUtil, TrimFunctions)
{
    std::string text = "  Groceries \r\n ";
    trimEnd(text);
    EXPECT_EQ(text, "  Groceries");
    EXPECT_EQ(skipSpaces(text), "Groceries");
    EXPECT_EQ(skipSpaces("\tx"), "\tx"); // only spaces are skipped
    EXPECT_EQ(skipSpaces("   "), "");
    EXPECT_EQ(trim("  a b \n"), "a b");
    EXPECT_EQ(trim(" \r\n"), "");
}

// Carriage return and line feed count as blank, but a tab does not, just as skipSpaces leaves a
// tab standing.
TEST(TextUtil, IsBlank)
{
    EXPECT_TRUE(isBlank(""));
    EXPECT_TRUE(isBlank(" \r\n "));
    EXPECT_FALSE(isBlank(" x "));
    EXPECT_FALSE(isBlank("\t"));
}

TEST(TextUtil, FindNoCase)
{
    EXPECT_EQ(findNoCase("Weekly Groceries", "GROC"), 7u);
    EXPECT_EQ(findNoCase("abc", ""), 0u);
    EXPECT_EQ(findNoCase("abc", "abcd"), std::string_view::npos);
    EXPECT_EQ(findNoCase("", "a"), std::string_view::npos);
    // The match fails at 0, where the second letter is A and not B, so the search has to start
    // again one character on.
    EXPECT_EQ(findNoCase("aAb", "AB"), 1u);
}

TEST(TextUtil, Utf8)
{
    // Nine bytes but six characters: the euro sign takes three bytes and the a-umlaut two. The
    // literal is split because a hex escape would otherwise swallow the digit 5 that follows it.
    const std::string euro = "\xE2\x82\xAC"
                             "5 M\xC3\xA4r";
    EXPECT_EQ(utf8Length(euro), 6u);
    EXPECT_EQ(utf8Left(euro, 1), "\xE2\x82\xAC");
    EXPECT_EQ(utf8Encode(utf8Decode(euro)), euro);
    EXPECT_EQ(utf8Decode("\xC3").size(), 1u); // a cut-off sequence is kept, not dropped
}

TEST(TextUtil, FieldsAreCutAtCharacterBoundaries)
{
    for (const std::size_t width : { std::size_t(25), std::size_t(60), std::size_t(24), std::size_t(39) }) {
        for (const test::FieldWidthText& c : test::fieldWidthTexts(width)) {
            SCOPED_TRACE(c.label + " in " + std::to_string(width));
            char field[64] = {};
            // The size passed includes the terminator, so the widest case, 60, uses 61 of the 64
            // bytes.
            copyToField(field, width + 1, c.text);
            const std::string stored(field);
            EXPECT_TRUE(isValidUtf8(stored));
            EXPECT_LE(stored.size(), width);
            EXPECT_EQ(c.text.compare(0, stored.size(), stored), 0);
            // The expected loss is measured on the first character, so the sample texts past the
            // width must begin and end with characters of equal byte length.
            const bool past = c.label.find("past") != std::string::npos;
            // At the width the whole text is kept; one past it, exactly the last character goes.
            EXPECT_EQ(stored.size(), past ? c.text.size() - utf8Left(c.text, 1).size() : c.text.size());
        }
    }
}

TEST(TextUtil, StoredTextsDecodeAsUtf8ElseWindows1252)
{
    struct Case
    {
        const char* name;
        std::string stored;
        std::string shown;
    };
    const Case cases[] = {
        { "ASCII", "Groceries", "Groceries" },
        { "UTF-8 kept", "D\xC3\xA9penses caf\xC3\xA9", "Dépenses café" },
        { "ISO-8859-1 letters", "D\xE9penses caf\xE9", "Dépenses café" },
        { "Windows-1252 0x80-0x9F",
          "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E"
          "\x9F",
          "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ" },
        // The five bytes the code page leaves undefined are kept as the controls of their number.
        { "undefined bytes", "a\x81\x8D\x8F\x90\x9D", "a\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D" },
        // A UTF-8 sequence cut short makes the whole field 8-bit text.
        { "cut UTF-8", "Caf\xC3", "CafÃ" },
        { "overlong form", "\xC0\xAF", "À¯" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodedText(c.stored), c.shown);
        EXPECT_TRUE(isValidUtf8(decodedText(c.stored)));
        std::string buffer;
        EXPECT_EQ(decodedText(c.stored, buffer), c.shown);
        char field[40] = {};
        // Copying at most 39 bytes into the zeroed field leaves a terminator; the longest case has
        // 27.
        std::memcpy(field, c.stored.data(), std::min(c.stored.size(), sizeof field - 1));
        EXPECT_EQ(shownText(field), c.shown);
    }
}

TEST(TextUtil, AnUnchangedShownTextKeepsTheStoredBytes)
{
    char field[26] = {};
    // The 12 bytes do not include a terminator; the zeroed field supplies it.
    std::memcpy(field, "Caf\xE9 du coin", 12);
    storeShownText(field, "Café du coin");
    EXPECT_EQ(std::string(field), "Caf\xE9 du coin");
    // A changed text is stored as UTF-8, so the accented letter grows from the single byte E9 to
    // C3 A9.
    storeShownText(field, "Café du port");
    EXPECT_EQ(std::string(field), "Café du port");
}

TEST(TextUtil, Utf8TextsInTheWindowsCodePage)
{
    const std::string every = [] {
        std::string bytes;
        // Zero is left out, which gives 255 bytes, the five undefined ones among them.
        for (int c = 1; c < 256; ++c)
            bytes += char(c);
        return bytes;
    }();
    // Every byte decodes and comes back as itself.
    EXPECT_EQ(utf8ToWindows1252(windows1252ToUtf8(every)), every);
    EXPECT_EQ(utf8ToWindows1252("Crêperie – Noël"), std::optional<std::string>("Cr\xEAperie \x96 No\xEBl"));
    EXPECT_EQ(utf8ToWindows1252("電話"), std::nullopt);
    EXPECT_EQ(utf8ToWindows1252("\xC2\x80"), std::nullopt); // U+0080 is no letter of the code page
    EXPECT_EQ(utf8ToWindows1252("Caf\xE9"), std::nullopt); // not UTF-8
}
