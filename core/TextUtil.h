#pragma once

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
    return {field, n};
}

} // namespace kestrava
