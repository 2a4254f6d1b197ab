#pragma once

#include "DateValue.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kestrava {

/// One transaction: the 184-byte record image of the transaction file, field for field.
/// The layout has no implicit padding, so byte-for-byte comparison of two records is meaningful.
struct TransactionRecord
{
    std::int32_t file_pos = 0; ///< byte offset in the transaction file; 0 = never written
    std::int32_t trn_no = 0; ///< unique number, assigned on the first write
    DateValue date = 0;
    std::int16_t acc = 0; ///< owning account
    std::int16_t src_acc = 0; ///< source account; -1 SPLIT, -2 BUDGET, -3 ASSET
    std::uint8_t deleted = 0;
    std::uint8_t reconciled = 0;
    char flag = 0;
    std::uint8_t highlight = 0;
    std::int16_t check_no = 0;
    std::uint8_t reserved1[2] = {};
    std::int32_t split_owner = 0; ///< for a split member: trn_no of its owner
    std::uint8_t is_split = 0;
    std::int8_t split_count = 0;
    std::int16_t split_acc = 0; ///< for a split member: the owner's account
    double debit = 0;
    double credit = 0;
    char item[61] = {};
    char sub_cat[25] = {};
    char fitid[40] = {};
    std::uint8_t reserved2[2] = {};
    double running_bal = 0; ///< in memory only: balance of the viewed account after this row

    static constexpr std::size_t kImageSize = 184;
    /// Version "1.02" files hold the first 104 bytes of the image.
    static constexpr std::size_t kOldImageSize = 104;

    double net() const { return credit - debit; }
    bool isSplitMember() const { return split_owner != 0; }
};

static_assert(sizeof(TransactionRecord) == TransactionRecord::kImageSize);
static_assert(std::is_standard_layout_v<TransactionRecord>);
static_assert(offsetof(TransactionRecord, trn_no) == 4);
static_assert(offsetof(TransactionRecord, date) == 8);
static_assert(offsetof(TransactionRecord, acc) == 12);
static_assert(offsetof(TransactionRecord, src_acc) == 14);
static_assert(offsetof(TransactionRecord, deleted) == 16);
static_assert(offsetof(TransactionRecord, reconciled) == 17);
static_assert(offsetof(TransactionRecord, flag) == 18);
static_assert(offsetof(TransactionRecord, highlight) == 19);
static_assert(offsetof(TransactionRecord, check_no) == 20);
static_assert(offsetof(TransactionRecord, split_owner) == 24);
static_assert(offsetof(TransactionRecord, is_split) == 28);
static_assert(offsetof(TransactionRecord, split_count) == 29);
static_assert(offsetof(TransactionRecord, split_acc) == 30);
static_assert(offsetof(TransactionRecord, debit) == 32);
static_assert(offsetof(TransactionRecord, credit) == 40);
static_assert(offsetof(TransactionRecord, item) == 48);
static_assert(offsetof(TransactionRecord, sub_cat) == 109);
static_assert(offsetof(TransactionRecord, fitid) == 134);
static_assert(offsetof(TransactionRecord, running_bal) == 176);

/// Special account numbers.
constexpr std::int16_t kSplitAccount = -1;
constexpr std::int16_t kBudgetAccount = -2;
constexpr std::int16_t kAssetAccount = -3;

} // namespace kestrava
