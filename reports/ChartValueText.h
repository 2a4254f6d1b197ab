#pragma once

#include <string>
#include <string_view>

namespace kestrava {

/// A chart's value label: the currency symbol's first character ('$' without one), the amount
/// with ',' between groups of three digits, and no cents ($1,250; $-300).
std::string chartValueText(double value, std::string_view currencySymbol, bool grouping = true);

} // namespace kestrava
