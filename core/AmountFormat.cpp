// Amounts as text and back: the fixed form ('.' and ',') and the locale's currency form.
#include "Formats.h"

#include "LocaleFacilities.h"
#include "TextUtil.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace kestrava {

namespace {

    constexpr std::size_t kMaxRegionalChars = 49;
    constexpr std::string_view kAsterisks = "**************";

    /// The value with the given number of decimals, independent of the C library's locale.
    std::string fixedPoint(double value, int decimals)
    {
        char buffer[400];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
        if (result.ec != std::errc())
            return "0";
        return std::string(buffer, result.ptr);
    }

    /// Puts separator in front of every third digit of whole, counted from the right.
    std::string groupDigits(std::string_view whole, std::string_view separator)
    {
        std::string out;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            if (i > 0 && (whole.size() - i) % 3 == 0)
                out += separator;
            out += whole[i];
        }
        return out;
    }

    /// Adds one to a string of decimal digits.
    std::string incremented(std::string digits)
    {
        for (std::size_t i = digits.size(); i-- > 0;) {
            if (digits[i] != '9') {
                ++digits[i];
                return digits;
            }
            digits[i] = '0';
        }
        return "1" + digits;
    }

    struct SplitNumber
    {
        bool negative = false;
        std::string whole;
        std::string fraction;
    };

    SplitNumber split(std::string_view text)
    {
        SplitNumber n;
        if (!text.empty() && text.front() == '-') {
            n.negative = true;
            text.remove_prefix(1);
        }
        const std::size_t dot = text.find('.');
        n.whole = std::string(text.substr(0, dot));
        if (dot != std::string_view::npos)
            n.fraction = std::string(text.substr(dot + 1));
        // "-0" after rounding is no negative amount.
        if (n.whole.find_first_not_of('0') == std::string::npos
            && n.fraction.find_first_not_of('0') == std::string::npos)
            n.negative = false;
        return n;
    }

    std::string orDefault(std::string text, std::string_view fallback)
    {
        return text.empty() ? std::string(fallback) : text;
    }

} // namespace

std::string Formats::formatFixedNumber(double value, bool decimals) const
{
    const SplitNumber n = split(fixedPoint(value, decimals ? 2 : 0));
    std::string text = n.negative ? "-" : "";
    text += m_useCommas ? groupDigits(n.whole, ",") : n.whole;
    if (decimals)
        text += "." + n.fraction;
    return text;
}

std::string Formats::formatRegionalNumber(double value, bool decimals) const
{
    SplitNumber n = split(fixedPoint(value, 2));
    if (!decimals) {
        // Half a unit rounds away from zero, as currency formatting does.
        if (!n.fraction.empty() && n.fraction.front() >= '5')
            n.whole = incremented(n.whole);
        n.fraction.clear();
        if (n.whole.find_first_not_of('0') == std::string::npos)
            n.negative = false;
    }
    std::string text = n.negative ? "-" : "";
    text += m_useCommas ? groupDigits(n.whole, orDefault(m_locale.monetaryGrouping(), ",")) : n.whole;
    if (decimals)
        text += orDefault(m_locale.monetaryDecimal(), ".") + n.fraction;
    return utf8Left(text, kMaxRegionalChars);
}

std::string Formats::formatAmount(double value, bool withDecimals, bool withSymbol, bool redWhenNegative) const
{
    if (value > -0.01 && value < 0)
        value = 0;
    std::string text;
    if (withSymbol)
        text = orDefault(utf8Left(m_locale.currencySymbol(), 1), "$");
    const bool decimals = withDecimals && m_useDecimals;
    const std::string number = m_fixedMode ? formatFixedNumber(value, decimals) : formatRegionalNumber(value, decimals);
    text += number;
    // Red only when a minus sign is shown: a small negative amount rounded to zero is not painted.
    if (redWhenNegative && value < 0 && !number.empty() && number.front() == '-')
        return "<font color=red>" + text + "</font>";
    return text;
}

ClippedAmount Formats::clipAmount(const std::string& text, int textWidth, int widthAvailable, bool redFlag) const
{
    ClippedAmount result;
    result.text = textWidth > widthAvailable ? std::string(kAsterisks) : text;
    result.red = redFlag && isRedAmount(parseAmount(text));
    return result;
}

double Formats::roundToCents(double value)
{
    const std::string text = fixedPoint(value, 2);
    double result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

} // namespace kestrava
