// The one reading of amounts given in plain digits: the command line, statement files, the budget fields.
#include "AmountReading.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace kestrava {

namespace {

    constexpr int kScaleDigits = 4;

    bool isBlankChar(char c)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    bool isDigitChar(char c)
    {
        return c >= '0' && c <= '9';
    }

    std::string_view digitsAt(std::string_view text, std::size_t& at)
    {
        const std::size_t start = at;
        while (at < text.size() && isDigitChar(text[at]))
            ++at;
        return text.substr(start, at - start);
    }

} // namespace

bool isHoldableAmount(double value)
{
    return std::isfinite(value) && std::fabs(value) <= kLargestAmount;
}

std::optional<double> amountFromDigits(bool negative, std::string_view whole, std::string_view fraction)
{
    std::uint64_t value = 0;
    const auto push = [&value](char digit) {
        // Checked before the multiplication, so value * 10 + 9 cannot wrap around; a number
        // refused here is already past the signed 64-bit limit tested below.
        if (value > (std::numeric_limits<std::uint64_t>::max() - 9) / 10)
            return false;
        value = value * 10 + std::uint64_t(digit - '0');
        return true;
    };
    for (const char c : whole)
        if (!push(c))
            return std::nullopt;
    // Four fraction digits are pushed in any case, with zeros for the missing ones, so value
    // counts ten-thousandths: "2.6" becomes 26000.
    for (std::size_t i = 0; i < std::size_t(kScaleDigits); ++i)
        if (!push(i < fraction.size() ? fraction[i] : '0'))
            return std::nullopt;
    if (fraction.size() > std::size_t(kScaleDigits)) {
        const char next = fraction[std::size_t(kScaleDigits)];
        const bool moreAfter = fraction.find_first_not_of('0', std::size_t(kScaleDigits) + 1) != std::string::npos;
        // A tie goes to the even unit: 0.00125 holds 12 and stays, 0.00135 holds 13 and becomes
        // 14. A nonzero digit after the 5 breaks the tie, so 0.000251 goes from 2 to 3.
        if (next > '5' || (next == '5' && (moreAfter || value % 2 == 1)))
            ++value;
    }
    // Tested after rounding, which may add one unit too many. Past this point neither the cast nor
    // the negation can overflow.
    if (value > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    const auto units = std::int64_t(value);
    return double(negative ? -units : units) / 10000.0;
}

std::optional<double> readPlainAmount(std::string_view text, DecimalMarks marks)
{
    while (!text.empty() && isBlankChar(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlankChar(text.back()))
        text.remove_suffix(1);
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    const std::string_view whole = digitsAt(text, at);
    std::string_view fraction;
    if (at < text.size() && (text[at] == '.' || (marks == DecimalMarks::PointOrComma && text[at] == ','))) {
        ++at;
        fraction = digitsAt(text, at);
    }
    // The whole text must be used up, so "1,000.50" fails at its point even where a comma is
    // allowed. One side of the mark may be empty ("5." or ".5"), but not both.
    if (at != text.size() || (whole.empty() && fraction.empty()))
        return std::nullopt;
    return amountFromDigits(negative, whole, fraction);
}

} // namespace kestrava
