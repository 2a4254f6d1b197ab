// The one reading of whole numbers, check numbers and flags, for every field and option that gives one.
#include "NumberReading.h"

#include <cctype>
#include <charconv>

namespace kestrava {

namespace {

    // Narrows the view without copying, so the result still points into the caller's text;
    // all-blank text becomes empty.
    std::string_view withoutBlanks(std::string_view text)
    {
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
            text.remove_prefix(1);
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
            text.remove_suffix(1);
        return text;
    }

} // namespace

std::optional<long long> readWholeNumber(std::string_view text, long long least, long long most)
{
    text = withoutBlanks(text);
    // from_chars accepts a leading minus but not a plus, so a plus is dropped first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // For "12a" from_chars stops at the a with 12 and no error, so the end check is what rejects
    // it. A number too big for long long comes back as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < least || value > most)
        return std::nullopt;
    return value;
}

std::string wholeNumberMessage(long long least, long long most)
{
    return "Please enter an integer between " + std::to_string(least) + " and " + std::to_string(most) + ".";
}

std::optional<std::int16_t> readCheckNumber(std::string_view text)
{
    // Blank must be settled first, since readWholeNumber gives nothing for empty text.
    if (withoutBlanks(text).empty())
        return std::int16_t(0);
    const auto value = readWholeNumber(text, 0, kLargestCheckNumber);
    if (!value)
        return std::nullopt;
    // The range check keeps this cast lossless: 32768 has already been turned away.
    return std::int16_t(*value);
}

std::string checkNumberMessage()
{
    return wholeNumberMessage(0, kLargestCheckNumber);
}

char flagFromText(std::string_view text)
{
    // Only the first character counts: "xy" gives 'X', while " x" gives 0.
    if (text.empty() || text.front() == ' ')
        return 0;
    return char(std::toupper(static_cast<unsigned char>(text.front())));
}

} // namespace kestrava
