#pragma once

#include <string>
#include <vector>

namespace kestrava {

class DatabaseFiles;
class ScheduleTable;
struct AccountRecord;
struct DatabasePaths;
struct TransactionRecord;

/// Rewrites the open database from memory (Optimize, and the conversion of older files): only
/// live records, transactions in the given order, native byte order, the current version.
/// The new files are written under temporary names beside the old ones and synced; then a marker
/// file is written, the old files are moved to "OLD.trn", "OLD.acc" and "OLD.atp" and the new ones
/// put in their place, and the marker is removed. A crash at any moment leaves files that open
/// with the content from before or after: the next open completes a swap that has a marker and
/// removes new files that have none. On any failure the original files stay in use, the records
/// keep their file positions, and the user is told. Refused while records of the files were left
/// unread by the load. The transactions must already be sorted.
bool rewriteDatabase(DatabaseFiles& files, const std::vector<TransactionRecord*>& transactions,
                     const std::vector<AccountRecord*>& accounts, ScheduleTable& schedule);

/// Run under the database's lock before its files are opened: completes a swap that a crash
/// interrupted (saying so) and removes new files of a rewrite that never reached the swap.
/// False (after a message) when the files could not be put right.
bool recoverInterruptedRewrite(DatabaseFiles& files);

/// The names the rewrite uses: as long as the data files' own names, so any database that can
/// be named can be optimized.
struct RewriteNames
{
    /// "home.trn" -> "home.tr~".
    static std::string temporary(const std::string& path) { return path.substr(0, path.size() - 1) + "~"; }
    /// Present from the start of the swap to its end.
    static std::string marker(const DatabasePaths& paths);
};

} // namespace kestrava
