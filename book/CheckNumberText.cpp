/*
 * Turns typed text into a 16-bit check number.
 */
#include "CheckNumberText.h"

#include "core/TextUtil.h"

#include <charconv>

namespace kestrava {

std::int16_t checkNumberFromText(std::string_view text)
{
    text = trim(text);
    long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Checked before narrowing: 40000 fits the long but yields 0.
    if (result.ec != std::errc() || value < 0 || value > 32767)
        return 0;
    return std::int16_t(value);
}

} // namespace kestrava
