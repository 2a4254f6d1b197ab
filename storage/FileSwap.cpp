/*
 * Replaces, creates and removes several database files as one change, so that an interrupted run
 * can be completed or undone. Callers write the new contents under temporary names, register each
 * path and then commit. The changes are listed in a marker file, which is renamed as the work
 * advances: plan, commit, then done, or undo when a step fails. Old files are only moved aside
 * until the marker says done. On the next open, recover tells from the marker's name whether to go
 * forward, go back or just tidy up.
 */
#include "FileSwap.h"

#include "FileSystem.h"
#include "core/UserInterface.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <utility>

namespace kestrava {

namespace {

    std::string fileName(const std::string& path)
    {
        const std::size_t slash = path.find_last_of('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }

    bool endsWith(const std::string& text, const std::string& tail)
    {
        // The length test comes first, since the subtraction would wrap around for a text shorter
        // than the tail.
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    }

    /// A plan names data files of the database's own folder and nothing else, whatever its bytes say.
    bool acceptableName(const std::string& name)
    {
        return name.size() > 4 && name.find('/') == std::string::npos
            && (endsWith(name, ".trn") || endsWith(name, ".acc") || endsWith(name, ".atp"));
    }

    std::string interrupted(const std::string& operation)
    {
        return operation + " was interrupted before it finished.";
    }

} // namespace

// The operation must be "Purge", "Merge" or "Backup", because readPlan refuses a marker with
// another word.
FileSwap::FileSwap(FileSystem& fileSystem, const DatabasePaths& paths, std::string operation)
    : m_fs(fileSystem)
    , m_paths(paths)
    , m_operation(std::move(operation))
{
}

std::string FileSwap::temporary(const std::string& path)
{
    return path.substr(0, path.size() - 1) + "~";
}

// "home.trn" becomes "home.tr-". The three data endings differ before their last letter, so files
// of one base name never share an aside or temporary name.
std::string FileSwap::aside(const std::string& path)
{
    return path.substr(0, path.size() - 1) + "-";
}

// Only notes the change. The new contents must stand under temporary(path) before commit, because
// forward takes a missing temporary file as a step already done.
void FileSwap::replace(const std::string& path)
{
    m_changes.push_back({ Kind::Replace, path });
}

void FileSwap::remove(const std::string& path)
{
    m_changes.push_back({ Kind::Remove, path });
}

std::string FileSwap::planText() const
{
    std::string text = "swap " + m_operation + "\n";
    for (const Change& change : m_changes) {
        const char* word = change.kind == Kind::Replace ? "replace" : change.kind == Kind::Create ? "create" : "remove";
        text += std::string(word) + " " + fileName(change.path) + "\n";
    }
    return text;
}

// When this returns false, changes may be partly filled, so callers use the list only after true.
bool FileSwap::readPlan(FileSystem& fs, const DatabasePaths& paths, const std::string& marker, std::string& operation,
                        std::vector<Change>& changes)
{
    changes.clear();
    std::unique_ptr<FileHandle> file = fs.open(marker, FileSystem::Mode::Read);
    if (!file)
        return false;
    const long long size = file->size();
    if (size <= 0 || size > 64 * 1024)
        return false;
    std::string text(std::size_t(size), '\0');
    if (file->read(0, text.data(), text.size()) != size)
        return false;
    std::istringstream lines(text);
    std::string word;
    if (!(lines >> word >> operation) || word != "swap"
        || (operation != "Purge" && operation != "Merge" && operation != "Backup"))
        return false;
    std::string name;
    while (lines >> word >> name) {
        if (!acceptableName(name))
            return false;
        const std::string path = paths.sibling(name);
        if (word == "replace")
            changes.push_back({ Kind::Replace, path });
        else if (word == "create")
            changes.push_back({ Kind::Create, path });
        else if (word == "remove")
            changes.push_back({ Kind::Remove, path });
        else
            return false;
    }
    // A plan is synced whole before it is used, so one that does not end its last line was cut short.
    return !changes.empty() && text.back() == '\n';
}

/// Every step is passed over when already done, so an interrupted run can be run again.
bool FileSwap::forward(FileSystem& fs, const std::vector<Change>& changes, std::string& error)
{
    // The messages name the file the change is about, never the temporary names it passes through.
    const char* doing = "";
    const Change* current = nullptr;
    // Captures by reference, so a failure is reported with the verb and path the loop set last.
    auto move = [&](const std::string& from, const std::string& to) {
        if (fs.rename(from, to))
            return true;
        error = std::string("Error ") + doing + " file " + current->path + " (" + fs.lastError() + ")";
        return false;
    };
    for (const Change& change : changes) {
        current = &change;
        doing = change.kind == Kind::Replace ? "replacing" : change.kind == Kind::Create ? "creating" : "removing";
        const std::string temp = temporary(change.path);
        switch (change.kind) {
        case Kind::Replace:
            // First home.trn goes to home.tr-, then home.tr~ becomes home.trn. A crash between the
            // two leaves no home.trn, and the next run skips the first move. Without the test for
            // the temporary file, a repeated run would move the new file aside over the old one.
            if (fs.exists(temp)
                && ((fs.exists(change.path) && !move(change.path, aside(change.path))) || !move(temp, change.path)))
                return false;
            break;
        case Kind::Create:
            if (fs.exists(temp) && !move(temp, change.path))
                return false;
            break;
        case Kind::Remove:
            // The file is only moved aside here, so backward can still restore it; removeAside
            // deletes it later.
            if (fs.exists(change.path) && !move(change.path, aside(change.path)))
                return false;
            break;
        }
    }
    return true;
}

bool FileSwap::backward(FileSystem& fs, const std::vector<Change>& changes)
{
    bool restored = true;
    // Undone in reverse order, and carried on after a failure so that as much as possible is
    // restored.
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
        const Change& change = *it;
        // If nothing stands under this name, the old file was not moved or is already back, and
        // the step is passed over.
        const std::string put = aside(change.path);
        if (change.kind == Kind::Create) {
            // Its temporary file is gone only once the new file took the name.
            if (!fs.exists(temporary(change.path)) && fs.exists(change.path) && !fs.remove(change.path))
                restored = false;
        } else if (fs.exists(put) && !fs.rename(put, change.path)) {
            restored = false;
        }
    }
    return restored;
}

bool FileSwap::removeAside(FileSystem& fs, const std::vector<Change>& changes)
{
    bool removed = true;
    for (const Change& change : changes)
        if (change.kind != Kind::Create && fs.exists(aside(change.path)) && !fs.remove(aside(change.path)))
            removed = false;
    return removed;
}

void FileSwap::removeTemporaries(FileSystem& fs, const std::vector<Change>& changes)
{
    for (const Change& change : changes)
        if (change.kind != Kind::Remove && fs.exists(temporary(change.path)))
            fs.remove(temporary(change.path));
}

void FileSwap::discard()
{
    removeTemporaries(m_fs, m_changes);
}

// Done means the new files are in place, Unchanged that the old ones are, and Pending that a
// marker is left for recover to finish the work. The error text is set in the last two cases.
FileSwap::Result FileSwap::commit(std::string& error)
{
    if (m_changes.empty())
        return Result::Done;
    // Settled before the plan is written: backward deletes a created file but restores a replaced
    // one from its aside copy. A replacement without an original has no such copy, so undoing it
    // would leave the new file in place.
    for (Change& change : m_changes)
        if (change.kind == Kind::Replace && !m_fs.exists(change.path))
            change.kind = Kind::Create;
    const std::string plan = planPath(m_paths);
    const std::string text = planText();
    std::unique_ptr<FileHandle> file = m_fs.open(plan, FileSystem::Mode::Create);
    const bool planned = file && file->write(0, text.data(), text.size()) && file->sync();
    file.reset();
    // The plan must be written whole and synced before it takes the commit name, because from that
    // rename on recover completes the change instead of dropping it.
    if (!planned || !m_fs.syncFolder(m_paths.folder()) || !m_fs.rename(plan, commitPath(m_paths))) {
        error = "Error writing the folder " + m_paths.folder() + " (" + m_fs.lastError() + ")";
        if (m_fs.exists(plan))
            m_fs.remove(plan);
        discard();
        return Result::Unchanged;
    }
    if (!forward(m_fs, m_changes, error))
        return undo();
    // The moves are synced before the marker says done, since recover then only deletes the old
    // files and no longer repeats a move.
    if (!m_fs.syncFolder(m_paths.folder()) || !m_fs.rename(commitPath(m_paths), donePath(m_paths))) {
        error = "Error writing the folder " + m_paths.folder() + " (" + m_fs.lastError() + ")";
        return undo();
    }
    // Done: what follows only tidies up, and the next open does it when it fails now.
    // The marker stays until the old files are gone, so that none is left behind unnamed.
    m_fs.syncFolder(m_paths.folder());
    if (removeAside(m_fs, m_changes) && m_fs.remove(donePath(m_paths)))
        m_fs.syncFolder(m_paths.folder());
    return Result::Done;
}

// A failure here keeps the marker, and its name decides what recover does: forward under the
// commit name, backward under the undo name.
FileSwap::Result FileSwap::undo()
{
    // Undoing under the commit marker would let a crash half way complete a change whose new files
    // are partly gone, so the marker changes first.
    if (!m_fs.rename(commitPath(m_paths), undoPath(m_paths)) || !backward(m_fs, m_changes))
        return Result::Pending;
    removeTemporaries(m_fs, m_changes);
    m_fs.syncFolder(m_paths.folder());
    if (m_fs.remove(undoPath(m_paths)))
        m_fs.syncFolder(m_paths.folder());
    return Result::Unchanged;
}

// Handles the first marker found, looking for the later stages before the plan. False means that
// the files may still be in between; the marker then stays, so the next open tries again.
bool FileSwap::recover(FileSystem& fs, const DatabasePaths& paths, UserInterface& ui)
{
    std::string operation;
    std::vector<Change> changes;
    if (fs.exists(donePath(paths))) {
        if (readPlan(fs, paths, donePath(paths), operation, changes) && !removeAside(fs, changes))
            return true; // tried again next time
        fs.remove(donePath(paths));
        fs.syncFolder(paths.folder());
        return true;
    }
    if (fs.exists(undoPath(paths))) {
        if (!readPlan(fs, paths, undoPath(paths), operation, changes) || !backward(fs, changes)
            || !fs.syncFolder(paths.folder())) {
            ui.showMessage(interrupted(operation.empty() ? "A change of the files" : operation)
                           + " Its files could not be put back (" + fs.lastError() + ").");
            return false;
        }
        removeTemporaries(fs, changes);
        fs.remove(undoPath(paths));
        fs.syncFolder(paths.folder());
        ui.showMessage(interrupted(operation) + " The files are as they were before it.");
        return true;
    }
    if (fs.exists(commitPath(paths))) {
        std::string error;
        if (!readPlan(fs, paths, commitPath(paths), operation, changes) || !forward(fs, changes, error)
            || !fs.syncFolder(paths.folder())) {
            ui.showMessage(interrupted(operation.empty() ? "A change of the files" : operation) + " "
                           + (error.empty() ? "Its list of files cannot be read." : error));
            return false;
        }
        // Only now, with the new files in place and the folder synced, are the old ones deleted.
        removeAside(fs, changes);
        fs.remove(commitPath(paths));
        fs.syncFolder(paths.folder());
        ui.showNotice(interrupted(operation) + " It has now been completed.");
        return true;
    }
    if (fs.exists(planPath(paths))) {
        // Never committed: nothing had changed.
        if (readPlan(fs, paths, planPath(paths), operation, changes))
            removeTemporaries(fs, changes);
        fs.remove(planPath(paths));
    }
    return true;
}

} // namespace kestrava
