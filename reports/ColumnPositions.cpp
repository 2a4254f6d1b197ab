/*
 * Converts dragged column positions to and from a line of text and keeps that text in the settings
 * under the view's name. Saving goes through format and loading through parse, which accepts all
 * of the text or none of it, so a caller never gets a partial list.
 */
#include "reports/ColumnPositions.h"

#include "core/SettingsStore.h"

#include <charconv>

namespace kestrava {

namespace {

    bool readNumber(const std::string& token, int& value)
    {
        // The whole token must be consumed, so "12px" fails, as does a number too large for int.
        const char* end = token.data() + token.size();
        auto [ptr, ec] = std::from_chars(token.data(), end, value);
        return ec == std::errc() && ptr == end;
    }

} // namespace

std::optional<std::vector<int>> ColumnPositions::parse(const std::string& text, int count)
{
    std::vector<int> positions;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t blank = text.find(' ', pos);
        const std::size_t end = blank == std::string::npos ? text.size() : blank;
        // Skips the empty tokens between repeated blanks; the blank that format leaves at the end
        // produces none.
        if (end > pos) {
            int value = 0;
            if (!readNumber(text.substr(pos, end - pos), value)) {
                return std::nullopt;
            }
            // Starting from 0 makes the first position obey the same rule as the rest: "40 120 200
            // " passes for a count of 3, while "40 40 200 " is refused at the second number.
            const int previous = positions.empty() ? 0 : positions.back();
            if (value <= previous) {
                return std::nullopt;
            }
            positions.push_back(value);
        }
        pos = end + 1;
    }
    // A count of 0 yields nothing rather than an empty list.
    if (count <= 0 || static_cast<int>(positions.size()) != count) {
        return std::nullopt;
    }
    return positions;
}

std::string ColumnPositions::format(const std::vector<int>& positions)
{
    std::string text;
    for (int x : positions) {
        text += std::to_string(x);
        text += ' ';
    }
    return text;
}

std::optional<std::vector<int>> ColumnPositions::load(const SettingsStore& settings, const std::string& viewName,
                                                      int count)
{
    // The view name is the settings key, so an unnamed view neither loads nor saves positions.
    if (viewName.empty()) {
        return std::nullopt;
    }
    return parse(settings.getString(section, viewName, std::string()), count);
}

void ColumnPositions::save(SettingsStore& settings, const std::string& viewName, const std::vector<int>& positions)
{
    if (viewName.empty()) {
        return;
    }
    settings.setString(section, viewName, format(positions));
}

} // namespace kestrava
