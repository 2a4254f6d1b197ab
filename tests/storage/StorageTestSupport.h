/*
 * Supplies the storage tests with raw file access and with ready-made records and whole file
 * images. Records built by account() and transaction() go into accountFile() or transactionFile(),
 * which lay them out behind a header, optionally byte-swapped or in an older size. The resulting
 * Bytes can be altered, written with writeBytes() and later compared with readBytes(). Everything
 * is inline or a template, so several test sources can include it.
 */
#pragma once

#include "core/AccountRecord.h"
#include "core/TransactionRecord.h"
#include "storage/ByteOrder.h"
#include "storage/FileHeaders.h"
#include "storage/FileSystem.h"
#include "tests/support/FaultyFileSystem.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kestrava::test {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty result, the same as a file without content; tests
// that care about the difference must check that the file exists.
inline Bytes readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the former content completely. The stream closes on return, so the bytes can be read
// back at once.
inline void writeBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Copies the value's memory as it is, so T must be trivially copyable. A size below sizeof(T)
// writes just the beginning, as older and shorter formats need; a larger one would read past the
// value.
template <typename T> void append(Bytes& bytes, const T& value, std::size_t size = sizeof(T))
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + size);
}

inline AccountRecord account(std::int16_t number, const char* name, char type = 'E', double start = 0)
{
    AccountRecord a;
    a.acc_no = number;
    // Longer names are cut so that the field's last byte is never written.
    std::strncpy(a.name, name, sizeof(a.name) - 1);
    a.type = type;
    a.real_funds = realFundsOf(type);
    // 365 days of 86400 seconds each, counted from the start of 1970.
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
    // The header came in by value, so swapping it leaves the caller's header in normal order.
    if (reversed)
        swapHeader(header);
    Bytes bytes;
    append(bytes, header, headerSize);
    for (const AccountRecord& record : records) {
        // Accounts are written from their file image and not from the struct's memory, and the
        // swap works on that image by byte position.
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
    // Swapping comes after all the fields are set; a field filled in later would stay in normal
    // order within a reversed header.
    if (reversed)
        swapHeader(header);
    Bytes bytes;
    append(bytes, header);
    // Version 102 has shorter records. The append below then writes only the first kOldImageSize
    // bytes of each one and drops the fields behind them.
    std::size_t size = version == kVersion102 ? TransactionRecord::kOldImageSize : TransactionRecord::kImageSize;
    // Taken by value on purpose: swapRecord() works in place, and the caller's list must stay
    // usable.
    for (TransactionRecord record : records) {
        if (reversed)
            swapRecord(record);
        append(bytes, record, size);
    }
    return bytes;
}

} // namespace kestrava::test
