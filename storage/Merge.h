#pragma once

#include <string>

namespace kestrava {

struct OpenContext;

/// Merge: moves the transactions of the history databases from the year on back into the active
/// database and compares every account's balance before and after each year ("Warning Account ..."
/// for each one that differs). The history databases are deleted only when every balance agreed.
/// As with Purge, all files change together or not at all.
bool Merge(OpenContext& context, int firstYear);

/// The checks of the Merge dialog before Merge runs.
enum class MergeStart
{
    Run,
    Cancelled, ///< the user did not confirm a merge into a database never purged
    InvalidYear, ///< "Invalid year. Transactions during that year are not archived." was shown
};
/// Asks about a database never purged (whose purge boundary then becomes its first date) and
/// checks that the year begins before the boundary.
MergeStart checkMergeYear(OpenContext& context, int firstYear);

constexpr const char* kNeverPurgedQuestion = "No Transactions have been purge from this Database. Are you sure?";
constexpr const char* kInvalidMergeYear = "Invalid year. Transactions during that year are not archived.";

} // namespace kestrava
