/*
 * Puts each question of the account book to the user in a modal Qt dialog over m_parent and turns
 * the outcome into an optional. A dialog that is not accepted gives nullopt; an accepted one has
 * its value read while the dialog object still exists.
 */
#include "QtCommandDialogs.h"
#include "CFindDialog.h"
#include "CModifySel.h"
#include "CMoveDialog.h"

namespace kestrava {

std::optional<std::string> QtCommandDialogs::askMoveTarget(const std::vector<std::string>& names,
                                                           const std::function<bool(const std::string&)>& accept)
{
    CMoveDialog dialog(names, accept, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.accountName();
}

std::optional<ModifyFields> QtCommandDialogs::askModifyFields(int count, const std::vector<std::string>& accounts,
                                                              const std::function<bool(const ModifyFields&)>& accept)
{
    CModifySel dialog(count, accounts, m_parent, accept);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.fields();
}

std::optional<std::string> QtCommandDialogs::askFindText(const std::string& current)
{
    // An accepted empty text would come back as an empty string, distinct from the nullopt of a
    // cancel.
    CFindDialog dialog(QString::fromStdString(current), m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.text().toStdString();
}

} // namespace kestrava
