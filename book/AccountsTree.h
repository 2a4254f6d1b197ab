#pragma once

#include <string>
#include <vector>

namespace kestrava {

class AccountTable;
class Formats;
struct AccountRecord;

/// One item of the accounts bar's tree: a group with its accounts, or an account.
struct AccountsTreeItem
{
    std::string text;
    int image = 0;
    int accountNo = 0; ///< 0 for a group
    bool expanded = false;
    std::vector<AccountsTreeItem> children;
};

/// What the accounts bar shows: the five groups in their order, each with its accounts in range order.
class AccountsTree
{
public:
    static std::vector<AccountsTreeItem> build(const AccountTable& table, const Formats& formats);
    /// "name  balance" (balance with the currency symbol, whole units), or the name alone for Income.
    static std::string itemText(const AccountRecord& account, const Formats& formats);
    /// The image of an account of the type (a group's image is one less).
    static int imageOf(char type);
};

} // namespace kestrava
