/*
 * Stands in for the record files: transactions are kept in a map by number, while accounts are
 * only numbered, placed and counted. A file_pos of 0 marks a record as new, so the caller's record
 * is updated too.
 */
#include "MemoryRecordStore.h"

#include "core/AccountRecord.h"

namespace kestrava::test {

bool MemoryRecordStore::writeAccount(AccountRecord& account)
{
    if (failWrites)
        return false;
    ++accountWrites;
    if (account.file_pos == 0) {
        if (account.acc_no == 0)
            account.acc_no = nextAccNo++;
        account.file_pos = m_accEnd;
        m_accEnd += std::int32_t(AccountRecord::kImageSize);
    }
    return true;
}

bool MemoryRecordStore::writeTransaction(TransactionRecord& transaction)
{
    if (failWrites)
        return false;
    ++transactionWrites;
    if (transaction.file_pos == 0) {
        if (transaction.trn_no == 0)
            transaction.trn_no = nextTrnNo++;
        transaction.file_pos = m_trnEnd;
        m_trnEnd += std::int32_t(TransactionRecord::kImageSize);
    }
    transactions[transaction.trn_no] = transaction;
    return true;
}

bool MemoryRecordStore::beginBatch()
{
    if (m_batchDepth++ == 0) {
        m_batchStart = transactions;
        m_batchFailed = false;
    }
    return true;
}

bool MemoryRecordStore::endBatch(bool keep)
{
    // One refused level spoils the whole batch: after begin, begin, end(false), end(true), the
    // outer end restores the map and returns false.
    m_batchFailed = m_batchFailed || !keep;
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return !m_batchFailed;
    if (m_batchFailed)
        transactions = m_batchStart;
    return !m_batchFailed;
}

} // namespace kestrava::test
