/*
 * Wraps a file system so that writes to the three database files can be undone as a group. begin()
 * writes and syncs a journal headed by the files' sizes; from then on a Handle passes a write or
 * truncation through keep(), which appends the old bytes to the journal and syncs it before the
 * real file is touched. The outermost end() either commits, by syncing the files and removing the
 * journal, or calls recover(), which writes the old bytes back. The journal's presence on disk
 * marks an unfinished batch, so both paths remove it last.
 */
#include "BatchJournal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kestrava {

namespace {

    constexpr char kMagic[8] = { 'K', 'V', 'B', 'A', 'T', 'C', 'H', '1' };
    // The magic and the three sizes, 8 + 3 * 8 = 32 bytes; the first entry starts right after
    // them.
    constexpr std::size_t kHeaderSize = sizeof kMagic + 3 * sizeof(std::int64_t);

    /// One kept piece of a file: its place and, after it in the journal, its old bytes.
    struct EntryHead
    {
        // Index into filesOf(): readJournal() stops at anything but 0, 1 or 2.
        std::int32_t file;
        std::int32_t length;
        std::int64_t offset;
        /// Of the fields above and the bytes: what a failed or torn append left is no entry.
        std::uint64_t check;
    };

    // FNV-1a over the fields one by one rather than the whole struct, so that check stays out of
    // its own sum and keep() can fill it in afterwards.
    std::uint64_t checkOf(const EntryHead& head, const char* bytes, std::size_t size)
    {
        std::uint64_t hash = 14695981039346656037ULL;
        const auto mix = [&hash](const void* data, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) {
                hash ^= static_cast<const unsigned char*>(data)[i];
                hash *= 1099511628211ULL;
            }
        };
        mix(&head.file, sizeof head.file);
        mix(&head.length, sizeof head.length);
        mix(&head.offset, sizeof head.offset);
        mix(bytes, size);
        return hash;
    }

    struct Entry
    {
        EntryHead head;
        std::vector<char> bytes;
    };

    struct JournalContent
    {
        std::array<std::int64_t, 3> sizes {};
        std::vector<Entry> entries;
    };

    // The position here is the file number in the journal's entries and the slot of its size in
    // the header; another order would send the bytes of an existing journal to the wrong files.
    std::array<std::string, 3> filesOf(const DatabasePaths& paths)
    {
        return { paths.transaction, paths.account, paths.schedule };
    }

    /// False when the journal's head is incomplete: nothing was changed before it was whole.
    bool readJournal(FileHandle& file, JournalContent& content)
    {
        char header[kHeaderSize];
        if (file.read(0, header, sizeof header) != static_cast<long long>(sizeof header)
            || std::memcmp(header, kMagic, sizeof kMagic) != 0)
            return false;
        std::memcpy(content.sizes.data(), header + sizeof kMagic, 3 * sizeof(std::int64_t));
        long long offset = kHeaderSize;
        // The journal holds no count of entries: reading ends at the first one that is short, out
        // of range or fails its check, and those before it are still used.
        for (;;) {
            Entry entry;
            if (file.read(offset, &entry.head, sizeof entry.head) != static_cast<long long>(sizeof entry.head))
                break;
            // The length is tested before it sizes the buffer, as a negative one would become a
            // huge std::size_t.
            if (entry.head.file < 0 || entry.head.file > 2 || entry.head.length <= 0 || entry.head.offset < 0)
                break;
            entry.bytes.resize(std::size_t(entry.head.length));
            const long long at = offset + static_cast<long long>(sizeof entry.head);
            // A piece cut short by a crash was never followed by its write.
            if (file.read(at, entry.bytes.data(), entry.bytes.size()) != entry.head.length
                || checkOf(entry.head, entry.bytes.data(), entry.bytes.size()) != entry.head.check)
                break;
            offset = at + entry.head.length;
            content.entries.push_back(std::move(entry));
        }
        return true;
    }

    /// The old bytes back, newest first (so the first copy of a piece kept twice wins), and
    /// every file at its size from before.
    bool putBack(FileSystem& fs, const std::array<std::string, 3>& paths, const JournalContent& content)
    {
        std::array<std::unique_ptr<FileHandle>, 3> files;
        // The existing files are opened before the first write, so one that cannot be opened fails
        // the undo with nothing touched yet.
        for (std::size_t i = 0; i < 3; ++i)
            if (content.sizes[i] >= 0 && fs.exists(paths[i])
                && !(files[i] = fs.open(paths[i], FileSystem::Mode::Update)))
                return false;
        // Say 10 bytes at 100 were kept and overwritten, then 50 bytes at 100 were kept. The
        // second entry starts with 10 bytes that were already new, so it is written back first and
        // the older entry then corrects them.
        for (auto entry = content.entries.rbegin(); entry != content.entries.rend(); ++entry) {
            FileHandle* file = files[std::size_t(entry->head.file)].get();
            if (!file || !file->write(entry->head.offset, entry->bytes.data(), entry->bytes.size()))
                return false;
        }
        for (std::size_t i = 0; i < 3; ++i) {
            if (content.sizes[i] < 0) {
                // A file the batch created goes again.
                if (fs.exists(paths[i]) && !fs.remove(paths[i]))
                    return false;
                continue;
            }
            if (!files[i])
                continue;
            // Writes past the old end have no entry, so the cut removes them: a file grown from
            // 1000 to 1200 bytes goes back to 1000. The sync must succeed before recover() removes
            // the journal with the old bytes.
            const long long size = files[i]->size();
            if (size < 0 || (size != content.sizes[i] && !files[i]->truncate(content.sizes[i])) || !files[i]->sync())
                return false;
        }
        return true;
    }

} // namespace

