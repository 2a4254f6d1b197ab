#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrava {

class AccountTable;
struct AccountRecord;

/// The lists of the entry bar's account and sub-category combos.
class EntryLists
{
public:
    /// "ASSET" for an Asset account, "SPLIT", the names of the accounts in range that the current
    /// account may trade with (itself included), then "BUDGET".
    static std::vector<std::string> accountList(const AccountTable& table, const AccountRecord& current);
    /// The non-empty sub-categories of the account's rows, each unless an entry already begins with
    /// it (letter case ignored), sorted without regard to case.
    static std::vector<std::string> subCategoryList(const AccountRecord& current);
    /// Brings such a list up to date with a sub-category just stored in a row after the others, as
    /// subCategoryList() would list it, without reading every row again.
    static void addSubCategory(std::vector<std::string>& list, std::string_view text);
};

} // namespace kestrava
