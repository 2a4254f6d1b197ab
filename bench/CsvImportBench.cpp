// A bank CSV statement of 100,000 rows imported as `kestrava-cli import-csv --default-source` does it,
// beside the OFX statement of the same records: the file decoded, its mapping proposed from the file,
// the rows read into statement records, and each record proposed and stored by the statement import.
// The ratio CSV / OFX shows what the CSV reading adds to the import.
#include "BenchDatabases.h"
#include "ConfirmEveryRecord.h"

#include "core/AccountTable.h"
#include "core/Database.h"
#include "core/Ledger.h"
#include "exchange/CsvStatement.h"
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
                                "CITY WATER UTILITY" };

struct Row
{
    int year, month, day;
    int whole, cents;
    int reference;
    std::string payee;
};

Row row(int i)
{
    const int day = i / 8; // eight a day: 100,000 records stay within the years a date can hold
    return { 1975 + day / 336,
             day / 28 % 12 + 1,
             day % 28 + 1,
             1 + (i * 7919) % 997,
             i % 100,
             i,
             std::string(kPayees[i % std::size(kPayees)]) + " " + std::to_string(i % 53) };
}

/// The records as a European bank writes them: a preamble, a header, dates DD.MM.YYYY, decimal commas.
std::string csvStatement(int count)
{
    std::string text = "Konto;DE12 3456 7890 1234 5678 90\r\nZeitraum;01.01.1975 - 31.12.2037\r\n\r\n"
                       "Buchungstag;Verwendungszweck;Referenz;Betrag;W\xC3\xA4hrung\r\n";
    char line[160];
    for (int i = 0; i < count; ++i) {
        const Row r = row(i);
        std::snprintf(line, sizeof line, "%02d.%02d.%04d;\"%s\";R%09d;-%d,%02d;EUR\r\n", r.day, r.month, r.year,
                      r.payee.c_str(), r.reference, r.whole, r.cents);
        text += line;
    }
    return text;
}

std::string ofxStatement(int count)
{
    std::string text = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\n\r\n<OFX>\r\n<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n"
                       "<STMTRS>\r\n<BANKACCTFROM>\r\n<ACCTID>1234567890\r\n<ACCTTYPE>CHECKING\r\n</BANKACCTFROM>\r\n"
                       "<BANKTRANLIST>\r\n";
    char line[256];
    for (int i = 0; i < count; ++i) {
        const Row r = row(i);
        std::snprintf(line, sizeof line,
                      "<STMTTRN>\r\n<TRNTYPE>DEBIT\r\n<DTPOSTED>%04d%02d%02d\r\n<TRNAMT>-%d.%02d\r\n<FITID>R%09d\r\n"
                      "<NAME>%s\r\n</STMTTRN>\r\n",
                      r.year, r.month, r.day, r.whole, r.cents, r.reference, r.payee.c_str());
        text += line;
    }
    return text + "</BANKTRANLIST>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";
}

std::filesystem::path scratchFolder()
{
    return std::filesystem::temp_directory_path() / ("kestrava-bench-csv-" + std::to_string(::getpid()));
}

/// range(0) rows, range(1): 0 the OFX statement, 1 the CSV file of the same records.
void BM_ImportIntoEmpty(benchmark::State& state)
{
    const int count = int(state.range(0));
    const bool csv = state.range(1) == 1;
    const std::string text = csv ? csvStatement(count) : ofxStatement(count);
    bench::BenchEnvironment env;
    int imported = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(scratchFolder());
        std::filesystem::create_directories(scratchFolder());
        DatabaseSession session(env.ui, env.locale, env.clock, env.views);
        if (!session.create((scratchFolder() / "csv.trn").string())) {
            state.SkipWithError("cannot create the database");
            return;
        }
        session.db().accounts.findOrCreate(env.ui, session.files(), "Checking", 'C');
        session.db().accounts.findOrCreate(env.ui, session.files(), "Groceries", 'E');
        session.ledger().recalculate(true);
        state.ResumeTiming();
        StatementList list;
        if (csv) {
            const DecodedCsvText decoded = decodeCsvBytes(text);
            const CsvDetection detection = detectCsvMapping(decoded.text);
            list = std::move(kestrava::csvStatement(detection.rows, detection.mapping, "bench").records);
        } else {
            OfxStatementReader::readBytes(text, list);
        }
        imported = bench::confirmEveryRecord(session, env, list);
        state.PauseTiming();
        session.close();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(scratchFolder());
    state.counters["imported"] = imported;
    state.counters["records_per_s"]
        = benchmark::Counter(double(imported) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImportIntoEmpty)->Args({ 100000, 0 })->Args({ 100000, 1 })->Unit(benchmark::kMillisecond)->MinTime(1.0);

/// Reading the CSV file alone: decoding, the mapping proposed, the records made.
void BM_ReadCsvStatement(benchmark::State& state)
{
    const std::string text = csvStatement(int(state.range(0)));
    std::size_t records = 0;
    for (auto _ : state) {
        const DecodedCsvText decoded = decodeCsvBytes(text);
        const CsvDetection detection = detectCsvMapping(decoded.text);
        records = kestrava::csvStatement(detection.rows, detection.mapping, "bench").records.size();
    }
    state.counters["records"] = double(records);
}
BENCHMARK(BM_ReadCsvStatement)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
