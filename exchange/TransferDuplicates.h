#pragma once

#include "core/DateValue.h"

#include <cstdint>
#include <unordered_map>

namespace kestrava {

struct AccountRecord;
struct TransactionRecord;
class TransactionList;

/// Finds the copy of a transfer that a QIF file listed under the other account. The stored
/// transactions are indexed by date and item, so a search costs the same for the first record of
/// an import and for the hundred-thousandth.
class TransferDuplicates
{
public:
    explicit TransferDuplicates(const TransactionList& list);

    /// Takes a record that was just stored (again).
    void add(TransactionRecord& t);
    /// Records were removed from the list: the index is rebuilt before the next search.
    void invalidate() { m_built = false; }
    /// The stored transfer that r (being read in account a's section, with category k) repeats.
    const TransactionRecord* find(const TransactionRecord& r, const AccountRecord& a, const AccountRecord& k);

private:
    static std::uint64_t key(DateValue date, const TransactionRecord& t);
    void build();

    const TransactionList& m_list;
    std::unordered_multimap<std::uint64_t, TransactionRecord*> m_index;
    bool m_built = false;
};

} // namespace kestrava
