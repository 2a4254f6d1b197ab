#pragma once

#include <array>
#include <string>

namespace kestrava {

class SettingsStore;

/// One choice of the average's interval: the text shown and its length in weeks (0 = calendar months).
struct BudgetInterval
{
    const char* text;
    int weeks;
};

inline constexpr std::array<BudgetInterval, 6> kBudgetIntervals = { {
    { "Month", 0 },
    { "Week", 1 },
    { "Bi-Weekly", 2 },
    { "4 Weeks", 4 },
    { "6 Months", 26 },
    { "1 Year", 52 },
} };

/// The periods the average reaches back: index + 1 years.
inline constexpr std::array<const char*, 2> kBudgetPeriods = { "Back 1 Year", "Back 2 Years" };

/// How the budget dialog averages past spending. Kept in the user's settings under "BgtAveParams".
struct BudgetAverageParams
{
    static constexpr const char* kSection = "BgtAveParams";

    int interval = 0; ///< index into kBudgetIntervals
    int period = 0; ///< index into kBudgetPeriods
    int limit = 0; ///< 1 = count only the intervals since the account's first activity
    std::string ave_label = "Month";

    /// Reads the settings; values outside the lists fall back to the first choice.
    static BudgetAverageParams read(const SettingsStore& settings);
    void write(SettingsStore& settings) const;

    /// Sets the three choices and the label of the interval.
    void choose(int intervalIndex, int periodIndex, bool limitToActivity);

    int weeksPerInterval() const { return kBudgetIntervals[std::size_t(interval)].weeks; }
    int yearsBack() const { return period; }
    /// The label under the average total: "Ave. / Month".
    std::string totalLabel() const { return "Ave. / " + ave_label; }
};

} // namespace kestrava
