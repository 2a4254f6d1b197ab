#pragma once

namespace kestrava {

struct AccountRecord;
struct TransactionRecord;

/// What the account book asks of the document that owns the open database.
class BookDocument
{
public:
    virtual ~BookDocument() = default;

    /// A new transaction owned by the account, inserted at the row of its list; none on failure.
    virtual TransactionRecord* newTransactionAt(AccountRecord& account, int row) = 0;
    /// Deletes t, which sits at the row of the account's list, and tells every view.
    virtual void removeTransaction(AccountRecord& account, TransactionRecord& t, int row) = 0;
    /// The account the account book shows (0 = none).
    virtual int currentAccount() const = 0;
    /// The account book now shows this account (0 = none); the ledger re-homes to it.
    virtual void setCurrentAccount(int accountNo) = 0;
    /// Tells every other view what changed.
    virtual void updateOtherViews(int accountNo, int row, unsigned flags) = 0;
    /// Asked by every command before it changes data: the pending entry of the account book is
    /// completed first; false when it stays open (the user was told or refused).
    virtual bool canChange() = 0;
};

} // namespace kestrava
