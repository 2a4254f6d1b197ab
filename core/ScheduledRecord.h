#pragma once

#include "DateValue.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace kestrava {

/// One scheduled (recurring) transaction: the 152-byte record image of the schedule file.
struct ScheduledRecord
{
    std::int32_t file_pos = 0; ///< byte offset in the schedule file; 0 = never written
    std::int32_t reserved1 = 0;
    std::int16_t acc = 0; ///< account receiving the transaction
    std::int16_t src_acc = 0; ///< source account; may be BUDGET or ASSET
    std::int32_t reserved2 = 0;
    std::int16_t reserved3 = 0;
    std::int16_t deleted = 0;
    DateValue next_date = 0; ///< next occurrence; 0 = disabled
    std::int16_t every = 0; ///< step count; 0 or less steps as 1
    char unit[2] = {}; ///< 'M' months, anything else days
    std::int16_t remaining = 0; ///< occurrences left; -1 = indefinitely
    std::int16_t check_no = 0;
    double debit = 0;
    double credit = 0;
    char item[61] = {};
    char sub_cat[25] = {};
    std::uint8_t padding[2] = {};
    std::int32_t confirm = 0; ///< 1 = confirm each occurrence
    std::uint8_t reserved4[12] = {};

    static constexpr std::size_t kImageSize = 152;
    /// Versions "1.02" and "1.03" hold 112-byte records with the confirm flag at offset 96.
    static constexpr std::size_t kOldImageSize = 112;
    static constexpr std::size_t kOldConfirmOffset = 96;
};

static_assert(sizeof(ScheduledRecord) == ScheduledRecord::kImageSize);
static_assert(std::is_standard_layout_v<ScheduledRecord>);
static_assert(std::is_trivially_copyable_v<ScheduledRecord>);
static_assert(offsetof(ScheduledRecord, acc) == 8);
static_assert(offsetof(ScheduledRecord, src_acc) == 10);
static_assert(offsetof(ScheduledRecord, reserved2) == 12);
static_assert(offsetof(ScheduledRecord, deleted) == 18);
static_assert(offsetof(ScheduledRecord, next_date) == 20);
static_assert(offsetof(ScheduledRecord, every) == 24);
static_assert(offsetof(ScheduledRecord, unit) == 26);
static_assert(offsetof(ScheduledRecord, remaining) == 28);
static_assert(offsetof(ScheduledRecord, check_no) == 30);
static_assert(offsetof(ScheduledRecord, debit) == 32);
static_assert(offsetof(ScheduledRecord, credit) == 40);
static_assert(offsetof(ScheduledRecord, item) == 48);
static_assert(offsetof(ScheduledRecord, sub_cat) == 109);
static_assert(offsetof(ScheduledRecord, confirm) == 136);
static_assert(offsetof(ScheduledRecord, reserved4) == 140);

} // namespace kestrava
