#pragma once

// Texts that fill a fixed field exactly and one character past it, in characters of each UTF-8
// width, and the check that what a door stored is the longest start of the typed text that fits.

#include "core/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrava::test {

struct FieldWidthText
{
    std::string label;
    std::string text;
};

/// For a field of `bytes` bytes of text: per character width (ASCII, "ö", "€", an emoji), the most
/// characters that fit and one more.
inline std::vector<FieldWidthText> fieldWidthTexts(std::size_t bytes)
{
    const std::pair<const char*, std::string> kinds[] = {
        { "ASCII", "a" },
        { "2-byte", "\xC3\xB6" },
        { "3-byte", "\xE2\x82\xAC" },
        { "4-byte", "\xF0\x9F\x98\x80" },
    };
    std::vector<FieldWidthText> out;
    for (const auto& [name, character] : kinds) {
        std::string fits;
        while (fits.size() + character.size() <= bytes)
            fits += character;
        out.push_back({ std::string(name) + " at the width", fits });
        out.push_back({ std::string(name) + " one past the width", fits + character });
    }
    return out;
}

/// stored is valid UTF-8, a start of typed that ends at a character boundary and fits `bytes`, and
/// the longest such start: only a character that would not fit was left out.
inline void expectFitted(const std::string& stored, const std::string& typed, std::size_t bytes)
{
    EXPECT_TRUE(isValidUtf8(stored)) << stored;
    EXPECT_LE(stored.size(), bytes);
    EXPECT_EQ(typed.compare(0, stored.size(), stored), 0) << stored << " is not a start of " << typed;
    EXPECT_EQ(stored, std::string(utf8Fit(typed, bytes)));
}

} // namespace kestrava::test
