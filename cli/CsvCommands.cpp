// Imports: bank statements as CSV files, read with a mapping the file proposes, the options correct or
// a saved profile gives.
#include "CliContext.h"
#include "Commands.h"
#include "ImportRun.h"
#include "core/SettingsStore.h"
#include "exchange/CsvMappingOptions.h"
#include "exchange/CsvStatement.h"
#include "exchange/PreparedStatement.h"
#include "exchange/StatementLookups.h"

#include <memory>

#ifdef KESTRAVA_QT_LOCALE
#include "core/ui/QtSettingsStore.h"
#endif

namespace kestrava::cli {

namespace {

    /// The user's settings, where the windows keep the mappings too; without Qt they live for this run.
    std::unique_ptr<SettingsStore> userSettings()
    {
#ifdef KESTRAVA_QT_LOCALE
        return std::make_unique<QtSettingsStore>();
#else
        return std::make_unique<MemorySettingsStore>();
#endif
    }

    // Shown when the two words or --account are missing. Amounts come in one of three forms: a
    // single amount column, separate debit and credit columns, or an amount with an indicator
    // column whose DEBITVALUE marks the debits.
    constexpr const char* kUsage = "import-csv DB FILE --account NAME [--profile NAME | --date COL --description "
                                   "COL[,COL] --amount COL | --debit COL --credit COL | --amount COL --indicator "
                                   "COL=DEBITVALUE] [--date-format F] [--decimal , | .] [--skip N] --default-source "
                                   "NAME [--skip-similar] [--dry-run]";

    /// The mapping: a named profile, else a saved one that knows the header, else what the file proposes;
    /// the options then correct it. "" or why it does not do.
    std::string chooseMapping(CliContext& c, const CsvFile& file, const CsvProfiles& profiles, CsvMapping& mapping,
                              std::vector<CsvRow>& rows)
    {
        const Args& a = c.args();
        // Detection runs even when a profile is named: csvMappingForFile takes the detected
        // mapping beside the saved one, and the lookup by header needs the detected fingerprint.
        const CsvDetection detected = detectCsvMapping(file.text);
        mapping = detected.mapping;
        // Set when the dates fit both orders, as 03/04/2024 does. A saved mapping or --date-format
        // clears it; otherwise the function refuses below, because a wrong order would still give
        // valid dates.
        bool undecided = detected.dateOrderUndecided;
        if (const auto name = a.value("profile")) {
            const std::optional<CsvMapping> saved = profiles.byName(*name);
            if (!saved)
                return "No saved CSV mapping is called " + *name + " (see csv-profiles)";
            mapping = csvMappingForFile(*saved, detected.mapping);
            undecided = false;
        } else if (const std::optional<CsvMapping> known = profiles.byFingerprint(detected.mapping.fingerprint);
                   known && !detected.mapping.fingerprint.empty()) {
            // This profile was not asked for, so stderr names it. A match on an empty fingerprint
            // does not count, since it would say nothing about the header.
            mapping = csvMappingForFile(*known, detected.mapping);
            undecided = false;
            c.err() << "Reading " << a.positional()[1] << " with the saved mapping " << known->name << '\n';
        }
        // Has to come before csvRowsFor and csvLayout, which work from the mapping, so it cannot
        // join the loop below; there is no header to pass yet, hence nullptr.
        if (const auto skip = a.value("skip")) {
            if (std::string problem = setCsvMappingOption(mapping, nullptr, "skip", *skip); !problem.empty())
                return problem;
            mapping.hasHeader = true;
        }
        rows = csvRowsFor(file.text, mapping);
        const CsvLayout layout = csvLayout(rows, mapping);
        // These options are set once the layout has found the header, in this fixed order whatever
        // the order typed. The first one that cannot be set ends the choice with its problem.
        for (const char* option :
             { "date", "description", "amount", "debit", "credit", "indicator", "date-format", "decimal" }) {
            if (const auto value = a.value(option))
                if (std::string problem = setCsvMappingOption(mapping, layout.header, option, *value); !problem.empty())
                    return problem;
        }
        if (a.has("date-format"))
            undecided = false;
        if (undecided)
            return "The dates in column " + csvColumnName(layout, mapping.dateColumn)
                + " read both as day/month and as month/day; name the order with --date-format DD/MM/YYYY or "
                  "--date-format MM/DD/YYYY";
        // Taken again from the header in use, which --skip may have moved away from the detected
        // one. It is stored with --save-profile, and byFingerprint looks profiles up by it on
        // later runs.
        if (layout.header)
            mapping.fingerprint = csvHeaderFingerprint(layout.header->fields);
        return mapping.problem();
    }

