/*
 * Decides whether two account names may form a transaction and returns the message of the first
 * failed check, or an empty string. Both names are resolved before any rule compares them, so the
 * later checks work on existing records.
 */
#include "ConfirmRules.h"

#include "core/AccountTable.h"

namespace kestrava {

namespace {

    bool incomeOrAsset(const AccountRecord& account)
    {
        return account.type == 'I' || account.type == 'A';
    }

} // namespace

std::string confirmAccountsProblem(AccountTable& accounts, std::string_view accountName, std::string_view sourceName)
{
    const AccountRecord* source = accounts.byName(sourceName);
    if (!source)
        return "Invalid or Ambiguous source Account name";
    const AccountRecord* account = accounts.byName(accountName);
    if (!account)
        return "Invalid or Ambiguous Account name";
    if (account == source)
        return "Account and Source Account must be different";
    // Tested both ways round: 'I' with 'E' and 'E' with 'I' are refused, while 'I' with 'B'
    // passes.
    if ((incomeOrAsset(*account) && source->type == 'E') || (incomeOrAsset(*source) && account->type == 'E'))
        return "For Income or Asset type accounts, you cannot move funds to/from an Expense type account. First "
               "move them thru a real funds account such as Bank or Checking.";
    return {};
}

} // namespace kestrava
