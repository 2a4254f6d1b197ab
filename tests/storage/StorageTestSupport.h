#pragma once

#include "core/AccountRecord.h"
#include "core/TransactionRecord.h"
#include "storage/ByteOrder.h"
#include "storage/FileHeaders.h"
#include "storage/FileSystem.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kestrava::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

template <typename T> void append(Bytes& bytes, const T& value, std::size_t size = sizeof(T))
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + size);
}

inline AccountRecord account(std::int16_t number, const char* name, char type = 'E', double start = 0)
{
    AccountRecord a;
    a.acc_no = number;
    std::strncpy(a.name, name, sizeof(a.name) - 1);
    a.type = type;
    a.real_funds = realFundsOf(type);
    a.open_date = 31536000; // 1 January 1971
    a.start_bal = start;
    return a;
}

inline TransactionRecord transaction(std::int32_t number, std::int16_t acc, std::int16_t src, DateValue date,
                                     double debit, const char* item = "")
{
    TransactionRecord t;
    t.trn_no = number;
    t.acc = acc;
    t.src_acc = src;
    t.date = date;
    t.debit = debit;
    std::strncpy(t.item, item, sizeof(t.item) - 1);
    return t;
}

/// An account file image: header and records, in the given byte order.
inline Bytes accountFile(AccountFileHeader header, const std::vector<AccountRecord>& records, bool reversed = false,
                         std::size_t headerSize = AccountFileHeader::kSize)
{
    if (reversed)
        swapHeader(header);
    Bytes bytes;
    append(bytes, header, headerSize);
    for (const AccountRecord& record : records) {
        AccountRecord::Image image = record.toImage();
        if (reversed)
            swapAccountImage(image.data());
        bytes.insert(bytes.end(), image.begin(), image.end());
    }
    return bytes;
}

/// A transaction file image.
inline Bytes transactionFile(const std::vector<TransactionRecord>& records, bool reversed = false,
                             std::int32_t version = kVersion104, std::int32_t next = 0)
{
    TransactionFileHeader header;
    header.magic = TransactionFileHeader::kMagic;
    header.version = version;
    header.next_trn_no = next;
    header.format_tag = kFormatTag;
    if (reversed)
        swapHeader(header);
    Bytes bytes;
    append(bytes, header);
    std::size_t size = version == kVersion102 ? TransactionRecord::kOldImageSize : TransactionRecord::kImageSize;
    for (TransactionRecord record : records) {
        if (reversed)
            swapRecord(record);
        append(bytes, record, size);
    }
    return bytes;
}

/// Passes everything to the real files, except the operations it is told to make fail.
class FaultyFileSystem final : public FileSystem
{
public:
    /// Writes to paths containing this text fail.
    std::string failWritesTo;
    /// Renames from paths containing this text fail.
    std::string failRenamesFrom;

    std::unique_ptr<FileHandle> open(const std::string& path, Mode mode) override
    {
        auto inner = systemFileSystem().open(path, mode);
        if (!inner || failWritesTo.empty() || path.find(failWritesTo) == std::string::npos)
            return inner;
        return std::make_unique<FailingWrites>(std::move(inner), mode == Mode::Create);
    }
    bool rename(const std::string& from, const std::string& to) override
    {
        if (!failRenamesFrom.empty() && from.find(failRenamesFrom) != std::string::npos) {
            m_injected = true;
            return false;
        }
        m_injected = false;
        return systemFileSystem().rename(from, to);
    }
    bool remove(const std::string& path) override { return systemFileSystem().remove(path); }
    bool exists(const std::string& path) override { return systemFileSystem().exists(path); }
    bool syncFolder(const std::string& folder) override { return systemFileSystem().syncFolder(folder); }
    std::string lastError() const override
    {
        return m_injected ? std::string("Injected failure") : systemFileSystem().lastError();
    }

private:
    bool m_injected = false;
    /// Lets a created file get its header, then fails every later write.
    class FailingWrites final : public FileHandle
    {
    public:
        FailingWrites(std::unique_ptr<FileHandle> inner, bool allowFirst)
            : m_inner(std::move(inner))
            , m_allow(allowFirst ? 1 : 0)
        {
        }
        long long read(long long offset, void* data, std::size_t size) override
        {
            return m_inner->read(offset, data, size);
        }
        bool write(long long offset, const void* data, std::size_t size) override
        {
            return m_allow-- > 0 && m_inner->write(offset, data, size);
        }
        long long size() override { return m_inner->size(); }
        bool sync() override { return m_inner->sync(); }
        bool tryLock() override { return m_inner->tryLock(); }
        bool truncate(long long size) override { return m_inner->truncate(size); }

    private:
        std::unique_ptr<FileHandle> m_inner;
        int m_allow;
    };
};

} // namespace kestrava::test
