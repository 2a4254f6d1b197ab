#pragma once

#include "core/DateValue.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrava {

class Ledger;
struct AccountRecord;
struct TransactionRecord;

/// What a statement import asks of the database for every record, gathered once per import and
/// kept in step with what the import itself stores and deletes, so that each record costs a few
/// lookups instead of a pass over the database or the account: the statement ids already held
/// by each account, the transactions of an account by day (for the similar-transaction warning)
/// and an account's sub-categories. While an import runs nothing else changes the database, so
/// the import's own changes are all these lookups need to follow.
class StatementLookups
{
public:
    explicit StatementLookups(Ledger& ledger);

    /// A transaction of the account (either side) that holds the statement id as its field stores it
    /// (a longer id is held cut) and that accept takes, or none. For an empty id, only transactions
    /// without one dated on the day are offered: accept must ask for that day.
    const TransactionRecord* findStatementId(const AccountRecord& account, std::string_view id, DateValue day,
                                             const std::function<bool(const TransactionRecord&)>& accept);
    /// The latest row of the account's list with the same debit and credit (seen from the account)
    /// dated less than five days from the date, other than the excluded transaction number.
    TransactionRecord* likelyDuplicate(AccountRecord& account, double credit, double debit, DateValue date,
                                       int excludedNo);
    /// The account's sub-categories in the order of its list, one for each that no earlier entry
    /// begins with (letter case ignored).
    const std::vector<std::string>& subCategories(const AccountRecord& account);

    /// The import stored a new transaction (appended to its accounts' lists) or stored a change.
    void stored(TransactionRecord& t, bool isNew);
    /// The import is about to change or delete a transaction it stored.
    void forget(const TransactionRecord& t);

private:
    /// An account's rows by date: the first `sorted` rows of its list are in date order (as a
    /// Recalculate leaves them) and are searched in the list itself; the rows after them and those
    /// the import adds are filed by day, each with its place in the list (later rows, higher places).
    struct Days
    {
        const AccountRecord* account = nullptr;
        std::size_t sorted = 0;
        std::unordered_map<std::int64_t, std::vector<std::pair<std::uint64_t, TransactionRecord*>>> rows;
        std::uint64_t next = 0;
    };

    using Filed = std::vector<TransactionRecord*>;
    static std::string idKey(int accountNo, std::string_view storedId);
    static std::uint64_t dayKey(int accountNo, DateValue date);
    /// Files every transaction with a statement id, or every one without.
    void gather(bool untagged);
    void fileId(TransactionRecord& t);
    void unfileId(const TransactionRecord& t);
    Days& daysOf(AccountRecord& account);
    void addSubCategory(std::vector<std::string>& names, std::string_view text);
    void forgetAccount(int accountNo);

    Ledger& m_ledger;
    bool m_idsGathered = false;
    bool m_untaggedGathered = false;
    /// Transactions with a statement id, by account (both sides) and id.
    std::unordered_map<std::string, Filed> m_ids;
    /// Transactions without one, by account and day.
    std::unordered_map<std::uint64_t, Filed> m_untagged;
    std::unordered_map<int, Days> m_days;
    std::unordered_map<int, std::vector<std::string>> m_subCategories;
};

} // namespace kestrava
