/*
 * Feeds each transaction to one SplitTally and asks it for the problems only after the last.
 */
#include "SplitCheck.h"

#include "core/SplitTally.h"

namespace kestrava {

std::vector<std::string> unbalancedSplits(const std::vector<const TransactionRecord*>& transactions)
{
    SplitTally tally(transactions.size());
    for (const TransactionRecord* t : transactions)
        tally.add(*t);
    return tally.problems();
}

} // namespace kestrava
