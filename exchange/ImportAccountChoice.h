#pragma once

#include "core/AccountRecord.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrava {

class AccountTable;
class RecordStore;
class UserInterface;

/// The rules of the import account chooser's two dialogs, without the dialogs: which accounts the
/// "Select account" list offers, which entry it starts at, what OK returns, and what the
/// "Create Account for Import" dialog accepts and creates.
class ImportAccountChoice
{
public:
    /// The type letters of the "&Bank", "&Checking", "Cre&dit Card" and "&Asset" buttons, in order.
    static constexpr std::string_view kButtonTypes = "BCVA";

    ImportAccountChoice(AccountTable& accounts, UserInterface& ui, RecordStore& store);

    /// The open bank, checking, credit card and asset accounts in range, sorted by name.
    std::vector<std::string> names() const;
    /// The first entry that begins with the name (letter case ignored); -1 when none does.
    static int preselect(const std::vector<std::string>& names, std::string_view name);
    /// The entry the list starts at: the first that begins with the name; without a name the first
    /// account of the type, bank and checking being one kind (a credit-card file starts at a credit
    /// card); -1 for none.
    int preselect(const std::vector<std::string>& names, std::string_view name, AccountType type) const;
    /// "Account Number: %s", or "" without a number.
    static std::string accountNumberText(const std::optional<std::string>& accountNumber);
    /// The button of the type letter (index into kButtonTypes), or -1 for any other letter.
    static int buttonOfType(AccountType type);

    /// OK in "Select account": the account of the entry, or none after "Error locating account".
    AccountRecord* select(std::string_view entry);

    enum class NewAccountCheck
    {
        Stay, ///< an empty name: nothing happens, the dialog stays
        Refused, ///< the user was told why; the dialog stays
        Accepted, ///< the dialog may close
    };
    /// OK in "Create Account for Import"; type 0 = no button checked.
    NewAccountCheck checkNewAccount(std::string_view name, AccountType type) const;
    /// Finds or creates the account and marks it for reconciling; none when it cannot be made.
    AccountRecord* create(std::string_view name, AccountType type);

private:
    AccountTable& m_accounts;
    UserInterface& m_ui;
    RecordStore& m_store;
};

} // namespace kestrava
