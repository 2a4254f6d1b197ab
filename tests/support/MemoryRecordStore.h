#pragma once

#include "core/RecordStore.h"
#include "core/TransactionRecord.h"

#include <cstdint>
#include <map>

namespace kestrava::test {

/// Keeps the last written image of every record in memory. New records get the next number and
/// a file position as the files would give them; a write can be made to fail on demand.
class MemoryRecordStore : public RecordStore
{
public:
    bool writeAccount(AccountRecord& account) override;
    bool writeTransaction(TransactionRecord& transaction) override;
    /// A batch undone puts the images back as they were at its start, as the files' journal does.
    bool beginBatch() override;
    bool endBatch(bool keep) override;

    /// Every following write fails until this is cleared.
    bool failWrites = false;

    int accountWrites = 0;
    int transactionWrites = 0;
    /// The last image written per transaction number.
    std::map<int, TransactionRecord> transactions;
    std::int32_t nextTrnNo = 1;
    std::int16_t nextAccNo = 1;

private:
    std::map<int, TransactionRecord> m_batchStart;
    int m_batchDepth = 0;
    bool m_batchFailed = false;
    std::int32_t m_trnEnd = 36;
    std::int32_t m_accEnd = 4096;
};

} // namespace kestrava::test
