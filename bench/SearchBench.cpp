// The transaction search over the demo databases: one pass over the searched accounts' lists,
// every transaction copied, re-homed and tested, the results gathered with their totals row.
#include "BenchDatabases.h"

#include "core/Database.h"
#include "reports/SearchResults.h"
#include "reports/TransactionSearch.h"
#include "storage/DatabaseSession.h"

#include <benchmark/benchmark.h>

namespace kestrava::bench {

namespace {

    /// The database opened once per size for all the searches.
    struct OpenDemo
    {
        explicit OpenDemo(long long transactions)
            : session(env.ui, env.locale, env.clock, env.views)
        {
            // Every date: the search then walks every transaction of the database.
            if (session.open(demoDatabase(transactions))) {
                session.db().range = DateRange {};
                session.ledger().recalculate(true);
            }
        }

        SearchCriteria allAccounts() const
        {
            SearchCriteria c;
            for (const AccountRecord* a : session.db().accounts.range())
                c.accounts.push_back(a->acc_no);
            return c;
        }

        BenchEnvironment env;
        mutable DatabaseSession session;
    };

    /// Opened on first use and kept for the run: opening the 1M database takes seconds.
    OpenDemo& demo(long long transactions)
    {
        if (transactions >= 1000000) {
            static OpenDemo large(1000000);
            return large;
        }
        static OpenDemo small(10000);
        return small;
    }

    void run(benchmark::State& state, const SearchCriteria& criteria)
    {
        OpenDemo& open = demo(state.range(0));
        TransactionSearch search(open.session.db(), open.session.ledger(), open.session.formats());
        long long found = 0;
        for (auto _ : state) {
            const std::vector<TransactionRecord> rows = search.run(criteria, open.env.ui);
            found = static_cast<long long>(rows.size());
            benchmark::DoNotOptimize(rows.data());
        }
        state.counters["rows"] = double(found);
        state.counters["transactions"] = double(open.session.db().transactions.records().size());
        state.SetItemsProcessed(state.iterations()
                                * static_cast<long long>(open.session.db().transactions.records().size()));
    }

    /// A text that a few stores carry: few results, the tests dominate.
    void BM_SearchItem(benchmark::State& state)
    {
        SearchCriteria c = demo(state.range(0)).allAccounts();
        c.item = "grocer";
        run(state, c);
    }
    BENCHMARK(BM_SearchItem)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

    /// No criterion at all: every transaction is a result (the worst case for copying).
    void BM_SearchEverything(benchmark::State& state)
    {
        run(state, demo(state.range(0)).allAccounts());
    }
    BENCHMARK(BM_SearchEverything)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

    /// Every criterion set on the expense accounts.
    void BM_SearchAllCriteria(benchmark::State& state)
    {
        SearchCriteria c;
        for (const AccountRecord* a : demo(state.range(0)).session.db().accounts.range()) {
            if (a->type == 'E')
                c.accounts.push_back(a->acc_no);
        }
        c.item = "market";
        c.amountFrom = "20";
        c.amountTo = "40";
        c.reconciled = SearchCriteria::Reconciled::Yes;
        c.flag = " ";
        c.hideBudget = true;
        c.subCategory = "food";
        run(state, c);
    }
    BENCHMARK(BM_SearchAllCriteria)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

    /// Sorting a large result by Account To (names, then date and number).
    void BM_SortResultsByAccountTo(benchmark::State& state)
    {
        OpenDemo& open = demo(state.range(0));
        TransactionSearch search(open.session.db(), open.session.ledger(), open.session.formats());
        SearchCriteria c = open.allAccounts();
        c.item = "a";
        const std::vector<TransactionRecord> rows = search.run(c, open.env.ui);
        for (auto _ : state) {
            state.PauseTiming();
            SearchResults results(rows);
            state.ResumeTiming();
            results.sort(open.session.ledger(), 2, false);
            benchmark::DoNotOptimize(results.rows().data());
        }
        state.counters["rows"] = double(rows.size());
    }
    BENCHMARK(BM_SortResultsByAccountTo)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kestrava::bench
BENCHMARK_MAIN();
