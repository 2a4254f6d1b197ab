#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrava {

/// The largest amount the program holds: the currency range the typed amounts are read in (a signed
/// 64-bit count of ten-thousandths), so that sums of balances stay exact enough to show.
inline constexpr double kLargestAmount = 922337203685477.5807;

/// Whether an amount is a number the program can hold: finite and within the currency range.
bool isHoldableAmount(double value);

/// Which marks a plain amount text may use between its whole part and its fraction.
enum class DecimalMarks
{
    Point, ///< '.' only: the command line and the program's own texts
    PointOrComma, ///< '.' or ',': statement files (a European bank writes "-2,60")
};

/// A plain amount ("-42.60", "+3", ".5"): blanks around it, an optional sign, digits and one decimal mark.
/// No exponent, no grouping, no nan or inf; nothing when the text is not such an amount or is out of range.
std::optional<double> readPlainAmount(std::string_view text, DecimalMarks marks = DecimalMarks::Point);

/// The amount of a sign, a whole part and a fraction (digit strings), read to a ten-thousandth with the
/// fifth decimal rounded half to even; nothing when it does not fit the currency range.
std::optional<double> amountFromDigits(bool negative, std::string_view whole, std::string_view fraction);

/// The message of an amount field that does not hold a number the program can keep.
inline constexpr std::string_view kAmountFieldMessage = "Please enter a number.";

} // namespace kestrava
