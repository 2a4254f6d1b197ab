/*
 * Models a disk on which changes reach the medium only when synced. Data and names are each held
 * twice, as the program sees them now and as last synced, with a queue of the changes in between.
 * Syncing a file settles its data and syncing the folder settles the names, each without the
 * other. crash() builds a new file system from the synced state plus a random share of the queues
 * and leaves this disk as it is, so one state can be crashed many times.
 */
#include "SimulatedDisk.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace kestrava::test {

// One file's data, apart from its names. Names and open handles share it, so a handle goes on
// working after its file is renamed or removed.
struct SimulatedDisk::Inode
{
    /// One change of the data since the last sync: bytes at an offset, or a new size.
    struct Change
    {
        long long offset = 0;
        Bytes bytes;
        bool truncate = false;
        long long size = 0;
    };
    Bytes current;
    Bytes durable;
    std::vector<Change> pending;

    // Copies only the first keep bytes of a write, which is how a torn write is made; a truncate
    // ignores keep. A write past the end fills the gap with zeros: 4 bytes at offset 10 make a
    // 6-byte target 14 bytes long, with 6 to 9 zero.
    static void apply(Bytes& target, const Change& change, std::size_t keep)
    {
        if (change.truncate) {
            target.resize(std::size_t(change.size));
            return;
        }
        const std::size_t end = std::size_t(change.offset) + keep;
        if (target.size() < end)
            target.resize(end);
        std::memcpy(target.data() + change.offset, change.bytes.data(), keep);
    }
};

namespace {

    class SimulatedHandle final : public FileHandle
    {
    public:
        SimulatedHandle(SimulatedDisk& disk, std::shared_ptr<SimulatedDisk::Inode> inode)
            : m_disk(disk)
            , m_inode(std::move(inode))
        {
        }
        long long read(long long offset, void* data, std::size_t size) override
        {
            const SimulatedDisk::Bytes& bytes = m_inode->current;
            if (offset < 0)
                return -1;
            if (static_cast<unsigned long long>(offset) >= bytes.size())
                return 0;
            // Cut at the end of the file: asking for 5 bytes at offset 8 of a 10-byte file gives
            // 2.
            const std::size_t n = std::min(size, bytes.size() - std::size_t(offset));
            std::memcpy(data, bytes.data() + offset, n);
            return static_cast<long long>(n);
        }
        bool write(long long offset, const void* data, std::size_t size) override
        {
            if (offset < 0)
                return false;
            SimulatedDisk::Inode::Change change;
            change.offset = offset;
            change.bytes.assign(static_cast<const unsigned char*>(data),
                                static_cast<const unsigned char*>(data) + size);
            // Must come before the push_back, which moves the bytes out of change.
            SimulatedDisk::Inode::apply(m_inode->current, change, size);
            m_inode->pending.push_back(std::move(change));
            m_disk.changed();
            return true;
        }
        long long size() override { return static_cast<long long>(m_inode->current.size()); }
        bool sync() override
        {
            // Settles the data only. A new file's name is still pending, so without syncFolder() a
            // crash can lose the file even though its bytes were synced.
            m_inode->durable = m_inode->current;
            m_inode->pending.clear();
            m_disk.changed();
            return true;
        }
        bool tryLock() override { return true; }
        bool truncate(long long size) override
        {
            SimulatedDisk::Inode::Change change;
            change.truncate = true;
            change.size = size;
            SimulatedDisk::Inode::apply(m_inode->current, change, 0);
            m_inode->pending.push_back(std::move(change));
            m_disk.changed();
            return true;
        }

    private:
        SimulatedDisk& m_disk;
        std::shared_ptr<SimulatedDisk::Inode> m_inode;
    };

} // namespace

void SimulatedDisk::NameChange::apply(std::map<std::string, std::shared_ptr<Inode>>& names) const
{
    if (kind == Unlink) {
        names.erase(name);
        return;
    }
    // The old name goes first and the new one is set after it, replacing whatever file had that
    // name.
    if (kind == Rename)
        names.erase(from);
    names[name] = inode;
}

void SimulatedDisk::changed()
{
    if (onChange)
        onChange();
}

