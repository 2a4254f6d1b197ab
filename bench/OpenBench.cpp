// Opening a database against reading its files: the load, sort and recalculation of 10k, 100k
// and 1M demo transactions beside the time the same bytes take to come from the page cache,
// the integrity check and one added transaction.
#include "BenchDatabases.h"

#include "core/AccountTable.h"
#include "core/TextUtil.h"
#include "storage/DatabaseCheck.h"
#include "storage/DatabaseSession.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace kestrava::bench {

namespace {

    constexpr long long kMillion = 1000000;

    void sizes(benchmark::internal::Benchmark* b)
    {
        b->Arg(10000)->Arg(100000)->Arg(kMillion)->Unit(benchmark::kMillisecond);
    }

    /// Reads the whole file into the buffer with large reads; the bytes read.
    long long readInto(const std::string& path, char* buffer, long long size)
    {
        const int fd = ::open(path.c_str(), O_RDONLY);
        long long done = 0;
        while (fd >= 0 && done < size) {
            const ssize_t got = ::pread(fd, buffer + done, std::size_t(size - done), done);
            if (got <= 0)
                break;
            done += got;
        }
        if (fd >= 0)
            ::close(fd);
        return done;
    }

    long long fileSize(const std::string& path)
    {
        const int fd = ::open(path.c_str(), O_RDONLY);
        const long long size = fd >= 0 ? ::lseek(fd, 0, SEEK_END) : 0;
        if (fd >= 0)
            ::close(fd);
        return size;
    }

    /// Bytes the heap holds for the program right now.
    long long heapInUse()
    {
        const struct mallinfo2 info = ::mallinfo2();
        return static_cast<long long>(info.uordblks + info.hblkhd);
    }

    /// Bytes of the program's memory resident right now.
    long long residentBytes()
    {
        long long pages = 0, resident = 0;
        std::FILE* statm = std::fopen("/proc/self/statm", "r");
        if (statm) {
            if (std::fscanf(statm, "%lld %lld", &pages, &resident) != 2)
                resident = 0;
            std::fclose(statm);
        }
        return resident * ::sysconf(_SC_PAGESIZE);
    }

    void setFileCounters(benchmark::State& state, const std::string& base, bool throughput = true)
    {
        state.counters["file_MB"] = double(databaseFileSize(base)) / 1e6;
        if (throughput)
            state.SetBytesProcessed(state.iterations() * databaseFileSize(base));
    }

    /// Reads the database's two files, each into a freshly allocated buffer.
    void readFresh(benchmark::State& state, const std::string& base)
    {
        for (auto _ : state) {
            for (const char* extension : { ".trn", ".acc" }) {
                const std::string path = base + extension;
                const long long size = fileSize(path);
                std::unique_ptr<char[]> buffer(new char[std::size_t(size)]);
                benchmark::DoNotOptimize(readInto(path, buffer.get(), size));
                benchmark::ClobberMemory();
            }
        }
        setFileCounters(state, base);
    }

    /// The floor: the database's files read into new memory, as a load that copies the bytes once
    /// into memory of its own must at least do.
    void BM_ReadFiles(benchmark::State& state)
    {
        readFresh(state, demoDatabase(state.range(0)));
    }
    BENCHMARK(BM_ReadFiles)->Apply(sizes);

    /// The same read into memory touched before: the bare copy out of the page cache.
    void BM_ReadFilesWarmBuffer(benchmark::State& state)
    {
        const std::string base = demoDatabase(state.range(0));
        const long long trnSize = fileSize(base + ".trn");
        const long long accSize = fileSize(base + ".acc");
        std::vector<char> trn(std::size_t(trnSize), 1), acc(std::size_t(accSize), 1);
        for (auto _ : state) {
            benchmark::DoNotOptimize(readInto(base + ".trn", trn.data(), trnSize));
            benchmark::DoNotOptimize(readInto(base + ".acc", acc.data(), accSize));
            benchmark::ClobberMemory();
        }
        setFileCounters(state, base);
    }
    BENCHMARK(BM_ReadFilesWarmBuffer)->Apply(sizes);

