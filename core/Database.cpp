#include "Database.h"

namespace kestrava {

void Database::clear()
{
    // Account lists point into the transaction list, so they go first.
    accounts.clear();
    transactions.clear();
    orphan_count = 0;
    accounts.forgetLookups();
}

} // namespace kestrava
