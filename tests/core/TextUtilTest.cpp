#include "core/TextUtil.h"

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
    EXPECT_EQ(findNoCase("aAb", "AB"), 1u);
}

TEST(TextUtil, Utf8)
{
    const std::string euro = "\xE2\x82\xAC"
                             "5 M\xC3\xA4r";
    EXPECT_EQ(utf8Length(euro), 6u);
    EXPECT_EQ(utf8Left(euro, 1), "\xE2\x82\xAC");
    EXPECT_EQ(utf8Encode(utf8Decode(euro)), euro);
    EXPECT_EQ(utf8Decode("\xC3").size(), 1u); // a cut-off sequence is kept, not dropped
}
