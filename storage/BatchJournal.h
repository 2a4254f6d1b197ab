#pragma once

#include "DatabasePaths.h"
#include "FileSystem.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace kestrava {

/// The database's files as the database code sees them, able to make a run of writes one change.
/// While a batch is open, the bytes of the three database files that a write or truncation is
/// about to change are first appended to the journal `<name>.bt~` and synced; the file sizes at the
/// start head the journal. Ending the batch syncs the files and removes the journal (the change is
/// whole); a failure, a cancel or a crash before that is undone by writing the kept bytes back and
/// cutting the files to their sizes at the start, at once or when the database next opens.
/// Outside a batch every call goes straight through.
class BatchJournal final : public FileSystem
{
public:
    explicit BatchJournal(FileSystem& files);
    ~BatchJournal() override;
    BatchJournal(const BatchJournal&) = delete;
    BatchJournal& operator=(const BatchJournal&) = delete;

    /// The database whose files a batch protects (transaction, account, schedule).
    void setFiles(const DatabasePaths& paths);
    /// The journal of the database's batch.
    static std::string journalPath(const DatabasePaths& paths) { return paths.base + ".bt~"; }

    /// Starts a batch (a nested call only counts). False, with the reason in lastError(), when
    /// the journal cannot be written; nothing changed then.
    bool begin();
    /// Ends the batch: kept, or undone. True when the batch is whole on the disk; false when it
    /// was undone, now or (where the old bytes cannot be written back now) at the next open.
    bool end(bool keep);
    bool active() const { return m_depth > 0; }
    /// A write inside the batch failed: the batch can only be undone.
    bool failed() const { return m_failed; }
    /// Why the last batch's step failed ("" when none did; a batch kept may have one: its last sync).
    const std::string& error() const { return m_error; }
    void markFailed() { m_failed = m_depth > 0 || m_failed; }

    enum class Recovery
    {
        Nothing, ///< no batch was left unfinished
        Undone, ///< the files are as before the unfinished batch
        Failed, ///< the files could not be put back (the journal stays)
    };
    /// Undoes a batch an earlier run left unfinished.
    static Recovery recover(FileSystem& files, const DatabasePaths& paths);

    std::unique_ptr<FileHandle> open(const std::string& path, Mode mode) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool remove(const std::string& path) override { return m_files.remove(path); }
    bool exists(const std::string& path) override { return m_files.exists(path); }
    bool syncFolder(const std::string& folder) override { return m_files.syncFolder(folder); }
    std::string resolveLinks(const std::string& path) override { return m_files.resolveLinks(path); }
    std::string lastError() const override;

    /// Called by a handle of one of the files before it changes [offset, offset + size) or cuts
    /// the file at offset (size < 0). False when the old bytes could not be kept.
    bool keep(const std::string& path, FileHandle& file, long long offset, long long size);

private:
    class Handle;
    friend class Handle;

    int indexOf(const std::string& path) const;
    bool append(const void* data, std::size_t size);
    bool commit();
    bool fail(const std::string& error);

    FileSystem& m_files;
    DatabasePaths m_paths;
    std::unique_ptr<FileHandle> m_journal;
    long long m_journalSize = 0;
    std::array<long long, 3> m_startSizes {};
    std::map<std::pair<int, long long>, long long> m_kept;
    std::set<Handle*> m_handles;
    int m_depth = 0;
    bool m_failed = false;
    std::string m_error;
};

} // namespace kestrava
