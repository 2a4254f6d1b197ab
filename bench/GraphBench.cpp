// The graphs computation over the 1M demo database against one Recalculate of it: the largest
// grids (48 month columns against every expense account, income against spending, an account's
// ending balance) each come from one walk over the transactions.
#include "BenchDatabases.h"

#include "core/Database.h"
#include "core/Ledger.h"
#include "reports/ChartComputation.h"
#include "storage/DatabaseSession.h"

#include <benchmark/benchmark.h>

namespace kestrava::bench {

namespace {

    struct OpenDemo
    {
        OpenDemo()
            : session(env.ui, env.locale, env.clock, env.views)
        {
            if (session.open(demoDatabase(1000000))) {
                session.db().range = DateRange {};
                session.ledger().recalculate(true);
            }
        }

        BenchEnvironment env;
        DatabaseSession session;
    };

    OpenDemo& demo()
    {
        static OpenDemo open;
        return open;
    }

    /// The last 48 whole months before the benchmark's today (2024-06-30).
    ChartParameters last48Months(int rows)
    {
        ChartParameters p;
        p.rows = rows;
        p.columns = ColumnsMonths;
        p.dates = DatesCustom;
        p.from = DateValue(secondsFromCivil(2020, 6, 1));
        p.to = DateValue(secondsFromCivil(2024, 5, 31, 23, 59, 59));
        return p;
    }

    void run(benchmark::State& state, const ChartParameters& p)
    {
        OpenDemo& open = demo();
        Database& db = open.session.db();
        int cells = 0;
        for (auto _ : state) {
            const auto grid
                = computeChart(db, p, open.session.formats(), open.env.ui, DateValue(BenchEnvironment::kBenchNow));
            cells = grid ? grid->rows * grid->columns : -1;
            benchmark::DoNotOptimize(grid);
        }
        state.counters["rows"] = cells > 0 ? double(cells / 48) : 0;
        state.counters["cells"] = double(cells);
        state.counters["transactions"] = double(db.transactions.size());
    }

    void BM_GraphExpenseAccountsByMonth(benchmark::State& state)
    {
        run(state, last48Months(RowsExpenseAccounts));
    }
    BENCHMARK(BM_GraphExpenseAccountsByMonth)->Unit(benchmark::kMillisecond);

    void BM_GraphIncomeVsSpentByMonth(benchmark::State& state)
    {
        run(state, last48Months(RowsIncomeVsSpent));
    }
    BENCHMARK(BM_GraphIncomeVsSpentByMonth)->Unit(benchmark::kMillisecond);

    /// Balances are summed per month end in list order, so each transaction reaches every later month.
    void BM_GraphEndingBalanceByMonth(benchmark::State& state)
    {
        ChartParameters p = last48Months(RowsEndingBalance);
        for (const AccountRecord* a : demo().session.db().accounts.all()) {
            if (a->type == 'C') {
                p.account = a->acc_no;
                break;
            }
        }
        run(state, p);
    }
    BENCHMARK(BM_GraphEndingBalanceByMonth)->Unit(benchmark::kMillisecond);

    void BM_Recalculate(benchmark::State& state)
    {
        OpenDemo& open = demo();
        for (auto _ : state)
            open.session.ledger().recalculate(true);
        state.counters["transactions"] = double(open.session.db().transactions.size());
    }
    BENCHMARK(BM_Recalculate)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kestrava::bench
BENCHMARK_MAIN();
