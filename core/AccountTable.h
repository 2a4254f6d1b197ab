#pragma once

#include "AccountRecord.h"
#include "DateValue.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrava {

class RecordStore;
class UserInterface;
struct TransactionRecord;

/// Every account of the open database: the live accounts in all(), the accounts active in the
/// date range in range(), and the three special accounts SPLIT, BUDGET and ASSET, which exist in
/// every database and are never stored. The table owns the records of all() and the specials.
class AccountTable
{
public:
    /// Creating an account is refused when this many exist.
    static constexpr int kMaxAccounts = 199;
    /// The account file loader stops at this many records.
    static constexpr int kListCapacity = 200;
    /// An account's transaction list starts with this many entries (and doubles after).
    static constexpr int kTrnStep = 400;

    enum class SortKey
    {
        Name = 1,
        TypeName,
        RangeBudget,
        RangeCredits,
        RangeDebits,
        Balance,
        BudgetAmount
    };
    /// The two independent one-entry caches of the strict lookup.
    enum class Cache
    {
        Source,
        Owner
    };

    AccountTable();
    ~AccountTable();
    AccountTable(const AccountTable&) = delete;
    AccountTable& operator=(const AccountTable&) = delete;

    const std::vector<AccountRecord*>& all() const { return m_all; }
    const std::vector<AccountRecord*>& range() const { return m_range; }
    AccountRecord& split() { return *m_split; }
    AccountRecord& budget() { return *m_budget; }
    AccountRecord& asset() { return *m_asset; }

    // Creation and removal.
    /// A blank account (type 'E', reconcile 'N', no number) appended to all(); none after
    /// "Too Many Accounts".
    AccountRecord* createAccount(UserInterface& ui);
    /// Returns the account found by name unchanged, or creates, fills, adds to range() and writes one.
    AccountRecord* findOrCreate(UserInterface& ui, RecordStore& store, std::string_view name, AccountType type,
                                double startBalance, bool reconcile, DateValue openDate);
    /// As above with open date 1 January 1971, no reconciling and a zero opening balance.
    AccountRecord* findOrCreate(UserInterface& ui, RecordStore& store, std::string_view name, AccountType type);
    /// Marks the account deleted, writes it, removes it from all() and releases it.
    bool deleteAccount(RecordStore& store, AccountRecord& account);
    /// Takes a record read from the account file (the loader checks the count).
    AccountRecord& adopt(const AccountRecord& loaded);
    /// Puts all() back to `earlier`, releasing the accounts added since (a failed merge).
    void restore(const std::vector<AccountRecord*>& earlier);

    // Lookup.
    /// Never none: 0 shows "Internal Error: Asked for NULL account" and yields BUDGET.
    AccountRecord& byNumber(UserInterface& ui, int number);
    /// None for a number that matches no account; remembers its last answer per cache.
    AccountRecord* byNumberStrict(int number, Cache cache = Cache::Source)
    {
        // Inline: the recalculation asks twice for every transaction.
        CacheEntry& entry = m_cache[cache == Cache::Source ? 0 : 1];
        if (entry.account && entry.number == number)
            return entry.account;
        if (!m_byNumberStale && number > 0 && std::size_t(number) < m_byNumber.size()) {
            AccountRecord* indexed = m_byNumber[std::size_t(number)];
            if (indexed && indexed->acc_no == number) {
                entry = { number, indexed };
                return indexed;
            }
        }
        return lookUp(number, entry);
    }
    /// "" for 0, "?" for an unknown number.
    std::string nameOf(int number);
    /// SPLIT/BUDGET/ASSET by name, exact or unique-prefix match among the accounts in range.
    AccountRecord* byName(std::string_view text);
    AccountRecord* byExactName(std::string_view text);
    /// The account a statement belongs to, by bank account number or by type; "" when none.
    std::string statementAccountName(std::string_view typeText, std::string_view bankNumber) const;
    /// Index in range() searching from the end, or -1.
    int rangePosition(int number) const;
    /// Empties both strict-lookup caches.
    void forgetLookups();

    // Range.
    static bool activeIn(const AccountRecord& account, const DateRange& range);
    /// Rebuilds range() from all() for the range.
    void rebuildRange(const DateRange& range);

    // Sorting.
    /// Orders a list of accounts by key; remembers the direction for sortAllByName().
    void sort(std::vector<AccountRecord*>& list, SortKey key, bool descending);
    void sortAllByName();
    bool lastSortDescending() const { return m_descending; }

    // Totals over range().
    double bankBalanceTotal() const;
    double budgetAmountTotal() const;

    // An account's own transaction list.
    static bool append(AccountRecord& account, TransactionRecord* transaction);
    static void insert(AccountRecord& account, TransactionRecord* transaction, int position);
    static int positionOf(const AccountRecord& account, const TransactionRecord& transaction);
    static void remove(AccountRecord& account, const TransactionRecord& transaction);

    /// Releases every account; the specials stay.
    void clear();

private:
    struct CacheEntry
    {
        int number = 0;
        AccountRecord* account = nullptr;
    };
    /// byNumberStrict() past its cache and index: the specials, a fresh index or a scan.
    AccountRecord* lookUp(int number, CacheEntry& entry);
    /// The first account of all() with this number, without the specials; none when no account has it.
    AccountRecord* firstWithNumber(int number);
    void indexNumbers();

    std::vector<std::unique_ptr<AccountRecord>> m_owned;
    std::vector<AccountRecord*> m_all;
    std::vector<AccountRecord*> m_range;
    std::unique_ptr<AccountRecord> m_split, m_budget, m_asset;
    CacheEntry m_cache[2];
    /// The first account of all() by number, for numbers from 1 up: built again at the first lookup
    /// after all() changes. An account takes its number only when first written, outside the table,
    /// so every answer is checked against the account's own number and a miss falls back to a scan.
    /// (Numbers are never handed out twice, so no account takes an indexed account's number.)
    std::vector<AccountRecord*> m_byNumber;
    bool m_byNumberStale = true;
    bool m_descending = false;
};

} // namespace kestrava
