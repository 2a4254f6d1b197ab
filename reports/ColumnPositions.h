#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestrava {

class SettingsStore;

/// The user's dragged column layout, kept as text under "Columns" with the view's name.
class ColumnPositions
{
public:
    static constexpr const char* section = "Columns";

    /// Reads "x1 x2 ... " text: exactly `count` numbers, each larger than the one before and the
    /// first above 0. Anything else yields nothing so the computed layout is used.
    static std::optional<std::vector<int>> parse(const std::string& text, int count);
    /// Each position as a number followed by one blank.
    static std::string format(const std::vector<int>& positions);

    static std::optional<std::vector<int>> load(const SettingsStore& settings, const std::string& viewName, int count);
    static void save(SettingsStore& settings, const std::string& viewName, const std::vector<int>& positions);
};

} // namespace kestrava
