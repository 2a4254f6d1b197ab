#pragma once

#include "Utf8Text.h"

#include <string>
#include <string_view>

namespace kestrava {

/// ASCII case folding: account names and items compare without regard to case this way.
char foldCase(char c);
bool equalsNoCase(std::string_view a, std::string_view b);
/// True when text begins with prefix, ignoring case.
bool startsWithNoCase(std::string_view text, std::string_view prefix);
/// <0, 0, >0 like strcmp, ignoring case.
int compareNoCase(std::string_view a, std::string_view b);

/// Copies text into a fixed NUL-terminated field of N bytes, cut at a UTF-8 character boundary.
void copyToField(char* field, std::size_t size, std::string_view text);
template <std::size_t N> void setField(char (&field)[N], std::string_view text)
{
    copyToField(field, N, text);
}
/// The text of a fixed field (up to its first NUL).
template <std::size_t N> std::string_view fieldText(const char (&field)[N])
{
    std::size_t n = 0;
    while (n < N && field[n])
        ++n;
    return { field, n };
}
/// The text of a fixed field as it is shown, exported and compared: UTF-8, read as Windows-1252
/// when the stored bytes are not valid UTF-8.
template <std::size_t N> std::string shownText(const char (&field)[N])
{
    return decodedText(fieldText(field));
}
/// The same without a copy when the field is valid UTF-8 (see decodedText).
template <std::size_t N> std::string_view shownText(const char (&field)[N], std::string& buffer)
{
    return decodedText(fieldText(field), buffer);
}
/// Stores a text typed over a field's shown text: a field that already shows that text keeps its
/// bytes (an older field in Windows-1252 is not rewritten, and perhaps cut, when nothing changed).
template <std::size_t N> void storeShownText(char (&field)[N], std::string_view text)
{
    std::string buffer;
    if (shownText(field, buffer) != text)
        setField(field, text);
}

} // namespace kestrava

namespace kestrava {

/// Removes trailing spaces, carriage returns and line feeds in place.
void trimEnd(std::string& text);
/// The text after its leading spaces.
std::string_view skipSpaces(std::string_view text);
/// The text without trailing spaces, CRs and LFs and without leading spaces.
std::string_view trim(std::string_view text);
/// True when the text holds nothing but spaces, carriage returns and line feeds.
bool isBlank(std::string_view text);
/// Where word first occurs in text, comparing upper-cased ASCII; 0 for an empty word, npos when absent.
std::size_t findNoCase(std::string_view text, std::string_view word);

/// UTF-8 helpers: user texts (month names, currency symbols) are counted in characters, not bytes.
std::u32string utf8Decode(std::string_view text);
std::string utf8Encode(std::u32string_view text);
std::size_t utf8Length(std::string_view text);
/// The first n characters of text.
std::string utf8Left(std::string_view text, std::size_t n);

} // namespace kestrava
