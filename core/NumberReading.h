#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrava {

/// A whole number typed or given as text: blanks around it, an optional sign, digits only; nothing when
/// the text is not such a number or lies outside [least, most].
std::optional<long long> readWholeNumber(std::string_view text, long long least, long long most);
/// The message of a whole-number field: "Please enter an integer between 1 and 1000."
std::string wholeNumberMessage(long long least, long long most);

/// The largest check number a record holds (a signed 16-bit field; 0 is no number).
inline constexpr int kLargestCheckNumber = 32767;
/// A check number: blank is 0 (no number); otherwise 0 to 32767, never wrapped; nothing for anything else.
std::optional<std::int16_t> readCheckNumber(std::string_view text);
/// The message of a check-number field that does not hold one.
std::string checkNumberMessage();

/// The flag of a transaction as stored: the first character upper-cased, 0 for blank. Search compares
/// flags upper-cased, so a lower-case flag could never be found again.
char flagFromText(std::string_view text);

} // namespace kestrava