    /// Opens the database again and again, closing it outside the measured time. Reports the memory
    /// the open database holds against the size of its files.
    void measureOpen(benchmark::State& state, const std::string& base)
    {
        BenchEnvironment env;
        DatabaseSession session(env.ui, env.locale, env.clock, env.views);
        double heapRatio = 0, residentRatio = 0;
        int transactions = 0;
        bool first = true;
        for (auto _ : state) {
            state.PauseTiming();
            session.close();
            // Resident memory only says something the first time; later opens reuse freed pages.
            if (first)
                ::malloc_trim(0);
            const long long heapBefore = heapInUse();
            const long long residentBefore = residentBytes();
            state.ResumeTiming();
            if (!session.open(base)) {
                state.SkipWithError(("open failed: " + env.ui.lastMessage).c_str());
                break;
            }
            state.PauseTiming();
            const double files = double(databaseFileSize(base));
            heapRatio = double(heapInUse() - heapBefore) / files;
            if (first)
                residentRatio = double(residentBytes() - residentBefore) / files;
            first = false;
            transactions = session.db().transactions.size();
            state.ResumeTiming();
        }
        session.close();
        state.counters["heap_per_file"] = heapRatio;
        state.counters["rss_per_file"] = residentRatio;
        state.counters["transactions"] = transactions;
        setFileCounters(state, base);
    }

    /// The database as the demo generator wrote it (within each month in the order of entry, so the
    /// open has to sort it), opened as the program opens it: load, sort, recalculate.
    void BM_Open(benchmark::State& state)
    {
        measureOpen(state, demoDatabase(state.range(0)));
    }
    BENCHMARK(BM_Open)->Apply(sizes);

    /// The same database after an Optimize, stored in order: the open finds nothing to sort.
    void BM_OpenOptimized(benchmark::State& state)
    {
        measureOpen(state, optimizedDemoDatabase(state.range(0)));
    }
    BENCHMARK(BM_OpenOptimized)->Apply(sizes);

    /// The floor for the optimized database (its files are a little smaller: no deleted records).
    void BM_ReadOptimizedFiles(benchmark::State& state)
    {
        readFresh(state, optimizedDemoDatabase(state.range(0)));
    }
    BENCHMARK(BM_ReadOptimizedFiles)->Apply(sizes);

    /// The integrity check of the 1M database (reads the files, changes nothing).
    void BM_Check(benchmark::State& state)
    {
        const std::string base = demoDatabase(state.range(0));
        BenchEnvironment env;
        for (auto _ : state) {
            DatabaseCheckReport report;
            if (!checkDatabase(base, env.ui, report)) {
                state.SkipWithError("check failed");
                break;
            }
            benchmark::DoNotOptimize(report.transactions);
        }
        setFileCounters(state, base, false);
    }
    BENCHMARK(BM_Check)->Arg(kMillion)->Unit(benchmark::kMillisecond);

    /// One payment as `kestrava-cli add` makes it, through the rules and Rebalance, written in
    /// place; then the database is closed (syncing its files). The open before it is not timed.
    bool addPayment(DatabaseSession& session)
    {
        AccountRecord* checking = session.db().accounts.byName("Checking");
        if (!checking)
            return false;
        session.ledger().setActiveBookAccount(checking->acc_no);
        TransactionRecord* t = session.ledger().newTransaction();
        if (!t)
            return false;
        const TransactionRecord fresh = *t;
        t->acc = checking->acc_no;
        t->date = session.formats().localNow();
        if (!session.rules().checkTypedDate(t->date, *checking, *t, false)
            || !session.rules().chooseSourceAccount("Groceries", *checking, *t, &fresh)
            || !session.rules().checkTypedDate(t->date, *checking, *t, true))
            return false;
        setField(t->item, "Fresh Market");
        t->debit = 42.17;
        session.rules().proposeCheckNumber(*checking, *t);
        return session.ledger().rebalance(*checking, *t, fresh, FlagNew | FlagActiveBook);
    }

    void BM_Add(benchmark::State& state)
    {
        const std::string base = demoDatabaseCopy(state.range(0), "add-" + std::to_string(state.range(0)));
        BenchEnvironment env;
        DatabaseSession session(env.ui, env.locale, env.clock, env.views);
        for (auto _ : state) {
            state.PauseTiming();
            const bool opened = session.open(base);
            state.ResumeTiming();
            if (!opened || !addPayment(session)) {
                state.SkipWithError(("add failed: " + env.ui.lastMessage).c_str());
                break;
            }
            session.close();
        }
        setFileCounters(state, base, false);
    }
    BENCHMARK(BM_Add)->Arg(kMillion)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kestrava::bench

BENCHMARK_MAIN();