class BatchJournal::Handle final : public FileHandle
{
public:
    Handle(BatchJournal& journal, std::unique_ptr<FileHandle> inner, std::string path)
        : m_journal(journal)
        , m_inner(std::move(inner))
        , m_path(std::move(path))
    {
        // Registered so that rename() can reach it. The destructor uses the journal again, so a
        // handle must not outlive it.
        m_journal.m_handles.insert(this);
    }
    ~Handle() override { m_journal.m_handles.erase(this); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    long long read(long long offset, void* data, std::size_t size) override
    {
        return m_inner->read(offset, data, size);
    }
    bool write(long long offset, const void* data, std::size_t size) override
    {
        // The order matters: no new byte is written unless keep() has the old ones. Outside a
        // batch, or for another file, keep() agrees at once.
        return m_journal.keep(m_path, *m_inner, offset, static_cast<long long>(size))
            && m_inner->write(offset, data, size);
    }
    long long size() override { return m_inner->size(); }
    bool sync() override { return m_inner->sync(); }
    bool tryLock() override { return m_inner->tryLock(); }
    bool truncate(long long size) override
    {
        return m_journal.keep(m_path, *m_inner, size, -1) && m_inner->truncate(size);
    }

    /// A rename gave the open file another name.
    void renamed(const std::string& from, const std::string& to)
    {
        // keep() finds the database file by this path; under a stale name its writes would pass
        // without being journaled.
        if (m_path == from)
            m_path = to;
    }

private:
    BatchJournal& m_journal;
    std::unique_ptr<FileHandle> m_inner;
    std::string m_path;
};

BatchJournal::BatchJournal(FileSystem& files)
    : m_files(files)
{
}

BatchJournal::~BatchJournal()
{
    // A batch still open when its database goes is left to the next open to undo.
    m_journal.reset();
}

void BatchJournal::setFiles(const DatabasePaths& paths)
{
    m_paths = paths;
}

int BatchJournal::indexOf(const std::string& path) const
{
    const auto files = filesOf(m_paths);
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!files[i].empty() && files[i] == path)
            return int(i);
    return -1;
}

std::unique_ptr<FileHandle> BatchJournal::open(const std::string& path, Mode mode)
{
    std::unique_ptr<FileHandle> inner = m_files.open(path, mode);
    if (!inner)
        return nullptr;
    if (mode == Mode::Create && active()) {
        // Emptying a file of the batch is a change like any other; a file the batch creates goes on undo.
        const int index = indexOf(path);
        // A start size of 0 or -1 means there were no old bytes to lose, so the batch can go on.
        if (index >= 0 && m_startSizes[std::size_t(index)] > 0) {
            m_failed = true;
            m_error = "a file of the database was emptied during a change";
        }
    }
    return std::make_unique<Handle>(*this, std::move(inner), path);
}

bool BatchJournal::rename(const std::string& from, const std::string& to)
{
    if (!m_files.rename(from, to))
        return false;
    for (Handle* handle : m_handles)
        handle->renamed(from, to);
    return true;
}

std::string BatchJournal::lastError() const
{
    return m_error.empty() ? m_files.lastError() : m_error;
}

bool BatchJournal::fail(const std::string& error)
{
    m_error = error.empty() ? m_files.lastError() : error;
    return false;
}

bool BatchJournal::append(const void* data, std::size_t size)
{
    if (!m_journal->write(m_journalSize, data, size))
        return fail(m_files.lastError());
    // Advanced only after a successful write, so the remains of a failed one do not count as part
    // of the journal.
    m_journalSize += static_cast<long long>(size);
    return true;
}

