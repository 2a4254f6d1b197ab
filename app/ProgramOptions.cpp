#include "ProgramOptions.h"

#include "CKvDoc.h"
#include "core/Hint.h"
#include "core/SettingsStore.h"
#include "core/UserInterface.h"
#include "storage/Backup.h"
#include "storage/PasswordVerifier.h"

#include <cstring>

namespace kestrava {

namespace {

    constexpr const char* kSettings = "Settings";
    constexpr const char* kBackups = "Backups";
    constexpr int kMaxSavedItems = 199;

    // The settings part of the header: everything before the chart favourites.
    bool sameSettings(const AccountFileHeader& a, const AccountFileHeader& b)
    {
        return std::memcmp(&a, &b, offsetof(AccountFileHeader, chart_favorites)) == 0;
    }

    std::int8_t startupScheduleOf(const ProgramOptions& options)
    {
        if (options.executeSchedule)
            return 2;
        return options.remindSchedule ? 1 : 0;
    }

    void storeUserSettings(CKvDoc& doc, const ProgramOptions& options)
    {
        SettingsStore& settings = doc.settings();
        rememberBackupPath(doc, options.backupPath);
        settings.setInt(kSettings, "QFXReq", options.checkAssociation ? 0 : 1);
        settings.setString(kSettings, "PrintFontSize", options.printFontSize);
        doc.setUseDecimals(options.useDecimals);
        doc.setUseCommas(options.useCommas);
        doc.setAutoComplete(options.autoComplete);
        settings.setInt(kSettings, "UseDecimals", options.useDecimals ? 1 : 0);
        settings.setInt(kSettings, "UseCommas", options.useCommas ? 1 : 0);
        settings.setInt(kSettings, "AutoComplete", options.autoComplete ? 1 : 0);
    }

} // namespace

ProgramOptions readProgramOptions(CKvDoc& doc, const std::string& documentsFolder)
{
    ProgramOptions options;
    AccountFileHeader& header = doc.session().files().header();
    options.remindSchedule = header.startup_schedule == 1;
    options.executeSchedule = header.startup_schedule == 2;
    options.defaultRangeMonths = header.default_range_months;
    options.hasPassword = PasswordVerifier::hasPassword(header.password);
    options.ignoreOverexpensed = header.ignore_overexpensed != 0;
    options.regionalFormats = header.date_mode != '1';
    options.backupOnExit = header.backup_on_exit != 0;
    if (options.regionalFormats)
        header.currency_char = 0;

    const SettingsStore& settings = doc.settings();
    options.autoComplete = doc.autoComplete();
    options.useCommas = doc.useCommas();
    options.useDecimals = doc.useDecimals();
    options.checkAssociation = settings.getInt(kSettings, "QFXReq", 0) == 0;
    options.printFontSize = settings.getString(kSettings, "PrintFontSize", "Medium");
    options.backupPath = backupPathOf(doc, documentsFolder);
    return options;
}

bool storeProgramOptions(CKvDoc& doc, const ProgramOptions& options)
{
    const PasswordVerifier& verifier = doc.session().verifier();
    AccountFileHeader& header = doc.session().files().header();
    const AccountFileHeader before = header;
    bool passwordStored = true;
    if (options.newPassword)
        passwordStored = verifier.store(*options.newPassword, header.password);
    header.default_range_months = std::int8_t(options.defaultRangeMonths);
    header.startup_schedule = startupScheduleOf(options);
    header.backup_on_exit = options.backupOnExit ? 1 : 0;
    header.ignore_overexpensed = options.ignoreOverexpensed ? 1 : 0;
    header.date_mode = options.regionalFormats ? '2' : '1';

    bool written = true;
    if (!sameSettings(before, header))
        written = doc.session().files().writeHeader();
    if (!passwordStored)
        doc.ui().showMessage("The password could not be stored; the database keeps its previous password.");
    doc.formats().setFixedMode(!options.regionalFormats);

    storeUserSettings(doc, options);
    doc.updateViews(nullptr, 0, -1, CKvHint::hintReload);
    return written && passwordStored;
}

std::string backupPathOf(CKvDoc& doc, const std::string& documentsFolder)
{
    const DatabasePaths& paths = doc.session().files().paths();
    std::string saved = doc.settings().getString(kBackups, paths.transaction, "");
    return saved.empty() ? defaultBackupPath(paths, documentsFolder) : saved;
}

void rememberBackupPath(CKvDoc& doc, const std::string& path)
{
    doc.settings().setString(kBackups, doc.session().files().paths().transaction, path);
}

void clearRememberedTransactions(UserInterface& ui, SettingsStore& settings)
{
    if (!ui.askOkCancel("Are you sure you wish to clear the remebered items"))
        return;
    for (int n = 1; n <= kMaxSavedItems; ++n) {
        const std::string name = "Item" + std::to_string(n);
        if (!settings.contains("SavedItems", name))
            break;
        settings.remove("SavedItems", name);
    }
}

} // namespace kestrava
