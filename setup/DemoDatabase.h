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
    /// How many transactions to make: exactly this many, unless that is fewer than the monthly
    /// routine (about 30 a month), which every month of the history has.
    long long transactions = 1500;
    /// How many years of history end today.
    int years = 2;
    std::uint32_t seed = 1;
    /// The last day of the history (usually today).
    DateValue today = 0;
};

/// Fills an empty database with a household that keeps its budget: checking, savings and
/// credit-card accounts, a dozen envelopes with monthly budget allocations that the pay covers,
/// bills paid by check, everyday spending that uses about what each envelope holds, split
/// grocery/pharmacy payments, the card paid off every month, what checking does not need moved to
/// savings, reconciled history and unreconciled recent entries.
/// Everything goes through the ledger, so the result is exactly what a user could have typed.
/// The same options always give the same database.
bool buildDemoDatabase(Ledger& ledger, RecordStore& store, UserInterface& ui, const DemoOptions& options);

} // namespace kestrava
