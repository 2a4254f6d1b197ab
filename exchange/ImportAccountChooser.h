#pragma once

#include "core/AccountRecord.h"

#include <optional>
#include <string>
#include <string_view>

namespace kestrava {

/// Picks or creates the account that imported transactions go to. The windows answer with the
/// "Select account" and "Create Account for Import" dialogs, the command-line tool from its options.
class ImportAccountChooser
{
public:
    virtual ~ImportAccountChooser() = default;

    /// name: the account name the file gives ("" when it gives none); type: 'A', 'B', 'C', 'V' or 0 for
    /// none; accountNumber: the bank's account number when the file has one. None when the user cancels.
    virtual AccountRecord* chooseAccount(std::string_view name, AccountType type,
                                         const std::optional<std::string>& accountNumber)
        = 0;
};

} // namespace kestrava