bool BatchJournal::begin()
{
    // A nested begin clears the error text but not m_failed, so an earlier failure still undoes
    // the whole batch.
    m_error.clear();
    if (m_depth > 0) {
        ++m_depth;
        return true;
    }
    const std::string journal = journalPath(m_paths);
    // An earlier batch that could not be undone keeps its journal until it is.
    if (m_files.exists(journal))
        return fail("an earlier change of the database is not finished: " + journal);
    const auto files = filesOf(m_paths);
    for (std::size_t i = 0; i < files.size(); ++i) {
        // -1 marks a missing file, which the undo removes if the batch has created it; an empty
        // file has 0 and stays.
        m_startSizes[i] = -1;
        if (!m_files.exists(files[i]))
            continue;
        std::unique_ptr<FileHandle> file = m_files.open(files[i], Mode::Read);
        if (!file || (m_startSizes[i] = file->size()) < 0)
            return fail(m_files.lastError());
    }
    char header[kHeaderSize];
    std::memcpy(header, kMagic, sizeof kMagic);
    const std::array<std::int64_t, 3> sizes { m_startSizes[0], m_startSizes[1], m_startSizes[2] };
    std::memcpy(header + sizeof kMagic, sizes.data(), sizeof sizes);
    m_journal = m_files.open(journal, Mode::Create);
    m_journalSize = 0;
    // The header and the folder are synced before begin() succeeds, so no database write can come
    // before a whole journal. The depth is still 0 here, so a failure leaves no batch open.
    if (!m_journal || !append(header, sizeof header) || !m_journal->sync() || !m_files.syncFolder(m_paths.folder())) {
        const std::string error = m_files.lastError();
        m_journal.reset();
        m_files.remove(journal);
        return fail(error);
    }
    m_kept.clear();
    m_failed = false;
    m_depth = 1;
    return true;
}

bool BatchJournal::keep(const std::string& path, FileHandle& file, long long offset, long long size)
{
    if (m_depth == 0)
        return true;
    const int index = indexOf(path);
    if (index < 0)
        return true;
    // For a file missing at the start this is -1, and the next test lets its writes through
    // without an entry.
    const long long start = m_startSizes[std::size_t(index)];
    if (offset >= start)
        return true; // beyond the old end: the cut on undo takes it away
    // With a start size of 1000, a write of 200 bytes at 900 keeps the 100 bytes up to 1000, and a
    // truncation to 600 keeps the last 400.
    const long long end = size < 0 ? start : std::min(start, offset + size);
    const long long length = end - offset;
    // The longest length saved so far at exactly this offset, 0 when there is none. A repeated
    // write no longer than that needs no new entry; a longer one, or an overlap at another offset,
    // is kept again.
    auto& kept = m_kept[{ index, offset }];
    if (kept >= length)
        return true;
    // EntryHead holds the length in 32 bits.
    if (length > INT32_MAX) {
        m_failed = true;
        return fail("a change of the database is too large to be undone");
    }
    std::vector<char> old(static_cast<std::size_t>(length));
    if (file.read(offset, old.data(), old.size()) != length) {
        m_failed = true;
        return fail(m_files.lastError());
    }
    EntryHead head { index, std::int32_t(length), offset, 0 };
    head.check = checkOf(head, old.data(), old.size());
    std::vector<char> entry(sizeof head + old.size());
    std::memcpy(entry.data(), &head, sizeof head);
    std::memcpy(entry.data() + sizeof head, old.data(), old.size());
    // The old bytes reach the disk before the new ones can.
    if (!append(entry.data(), entry.size()) || !m_journal->sync()) {
        m_failed = true;
        return false;
    }
    // Set only once the entry is synced; any earlier, a failed append would count as kept.
    kept = length;
    return true;
}

bool BatchJournal::commit()
{
    // The files are synced while the journal can still undo them. Removing it first could leave a
    // half-written change with no old bytes to return to.
    for (const std::string& path : filesOf(m_paths)) {
        if (!m_files.exists(path))
            continue;
        std::unique_ptr<FileHandle> file = m_files.open(path, Mode::Read);
        if (!file || !file->sync())
            return fail(m_files.lastError());
    }
    m_journal.reset();
    // Removing the journal is the moment the change becomes whole; a failing folder sync after it
    // is reported with the change kept.
    if (!m_files.remove(journalPath(m_paths)))
        return fail(m_files.lastError());
    if (!m_files.syncFolder(m_paths.folder()))
        fail(m_files.lastError());
    return true;
}

bool BatchJournal::end(bool keep)
{
    if (m_depth == 0)
        return true;
    // A nested end(false) or a failed write stays in m_failed and takes effect at the outermost
    // end, which undoes everything since the first begin.
    m_failed = m_failed || !keep;
    if (--m_depth > 0)
        return true;
    if (!m_failed && commit())
        return true;
    const std::string error = m_error;
    m_journal.reset();
    // Where the old bytes cannot be written back now, the journal stays and the next open does it.
    recover(m_files, m_paths);
    m_error = error;
    return false;
}

BatchJournal::Recovery BatchJournal::recover(FileSystem& fs, const DatabasePaths& paths)
{
    const std::string journal = journalPath(paths);
    if (!fs.exists(journal))
        return Recovery::Nothing;
    JournalContent content;
    {
        // The enclosing block closes the journal before it is removed, which some systems refuse
        // for an open file.
        std::unique_ptr<FileHandle> file = fs.open(journal, Mode::Read);
        if (!file)
            return Recovery::Failed;
        // Without a whole header there is nothing to write back, and the journal is just removed.
        // After a failed putBack() it stays, and the undo can run again from the start because it
        // puts the same bytes in the same places.
        if (readJournal(*file, content) && !putBack(fs, filesOf(paths), content))
            return Recovery::Failed;
    }
    if (!fs.remove(journal))
        return Recovery::Failed;
    fs.syncFolder(paths.folder());
    return Recovery::Undone;
}

} // namespace kestrava
