#pragma once

#include <string>

namespace kestrava {

class DatabaseFiles;
class UserInterface;

/// Whether `operation` ("Optimize", "Purge", "Merge"), which rewrites the open database's files from
/// the records in memory, may run: not when a load stopped early and left records of the files
/// unread, which the rewrite would lose. Says why not.
bool mayRewriteFromMemory(DatabaseFiles& files, UserInterface& ui, const std::string& operation);

} // namespace kestrava
