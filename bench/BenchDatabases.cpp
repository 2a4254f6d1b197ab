/*
 * Builds demo databases on disk once and reuses them in later runs. A ".ready" file beside each
 * one is written only after the build has succeeded and the session is closed, so an interrupted
 * build is not mistaken for a finished one. The copies and the optimized variant both start from
 * the plain database, which is built on the way if needed. A failed build or optimize ends the
 * program, as there would be nothing to measure.
 */
#include "BenchDatabases.h"

#include "setup/DemoDatabase.h"
#include "storage/DatabaseSession.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace kestrava::bench {

namespace {

    namespace fs = std::filesystem;

    fs::path cacheFolder()
    {
        const char* env = std::getenv("KESTRAVA_BENCH_DIR");
        // A variable that is set but empty counts as unset.
        fs::path folder = env && *env ? fs::path(env) : fs::path(KESTRAVA_BENCH_CACHE);
        fs::create_directories(folder);
        return folder;
    }

    /// Forty years of history where the size allows it. The monthly routine alone is about 360
    /// transactions a year, so a smaller database covers fewer years and still holds exactly the
    /// number asked for (10,000 is 20 years).
    int demoYears(long long transactions)
    {
        // 1,000 transactions give 2 years, 10,000 give 20, and 1,000,000 would give 2,000 but are
        // held at 40.
        return static_cast<int>(std::clamp(transactions / 500, 2LL, 40LL));
    }

    bool buildDemo(const std::string& base, long long transactions)
    {
        BenchEnvironment env;
        DatabaseSession session(env.ui, env.locale, env.clock, env.views);
        if (!session.create(base))
            return false;
        DemoOptions options;
        options.transactions = transactions;
        options.years = demoYears(transactions);
        options.seed = 1;
        // Taken from the fixed clock, not the real date, so the history ends on the same day in
        // every run.
        options.today = DateValue(env.clock.now());
        const bool built = buildDemoDatabase(session.ledger(), session.files(), env.ui, options);
        session.close();
        return built;
    }

} // namespace

std::string demoDatabase(long long transactions)
{
    // For 10,000 transactions the name is "demo-10000-20y". With the years in it, a change to
    // demoYears() leads to a new database instead of reusing an old one.
    const fs::path base = cacheFolder()
        / ("demo-" + std::to_string(transactions) + "-" + std::to_string(demoYears(transactions)) + "y");
    const fs::path ready = base.string() + ".ready";
    if (fs::exists(ready))
        return base.string();
    std::fprintf(stderr, "Building the demo database of %lld transactions in %s...\n", transactions,
                 base.string().c_str());
    if (!buildDemo(base.string(), transactions)) {
        std::fprintf(stderr, "Could not build %s\n", base.string().c_str());
        std::abort();
    }
    // If the marker cannot be written, the database is still usable now and is built again next
    // time.
    std::FILE* marker = std::fopen(ready.c_str(), "w");
    if (marker)
        std::fclose(marker);
    return base.string();
}

// The copy lies in the cache folder, and one of the same name is overwritten, so two users of a
// name share the files.
std::string demoDatabaseCopy(long long transactions, const std::string& name)
{
    const fs::path from = demoDatabase(transactions);
    const fs::path to = from.parent_path() / name;
    for (const char* extension : { ".trn", ".acc", ".atp" }) {
        const fs::path source = from.string() + extension;
        if (fs::exists(source))
            fs::copy_file(source, to.string() + extension, fs::copy_options::overwrite_existing);
    }
    return to.string();
}

std::string optimizedDemoDatabase(long long transactions)
{
    const std::string name = "optimized-" + std::to_string(transactions);
    const fs::path ready = fs::path(demoDatabase(transactions)).parent_path() / (name + ".ready");
    const std::string base = (ready.parent_path() / name).string();
    if (fs::exists(ready))
        return base;
    // Writes to the same path as base, since both join the cache folder and the name.
    demoDatabaseCopy(transactions, name);
    BenchEnvironment env;
    DatabaseSession session(env.ui, env.locale, env.clock, env.views);
    if (!session.open(base) || !session.optimize()) {
        std::fprintf(stderr, "Could not optimize %s: %s\n", base.c_str(), env.ui.lastMessage.c_str());
        std::abort();
    }
    session.close();
    std::FILE* marker = std::fopen(ready.string().c_str(), "w");
    if (marker)
        std::fclose(marker);
    return base;
}

long long databaseFileSize(const std::string& base)
{
    // Throws when either file is missing.
    return static_cast<long long>(fs::file_size(base + ".trn") + fs::file_size(base + ".acc"));
}

} // namespace kestrava::bench
