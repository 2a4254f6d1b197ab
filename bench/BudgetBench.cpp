// Budget Setup on the 1,000,000-transaction demo database: Do Budget with the totals that follow
// it, the totals and averages alone (one walk over the transactions for every envelope, beside an
// average per envelope), Undo Budget (which ends with a Recalculate) and a bare Recalculate.
#include "BenchDatabases.h"

#include "budget/BudgetAverageParams.h"
#include "budget/BudgetSetup.h"
#include "core/AccountTable.h"
#include "storage/DatabaseSession.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace kestrava::bench {

namespace {

    constexpr long long kMillion = 1000000;

    /// A copy of the demo database, open, with the budget's rows and a budget date inside the range.
    struct OpenBudget
    {
        explicit OpenBudget(const std::string& name)
            : base(demoDatabaseCopy(kMillion, name))
            , session(env.ui, env.locale, env.clock, env.views)
        {
            opened = session.open(base);
            if (!opened)
                return;
            setup = std::make_unique<BudgetSetup>(session.ledger(), env.ui, session.files(), session.formats());
            rows = BudgetSetup::listedAccounts(session.db().accounts);
            date = setup->defaultBudgetDate();
            const DateRange& range = session.db().range;
            if (range.from != 0 && date < range.from)
                date = range.from;
        }

        std::string base;
        BenchEnvironment env;
        DatabaseSession session;
        bool opened = false;
        std::unique_ptr<BudgetSetup> setup;
        std::vector<AccountRecord*> rows;
        DateValue date = 0;
        BudgetAverageParams params;
    };

    void BM_DoBudget(benchmark::State& state)
    {
        OpenBudget b("budget-do");
        if (!b.opened) {
            state.SkipWithError(("open failed: " + b.env.ui.lastMessage).c_str());
            return;
        }
        int created = 0;
        for (auto _ : state) {
            created = b.setup->doBudget(b.date, b.rows);
            benchmark::DoNotOptimize(b.setup->computeTotals(b.params, false));
        }
        state.counters["envelopes"] = double(b.rows.size());
        state.counters["created"] = created;
    }
    BENCHMARK(BM_DoBudget)->Unit(benchmark::kMillisecond);

    void BM_BudgetTotals(benchmark::State& state)
    {
        OpenBudget b("budget-totals");
        for (auto _ : state)
            benchmark::DoNotOptimize(b.setup->computeTotals(b.params, false));
    }
    BENCHMARK(BM_BudgetTotals)->Unit(benchmark::kMillisecond);

    /// What the totals would cost with one walk over the transactions per envelope.
    void BM_AveragePerEnvelope(benchmark::State& state)
    {
        OpenBudget b("budget-totals");
        for (auto _ : state)
            for (AccountRecord* account : b.rows)
                benchmark::DoNotOptimize(b.session.ledger().budgetAverage(*account, 0, 0, false));
    }
    BENCHMARK(BM_AveragePerEnvelope)->Unit(benchmark::kMillisecond);

    void BM_UndoBudget(benchmark::State& state)
    {
        OpenBudget b("budget-undo");
        for (auto _ : state) {
            state.PauseTiming();
            b.setup->doBudget(b.date, b.rows);
            state.ResumeTiming();
            benchmark::DoNotOptimize(b.setup->undoBudget(b.date - b.date % 86400));
        }
    }
    BENCHMARK(BM_UndoBudget)->Unit(benchmark::kMillisecond);

    void BM_Recalculate(benchmark::State& state)
    {
        OpenBudget b("budget-totals");
        for (auto _ : state)
            b.session.ledger().recalculate(true);
    }
    BENCHMARK(BM_Recalculate)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kestrava::bench

BENCHMARK_MAIN();
