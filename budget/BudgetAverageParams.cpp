/*
 * Loads, saves and sets the choices behind the budget averages, keeping both list indexes inside
 * their tables so that weeksPerInterval() can index without a check.
 */
#include "BudgetAverageParams.h"

#include "core/SettingsStore.h"

namespace kestrava {

namespace {

    // The sign is tested before the cast, since -1 as size_t would be huge; 6 or -1 against the
    // six intervals both give 0.
    int within(int value, std::size_t count)
    {
        return value >= 0 && std::size_t(value) < count ? value : 0;
    }

} // namespace

BudgetAverageParams BudgetAverageParams::read(const SettingsStore& settings)
{
    BudgetAverageParams params;
    // A value edited by hand outside the lists must not index past them.
    params.interval = within(settings.getInt(kSection, "Interval", 0), kBudgetIntervals.size());
    params.period = within(settings.getInt(kSection, "Period", 0), kBudgetPeriods.size());
    params.limit = settings.getInt(kSection, "Limit", 0) != 0 ? 1 : 0;
    params.ave_label = settings.getString(kSection, "AveLabel", "Month");
    return params;
}

void BudgetAverageParams::write(SettingsStore& settings) const
{
    settings.setInt(kSection, "Limit", limit);
    settings.setInt(kSection, "Period", period);
    settings.setInt(kSection, "Interval", interval);
    settings.setString(kSection, "AveLabel", ave_label);
}

void BudgetAverageParams::choose(int intervalIndex, int periodIndex, bool limitToActivity)
{
    interval = within(intervalIndex, kBudgetIntervals.size());
    period = within(periodIndex, kBudgetPeriods.size());
    limit = limitToActivity ? 1 : 0;
    // Uses the corrected interval, so an index of 9 stores 0 and the label "Month".
    ave_label = kBudgetIntervals[std::size_t(interval)].text;
}

} // namespace kestrava
