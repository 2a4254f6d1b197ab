#include "StatementText.h"

#include "core/AmountReading.h"
#include "core/DateCalendar.h"
#include "core/TextUtil.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace kestrava {

namespace {

    // Windows-1252 0x80..0x9F; 0 where the code page leaves a byte undefined.
    constexpr char16_t kHighControls[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };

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
        if (i + extra >= text.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = std::uint8_t(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (next & 0x3F);
        }
        const char32_t least[] = { 0, 0x80, 0x800, 0x10000 };
        if (value < least[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::string statementTextUtf8(std::string_view text)
{
    if (isValidUtf8(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size() * 2);
    for (const char byte : text) {
        const auto c = std::uint8_t(byte);
        if (c >= 0x80 && c < 0xA0)
            appendUtf8(out, kHighControls[c - 0x80] ? kHighControls[c - 0x80] : u'?');
        else
            appendUtf8(out, c);
    }
    return out;
}

std::optional<double> statementAmount(std::string_view text)
{
    return readPlainAmount(text, DecimalMarks::PointOrComma);
}

std::optional<DateValue> statementDate(std::string_view text)
{
    text = trim(text);
    if (text.size() < 8 || !std::all_of(text.begin(), text.begin() + 8, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const auto number = [&text](std::size_t at, std::size_t width) {
        long long value = 0;
        for (std::size_t i = at; i < at + width; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    const std::optional<std::int64_t> day = calendar::holdableDay(number(0, 4), number(4, 2), number(6, 2));
    if (!day)
        return std::nullopt;
    // 1 January 1970 00:00:00 would read as "no date".
    return DateValue(*day == 0 ? 1 : *day);
}

} // namespace kestrava
