/*
 * Reverses the multi-byte numbers of file headers and records in place, for files of the other
 * byte order. Headers are treated as a run of 32-bit fields from their start, records as lists of
 * byte offsets grouped by field width. Both work on raw memory, so a struct must be laid out as
 * these offsets say, and a field that moves or changes its width needs its entry changed here.
 */
#include "ByteOrder.h"

#include "FileHeaders.h"
#include "core/Endian.h"
#include "core/ScheduledRecord.h"
#include "core/TransactionRecord.h"

#include <initializer_list>

namespace kestrava {

namespace {

    void swapFields(std::uint8_t* base, std::size_t width, std::initializer_list<std::size_t> offsets)
    {
        for (std::size_t offset : offsets)
            swapBytes(base + offset, width);
    }

    void swapInt32Run(std::uint8_t* base, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            swapBytes(base + 4 * i, 4);
    }

    template <typename T> std::uint8_t* bytesOf(T& value)
    {
        return reinterpret_cast<std::uint8_t*>(&value);
    }

} // namespace

void swapHeader(AccountFileHeader& header)
{
    // Only the first seven fields; the chart favourites are kept byte for byte as they are.
    swapInt32Run(bytesOf(header), 7);
}

void swapHeader(TransactionFileHeader& header)
{
    swapInt32Run(bytesOf(header), 9);
}

void swapHeader(ScheduleFileHeader& header)
{
    swapInt32Run(bytesOf(header), 2);
}

void swapAccountImage(std::uint8_t* image)
{
    swapFields(image, 4, { 0, 8, 12, 16, 104, 120 });
    swapFields(image, 2, { 4, 6, 96, 98, 108, 110 });
    // The double at 150 (budget_avg) is stored as it is in either order.
    swapFields(image, 8, { 24, 32, 40, 48, 56, 64, 72, 80, 88, 112 });
}

void swapRecord(TransactionRecord& record)
{
    std::uint8_t* image = bytesOf(record);
    // Width 4 at offset 8 covers bytes 8 to 11; the 2-byte fields go on at 12 and 14.
    swapFields(image, 4, { 0, 4, 8, 24 });
    swapFields(image, 2, { 12, 14, 20, 30 });
    swapFields(image, 8, { 32, 40 });
}

void swapRecord(ScheduledRecord& record)
{
    std::uint8_t* image = bytesOf(record);
    swapFields(image, 4, { 0, 4, 12, 20, 136, 140, 144 });
    swapFields(image, 2, { 8, 10, 16, 18, 24, 28, 30 });
    swapFields(image, 8, { 32, 40 });
}

std::int32_t swapped(std::int32_t value)
{
    // Works on the parameter's own copy: 1 comes back as 16777216.
    swapBytes(bytesOf(value), 4);
    return value;
}

} // namespace kestrava