std::unique_ptr<FileHandle> SimulatedDisk::open(const std::string& path, Mode mode)
{
    auto it = m_names.find(path);
    if (mode != Mode::Create) {
        if (it == m_names.end())
            return nullptr;
        return std::make_unique<SimulatedHandle>(*this, it->second);
    }
    // An existing file keeps its inode and is emptied by a truncate that is itself pending, so a
    // crash may bring the old synced content back.
    if (it != m_names.end()) {
        auto handle = std::make_unique<SimulatedHandle>(*this, it->second);
        handle->truncate(0);
        return handle;
    }
    auto inode = std::make_shared<Inode>();
    m_names[path] = inode;
    m_pendingNames.push_back({ NameChange::Link, path, inode, {} });
    changed();
    return std::make_unique<SimulatedHandle>(*this, inode);
}

bool SimulatedDisk::rename(const std::string& from, const std::string& to)
{
    auto it = m_names.find(from);
    if (it == m_names.end())
        return false;
    // Copied before the erase, which invalidates the iterator and drops the map's share of the
    // inode.
    auto inode = it->second;
    m_names.erase(it);
    m_names[to] = inode;
    // A rename is one step of the journal: both names change together.
    m_pendingNames.push_back({ NameChange::Rename, to, inode, from });
    changed();
    return true;
}

bool SimulatedDisk::remove(const std::string& path)
{
    if (!m_names.erase(path))
        return false;
    m_pendingNames.push_back({ NameChange::Unlink, path, nullptr, {} });
    changed();
    return true;
}

bool SimulatedDisk::syncFolder(const std::string&)
{
    // The folder argument is ignored: the names in all folders are settled together. Until then
    // m_durableNames still holds replaced and removed files, so a crash can bring them back.
    m_durableNames = m_names;
    m_pendingNames.clear();
    changed();
    return true;
}

std::size_t SimulatedDisk::unsyncedWrites() const
{
    std::set<const Inode*> inodes;
    std::size_t count = 0;
    // Counts each inode once, and only those that have a name now; writes to a removed file are
    // left out.
    for (const auto& [name, inode] : m_names)
        if (inodes.insert(inode.get()).second)
            count += inode->pending.size();
    return count;
}

MemoryFileSystem SimulatedDisk::crash(std::mt19937& random, bool durableOnly) const
{
    // Names: the synced ones, then an in-order part of the later changes.
    std::map<std::string, std::shared_ptr<Inode>> names = m_durableNames;
    std::size_t kept = 0;
    // Both ends are possible. With 3 pending changes and kept = 2, the first two happen and the
    // third is lost; a later change never survives without the earlier ones.
    if (!durableOnly && !m_pendingNames.empty())
        kept = std::uniform_int_distribution<std::size_t>(0, m_pendingNames.size())(random);
    for (std::size_t i = 0; i < kept; ++i)
        m_pendingNames[i].apply(names);
    // Data: each file's synced bytes and, per unsynced write, dropped, applied, or torn, in any order.
    std::map<const Inode*, Bytes> contents;
    MemoryFileSystem files;
    // The outcome is drawn once per inode and remembered, so names that share one would show the
    // same content.
    for (const auto& [name, inode] : names) {
        auto found = contents.find(inode.get());
        if (found == contents.end()) {
            // A file never synced starts out empty here, even if its name survived.
            Bytes bytes = inode->durable;
            if (!durableOnly) {
                std::vector<const Inode::Change*> order;
                // Each change survives with a chance of about two in three, and half the time the
                // survivors are shuffled, so an older write may land over a newer one.
                for (const Inode::Change& change : inode->pending)
                    if (random() % 3 != 0)
                        order.push_back(&change);
                if (random() % 2 == 0)
                    std::shuffle(order.begin(), order.end(), random);
                for (const Inode::Change* change : order) {
                    // About one in four of the writes longer than a byte is torn: of 4096 bytes,
                    // the first 1 to 4095 are kept.
                    std::size_t keep = change->bytes.size();
                    if (!change->truncate && keep > 1 && random() % 4 == 0)
                        keep = std::uniform_int_distribution<std::size_t>(1, keep - 1)(random);
                    Inode::apply(bytes, *change, keep);
                }
            }
            found = contents.emplace(inode.get(), std::move(bytes)).first;
        }
        files.put(name, found->second);
    }
    return files;
}

} // namespace kestrava::test
