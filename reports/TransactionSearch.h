#pragma once

#include "core/TransactionRecord.h"

#include <string>
#include <vector>

namespace kestrava {

class Formats;
class Ledger;
class UserInterface;
struct Database;

/// What the Search dialog asks for. Empty texts match everything.
struct SearchCriteria
{
    enum class Reconciled
    {
        Either = 0,
        Yes = 1,
        No = 2,
    };

    std::string item; ///< contained in `item`, letter case ignored
    std::string amountFrom; ///< when given, the amount must not exceed the debit
    std::string amountTo; ///< when given, the amount must not be less than the debit
    Reconciled reconciled = Reconciled::Either;
    /// One character compared in upper case; a blank finds transactions without a flag.
    std::string flag;
    bool hideBudget = false;
    std::string subCategory; ///< contained in `sub_cat`, letter case ignored
    /// The accounts to search, by number, in table order.
    std::vector<int> accounts;
};

/// Runs a search over the accounts' lists: each transaction found is copied, re-homed to the
/// account it was found in and listed once (a transfer between two searched accounts is listed
/// from the first of them). More than one result adds the totals row.
class TransactionSearch
{
public:
    static constexpr const char* kTotalsItem = "    TOTAL Debit/Credit:";
    static constexpr const char* kNoAccount = "You must select at least one account to search";
    static constexpr const char* kNothingFound = "No transactions found";

    TransactionSearch(Database& db, Ledger& ledger, const Formats& formats);

    /// The results with the totals row last when there are two or more; empty after telling the
    /// user why nothing was searched or found.
    std::vector<TransactionRecord> run(const SearchCriteria& criteria, UserInterface& ui);

    /// Whether one re-homed transaction meets the criteria (the amounts already read).
    bool matches(const TransactionRecord& t, const SearchCriteria& criteria, const std::string& flag,
                 const double* from, const double* to) const;

    /// The totals row for the found rows.
    static TransactionRecord totalsRow(const std::vector<TransactionRecord>& rows, std::size_t count);

private:
    /// The criteria on what turning a transaction towards an account leaves as it is: texts and marks.
    static bool matchesAsHeld(const TransactionRecord& t, const SearchCriteria& criteria, const std::string& flag);
    /// The criteria on what turning changes: the source account and the amounts.
    static bool matchesShown(const TransactionRecord& t, const SearchCriteria& criteria, const double* from,
                             const double* to);

    Database& m_db;
    Ledger& m_ledger;
    const Formats& m_formats;
};

} // namespace kestrava
