/*
 * Turns the text behind a QIF line's code letter into amounts, integers and names. The functions
 * share no state and read numbers from the front of the text. They differ on failure: qifNumber
 * and leadingInteger fall back to 0, while qifAmount returns none, on which QifReader aborts the
 * import. An L value without a bracket passes through qifName to splitSubCategory, which S lines
 * call directly.
 */
#include "QifText.h"

#include "core/AmountReading.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kestrava {

namespace {

    bool isSpace(char c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    }

} // namespace

double qifNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    double value = 0;
    const auto [end, error]
        = std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::general);
    (void)end;
    // Infinities, NaNs and overflows are no amounts.
    if (error != std::errc() || !std::isfinite(value))
        return 0;
    return negative ? -value : value;
}

long leadingInteger(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    // from_chars accepts a leading '-' but not a '+', so only the plus is stepped over here.
    if (i < text.size() && text[i] == '+')
        ++i;
    long value = 0;
    const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    (void)end;
    // A number too large for long also gives 0, which QifReader does not store as a check number.
    return error == std::errc() ? value : 0;
}

std::optional<double> qifAmount(std::string_view value)
{
    std::string kept;
    // The cut comes before the filtering, so dropped commas and dollar signs count towards the 29:
    // "$1,040.00" uses nine and leaves "1040.00".
    for (char c : value.substr(0, 29))
        if (c != ',' && c != '$')
            kept.push_back(c);
    std::size_t i = 0;
    while (i < kept.size() && isSpace(kept[i]))
        ++i;
    if (i == kept.size())
        return 0.0;
    const bool negative = kept[i] == '-';
    if (kept[i] == '+' || kept[i] == '-')
        ++i;
    double number = 0;
    const char* first = kept.data() + i;
    const auto [end, error] = std::from_chars(first, kept.data() + kept.size(), number, std::chars_format::fixed);
    // Fixed format stops at an exponent, so "1e5" would pass as 1 without the test of *end;
    // "12.50X" still gives 12.5.
    if (error != std::errc() || end == first || (end < kept.data() + kept.size() && (*end == 'e' || *end == 'E')))
        return std::nullopt;
    const double amount = negative ? -number : number;
    if (!isHoldableAmount(amount))
        return std::nullopt;
    return amount;
}

void splitSubCategory(std::string_view value, std::string& name, std::string& subCategory)
{
    const std::size_t colon = value.rfind(':');
    if (colon != std::string_view::npos && colon > 0) {
        name = std::string(value.substr(0, colon));
        subCategory = std::string(value.substr(colon + 1));
    } else {
        name = std::string(value);
        subCategory.clear();
    }
}

QifName qifName(char code, std::string_view value)
{
    QifName result;
    if (!value.empty() && value.front() == '[') {
        const std::string_view inside = value.substr(1);
        // Without a closing bracket rfind gives npos and the whole rest is the name: "[Savings"
        // yields "Savings".
        result.name = std::string(inside.substr(0, inside.rfind(']')));
        result.type = 'B';
    } else if (code == 'Y') {
        result.name = "ASSET";
        result.type = 'A';
    } else {
        splitSubCategory(value, result.name, result.subCategory);
    }
    return result;
}

} // namespace kestrava
