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
};

} // namespace kestrava
