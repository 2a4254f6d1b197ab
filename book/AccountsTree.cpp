/*
 * Builds the accounts bar's tree from one fixed table of groups, each listing the type letters it
 * takes. build goes through the accounts once per group, and imageOf searches the same table, so a
 * new type letter belongs there. An account whose type is in no group gets no item in the tree.
 */
#include "AccountsTree.h"

#include "core/AccountTable.h"
#include "core/Formats.h"
#include "core/TextUtil.h"

#include <array>

namespace kestrava {

namespace {

    struct Group
    {
        const char* text;
        int image;
        bool expanded;
        const char* types;
    };

    constexpr std::array<Group, 5> kGroups { {
        { "Bank Accounts", 0, true, "BC" },
        { "Income Accounts", 2, true, "I" },
        { "Credit Cards", 6, true, "V" },
        { "Expense Accounts", 4, true, "E" },
        { "Assets", 8, false, "A" },
    } };

} // namespace

int AccountsTree::imageOf(char type)
{
    for (const Group& g : kGroups) {
        if (std::string_view(g.types).find(type) != std::string_view::npos)
            return g.image + 1;
    }
    // A type outside the table gets the same image as an expense account, 4 + 1; a listed type
    // such as 'V' gets 6 + 1 = 7.
    return 5;
}

std::string AccountsTree::itemText(const AccountRecord& account, const Formats& formats)
{
    std::string text = shownText(account.name);
    if (account.type == 'I')
        return text;
    return text + "  " + formats.formatAmount(account.balance, false, true, false);
}

std::vector<AccountsTreeItem> AccountsTree::build(const AccountTable& table, const Formats& formats)
{
    std::vector<AccountsTreeItem> groups;
    for (const Group& g : kGroups) {
        AccountsTreeItem group;
        group.text = g.text;
        group.image = g.image;
        group.expanded = g.expanded;
        // The whole range is filtered for each group, which keeps range order inside it; a group
        // without accounts is still listed, with no children.
        for (const AccountRecord* account : table.range()) {
            if (std::string_view(g.types).find(account->type) == std::string_view::npos)
                continue;
            AccountsTreeItem item;
            item.text = itemText(*account, formats);
            item.image = g.image + 1;
            item.accountNo = account->acc_no;
            group.children.push_back(item);
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

} // namespace kestrava
