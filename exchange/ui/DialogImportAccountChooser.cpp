/*
 * Finds the account for a statement by moving between a selection dialog and a creation dialog
 * until the person picks an account, creates one or gives up. Both dialogs and the final step
 * share one ImportAccountChoice, which does the selecting and creating. Cancelling the selection
 * returns null.
 */
#include "DialogImportAccountChooser.h"

#include "CImportAccountDlg.h"
#include "CNewImportAccountDlg.h"
#include "exchange/ImportAccountChoice.h"

namespace kestrava {

DialogImportAccountChooser::DialogImportAccountChooser(AccountTable& accounts, UserInterface& ui, RecordStore& store,
                                                       QWidget* parent)
    : m_accounts(accounts)
    , m_ui(ui)
    , m_store(store)
    , m_parent(parent)
{
}

AccountRecord* DialogImportAccountChooser::chooseAccount(std::string_view name, AccountType type,
                                                         const std::optional<std::string>& accountNumber)
{
    ImportAccountChoice choice(m_accounts, m_ui, m_store);
    // The length is passed because a string_view need not end in a zero.
    const QString given = QString::fromUtf8(name.data(), qsizetype(name.size()));
    // Each pass builds new dialogs from the given name, so text typed in a cancelled creation
    // dialog is not kept.
    for (;;) {
        CImportAccountDlg select(choice, given,
                                 QString::fromStdString(ImportAccountChoice::accountNumberText(accountNumber)),
                                 m_parent, type);
        const int result = select.exec();
        if (result == QDialog::Rejected)
            return nullptr;
        if (result == QDialog::Accepted && !select.selectedName().isEmpty())
            return choice.select(select.selectedName().toStdString());
        // Accepting without a selected name shows the list again.
        if (result == QDialog::Accepted)
            continue;
        // Reached only with a result other than Accepted or Rejected, the request for a new
        // account. Cancelling here falls through to the next pass.
        CNewImportAccountDlg create(choice, given, type, m_parent);
        if (create.exec() == QDialog::Accepted)
            return choice.create(create.accountName().toStdString(), create.accountType());
    }
}

} // namespace kestrava
