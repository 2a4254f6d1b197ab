#pragma once

#include "ChartGrid.h"
#include "ChartParameters.h"

#include <optional>
#include <string>

namespace kestrava {

class Formats;
class UserInterface;
struct Database;

/// Computes the chart of the parameters over the database's transactions. The accounts charted
/// are copied (those active in the window, every account for ending balances), so the database's
/// own balances are never touched. Every cell is the value of an account (or the sum over all
/// charted accounts) within a window, as Recalculate would leave it over that window; the grid is
/// filled in one walk over the transactions that adds each to the window and accounts it falls in.
///
/// Nothing (after telling the user) when the chart is refused: the specific account was not active,
/// too many rows or columns, or a pie of too many rows. A chart with no rows or no columns comes
/// back empty. favoriteTitle, when not empty, replaces the computed title (a favourite was applied).
/// now stands for a to of 0.
std::optional<ChartGrid> computeChart(Database& db, const ChartParameters& parameters, const Formats& formats,
                                      UserInterface& ui, DateValue now, const std::string& favoriteTitle = {});

} // namespace kestrava
