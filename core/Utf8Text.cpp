/*
 * Tells UTF-8 from Windows-1252, converts between the two, and shortens texts without leaving half
 * a character behind. isValidUtf8 is the deciding test: text that passes is kept as it is, and
 * other bytes are read as Windows-1252, which gives a character for any byte. The opposite
 * conversion can fail and then returns no text at all, not a partial one. No state is kept between
 * calls; a returned view points into the caller's text or buffer, which must outlive it.
 */
#include "Utf8Text.h"

#include <algorithm>
#include <cstdint>

namespace kestrava {

namespace {

    // Windows-1252 0x80..0x9F; 0 where the code page leaves a byte undefined.
    constexpr char16_t kHighControls[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };

    // Writes one to three bytes, enough for code points up to U+FFFF; the highest one Windows-1252
    // needs is U+2122. For example, U+20AC becomes E2 82 AC.
    void appendUtf8(std::string& out, char32_t c)
    {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }

    bool isContinuation(char c)
    {
        return (std::uint8_t(c) & 0xC0) == 0x80;
    }

} // namespace

bool isValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = std::uint8_t(text[i]);
        std::size_t extra = 0;
        char32_t value = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            value = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            value = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            value = c & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the character's last byte, so this test keeps the loop below
        // inside the text and refuses a sequence cut off at the end.
        if (i + extra >= text.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = std::uint8_t(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (next & 0x3F);
        }
        // Indexed by the number of continuation bytes: a value below the entry would have fitted a
        // shorter form. C0 80 decodes to 0, less than the 0x80 that two bytes require, and is
        // refused.
        const char32_t least[] = { 0, 0x80, 0x800, 0x10000 };
        if (value < least[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::string windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        const auto c = std::uint8_t(byte);
        // Outside the table, a byte's number is its code point: E9 gives U+00E9, 80 gives U+20AC
        // from the table, and the undefined 81 stays U+0081.
        const bool high = c >= 0x80 && c < 0xA0 && kHighControls[c - 0x80] != 0;
        appendUtf8(out, high ? kHighControls[c - 0x80] : c);
    }
    return out;
}

std::optional<std::string> utf8ToWindows1252(std::string_view text)
{
    if (!isValidUtf8(text))
        return std::nullopt;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = std::uint8_t(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The shift leaves the lead byte's value bits: masks 0x1F, 0x0F and 0x07 for two, three
        // and four bytes. The validity test above guarantees that the continuation bytes read next
        // exist.
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length; ++k)
            c = (c << 6) | (std::uint8_t(text[i + k]) & 0x3F);
        i += length;
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += char(c);
            continue;
        }
        // U+20AC is found at entry 0 and becomes byte 80. The zero entries cannot match, as c is
        // at least 0x80 here. U+0080 itself is refused, because byte 80 would read back as U+20AC.
        const auto high = std::find(std::begin(kHighControls), std::end(kHighControls), c);
        if (c >= 0x80 && c < 0xA0 && kHighControls[c - 0x80] == 0)
            out += char(c); // an undefined byte, read back as its control
        else if (high != std::end(kHighControls))
            out += char(0x80 + (high - std::begin(kHighControls)));
        else
            return std::nullopt;
    }
    return out;
}

std::string decodedText(std::string_view bytes)
{
    return isValidUtf8(bytes) ? std::string(bytes) : windows1252ToUtf8(bytes);
}

std::string_view decodedText(std::string_view bytes, std::string& buffer)
{
    if (isValidUtf8(bytes))
        return bytes;
    buffer = windows1252ToUtf8(bytes);
    return buffer;
}

std::string_view withoutCutCharacter(std::string_view text)
{
    // After the loop, lead - 1 is the byte that should start the last character. For 61 E2 82,
    // lead stops at 2, so the text is cut before E2 and 61 remains.
    std::size_t lead = text.size();
    while (lead > 0 && text.size() - lead < 4 && isContinuation(text[lead - 1]))
        --lead;
    if (lead == 0 || isValidUtf8(text) || std::uint8_t(text[lead - 1]) < 0xC0)
        return text;
    const std::string_view kept = text.substr(0, lead - 1);
    // If the rest is not UTF-8 either, the text is probably Windows-1252, where the last byte is a
    // whole character, so nothing is dropped.
    return isValidUtf8(kept) ? kept : text;
}

std::string_view utf8Fit(std::string_view text, std::size_t bytes)
{
    if (text.size() <= bytes)
        return text;
    // Cutting C3 A9 to one byte finds the continuation A9 at text[1] and steps back to 0: the
    // result is empty rather than half a character.
    std::size_t n = bytes;
    // text[n] is the first byte left out: while it continues a character, that character is cut.
    while (n > 0 && isContinuation(text[n]))
        --n;
    return text.substr(0, n);
}

} // namespace kestrava
