#pragma once

#include <cstdint>
#include <string_view>

namespace kestrava {

/// The check number in a typed text: 0 (no number) unless it reads as 0 to 32767.
std::int16_t checkNumberFromText(std::string_view text);

} // namespace kestrava
