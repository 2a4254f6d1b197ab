#pragma once

#include <vector>

namespace kestrava {

class DatabaseFiles;
class ScheduleTable;
struct AccountRecord;
struct TransactionRecord;

/// Rewrites the open database from memory (Optimize, and the conversion of older files): only
/// live records, transactions in the given order, native byte order, the current version.
/// The new files are written under temporary names beside the old ones and synced; only then are
/// the old files moved to "OLD.trn", "OLD.acc" and "OLD.atp" and the new ones put in their place.
/// On any failure the original files stay untouched and in use, the records keep their file
/// positions, and the user is told. The transactions must already be sorted.
bool rewriteDatabase(DatabaseFiles& files, const std::vector<TransactionRecord*>& transactions,
                     const std::vector<AccountRecord*>& accounts, ScheduleTable& schedule);

/// The names the rewrite uses for the files it is writing.
struct RewriteNames
{
    static constexpr const char* kSuffix = ".rewrite";
};

} // namespace kestrava
