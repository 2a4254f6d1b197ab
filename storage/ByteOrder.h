#pragma once

#include <cstdint>

namespace kestrava {

struct AccountFileHeader;
struct ScheduledRecord;
struct ScheduleFileHeader;
struct TransactionFileHeader;
struct TransactionRecord;

// Files written on a machine of the other byte order are read and written in that order: every
// multi-byte number is reversed after reading and before writing. Texts and single bytes stay.
// Each function is its own inverse.

void swapHeader(AccountFileHeader& header);
void swapHeader(TransactionFileHeader& header);
void swapHeader(ScheduleFileHeader& header);

/// The 184-byte account record image.
void swapAccountImage(std::uint8_t* image);
void swapRecord(TransactionRecord& record);
void swapRecord(ScheduledRecord& record);

/// The value with its four bytes reversed.
std::int32_t swapped(std::int32_t value);

} // namespace kestrava
