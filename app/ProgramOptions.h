#pragma once

#include "storage/DatabaseOptions.h"

#include <string>

namespace kestrava {

class CKvDoc;
class SettingsStore;
class UserInterface;

/// What the "Program Options" sheet edits: options kept in the database's account-file header
/// (they travel with the database) and options kept in the user's settings.
struct ProgramOptions
{
    /// Kept in the database.
    DatabaseOptions database;
    /// Ticks of the two start-up boxes (Execute wins when both are ticked).
    bool remindSchedule = false;
    bool executeSchedule = false;

    // Kept in the user's settings.
    bool autoComplete = true;
    bool useCommas = true;
    bool useDecimals = true;
    bool checkAssociation = true;
    std::string printFontSize = "Medium";
    std::string backupPath;
};

/// The options of the open database and of the user. With regional formats on, the header's
/// currency character is cleared in memory, as the sheet has always done on opening.
ProgramOptions readProgramOptions(CKvDoc& doc, const std::string& documentsFolder);

/// Stores the options: the header is written only when its settings part changed (false when that
/// write failed; the user was told), then the user's settings and the document's switches.
bool storeProgramOptions(CKvDoc& doc, const ProgramOptions& options);

/// The backup path remembered for the open database, or the proposed one when none was saved.
std::string backupPathOf(CKvDoc& doc, const std::string& documentsFolder);
void rememberBackupPath(CKvDoc& doc, const std::string& path);

/// "Clear remembered transactions": asks, then removes the remembered items of the entry bar.
void clearRememberedTransactions(UserInterface& ui, SettingsStore& settings);

} // namespace kestrava
