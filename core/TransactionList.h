#pragma once

#include "DateValue.h"
#include "TransactionRecord.h"

#include <memory>
#include <vector>

namespace kestrava {

class UserInterface;

/// Every live transaction of the open database. The list owns the records; their addresses stay
/// the same for as long as they live, so account lists and views may hold plain pointers to them.
/// After load the list is in (date, trn_no) order; new transactions are appended at its end.
class TransactionList
{
public:
    /// Storage grows by at least this many entries.
    static constexpr int kGrowStep = 1024;

    TransactionList() = default;
    TransactionList(const TransactionList&) = delete;
    TransactionList& operator=(const TransactionList&) = delete;

    int size() const { return int(m_records.size()); }
    bool empty() const { return m_records.empty(); }
    TransactionRecord* at(int index) const { return m_records[std::size_t(index)].get(); }
    /// The records in list order (sorting reorders this vector; addresses do not change).
    std::vector<std::unique_ptr<TransactionRecord>>& records() { return m_records; }
    const std::vector<std::unique_ptr<TransactionRecord>>& records() const { return m_records; }

    /// Appends a zeroed record dated `now`; none after telling the user when memory runs out.
    TransactionRecord* newTransaction(UserInterface& ui, DateValue now);
    /// Takes a record read from the transaction file and appends it.
    TransactionRecord* adopt(UserInterface& ui, const TransactionRecord& loaded);

    /// Searches from the end; shows "Lost transaction in master list" when nothing matches.
    TransactionRecord* find(UserInterface& ui, int trnNo) const;
    int positionOf(UserInterface& ui, int trnNo) const;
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
    /// Releases every record.
    void clear();

private:
    bool makeRoom(UserInterface& ui);

    std::vector<std::unique_ptr<TransactionRecord>> m_records;
};

} // namespace kestrava
