#pragma once

#include "DateValue.h"

#include <functional>
#include <string>
#include <vector>

namespace kestrava {

class Clock;
class Formats;
class RecordStore;
class SplitTally;
class UserInterface;
class ViewObserver;
struct AccountRecord;
struct Database;
struct TransactionRecord;

/// Flags of apply(), unapply() and rebalance().
enum LedgerFlag : unsigned
{
    /// The transaction is new: there is no previous version to undo.
    FlagNew = 1,
    /// Recalculation: the transaction is added to both accounts' lists.
    FlagRecalc = 2,
    /// The transaction was modified in place.
    FlagModified = 8,
    /// Re-home to the account of the active account book when that is the source account; with
    /// FlagNew also add the transaction to the owning account's list.
    FlagActiveBook = 16,
    /// The transaction is being deleted.
    FlagDelete = 32,
    /// A move to another account: no reconcile default, no split fix-up of a member.
    FlagMove = 64,
};

/// Keys of sortList().
enum class TransactionSortKey
{
    Date = 1,
    SourceName,
    Debit,
    Credit,
    CheckNo,
    Reconciled,
    Item,
    AccountName,
    Flag,
    SubCategory,
};

/// The debit and credit an owner carries beyond its members.
struct MemberSums
{
    double debit = 0;
    double credit = 0;
    /// False when fewer members than split_count were found (the user was told).
    bool complete = true;
};

/// Every operation that keeps the accounts' balances and lists in step with the transactions:
/// the money rule, recalculation, incremental changes through rebalance(), split groups, the
/// searches and sorts. Records are written through the RecordStore, views are told through the
/// ViewObserver. The object holds no data of its own besides the active account book's account.
class Ledger
{
public:
    Ledger(Database& db, UserInterface& ui, RecordStore& store, ViewObserver& views, const Formats& formats,
           const Clock& clock);

    Database& database() { return m_db; }

    /// The account shown in the active account book (0 = none), used by FlagActiveBook.
    void setActiveBookAccount(int accountNo) { m_activeBook = accountNo; }
    int activeBookAccount() const { return m_activeBook; }

    // Money rule and orientation.
    /// True when a transfer between the two moves money out of one and into the other.
    static bool sameSide(const AccountRecord& a, const AccountRecord& b);
    /// Shows t from the point of view of the account (swaps accounts and, on the same side, amounts).
    void rehome(const AccountRecord& account, TransactionRecord& t);
    /// Re-homes every row of the account's list.
    void rehomeList(AccountRecord& account);
    /// running_bal of the account's rows from firstRow on.
    void runningBalances(AccountRecord& account, int firstRow);
    /// Opening balance plus every transaction's effect, ignoring the range.
    double endingBalance(const AccountRecord& account);

    // Balances.
    /// Every account's figures and list again from the transactions; `splits`, when given, is shown
    /// every transaction on the way (after any repair).
    void recalculate(bool quiet = false, SplitTally* splits = nullptr);
    /// Recalculates over every date, remembering the range for restoreRange().
    void beginFullRange();
    void restoreRange();
    bool apply(TransactionRecord& t, unsigned flags);
    void unapply(AccountRecord& account, const TransactionRecord& t, unsigned flags);

    // Changes.
    /// The single entry point for a new, changed, moved or re-flagged transaction. `previous` is
    /// the copy taken before t was changed in place (for a new one: as newTransaction() made it).
    bool rebalance(AccountRecord& account, TransactionRecord& t, const TransactionRecord& previous, unsigned flags);
    /// Deletes t (and a split owner's members); t is released unless it was never written and is
    /// not the last transaction. The account may be none. False, with t kept, when its deletion
    /// could not be written (a member that could not be deleted keeps its owner too).
    bool deleteTransaction(AccountRecord* account, TransactionRecord& t);
    bool moveTransaction(TransactionRecord& t, AccountRecord& target);
    bool toggleHighlight(AccountRecord& account, TransactionRecord& t);
    bool setReconciled(AccountRecord& account, TransactionRecord& t, bool value);
    /// A budget transaction moving the account's budget_amt into it on the date.
    bool budgetAllocation(DateValue date, AccountRecord& account);
    /// The Checking account involved in t (its source account when that is one, else the account)
    /// remembers t's check number as the last one used, and is written. Nothing without a number.
    void recordCheckNumber(AccountRecord& account, const TransactionRecord& t);
    /// A new transaction dated now, appended to the transaction list and not yet written.
    TransactionRecord* newTransaction();
    /// Forgets the transactions added after the list held `count` (a change the files undid) and
    /// computes the balances and lists again.
    void dropNewSince(int count);
    /// A new transaction of the account, placed in its book at the row (clamped to the rows).
    TransactionRecord* newTransactionAt(AccountRecord& account, int row);

