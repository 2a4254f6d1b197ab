#pragma once

#include "setup/AccountWizard.h"

#include <QWizard>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLineEdit;

class QPixmap;

namespace kestrava {

class TypedDateEdit;

class Formats;
class UserInterface;

/// "New Account Wizard": name, type, open date and starting balance of one new account.
class NewAccountWizard final : public QWizard
{
    Q_OBJECT
public:
    enum PageId
    {
        NamePage = 1,
        TypePage,
        DatePage,
        BalancePage
    };
    static constexpr int kHelpTopic = 403;

    NewAccountWizard(AccountWizard& logic, const Formats& formats, QWidget* parent = nullptr);

    /// The values of this run as the pages hold them.
    AccountWizardValues values() const;

signals:
    void helpRequested(int topic);

private:
    QLineEdit* m_name = nullptr;
    QButtonGroup* m_types = nullptr;
    TypedDateEdit* m_openDate = nullptr;
    QLineEdit* m_balance = nullptr;
    QCheckBox* m_reconcile = nullptr;
};

/// Runs the wizard again while the user answers Yes to "Add another account?"; Cancel ends the
/// current run only. Afterwards the accounts are sorted, recalculated and every view reloaded.
/// Returns how many runs created or found an account.
/// The picture is shown beside every page.
int runNewAccountWizard(AccountWizard& logic, UserInterface& ui, const Formats& formats, QWidget* parent,
                        const std::function<void(int)>& help, const QPixmap& picture);

} // namespace kestrava
