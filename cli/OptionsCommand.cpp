// kestrava-cli options: the options a database carries, shown and changed.
#include "CliContext.h"
#include "Commands.h"
#include "Json.h"

#include "core/NumberReading.h"
#include "storage/DatabaseOptions.h"

#include <algorithm>
#include <iostream>

namespace kestrava::cli {

namespace {

    // The position is the stored number: none is 0, remind 1 and execute 2. readSchedule turns a
    // word into its index and show turns it back, so changing the order would change what existing
    // databases mean.
    const char* const kSchedules[] = { "none", "remind", "execute" };

    /// "yes"/"no" into the flag; false (after the message) for any other word.
    bool readYesNo(CliContext& c, const char* option, bool& flag)
    {
        const auto value = c.args().value(option);
        // An option that is not given counts as success and leaves the flag as the caller filled
        // it, which keeps the stored setting.
        if (!value)
            return true;
        if (*value == "yes" || *value == "no") {
            flag = *value == "yes";
            return true;
        }
        c.err() << "kestrava-cli options: --" << option << " takes yes or no\n";
        return false;
    }

    // Looks the word up in kSchedules and hands back its index, so execute gives 2. The match is
    // exact, and an unknown word prints a message and leaves schedule unchanged.
    bool readSchedule(CliContext& c, int& schedule)
    {
        const auto value = c.args().value("startup-schedule");
        if (!value)
            return true;
        for (int i = 0; i < 3; ++i) {
            if (*value == kSchedules[i]) {
                schedule = i;
                return true;
            }
        }
        c.err() << "kestrava-cli options: --startup-schedule takes none, remind or execute\n";
        return false;
    }

    // Writes months only when the option is present and within bounds; without the option it
    // succeeds and changes nothing.
    bool readMonths(CliContext& c, int& months)
    {
        const auto value = c.args().value("default-range-months");
        if (!value)
            return true;
        const std::optional<long long> parsed = readWholeNumber(*value, 0, DatabaseOptions::kMaxRangeMonths);
        if (!parsed) {
            c.err() << "kestrava-cli options: --default-range-months takes a whole number from 0 to "
                    << DatabaseOptions::kMaxRangeMonths << '\n';
            return false;
        }
        months = int(*parsed);
        return true;
    }

    /// The new password: the line after the one that opened a protected database, else the first line.
    std::optional<std::string> newPassword(CliContext& c, bool hadPassword)
    {
        // The preset password is asked for only when the database had none. For a protected one
        // the result starts empty, which forces the read below.
        std::optional<std::string> line = hadPassword ? std::nullopt : c.ui().takePresetPassword();
        if (!line) {
            std::string next;
            // End of input gives no password at all, which cmdOptions answers with a usage
            // message. An empty line is still a line and goes on to passwordProblem.
            if (!std::getline(std::cin, next))
                return std::nullopt;
            line = next;
        }
        // getline removes only the line feed, so input with Windows line ends would otherwise make
        // the carriage return part of the password.
        if (!line->empty() && line->back() == '\r')
            line->pop_back();
        return line;
    }

    // Prints the options as one JSON object or as lines of text. Of the password it tells only
    // whether there is one.
    void show(CliContext& c, const DatabaseOptions& options)
    {
        // The clamp keeps an unexpected stored number from reading outside the array: 7 shows as
        // execute and -1 as none.
        const char* schedule = kSchedules[std::clamp(options.startupSchedule, 0, 2)];
        if (c.json()) {
            JsonArrayWriter json(c.out());
            json.beginObject();
            json.field("default_range_months", options.defaultRangeMonths);
            json.field("password", options.hasPassword);
            json.field("startup_schedule", schedule);
            json.field("backup_on_exit", options.backupOnExit);
            json.field("ignore_overexpensed", options.ignoreOverexpensed);
            json.field("regional", options.regionalFormats);
            json.endObject();
            return;
        }
        auto yesNo = [](bool on) { return on ? "yes" : "no"; };
        c.out() << "Default range months: " << options.defaultRangeMonths << '\n'
                << "Password: " << yesNo(options.hasPassword) << '\n'
                << "Start-up schedule: " << schedule << '\n'
                << "Backup on exit: " << yesNo(options.backupOnExit) << '\n'
                << "Ignore over-expensed: " << yesNo(options.ignoreOverexpensed) << '\n'
                << "Regional formats: " << yesNo(options.regionalFormats) << '\n';
    }

} // namespace

// Reads the stored options, lays the command line's values over them, stores the result and shows
// it. With no option given, the values just read still go through store.
int cmdOptions(CliContext& c)
{
    if (c.args().positional().size() != 1)
        return c.usage("options DB [--default-range-months N] [--new-password-stdin|--no-password] "
                       "[--startup-schedule none|remind|execute] [--backup-on-exit yes|no] "
                       "[--ignore-overexpensed yes|no] [--regional yes|no] [--json]");
    if (!c.openDatabase())
        return ExitFailed;
    DatabaseFiles& files = c.session().files();
    DatabaseOptions current = DatabaseOptions::read(files);
    int months = current.defaultRangeMonths;
    int schedule = current.startupSchedule;
    // The chain stops at the first bad option, so only one message appears, and store has not run
    // yet at that point.
    if (!readMonths(c, months) || !readSchedule(c, schedule) || !readYesNo(c, "backup-on-exit", current.backupOnExit)
        || !readYesNo(c, "ignore-overexpensed", current.ignoreOverexpensed)
        || !readYesNo(c, "regional", current.regionalFormats))
        return ExitUsage;
    current.defaultRangeMonths = months;
    current.startupSchedule = schedule;
    // If both password options are given, --no-password wins and no new password is read. With
    // neither, newPassword stays as read left it.
    if (c.args().has("no-password"))
        current.newPassword = "";
    else if (c.args().has("new-password-stdin")) {
        // hasPassword still describes the database as it was opened, which tells newPassword
        // whether a line was already used up.
        current.newPassword = newPassword(c, current.hasPassword);
        if (!current.newPassword)
            return c.usage("options DB --new-password-stdin: no new password on standard input");
        if (const std::string problem = DatabaseOptions::passwordProblem(*current.newPassword); !problem.empty())
            return c.usage("options DB --new-password-stdin: " + problem);
    }
    if (!current.store(files, c.session().verifier()))
        return ExitFailed;
    // Reads the options again, so the output shows what was stored and not what was asked for.
    show(c, DatabaseOptions::read(files));
    return ExitDone;
}

} // namespace kestrava::cli
