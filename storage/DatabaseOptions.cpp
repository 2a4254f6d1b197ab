/*
 * Carries the options of an open database between its in-memory account header and a plain struct.
 * read() copies them out; store() checks a new password first, then changes the header in place
 * and writes it to the file only when a compared byte differs.
 */
#include "DatabaseOptions.h"

#include "DatabaseFiles.h"
#include "PasswordVerifier.h"
#include "core/TextUtil.h"
#include "core/UserInterface.h"

#include <algorithm>
#include <cstring>

namespace kestrava {

namespace {

    // The settings part of the header: everything before the chart favourites.
    bool sameSettings(const AccountFileHeader& a, const AccountFileHeader& b)
    {
        // Only bytes ahead of chart_favorites count, so a setting placed after it would change in
        // memory without causing a write.
        return std::memcmp(&a, &b, offsetof(AccountFileHeader, chart_favorites)) == 0;
    }

} // namespace

DatabaseOptions DatabaseOptions::read(const DatabaseFiles& files)
{
    const AccountFileHeader& header = files.header();
    DatabaseOptions options;
    options.startupSchedule = header.startup_schedule;
    options.defaultRangeMonths = header.default_range_months;
    options.hasPassword = PasswordVerifier::hasPassword(header.password);
    options.ignoreOverexpensed = header.ignore_overexpensed != 0;
    options.regionalFormats = header.date_mode != '1';
    options.backupOnExit = header.backup_on_exit != 0;
    return options;
}

std::string DatabaseOptions::passwordProblem(const std::string& password)
{
    if (utf8Length(password) > kMaxPassword)
        return "A password has at most " + std::to_string(kMaxPassword) + " characters.";
    return {};
}

bool DatabaseOptions::store(DatabaseFiles& files, const PasswordVerifier& verifier) const
{
    // Refusing a long password before the header is touched leaves every option as it was.
    if (newPassword) {
        if (const std::string problem = passwordProblem(*newPassword); !problem.empty()) {
            files.ui().showMessage(problem);
            return false;
        }
    }
    AccountFileHeader& header = files.header();
    const AccountFileHeader before = header;
    bool passwordStored = true;
    if (newPassword)
        passwordStored = verifier.store(*newPassword, header.password);
    // Out-of-range input is pulled to the nearest limit before the narrowing cast: 200 months
    // become 127 and -3 become 0.
    header.default_range_months = std::int8_t(std::clamp(defaultRangeMonths, 0, kMaxRangeMonths));
    header.startup_schedule = std::int8_t(std::clamp(startupSchedule, 0, 2));
    header.backup_on_exit = backupOnExit ? 1 : 0;
    header.ignore_overexpensed = ignoreOverexpensed ? 1 : 0;
    header.date_mode = regionalFormats ? '2' : '1';
    if (!passwordStored)
        files.ui().showMessage("The password could not be stored; the database keeps its previous password.");
    if (sameSettings(before, header))
        return passwordStored;
    // The write comes first in the condition, so the other options are saved even when the
    // password failed.
    return files.writeHeader() && passwordStored;
}

} // namespace kestrava
