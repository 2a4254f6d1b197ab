// The whole statement import as `kestrava-cli import-ofx --default-source` runs it: the OFX text
// read, every record proposed (already imported? similar transaction? source account from earlier
// ones?) and stored. Into an empty database (10,000 and 100,000 records: the ratio shows whether
// a record's cost grows with the statement) and 2,000 records into the 10k, 100k and 1M demo
// databases against an empty one (whether it grows with the database).
#include "BenchDatabases.h"
#include "ConfirmEveryRecord.h"

#include "core/AccountTable.h"
#include "core/Database.h"
#include "core/Ledger.h"
#include "exchange/ImportAccountChooser.h"
#include "exchange/OfxStatementReader.h"
#include "exchange/StatementImport.h"
#include "storage/DatabaseSession.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace kestrava;

namespace {

const char* const kPayees[] = { "POS PURCHASE 1043 SUPERMARKET",
                                "TESCO STORES 2231",
                                "AMAZON MKTPLACE PMTS",
                                "SHELL OIL 57442",
                                "NETFLIX.COM",
                                "CITY WATER UTILITY",
                                "DEBIT CARD PURCHASE CAFE",
                                "ACH WITHDRAWAL GAS CO",
                                "POS PURCHASE 877 PHARMACY",
                                "TRANSFER TO SAVINGS" };

/// A bank statement of `count` records, four a day from `firstYear`, with ids that begin with
/// `idPrefix` (another prefix, records never imported before).
std::string statement(int count, int firstYear, const std::string& idPrefix)
{
    std::string text = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\n\r\n<OFX>\r\n<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n"
                       "<TRNUID>1\r\n<STMTRS>\r\n<CURDEF>USD\r\n<BANKACCTFROM>\r\n<BANKID>121000248\r\n"
                       "<ACCTID>1234567890\r\n<ACCTTYPE>CHECKING\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n";
    char line[256];
    for (int i = 0; i < count; ++i) {
        const int day = i / 4;
        const int year = firstYear + day / 336;
        const int month = day / 28 % 12 + 1;
        const int dayOfMonth = day % 28 + 1;
        std::snprintf(line, sizeof line,
                      "<STMTTRN>\r\n<TRNTYPE>DEBIT\r\n<DTPOSTED>%04d%02d%02d120000\r\n<TRNAMT>-%d.%02d\r\n"
                      "<FITID>%s%09d\r\n<NAME>%s %d\r\n<MEMO>CARD 1234 TERMINAL %d\r\n</STMTTRN>\r\n",
                      year, month, dayOfMonth, 1 + (i * 7919) % 997, i % 100, idPrefix.c_str(), i,
                      kPayees[i % std::size(kPayees)], i % 53, i % 7);
        text += line;
    }
    text += "</BANKTRANLIST>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";
    return text;
}

/// Reads the statement and confirms every record, with Groceries where no source is proposed.
int importStatement(DatabaseSession& session, bench::BenchEnvironment& env, const std::string& text)
{
    StatementList list;
    OfxStatementReader::readBytes(text, list);
    return bench::confirmEveryRecord(session, env, list);
}

std::filesystem::path scratchFolder()
{
    return std::filesystem::temp_directory_path() / ("kestrava-bench-statement-" + std::to_string(::getpid()));
}

bool createEmpty(DatabaseSession& session, bench::BenchEnvironment& env)
{
    const std::filesystem::path folder = scratchFolder();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    if (!session.create((folder / "statement.trn").string()))
        return false;
    AccountTable& accounts = session.db().accounts;
    accounts.findOrCreate(env.ui, session.files(), "Checking", 'C');
    accounts.findOrCreate(env.ui, session.files(), "Groceries", 'E');
    session.ledger().recalculate(true);
    return true;
}

void BM_ImportStatementIntoEmpty(benchmark::State& state)
{
    const int count = int(state.range(0));
    const std::string text = statement(count, 1975, "E");
    bench::BenchEnvironment env;
    int imported = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DatabaseSession session(env.ui, env.locale, env.clock, env.views);
        if (!createEmpty(session, env)) {
            state.SkipWithError("cannot create the database");
            return;
        }
        state.ResumeTiming();
        imported = importStatement(session, env, text);
        state.PauseTiming();
        session.close();
        std::filesystem::remove_all(scratchFolder());
        state.ResumeTiming();
    }
    state.counters["imported"] = imported;
    state.counters["records_per_s"]
        = benchmark::Counter(double(imported) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImportStatementIntoEmpty)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

/// 2,000 new records (dated in the last years of the demo data) into an open copy of the demo
/// database of range(0) transactions; 0 stands for an empty database.
void BM_ImportStatementInto(benchmark::State& state)
{
    const long long transactions = state.range(0);
    bench::BenchEnvironment env;
    DatabaseSession session(env.ui, env.locale, env.clock, env.views);
    const bool opened = transactions == 0
        ? createEmpty(session, env)
        : session.open(bench::demoDatabaseCopy(transactions, "statement-into-" + std::to_string(transactions)));
    if (!opened) {
        state.SkipWithError("cannot open the database");
        return;
    }
    int imported = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string text = statement(2000, 2022, "R" + std::to_string(++round) + "-");
        state.ResumeTiming();
        imported = importStatement(session, env, text);
    }
    state.counters["imported"] = imported;
    session.close();
    if (transactions == 0)
        std::filesystem::remove_all(scratchFolder());
}
BENCHMARK(BM_ImportStatementInto)
    ->Arg(0)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4); // the same number of statements everywhere: each one grows the database

} // namespace

BENCHMARK_MAIN();
