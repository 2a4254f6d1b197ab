#pragma once

#include "DateValue.h"
#include "TransactionRecord.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace kestrava {

class UserInterface;

/// Every live transaction of the open database. The list owns the records; their addresses stay
/// the same for as long as they live, so account lists and views may hold plain pointers to them.
/// After load the list is in (date, trn_no) order; new transactions are appended at its end.
///
/// The records live side by side in a few large blocks rather than in one allocation each: a
/// million records then cost a handful of allocations and sit in memory as compactly as in the
/// file. A released record's place is taken by the next new one.
class TransactionList
{
public:
    /// Storage grows by at least this many entries.
    static constexpr int kGrowStep = 1024;

    TransactionList();
    ~TransactionList();
    TransactionList(const TransactionList&) = delete;
    TransactionList& operator=(const TransactionList&) = delete;

    int size() const { return int(m_records.size()); }
    bool empty() const { return m_records.empty(); }
    TransactionRecord* at(int index) const { return m_records[std::size_t(index)]; }
    /// The records in list order (sorting reorders this vector; addresses do not change).
    std::vector<TransactionRecord*>& records() { return m_records; }
    const std::vector<TransactionRecord*>& records() const { return m_records; }

    /// Makes room for this many more records in one piece (a loader that knows the count calls it
    /// first); false when the memory is not there, and the list then grows as usual.
    bool reserve(std::size_t more);
    /// Appends a zeroed record dated `now`; none after telling the user when memory runs out.
    TransactionRecord* newTransaction(UserInterface& ui, DateValue now);
    /// Takes a record read from the transaction file and appends it.
    TransactionRecord* adopt(UserInterface& ui, const TransactionRecord& loaded);

    /// Searches from the end; shows "Lost transaction in master list" when nothing matches.
    TransactionRecord* find(UserInterface& ui, int trnNo) const;
    int positionOf(UserInterface& ui, int trnNo) const;
    /// The position of this very record (found by address, searching from the end), else as above
    /// by its number.
    int positionOf(UserInterface& ui, const TransactionRecord& record) const;
    /// As find() without the message, for callers that expect a miss.
    TransactionRecord* findQuiet(int trnNo) const;

    /// Smallest and largest date of the transactions touching the account (every transaction for
    /// account number 0); kLatestDate and 0 when there are none.
    DateValue firstDate(int accountNo = 0) const;
    DateValue lastDate(int accountNo = 0) const;

    /// Releases the record at the position; later records move down one place.
    void removeAt(int position);
    /// Releases the last record.
    void removeLast();
    /// Puts the list back to `earlier` (records of the list in some order), releasing every record
    /// that is not in it: undoes additions after a failed merge, drops purged records after a purge.
    void restore(const std::vector<TransactionRecord*>& earlier);
    /// Releases every record.
    void clear();

private:
    struct Block
    {
        struct Release
        {
            void operator()(TransactionRecord* records) const;
        };
        std::unique_ptr<TransactionRecord, Release> records;
        std::size_t capacity = 0;
        std::size_t used = 0;
    };

    bool makeRoom(UserInterface& ui);
    bool addBlock(std::size_t capacity);
    /// A place for one more record, from the released ones or the last block; none without memory.
    TransactionRecord* takeSlot();
    void release(TransactionRecord* record);

    std::vector<TransactionRecord*> m_records;
    std::vector<Block> m_blocks;
    std::vector<TransactionRecord*> m_released;
};

} // namespace kestrava
