#include "Backup.h"

#include "DatabaseFiles.h"
#include "DatabaseLock.h"
#include "DatabasePaths.h"
#include "FileSwap.h"
#include "FileSystem.h"
#include "core/FileNames.h"
#include "core/UserInterface.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace kestrava {

namespace {

    constexpr std::size_t kBlockSize = 4096;

    bool samePath(const std::string& a, const std::string& b)
    {
        std::error_code error;
        return a == b || std::filesystem::equivalent(a, b, error);
    }

    std::string trimmed(const std::string& text)
    {
        std::size_t first = text.find_first_not_of(" \t");
        if (first == std::string::npos)
            return std::string();
        return text.substr(first, text.find_last_not_of(" \t") - first + 1);
    }

} // namespace

bool copyFile(FileSystem& fileSystem, UserInterface& ui, const std::string& source, const std::string& destination,
              const std::string& shownAs)
{
    const std::string& shown = shownAs.empty() ? destination : shownAs;
    std::unique_ptr<FileHandle> in = fileSystem.open(source, FileSystem::Mode::Read);
    if (!in)
        return false;
    long long blocks = std::max(1LL, in->size() / static_cast<long long>(kBlockSize));
    long long step = std::max(1LL, blocks / 100);
    std::unique_ptr<FileHandle> out = fileSystem.open(destination, FileSystem::Mode::Create);
    if (!out) {
        ui.showMessage("Error creating file: " + shown + " (" + fileSystem.lastError() + ")");
        return false;
    }
    std::vector<char> buffer(kBlockSize);
    long long offset = 0;
    for (long long copied = 1;; ++copied) {
        long long got = in->read(offset, buffer.data(), buffer.size());
        if (got < 0) {
            ui.showMessage("Error while writing file: " + shown);
            return false;
        }
        if (got == 0)
            break;
        // Cancel stops the copy; the caller's failure path leaves the previous files.
        if (ui.cancelRequested())
            return false;
        if (!out->write(offset, buffer.data(), std::size_t(got))) {
            ui.showMessage("Error while writing file: " + shown + " (" + fileSystem.lastError() + ")");
            return false;
        }
        offset += got;
        if (copied % step == 0) {
            ui.setProgress(std::min(copied, blocks), blocks);
            ui.processEvents();
        }
    }
    ui.setProgress(blocks, blocks);
    if (!out->sync()) {
        ui.showMessage("Error while writing file: " + shown + " (" + fileSystem.lastError() + ")");
        return false;
    }
    return true;
}

bool backupFiles(DatabaseFiles& files, const std::string& path)
{
    UserInterface& ui = files.ui();
    FileSystem& fs = files.fileSystem();
    WaitCursor wait(ui);
    std::string base = path.size() >= 4 && asciiLower(path.substr(path.size() - 4)) == ".trn"
        ? path.substr(0, path.size() - 4)
        : path;
    const DatabasePaths& paths = files.paths();
    const DatabasePaths target = DatabasePaths::fromPath(base + ".trn");
    struct Step
    {
        const char* status;
        std::string source;
        std::string target;
    };
    std::vector<Step> steps = { { "Backing up Transaction file", paths.transaction, target.transaction },
                                { "Backing up Account file", paths.account, target.account } };
    const bool hasSchedule = fs.exists(paths.schedule);
    if (hasSchedule)
        steps.push_back({ "Backing up Scheduled Transaction data file", paths.schedule, target.schedule });
    // The copies go under temporary names first and replace the previous backup's files as one
    // change, so that neither a failure nor a crash leaves a new file beside an old one.
    FileSwap swap(fs, target, "Backup");
    auto fail = [&](const std::string& message) {
        if (!message.empty())
            ui.showMessage(message);
        swap.discard();
        ui.resetStatus();
        return false;
    };
    for (const Step& step : steps)
        if (samePath(step.source, step.target))
            return fail("The backup would be written over the database's own file: " + step.target);
    // The backup is a database too: nobody may open it while its files change, and a change of
    // them that a crash interrupted is finished before this one starts.
    DatabaseLock lock;
    if (fs.exists(target.lockFile()) && lock.acquire(fs, target.lockFile()) == DatabaseLock::Result::InUse)
        return fail("File already in use.");
    if (!FileSwap::recover(fs, target, ui))
        return fail(std::string());
    // Everything written so far must be in the files that are copied.
    files.sync();
    for (const Step& step : steps) {
        ui.setStatus(step.status);
        swap.replace(step.target);
        if (!copyFile(fs, ui, step.source, FileSwap::temporary(step.target), step.target))
            return fail(ui.cancelRequested()
                            ? "Backup cancelled. The files at " + target.transaction + " are as they were before."
                            : std::string());
    }
    // An older backup's schedule file would be taken for this database's.
    if (!hasSchedule && fs.exists(target.schedule))
        swap.remove(target.schedule);
    if (!fs.syncFolder(target.folder()))
        return fail("Error while writing file: " + target.folder() + " (" + fs.lastError() + ")");
    std::string error;
    switch (swap.commit(error)) {
    case FileSwap::Result::Done:
        break;
    case FileSwap::Result::Unchanged:
        ui.showMessage(error);
        ui.resetStatus();
        return false;
    case FileSwap::Result::Pending:
        // The new files wait under their temporary names: they must stay for the completion.
        ui.showMessage(error + "\nThe backup " + target.transaction
                       + " is completed or put back as it was when it is next opened or backed up to.");
        ui.resetStatus();
        return false;
    }
    ui.resetStatus();
    files.setModified(false);
    return true;
}

std::optional<std::string> checkBackupPath(UserInterface& ui, FileSystem& fileSystem, const std::string& text)
{
    std::string path = trimmed(text);
    if (path.empty()) {
        ui.showMessage("You must enter a valid path");
        return std::nullopt;
    }
    const std::string extension = extensionOf(path);
    if (!extension.empty() && asciiLower(extension) != ".trn") {
        ui.showMessage("File name must end with .trn extension.");
        return std::nullopt;
    }
    // The copies are written as ".trn", ".acc" and ".atp": "copy.TRN" names the backup copy.trn,
    // and that is the name checked, so that an older backup is never replaced unasked.
    path = path.substr(0, path.size() - extension.size()) + ".trn";
    const DatabasePaths target = DatabasePaths::fromPath(path);
    const std::string* existing = nullptr;
    for (const std::string* file : { &target.transaction, &target.account, &target.schedule })
        if (!existing && fileSystem.exists(*file))
            existing = file;
    if (existing) {
        std::unique_ptr<FileHandle> file = fileSystem.open(*existing, FileSystem::Mode::Update);
        if (!file) {
            // A folder, or a file that may not be written: the reason is more use than "in use".
            ui.showMessage("Error creating file: " + *existing + " (" + fileSystem.lastError() + ")");
            return std::nullopt;
        }
        if (!file->tryLock() || DatabaseLock::inUse(fileSystem, target.lockFile())) {
            ui.showMessage("File already in use.");
            return std::nullopt;
        }
        if (!ui.askOkCancel("Overwrite existing file"))
            return std::nullopt;
    }
    return path;
}

std::string defaultBackupPath(const DatabasePaths& paths, const std::string& documentsFolder)
{
    std::string folder = documentsFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + paths.name() + ".trn";
}

} // namespace kestrava
