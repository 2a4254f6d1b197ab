#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace kestrava {

struct AccountRecord;
struct TransactionRecord;

/// One transaction read from a bank statement, its texts as the file holds them (no blanks removed)
/// but decoded to UTF-8 with their character references read (ofxValueText), plus the two links
/// the statement import fills in.
struct StatementTransaction
{
    /// Field widths in bytes, as the statement file's readers keep them (see assignStatementField).
    static constexpr std::size_t kShortField = 64;
    static constexpr std::size_t kLongField = 128;

    std::string acct_type; ///< 64: ACCTYPE, or "CC" inside a credit-card account
    std::string acct_id; ///< 128
    std::string trn_type; ///< 64
    std::string dt_posted; ///< 64
    std::string trn_amt; ///< 64
    std::string fit_id; ///< 128
    std::string check_num; ///< 64
    std::string payee_name; ///< 128
    std::string memo; ///< 128

    AccountRecord* target_account = nullptr; ///< set by the statement import
    TransactionRecord* imported_trn = nullptr; ///< set by the statement import
};

/// The records of one statement file in file order. A deque: records keep their place while the
/// reader appends (no copying of a large statement as it grows).
using StatementList = std::deque<StatementTransaction>;

/// Stores a value in a field of `width` bytes: up to the first NUL; a 128-byte field takes a value of
/// fewer than 128 bytes whole and cuts a longer one to 126; a 64-byte field keeps 63 at most; a cut
/// falls on a character boundary.
void assignStatementField(std::string& field, std::size_t width, std::string_view value);

} // namespace kestrava
