#pragma once

#include "core/Clock.h"
#include "core/Hint.h"
#include "core/LocaleFacilities.h"
#include "core/UserInterface.h"
#include "tests/support/SilentUserInterface.h"

#include <string>

namespace kestrava::bench {

/// What a database session needs besides the files, with a fixed clock so that demo databases
/// come out the same in every run.
struct BenchEnvironment
{
    /// Says nothing and answers every question with OK, so a benchmark never waits.
    test::SilentUserInterface ui { true };
    StaticLocale locale = StaticLocale::enUS();
    FixedClock clock { kBenchNow };
    NullViewObserver views;

    /// 2024-06-30 12:00 UTC.
    static constexpr std::int64_t kBenchNow = 1719748800;
};

/// The base path of the cached demo database of about `transactions` transactions over 40
/// years, built by the demo generator on first use (seed 1). The folder is KESTRAVA_BENCH_DIR
/// when set, else a folder of the build tree.
std::string demoDatabase(long long transactions);

/// A fresh copy of a cached demo database (for benchmarks that change it).
std::string demoDatabaseCopy(long long transactions, const std::string& name);

/// The demo database after an Optimize: the same transactions rewritten in (date, number) order,
/// as a database is after the user optimizes it. Cached beside the demo databases.
std::string optimizedDemoDatabase(long long transactions);

/// Sizes in bytes of the database's transaction and account files.
long long databaseFileSize(const std::string& base);

} // namespace kestrava::bench