    /// Shows what would be imported: each record, and whether the account holds it already.
    int dryRun(CliContext& c, const CsvStatement& statement)
    {
        // Null when no account has this name; each record is then listed as one that would be
        // imported. The option is dereferenced untested because cmdImportCsv does not get here
        // without --account.
        AccountRecord* account = c.db().accounts.byName(*c.args().value("account"));
        StatementLookups lookups(c.ledger());
        const auto any = [](const TransactionRecord&) { return true; };
        for (std::size_t i = 0; i < statement.records.size(); ++i) {
            const StatementTransaction& t = statement.records[i];
            const bool known = account && lookups.findStatementId(*account, t.fit_id, DateValue(0), any);
            // The date is cut by position, so 20240305 prints as 2024-03-05; substr throws when
            // the text has fewer than six characters. recordLines runs parallel to records and
            // needs an entry for each of them.
            c.out() << '#' << i + 1 << " line " << statement.recordLines[i] << ' ' << t.dt_posted.substr(0, 4) << '-'
                    << t.dt_posted.substr(4, 2) << '-' << t.dt_posted.substr(6, 2) << ' ' << t.trn_amt << " \""
                    << t.payee_name << "\": " << (known ? "already imported, id " : "would be imported, id ")
                    << t.fit_id << '\n';
        }
        return ExitDone;
    }

} // namespace

// Reads the file and settles the mapping before a database is touched, and writes the warnings to
// stderr whatever follows. Then it either lists the records for --dry-run or, once the checks
// pass, hands them to importStatementWith.
int cmdImportCsv(CliContext& c)
{
    const Args& a = c.args();
    if (a.positional().size() != 2 || !a.value("account"))
        return c.usage(kUsage);
    const std::string path = a.positional()[1];
    const CsvFile file = readCsvFile(path);
    if (!file.error.empty()) {
        c.ui().showMessage(file.error);
        return ExitFailed;
    }
    // Declared before profiles, which is built on it, so that it is destroyed after it.
    std::unique_ptr<SettingsStore> settings = userSettings();
    CsvProfiles profiles(*settings);
    CsvMapping mapping;
    std::vector<CsvRow> rows;
    if (const std::string problem = chooseMapping(c, file, profiles, mapping, rows); !problem.empty()) {
        c.ui().showMessage(problem + ": nothing was imported.");
        return ExitFailed;
    }
    // Comes before the dry run and the checks, so the mapping is kept even when nothing is
    // imported. The name given here also becomes the name of the statement below.
    if (const auto name = a.value("save-profile")) {
        mapping.name = *name;
        profiles.save(mapping);
    }
    const CsvStatement statement = csvStatement(rows, mapping, mapping.name.empty() ? "CSV" : mapping.name);
    for (const std::string& problem : statement.problems)
        c.err() << problem << '\n';
    if (!statement.balanceProblem.empty())
        c.err() << statement.balanceProblem << '\n';
    if (statement.rowsAfter > 0)
        c.err() << statement.rowsAfter << " row(s) after the last record left out as totals\n";
    // Leaves before the checks on bad rows and balance, so the list can be seen while the
    // statement still has problems.
    if (a.has("dry-run")) {
        if (!c.openDatabase(true))
            return ExitFailed;
        return dryRun(c, statement);
    }
    // A single row that does not read stops the whole import unless the user accepts a partial
    // one; the rows themselves were already named on stderr.
    if (!statement.problems.empty() && !a.has("skip-bad-rows")) {
        c.ui().showMessage(std::to_string(statement.problems.size())
                           + " row(s) do not read: nothing was imported (--skip-bad-rows imports the rows that read)");
        return ExitFailed;
    }
    if (!statement.balanceProblem.empty() && !a.has("ignore-balance")) {
        c.ui().showMessage("The running balance does not agree: nothing was imported (--ignore-balance imports all "
                           "the same)");
        return ExitFailed;
    }
    // Also reached with --skip-bad-rows when none of the rows could be read.
    if (statement.records.empty()) {
        c.ui().showMessage(path + " holds no records after its header row: nothing was imported.");
        return ExitFailed;
    }
    PreparedStatement source(statement.records);
    return importStatementWith(c, source, "import-csv");
}

int cmdCsvProfiles(CliContext& c)
{
    std::unique_ptr<SettingsStore> settings = userSettings();
    // Copied into a vector of its own, so the list outlives the temporary CsvProfiles.
    const std::vector<CsvMapping> all = CsvProfiles(*settings).all();
    for (const CsvMapping& m : all)
        c.out() << m.name << ": " << m.describe() << '\n';
    if (all.empty())
        c.out() << "No saved CSV mappings.\n";
    return ExitDone;
}

} // namespace kestrava::cli
