/*
 * Compares, trims and converts text held as UTF-8 bytes. The comparisons rest on foldCase(), which
 * changes only ASCII letters, and the trimming functions work on single bytes. Counting and
 * cutting by characters go through utf8Decode(), which turns the bytes into code points, and
 * utf8Encode(), which turns them back.
 */
#include "TextUtil.h"

#include <algorithm>
#include <cstring>

namespace kestrava {

// Bytes from 0x80 up pass unchanged, so multi-byte characters keep their encoding but accented
// letters still differ by case.
char foldCase(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && startsWithNoCase(a, b);
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (foldCase(text[i]) != foldCase(prefix[i]))
            return false;
    return true;
}

int compareNoCase(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so that bytes from 0x80 up sort after ASCII even where char is
        // signed.
        const auto ca = static_cast<unsigned char>(foldCase(a[i]));
        const auto cb = static_cast<unsigned char>(foldCase(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // With a common start the shorter text sorts first: "ab" against "ABC" gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void copyToField(char* field, std::size_t size, std::string_view text)
{
    // One byte is left for the NUL, so size must be at least 1.
    const std::string_view kept = utf8Fit(text, size - 1);
    // Clearing the whole field leaves no remains of a longer earlier text behind the NUL; these
    // would show up when records are compared byte for byte.
    std::memset(field, 0, size);
    std::memcpy(field, kept.data(), kept.size());
}

namespace {

    bool isLineSpace(char c)
    {
        return c == ' ' || c == '\r' || c == '\n';
    }

} // namespace

void trimEnd(std::string& text)
{
    std::size_t n = text.size();
    while (n > 0 && isLineSpace(text[n - 1]))
        --n;
    text.resize(n);
}

std::string_view skipSpaces(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view {} : text.substr(first);
}

// The two ends differ: a line break is removed at the end but kept at the start, where only spaces
// are skipped. The result points into the given text and must not outlive it.
std::string_view trim(std::string_view text)
{
    while (!text.empty() && isLineSpace(text.back()))
        text.remove_suffix(1);
    return skipSpaces(text);
}

bool isBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), isLineSpace);
}

std::size_t findNoCase(std::string_view text, std::string_view word)
{
    if (word.empty())
        return 0;
    // Written as a sum because text.size() - word.size() would wrap around when the word is the
    // longer one.
    for (std::size_t at = 0; at + word.size() <= text.size(); ++at)
        if (startsWithNoCase(text.substr(at), word))
            return at;
    return std::string_view::npos;
}

std::u32string utf8Decode(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow; -1 marks 0x80 to 0xBF, which cannot start a
        // character.
        const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        if (extra < 0 || i + std::size_t(extra) >= text.size()) {
            // A stray or cut-off byte stands for itself, so that nothing is lost.
            out.push_back(lead);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For C3 A9 it is 0x1F, giving 3, and the
        // loop then makes (3 << 6) | 0x29 = 0xE9.
        char32_t cp = extra == 0 ? lead : (lead & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + std::size_t(k)]);
            ok = ok && (cont & 0xC0) == 0x80;
            cp = (cp << 6) | (cont & 0x3F);
        }
        if (!ok) {
            out.push_back(lead);
            // Moves on by one byte only, so the bytes after a bad lead are decoded afresh: C3 41
            // gives U+00C3 and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(extra) + 1;
    }
    return out;
}

std::string utf8Encode(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char32_t cp : text) {
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::size_t utf8Length(std::string_view text)
{
    return utf8Decode(text).size();
}

std::string utf8Left(std::string_view text, std::size_t n)
{
    const std::u32string chars = utf8Decode(text);
    return utf8Encode(std::u32string_view(chars).substr(0, std::min(n, chars.size())));
}

} // namespace kestrava
