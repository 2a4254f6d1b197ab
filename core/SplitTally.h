#pragma once

#include "TransactionRecord.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kestrava {

/// Split groups that do not add up: an owner whose member count or member amounts differ from its
/// own, and members whose owner is missing (a split entry cut short between its writes). The
/// records are shown one at a time, in list order, so that the open can take them in the pass of
/// its recalculation, while each record is in the processor's cache anyway. The records must live
/// until problems() is asked.
class SplitTally
{
public:
    SplitTally() = default;
    /// Room for this many records' entries at once: memory that is never filled is never touched,
    /// where growing would copy and fault in the arrays again and again.
    explicit SplitTally(std::size_t records);

    void add(const TransactionRecord& t)
    {
        if (t.is_split || t.split_owner != 0)
            note(t);
    }
    /// One line per problem: owners in the order they were shown, then missing owners by number.
    std::vector<std::string> problems() const;

private:
    void note(const TransactionRecord& t);

    // Copies of what the check reads, in contiguous arrays: reading the records again would cost a
    // cache miss each.
    struct Owner
    {
        const TransactionRecord* record;
        double net;
        int number;
        int count;
    };
    struct Member
    {
        int owner;
        double debit, credit;
    };
    std::vector<Owner> m_owners;
    std::vector<Member> m_members;
};

} // namespace kestrava
