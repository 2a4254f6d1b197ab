#pragma once

#include <string>
#include <vector>

namespace kestrava {

struct TransactionRecord;

/// Split groups that do not add up: an owner whose member count or member amounts differ from
/// its own, and members whose owner is missing (a split entry cut short between its writes).
/// One line per problem, in the order of the records.
std::vector<std::string> unbalancedSplits(const std::vector<const TransactionRecord*>& transactions);

} // namespace kestrava
