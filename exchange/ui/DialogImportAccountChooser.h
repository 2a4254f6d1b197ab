#pragma once

#include "exchange/ImportAccountChooser.h"

class QWidget;

namespace kestrava {

class AccountTable;
class RecordStore;
class UserInterface;

/// The import account chooser of the windows: "Select account", and "Create Account for Import"
/// behind its "&Create New Account" button (Cancel there goes back to the list).
class DialogImportAccountChooser final : public ImportAccountChooser
{
public:
    DialogImportAccountChooser(AccountTable& accounts, UserInterface& ui, RecordStore& store, QWidget* parent);

    AccountRecord* chooseAccount(std::string_view name, AccountType type,
                                 const std::optional<std::string>& accountNumber) override;

private:
    AccountTable& m_accounts;
    UserInterface& m_ui;
    RecordStore& m_store;
    QWidget* m_parent;
};

} // namespace kestrava
