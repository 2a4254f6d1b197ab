#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrava {

/// What the user typed into the Modify Selected Transactions dialog; an empty field keeps its value.
struct ModifyFields
{
    std::string item;
    std::string account;
    std::string subCategory;
    std::string checkNumber;
    std::string flag;
    std::string debit;
    std::string credit;
};

/// The dialogs of the account book's commands. The windows show Qt dialogs; tests answer from a script.
class CommandDialogs
{
public:
    virtual ~CommandDialogs() = default;

    /// The Move Transaction dialog over the account names. `accept` is asked on OK and keeps the
    /// dialog open when it says no. Nothing on Cancel.
    virtual std::optional<std::string> askMoveTarget(const std::vector<std::string>& names,
                                                     const std::function<bool(const std::string&)>& accept)
        = 0;
    /// The Modify Selected Transactions dialog for `count` marked rows; the account list is disabled
    /// when `accounts` is empty. `accept` is asked on OK and keeps the dialog open when it says no (it
    /// tells why). Nothing on Cancel.
    virtual std::optional<ModifyFields> askModifyFields(int count, const std::vector<std::string>& accounts,
                                                        const std::function<bool(const ModifyFields&)>& accept)
        = 0;
    /// The Find Transaction dialog preset with the last search text. Nothing on Cancel.
    virtual std::optional<std::string> askFindText(const std::string& current) = 0;
};

} // namespace kestrava
