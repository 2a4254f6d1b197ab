#pragma once

#include "AccountTable.h"
#include "DateValue.h"
#include "TransactionList.h"

namespace kestrava {

/// The open database as held in memory: the accounts, the transactions and the state that the
/// ledger operations share. The file handles and headers belong to the storage code; the
/// document (windows) holds a Database by reference.
struct Database
{
    AccountTable accounts;
    TransactionList transactions;
    /// The range every view shows; 0 leaves that side unbounded.
    DateRange range;
    /// Transactions dated before this were purged into history databases (account file header).
    DateValue purged_before = 0;
    /// Nonzero in a history (archived) database (account file header).
    int archived = 0;
    /// Transactions repaired into ".Missing1"/".Missing2" since the database was loaded.
    int orphan_count = 0;
    /// The direction shared by every transaction sort.
    bool sort_descending = false;

    /// Releases every transaction and account and resets the counts (Clear table).
    void clear();
};

} // namespace kestrava
