#pragma once

#include "DateValue.h"
#include "ItemIndex.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrava {

struct TransactionRecord;

/// Account type letters: C Checking, B Bank, I Income, E Expense, V Credit Card, A Asset.
using AccountType = char;

/// One account. In memory the fields are laid out freely; toImage()/fromImage() produce and read
/// the exact 184-byte record of the account file (budget_avg sits unaligned at offset 150 there).
struct AccountRecord
{
    std::int32_t file_pos = 0; ///< byte offset in the account file; 0 = never written
    std::int16_t acc_no = 0; ///< assigned on the first write, never reused
    std::int32_t deleted = 0;
    DateValue open_date = 0;
    DateValue close_date = 0; ///< 0 = never closes
    AccountType type = 'E';
    std::uint8_t real_funds = 0;
    char reconcile = 'N';
    double start_bal = 0;
    double range_start_bal = 0;
    double budget_amt = 0;
    double range_budget = 0;
    double range_debits = 0;
    double range_credits = 0;
    double balance = 0;
    double reconciled_bal = 0;
    std::int16_t last_check_no = 0;
    double premerge_bal = 0;
    char name[26] = {};
    double budget_avg = 0;
    char acc_number[26] = {};

    /// In memory: the transactions touching the account inside the range (never owned).
    std::vector<TransactionRecord*> trns;
    /// In memory: the rows of trns filed by the beginnings of their items, for the similar-item search.
    ItemIndex items;

    int trn_count() const { return int(trns.size()); }

    static constexpr std::size_t kImageSize = 184;
    using Image = std::array<std::uint8_t, kImageSize>;

    /// The little-endian file image; in-memory fields are written as the format defines them.
    Image toImage() const;
    /// Reads a little-endian image; the in-memory transaction list starts empty.
    static AccountRecord fromImage(const Image& image);

    /// Byte offsets of the fields in the image.
    struct Offset
    {
        static constexpr std::size_t file_pos = 0, acc_no = 4, deleted = 8, open_date = 12, close_date = 16, type = 20,
                                     real_funds = 21, reconcile = 22, start_bal = 24, range_start_bal = 32,
                                     budget_amt = 40, range_budget = 48, range_debits = 64, range_credits = 72,
                                     balance = 80, reconciled_bal = 88, trn_count = 98, trns = 100, trn_capacity = 104,
                                     last_check_no = 108, premerge_bal = 112, name = 124, budget_avg = 150,
                                     acc_number = 158;
    };
    static_assert(Offset::acc_number + sizeof(acc_number) == kImageSize);
    static_assert(Offset::name + sizeof(name) == Offset::budget_avg);
    static_assert(Offset::budget_avg + sizeof(double) == Offset::acc_number);
};

/// 1 for the account types that hold real money (C, B, A), 0 otherwise.
std::uint8_t realFundsOf(AccountType type);
/// The name shown for a type letter, or "" for an unknown letter.
const char* typeName(AccountType type);

} // namespace kestrava
