#include "reports/ChartValueText.h"

#include "core/TextUtil.h"

#include <cstdio>

namespace kestrava {

std::string chartValueText(double value, std::string_view currencySymbol, bool grouping)
{
    if (value > -0.01 && value < 0)
        value = 0;
    char number[64];
    std::snprintf(number, sizeof number, "%.2f", value);
    std::string text = number;
    if (grouping) {
        const std::size_t first = text.front() == '-' ? 1 : 0;
        const std::size_t point = text.find('.');
        for (std::size_t at = point; at > first + 3; at -= 3)
            text.insert(at - 3, ",");
    }
    std::string symbol = utf8Left(currencySymbol, 1);
    if (symbol.empty())
        symbol = "$";
    text.insert(0, symbol);
    // The cents are written and then cut off with the point: the labels show whole amounts.
    text.resize(text.size() - 3);
    return text;
}

} // namespace kestrava
