#pragma once

#include "core/DateValue.h"

#include <string>
#include <vector>

namespace kestrava {

class Formats;
struct AccountRecord;

/// The sums of the net worth summary over the accounts in range.
struct NetWorthFigures
{
    double totalIncome = 0;
    double totalBudget = 0;
    double bankTotal = 0;
    double expenseAllocations = 0;
    /// Negative expense balances left out of the allocations; 0 while they are counted in.
    double overexpenditure = 0;
    double creditCards = 0;
    double totalAllocated = 0;
    double surplus = 0;
    double totalAssets = 0;
    double netWorth = 0;

    /// `ignoreOverexpensed` on: a negative expense balance counts into the allocations like any other.
    static NetWorthFigures of(const std::vector<AccountRecord*>& accounts, bool ignoreOverexpensed);
};

/// The text of the net worth summary that fills the element "NETWORTH" of the page "NETWORTH.HTM".
class NetWorthPage
{
public:
    static constexpr const char* kTemplate = "NETWORTH.HTM";
    static constexpr const char* kElement = "NETWORTH";

    /// Account names are escaped: they are user data and must never become markup.
    static std::string html(const std::vector<AccountRecord*>& accounts, bool ignoreOverexpensed,
                            const DateRange& range, const Formats& formats);
    /// The whole page: the template with its element filled.
    static std::string document(const std::string& content);
};

} // namespace kestrava