    // Split groups.
    /// The next member of the owner searching the transaction list backwards from position
    /// (from the end when position < 0), re-homed to the account; position is updated.
    TransactionRecord* nextMember(const AccountRecord& account, int ownerNo, int& position);
    MemberSums memberSums(const AccountRecord& account, const TransactionRecord& owner);
    /// Makes the members add up to the owner; changed is the member the user just edited, if any.
    void balanceSplit(AccountRecord* account, TransactionRecord& owner, TransactionRecord* changed);

    // Searches.
    TransactionRecord* findCounterpartTransfer(const TransactionRecord& t, const AccountRecord& a,
                                               const AccountRecord& b);
    TransactionRecord* findSimilarItem(AccountRecord& account, const TransactionRecord& t);
    /// Before many searches of one account (an import): files its rows again when a sort or a row
    /// placed amid the list left the index behind the list's order, so each search reads a few rows.
    void fileItemsInOrder(AccountRecord& account);
    /// The latest stored transaction of the account (not a split member, not t) of t's day with t's
    /// amounts to the cent and t's description, leaving out those passOver names; none without one.
    const TransactionRecord* findIdentical(const AccountRecord& account, const TransactionRecord& t,
                                           const std::function<bool(const TransactionRecord&)>& passOver) const;

    // Sorts.
    /// Sorts the list by the key; false for an unknown key. Sets the shared direction.
    bool sortList(std::vector<TransactionRecord*>& list, int key, bool descending);
    /// Sorts the list of every account in range.
    bool sortAccountLists(int key, bool descending);
    /// The load-time sort of the transaction list by (date, trn_no), in overlapping windows.
    /// `knownInOrder`: the caller saw every record come in (date, trn_no) order, so no check is needed.
    void sortTransactionList(bool knownInOrder = false);

    /// Average net spending per budget period, stored in the account's budget_avg.
    double budgetAverage(AccountRecord& account, int weeksPerPeriod, int years, bool sinceFirstActivity);
    /// The same for several accounts in one walk over the transactions (each gets its budget_avg).
    void budgetAverages(const std::vector<AccountRecord*>& accounts, int weeksPerPeriod, int years,
                        bool sinceFirstActivity);

private:
    void book(AccountRecord& a, AccountRecord& b, const TransactionRecord& t, bool beforeRange, double sign);
    bool repairOrphan(TransactionRecord& t, AccountRecord*& a, AccountRecord*& b);
    void repairDate(TransactionRecord& t, const AccountRecord& a, const AccountRecord& b);
    void notifyRow(AccountRecord* account, const TransactionRecord& t, bool removed);
    /// Files t under its new item in the indexes of the lists that hold it.
    void refileItem(AccountRecord& account, const TransactionRecord& t, const TransactionRecord& previous, bool isNew);
    /// The similar-item search on the item's bytes as they stand (findSimilarItem adds their Windows-1252 form).
    TransactionRecord* findSimilarBytes(AccountRecord& account, const TransactionRecord& t);
    /// The similar-item search as a walk over every row of the account, from the end.
    TransactionRecord* similarItemByWalk(AccountRecord& account, const TransactionRecord& t);
    AccountRecord* checkingAccountOf(AccountRecord& account, const TransactionRecord& t);
    bool followOwnerDate(AccountRecord& account, TransactionRecord& owner);

    Database& m_db;
    UserInterface& m_ui;
    RecordStore& m_store;
    ViewObserver& m_views;
    const Formats& m_formats;
    const Clock& m_clock;
    int m_activeBook = 0;
    DateRange m_savedRange;
};

} // namespace kestrava
