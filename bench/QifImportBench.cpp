// Importing a generated QIF file of 10,000 and 100,000 transactions into an empty database on disk:
// payments to twenty categories, splits, and transfers that the file lists under both accounts
// (the second copies are found by the duplicate search and left out).
#include "BenchDatabases.h"

#include "core/TransactionConfirmer.h"
#include "exchange/ImportAccountChooser.h"
#include "exchange/QifImport.h"
#include "storage/DatabaseSession.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

using namespace kestrava;

namespace {

const char* const kCategories[]
    = { "Groceries", "Rent",  "Phone",    "Fuel",      "Dining", "Books",  "Clothes", "Garden", "Doctor",  "Gifts",
        "Power",     "Water", "Internet", "Insurance", "Travel", "Cinema", "Pets",    "Toys",   "Repairs", "Charity" };

// Turns a record's index into the month-first date that BM_ImportQif names in options.dateFormat.
// Index 5000 of 10,000 gives day 3650 and so 01/01/2010. The cast widens the product, which would
// leave a 32-bit int from an index of about 294,000.
std::string dateText(int index, int count)
{
    // Spread over twenty years from 1 January 2000, several records a day for the larger files.
    const int day = int(static_cast<long long>(index) * 7300 / count);
    const int year = 2000 + day / 365;
    const int inYear = day % 365;
    char text[16];
    // Month and day are taken from inYear separately: inYear / 31 stays within 0 to 11 and the day
    // never passes 28, so the date exists in every month. Neighbouring records are therefore not
    // strictly in date order: inYear 27 gives 01/28, inYear 28 gives 01/01.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", inYear / 31 % 12 + 1, inYear % 28 + 1, year);
    return text;
}

/// The path of a QIF file of about `count` records, written on first use.
std::string qifFile(int count)
{
    // Keyed by the record count, so repeated runs of the benchmark at one size share a single
    // file.
    static std::map<int, std::string> files;
    if (auto found = files.find(count); found != files.end())
        return found->second;
    const std::string path = (std::filesystem::temp_directory_path()
                              / ("kestrava-bench-" + std::to_string(::getpid()) + "-" + std::to_string(count) + ".qif"))
                                 .string();
    std::ofstream out(path, std::ios::binary);
    out << "!Type:Bank\r\nD01/01/2000\r\nT1000.00\r\nCX\r\nPOpening Balance\r\nL[Checking]\r\n^\r\n";
    std::string transfers;
    for (int i = 0; i < count; ++i) {
        const std::string date = dateText(i, count);
        // Gives 1.00 to 500.99, repeating only after 50,000 records because 7919 and 50000 share
        // no factor; i = 1 gives 8019 cents, written 80.19.
        const int cents = 100 + (i * 7919) % 50000;
        char amount[32];
        std::snprintf(amount, sizeof amount, "%d.%02d", cents / 100, cents % 100);
        out << 'D' << date << "\r\nT-" << amount << "\r\nPPayee " << i % 997 << "\r\n";
        if (i % 10 == 0) {
            // A transfer, listed again in the savings section below.
            out << "L[Savings]\r\n^\r\n";
            // Same date, payee and amount as the Checking record, but with a positive sign and the
            // account naming the other side.
            transfers
                += "D" + date + "\r\nT" + amount + "\r\nPPayee " + std::to_string(i % 997) + "\r\nL[Checking]\r\n^\r\n";
        } else if (i % 10 == 5) {
            // Here i % 20 is 5 or 15, so the category is Books or Cinema. The first part carries
            // the whole amount and Fees zero, so the parts add up to the T line.
            out << "S" << kCategories[i % 20] << "\r\n$-" << amount << "\r\nSFees\r\n$0.00\r\n^\r\n";
        } else {
            out << 'L' << kCategories[i % 20] << ":Sub\r\nMmemo " << i << "\r\n^\r\n";
        }
    }
    out << "!Type:Bank\r\nD01/01/2000\r\nT0.00\r\nCX\r\nPOpening Balance\r\nL[Savings]\r\n^\r\n" << transfers;
    files[count] = path;
    return path;
}

// Answers by name lookup alone, ignoring the type and the optional text, and creates nothing
// itself. Checking and Savings are therefore added to the database before the import starts.
class TurnChooser final : public ImportAccountChooser
{
public:
    AccountRecord* chooseAccount(std::string_view name, AccountType, const std::optional<std::string>&) override
    {
        return accounts->byName(name);
    }
    // Not owned. It must be set before the first chooseAccount call, and it points into the
    // session of the current iteration.
    AccountTable* accounts = nullptr;
};

void BM_ImportQif(benchmark::State& state)
{
    const int count = int(state.range(0));
    // Made ahead of the loop, so writing the file is not measured.
    const std::string file = qifFile(count);
    bench::BenchEnvironment env;
    int imported = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::filesystem::path folder
            = std::filesystem::temp_directory_path() / ("kestrava-bench-import-" + std::to_string(::getpid()));
        // Each iteration needs an empty database; records left from the previous one could be
        // taken for duplicates and change the count.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        DatabaseSession session(env.ui, env.locale, env.clock, env.views);
        if (!session.create((folder / "import.trn").string())) {
            state.SkipWithError("cannot create the database");
            return;
        }
        AccountTable& accounts = session.db().accounts;
        accounts.findOrCreate(env.ui, session.files(), "Checking", 'C');
        accounts.findOrCreate(env.ui, session.files(), "Savings", 'B');
        session.ledger().recalculate(true);
        TurnChooser chooser;
        chooser.accounts = &accounts;
        FixedAnswerConfirmer confirmer(ConfirmAnswer::Skip);
        QifImport import(session.ledger(), session.files(), env.ui, env.views, session.formats(), chooser, confirmer);
        QifImportOptions options;
        options.dateFormat = "MM/dd/yyyy";
        state.ResumeTiming();

        if (!import.importFile(file, options))
            state.SkipWithError(env.ui.lastMessage.c_str());
        imported = import.imported();

        state.PauseTiming();
        session.close();
        std::filesystem::remove_all(folder);
        // The timer has to run again before the next iteration, whose first step pauses it.
        state.ResumeTiming();
    }
    state.counters["imported"] = imported;
    // imported holds the last iteration's count, so it is multiplied by the iterations before the
    // library divides by the measured time.
    state.counters["records_per_s"]
        = benchmark::Counter(double(imported) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImportQif)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
