#pragma once

#include "TransactionRecord.h"

#include <cstddef>
#include <vector>

namespace kestrava {

/// How many rows ahead a pass over a list of records asks for the record it will read.
constexpr std::size_t kReadAhead = 16;

/// A list of records (an account's list, the transaction list) points into the whole transaction
/// block: a pass would wait for memory at every row. Asks for the bytes at `offset` of the record
/// kReadAhead rows after `row`, so that its cache miss overlaps the work on this one. `Write`: the
/// pass will write there. Always inlined: GCC 12 leaves out the prefetch of this helper otherwise
/// (seen in the search, whose pass took 2.4 times as long).
template <int Write = 0>
[[gnu::always_inline]] inline void readAhead(const std::vector<TransactionRecord*>& rows, std::size_t row,
                                             std::size_t offset = 0)
{
    if (row + kReadAhead < rows.size())
        __builtin_prefetch(reinterpret_cast<const char*>(rows[row + kReadAhead]) + offset, Write);
}

} // namespace kestrava
