#pragma once

#include "DatabasePaths.h"

#include <string>
#include <vector>

namespace kestrava {

class FileSystem;
class UserInterface;

/// Replaces, creates and removes several files of one folder as a single change, so that a purge
/// or merge never leaves some years moved and others not, and a backup never leaves a new file of
/// the copy beside an old one. The new files are written beforehand
/// under temporary(path) and synced by the caller. Then:
///  1. the plan `<base>.pl~` lists the changes and is synced (nothing is changed yet);
///  2. renaming it to `<base>.sw~` commits: from here a crash completes the change;
///  3. each replaced or removed file goes aside(path), each new file into its place;
///  4. renaming the marker to `<base>.dn~` ends the change; the files put aside are removed.
/// When step 2 or 3 fails, the marker becomes `<base>.rb~` and every file goes back where it was,
/// so the folder is exactly as before. The next open of the database finishes whichever of these
/// a crash interrupted (recover()).
class FileSwap
{
public:
    /// `paths` names the active database; the files changed lie in its folder.
    FileSwap(FileSystem& fileSystem, const DatabasePaths& paths, std::string operation);

    /// The new content of `path` waits under temporary(path); it replaces the file or creates it.
    void replace(const std::string& path);
    /// The file goes (it must exist when commit() runs).
    void remove(const std::string& path);
    bool empty() const { return m_changes.empty(); }

    enum class Result
    {
        Done, ///< every change is in place
        Unchanged, ///< failed; every file is as it was before, the temporary files are gone
        Pending, ///< failed half way and could not be undone now: the next open completes it
    };
    /// Runs the change; `error` says what failed.
    Result commit(std::string& error);
    /// Removes the temporary files of a change that is not committed.
    void discard();

    /// "home04.trn" -> "home04.tr~": the name the new content is written under.
    static std::string temporary(const std::string& path);
    /// "home04.trn" -> "home04.tr-": where the file waits while the change may still be undone.
    static std::string aside(const std::string& path);

    /// Run before the database's files are opened (under its lock): completes or undoes a change
    /// that a crash interrupted, saying which. False (after a message) when that failed.
    static bool recover(FileSystem& fileSystem, const DatabasePaths& paths, UserInterface& ui);

private:
    enum class Kind
    {
        Replace,
        Create,
        Remove,
    };
    struct Change
    {
        Kind kind;
        std::string path;
    };

    static std::string planPath(const DatabasePaths& paths) { return paths.base + ".pl~"; }
    static std::string commitPath(const DatabasePaths& paths) { return paths.base + ".sw~"; }
    static std::string undoPath(const DatabasePaths& paths) { return paths.base + ".rb~"; }
    static std::string donePath(const DatabasePaths& paths) { return paths.base + ".dn~"; }

    std::string planText() const;
    static bool readPlan(FileSystem& fs, const DatabasePaths& paths, const std::string& marker, std::string& operation,
                         std::vector<Change>& changes);
    static bool forward(FileSystem& fs, const std::vector<Change>& changes, std::string& error);
    static bool backward(FileSystem& fs, const std::vector<Change>& changes);
    static bool removeAside(FileSystem& fs, const std::vector<Change>& changes);
    static void removeTemporaries(FileSystem& fs, const std::vector<Change>& changes);
    Result undo();

    FileSystem& m_fs;
    DatabasePaths m_paths;
    std::string m_operation;
    std::vector<Change> m_changes;
};

} // namespace kestrava
