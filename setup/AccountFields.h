#pragma once

#include "core/AccountRecord.h"
#include "core/DateValue.h"

#include <optional>
#include <string>

namespace kestrava {

/// What the accounts dialog's fields hold for the current account, as the user left them.
struct AccountFields
{
    std::string name;
    DateValue openDate = 0;
    /// None when the text of "Opening Balance" is not a number.
    std::optional<double> openingBalance = 0.0;
    bool reconcile = false;
    /// 0 when no type button is checked.
    AccountType type = 0;
    std::string accountNumber;
    bool closed = false;
    /// Shown even while "Closed" is unchecked; only read when it is checked.
    DateValue closeDate = 0;

    bool operator==(const AccountFields&) const = default;
};

} // namespace kestrava
