/*
 * Creates, fills, measures, optimizes and backs up whole databases. Each command first checks its
 * number of words, then creates or opens the database through the session, and turns the result
 * into an exit code. The two that create one ask mayCreate first and close the session themselves
 * once it is created.
 */
#include "CliContext.h"
#include "Commands.h"
#include "Json.h"
#include "setup/DemoDatabase.h"
#include "storage/Backup.h"
#include "storage/DatabaseStatistics.h"
#include "storage/FileSystem.h"

#include <cstdlib>

namespace kestrava::cli {

namespace {

    /// Refuses to replace an existing database unless the user agrees (--yes).
    bool mayCreate(CliContext& c)
    {
        const DatabasePaths paths = DatabasePaths::fromPath(c.databasePath());
        FileSystem& fs = c.fileSystem();
        // Either file alone counts as an existing database, so a leftover account file without its
        // transaction file still brings up the question.
        if (!fs.exists(paths.transaction) && !fs.exists(paths.account))
            return true;
        return c.ui().askOkCancel("The database " + paths.base + " already exists.\nDo you want to replace it?");
    }

} // namespace

int cmdNew(CliContext& c)
{
    if (c.args().positional().size() != 1)
        return c.usage("new DB");
    // The order matters: create runs only after mayCreate has agreed, so a refusal leaves the
    // existing files as they are.
    if (!mayCreate(c) || !c.session().create(c.databasePath()))
        return ExitFailed;
    c.session().close();
    return ExitDone;
}

int cmdDemo(CliContext& c)
{
    if (c.args().positional().size() != 1)
        return c.usage("demo DB [--transactions N] [--years Y] [--seed S]");
    DemoOptions options;
    // Reads a whole number within low and high, or gives -1, which can mark an error because no
    // range here goes below 0. "12x" fails as the parse stops at x, and "--years 61" fails the
    // range; a number too large for long long is clamped by strtoll and then fails the range too.
    auto number = [&](const char* option, long long fallback, long long low, long long high) -> long long {
        const auto text = c.args().value(option);
        if (!text)
            return fallback;
        char* end = nullptr;
        const long long value = std::strtoll(text->c_str(), &end, 10);
        return (*end || value < low || value > high) ? -1 : value;
    };
    options.transactions = number("transactions", 1500, 0, 2000000);
    options.years = int(number("years", 2, 1, 60));
    // Stays a long long until it is checked: as a 32-bit unsigned value, -1 would turn into
    // 4294967295, which is a valid seed.
    const long long seed = number("seed", 1, 0, 0xFFFFFFFFLL);
    if (options.transactions < 0 || options.years < 0 || seed < 0)
        return c.usage("demo DB [--transactions 0..2000000] [--years 1..60] [--seed S]");
    options.seed = std::uint32_t(seed);
    options.today = DateValue(c.clock().now());
    if (!mayCreate(c) || !c.session().create(c.databasePath()))
        return ExitFailed;
    // The result is kept so that the session is closed whether or not the build succeeded.
    const bool built = buildDemoDatabase(c.ledger(), c.session().files(), c.ui(), options);
    c.session().close();
    return built ? ExitDone : ExitFailed;
}

int cmdStats(CliContext& c)
{
    if (c.args().positional().size() != 1)
        return c.usage("stats DB");
    if (!c.openDatabase(true))
        return ExitFailed;
    // The dates of the text report are formatted by the user's settings through this callback,
    // while the JSON below writes ISO dates taken straight from the header.
    const DatabaseStatistics s = DatabaseStatistics::compute(
        c.session().files().paths().transaction, c.session().files().header(), c.db().transactions.size(),
        int(c.db().accounts.range().size()), [&](DateValue d) { return c.formats().formatDate(d); });
    if (c.json()) {
        const AccountFileHeader& header = c.session().files().header();
        JsonArrayWriter json(c.out());
        json.beginObject();
        json.field("file_name", c.session().files().paths().transaction);
        json.field("version", s.version);
        json.field("transactions", c.db().transactions.size());
        json.field("accounts", int(c.db().accounts.range().size()));
        json.field("type", s.type);
        // The header holds a number; the comparison makes it a true or false in the JSON.
        json.field("archived", header.archived != 0);
        json.field("purged_before", CliContext::isoDate(header.purged_before));
        json.field("archive_to", CliContext::isoDate(header.archive_to));
        json.endObject();
        return ExitDone;
    }
    c.out() << "File Name: " << s.fileName << '\n'
            << "DB Version: " << s.version << '\n'
            << "Transactions: " << s.transactions << '\n'
            << "Accounts: " << s.accounts << '\n'
            << "Type: " << s.type << '\n'
            << "Archived start date: " << s.archivedStart << '\n'
            << "Archived end date: " << s.archivedEnd << '\n';
    return ExitDone;
}

int cmdOptimize(CliContext& c)
{
    if (c.args().positional().size() != 1)
        return c.usage("optimize DB");
    if (!c.openDatabase())
        return ExitFailed;
    return c.session().optimize() ? ExitDone : ExitFailed;
}

int cmdBackup(CliContext& c)
{
    const auto& words = c.args().positional();
    if (words.size() != 2)
        return c.usage("backup DB PATH");
    if (!c.openDatabase(true))
        return ExitFailed;
    // An unusable path ends the command before any file is copied. No message is written here, as
    // the check has the user interface itself.
    const auto path = checkBackupPath(c.ui(), c.fileSystem(), words[1]);
    if (!path)
        return ExitFailed;
    if (!backupFiles(c.session().files(), *path)) {
        c.ui().showMessage("Backup Failed");
        return ExitFailed;
    }
    c.ui().setStatus("Backup Completed");
    return ExitDone;
}

} // namespace kestrava::cli
