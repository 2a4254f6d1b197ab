#pragma once

#include <string>

namespace kestrava {

class DatabaseFiles;
class Formats;
class Ledger;
class PasswordVerifier;
class ScheduleTable;
class UserInterface;
struct AccountFileHeader;

/// Everything the open sequence works on. The ledger's database receives the accounts and
/// transactions; the files stay open and locked while the database is open.
struct OpenContext
{
    DatabaseFiles& files;
    Ledger& ledger;
    ScheduleTable& schedule;
    Formats& formats;
    const PasswordVerifier& verifier;
};

/// Opens the database at the path: locks and loads its three files, checks the password, converts
/// older files after asking, sets the default date range, sorts and recalculates, and warns about
/// orphaned transactions and split groups that do not add up. On failure nothing stays loaded and
/// no file is held open. Read-only opens no file for writing and converts nothing (for viewing).
bool openDatabase(const std::string& path, OpenContext& context, bool readOnly = false);

/// Asks for the password when the header has one, until it is right or the person gives up
/// ("File not loaded, Password Verification failed"): every way into a database's records passes here.
bool passwordAccepted(UserInterface& ui, const PasswordVerifier& verifier, const AccountFileHeader& header);

/// Optimize: sorts the transactions and rewrites the database's files from memory.
bool optimizeDatabase(OpenContext& context);

/// The date range the open database starts with: its archive's span, else its default range.
void setDefaultRange(OpenContext& context);

/// Closes the files (syncing them) and empties the tables.
void closeDatabase(OpenContext& context);

/// The question asked before older files are converted.
constexpr const char* kConvertQuestion
    = "These Budget files need to be converted to the new format.\nThe original files will be saved as OLD.*\n";
constexpr const char* kPasswordPrompt = "This budget requires a password";

} // namespace kestrava
