/*
 * Turns the raw text of statement values into what the import works with: decoded text, an amount
 * or a date. Text becomes UTF-8 first and has its character references read after that, in a
 * single pass. An amount or date that cannot be read comes back as nothing, not as zero.
 */
#include "StatementText.h"

#include "core/AmountReading.h"
#include "core/DateCalendar.h"
#include "core/TextUtil.h"

#include <algorithm>
#include <charconv>

namespace kestrava {

namespace {

    /// The character of a numeric reference's digits ("233", "xE9"); 0 when they name none.
    char32_t numericReference(std::string_view digits)
    {
        const bool hex = !digits.empty() && (digits.front() == 'x' || digits.front() == 'X');
        if (hex)
            digits.remove_prefix(1);
        // With eight digits at most, decimal or hexadecimal, the value fits 32 bits: FFFFFFFF is
        // the largest.
        if (digits.empty() || digits.size() > 8)
            return 0;
        std::uint32_t value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
        // A stray character stops from_chars early, so "12z" is refused instead of read as 12.
        if (error != std::errc() || end != digits.data() + digits.size())
            return 0;
        if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return 0;
        return char32_t(value);
    }

    /// The text a reference's name stands for; empty when it is none of the five.
    std::string_view namedReference(std::string_view name)
    {
        constexpr std::pair<std::string_view, std::string_view> kNames[]
            = { { "amp", "&" }, { "lt", "<" }, { "gt", ">" }, { "quot", "\"" }, { "apos", "'" } };
        for (const auto& [key, text] : kNames)
            if (name == key)
                return text;
        return {};
    }

    // What a reference yields is not read again, so "&amp;lt;" becomes "&lt;" and not "<".
    std::string decodeReferences(std::string_view text)
    {
        std::string out;
        out.reserve(text.size());
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t amp = text.find('&', at);
            out.append(text.substr(at, amp == std::string_view::npos ? std::string_view::npos : amp - at));
            if (amp == std::string_view::npos)
                break;
            const std::size_t semi = text.find(';', amp + 1);
            // A name may have nine characters, enough for '#' and eight decimal digits; a
            // semicolon further on is taken as ordinary text.
            const std::string_view name = semi == std::string_view::npos || semi - amp > 10
                ? std::string_view {}
                : text.substr(amp + 1, semi - amp - 1);
            std::string replacement;
            if (name.size() > 1 && name.front() == '#') {
                if (const char32_t c = numericReference(name.substr(1)))
                    replacement = utf8Encode(std::u32string(1, c));
            } else {
                replacement = std::string(namedReference(name));
            }
            if (replacement.empty()) {
                // Only the '&' is passed over, so a reference behind it is still found: "& &lt;"
                // gives "& <".
                out += '&';
                at = amp + 1;
            } else {
                out += replacement;
                at = semi + 1;
            }
        }
        return out;
    }

} // namespace

std::string ofxValueText(std::string_view raw)
{
    // References read before decoding would put UTF-8 characters among bytes that may still be
    // Windows-1252.
    return decodeReferences(decodedText(raw));
}

std::optional<double> statementAmount(std::string_view text)
{
    return readPlainAmount(text, DecimalMarks::PointOrComma);
}

std::optional<DateValue> statementDate(std::string_view text)
{
    text = trim(text);
    // The length is tested first because the digit check reads eight characters.
    if (text.size() < 8 || !std::all_of(text.begin(), text.begin() + 8, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const auto number = [&text](std::size_t at, std::size_t width) {
        long long value = 0;
        for (std::size_t i = at; i < at + width; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    // Whatever follows the eighth digit is ignored: "20240315120000" gives 2024, 3 and 15.
    const std::optional<std::int64_t> day = calendar::holdableDay(number(0, 4), number(4, 2), number(6, 2));
    if (!day)
        return std::nullopt;
    // 1 January 1970 00:00:00 would read as "no date".
    return DateValue(*day == 0 ? 1 : *day);
}

} // namespace kestrava
