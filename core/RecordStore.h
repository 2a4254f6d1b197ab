#pragma once

namespace kestrava {

struct AccountRecord;
struct TransactionRecord;

/// Where the ledger writes records when they change. The database files implement it (each write
/// lands in place at once); tests use an in-memory store. Both calls assign the record's number
/// and file position on its first write and report failure after telling the user.
class RecordStore
{
public:
    virtual ~RecordStore() = default;
    virtual bool writeAccount(AccountRecord& account) = 0;
    virtual bool writeTransaction(TransactionRecord& transaction) = 0;

    /// The writes up to endBatch() form one change of the files: a crash, or endBatch(false),
    /// leaves none of them. False (after telling the user) when the change cannot start.
    virtual bool beginBatch() { return true; }
    /// True when the batch's writes are all kept; false when they were undone.
    virtual bool endBatch(bool keep) { return keep; }
};

} // namespace kestrava
