/*
 * Gathers the program options from the open database and the user's settings, and stores them back
 * to both. Three of the switches also live in the document, which is read and updated along with
 * them. Backup paths are remembered per database, with the path of its transaction file as the
 * key. The remembered transactions are numbered entries in a section of their own.
 */
#include "ProgramOptions.h"

#include "CKvDoc.h"
#include "core/SettingsStore.h"
#include "core/UserInterface.h"
#include "storage/Backup.h"

namespace kestrava {

namespace {

    constexpr const char* kSettings = "Settings";
    constexpr const char* kBackups = "Backups";
    constexpr int kMaxSavedItems = 199;

    void storeUserSettings(CKvDoc& doc, const ProgramOptions& options)
    {
        SettingsStore& settings = doc.settings();
        rememberBackupPath(doc, options.backupPath);
        // The stored value is the reverse of the option: 1 turns the check off, and a missing
        // entry reads as 0, which leaves it on.
        settings.setInt(kSettings, "QFXReq", options.checkAssociation ? 0 : 1);
        settings.setString(kSettings, "PrintFontSize", options.printFontSize);
        // The document reads these settings only when it is constructed, so the running document
        // has to be told separately from the settings below.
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
    options.database = DatabaseOptions::read(doc.session().files());
    // One number holds both ticks: 1 is remind, 2 is execute, and anything else leaves both clear.
    // If both are ticked when stored, 2 is written and only the execute tick comes back.
    options.remindSchedule = options.database.startupSchedule == 1;
    options.executeSchedule = options.database.startupSchedule == 2;
    if (options.database.regionalFormats)
        doc.session().files().header().currency_char = 0;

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
    DatabaseOptions database = options.database;
    database.startupSchedule = options.executeSchedule ? 2 : (options.remindSchedule ? 1 : 0);
    // A failed write does not stop the rest: the user's settings are still stored and the result
    // is returned at the end.
    const bool stored = database.store(doc.session().files(), doc.session().verifier());
    doc.formats().setFixedMode(!database.regionalFormats);
    storeUserSettings(doc, options);
    // Comes last, so the views and range labels are refreshed with the fixed mode, commas and
    // decimals already in place.
    doc.formatsChanged();
    return stored;
}

std::string backupPathOf(CKvDoc& doc, const std::string& documentsFolder)
{
    const DatabasePaths& paths = doc.session().files().paths();
    std::string saved = doc.settings().getString(kBackups, paths.transaction, "");
    // An empty saved path counts as none, so storing an empty path brings the proposed one back.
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
        // The items are taken to be numbered from 1 without gaps, so the first missing number ends
        // the loop.
        if (!settings.contains("SavedItems", name))
            break;
        settings.remove("SavedItems", name);
    }
}

} // namespace kestrava
