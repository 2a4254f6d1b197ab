#pragma once

#include "core/DateValue.h"

#include <cstdint>

namespace kestrava {

class Ledger;
class RecordStore;
class UserInterface;

/// What the demo household database holds.
struct DemoOptions
{
    /// Roughly how many transactions to make (at least the monthly routine of every month).
    long long transactions = 1500;
    /// How many years of history end today.
    int years = 2;
    std::uint32_t seed = 1;
    /// The last day of the history (usually today).
    DateValue today = 0;
};

/// Fills an empty database with a realistic household: checking, savings and credit-card accounts,
/// a dozen envelopes with monthly budget allocations, salary income, recurring bills paid by check,
/// split grocery/pharmacy payments, transfers, reconciled history and unreconciled recent entries.
/// Everything goes through the ledger, so the result is exactly what a user could have typed.
/// The same options always give the same database.
bool buildDemoDatabase(Ledger& ledger, RecordStore& store, UserInterface& ui, const DemoOptions& options);

} // namespace kestrava
