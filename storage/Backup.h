#pragma once

#include <optional>
#include <string>

namespace kestrava {

class DatabaseFiles;
class FileSystem;
class UserInterface;
struct DatabasePaths;

/// Copies a file in 4096-byte blocks, showing progress in about 100 steps, and syncs the copy.
/// A source that cannot be opened fails without a message. The messages name `shownAs` when given:
/// the file the person chose, where the copy is written under a temporary name.
bool copyFile(FileSystem& fileSystem, UserInterface& ui, const std::string& source, const std::string& destination,
              const std::string& shownAs = std::string());

/// Copies the database's files beside the path p (which ends in ".trn"): "<p>.trn", "<p>.acc" and,
/// when the database has one, "<p>.atp". They replace the files of an earlier backup there as one
/// change: a failure or a crash leaves that backup whole or the new one whole. Clears the modified
/// flag on success.
bool backupFiles(DatabaseFiles& files, const std::string& path);

/// The backup dialog's check of the typed path: blank paths are refused, a missing extension
/// becomes ".trn", any other extension is refused, and an existing file must be free and may be
/// overwritten only when the user agrees. Gives the path to use, or none (the dialog stays open).
std::optional<std::string> checkBackupPath(UserInterface& ui, FileSystem& fileSystem, const std::string& text);

/// The path proposed when no backup was made before: the database's name in the documents folder.
std::string defaultBackupPath(const DatabasePaths& paths, const std::string& documentsFolder);

} // namespace kestrava
