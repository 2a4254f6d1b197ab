#pragma once

#include "core/TransactionConfirmer.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace kestrava {

class AccountNameCombo;
class AccountTable;
class Formats;
class UserInterface;

/// "Confirm Transaction": shows one transaction before it is stored and lets the user change it.
/// OK checks the accounts and closes with Accepted, Skip closes with SkipResult, Cancel with Rejected.
class CConfirmTrnDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kHelpTopic = 186;
    /// The result of Skip: neither OK nor Cancel.
    static constexpr int SkipResult = 2;

    CConfirmTrnDlg(AccountTable& accounts, const Formats& formats, UserInterface& ui, QWidget* parent = nullptr);

    void setValues(const ConfirmValues& values);
    /// What the fields hold; the accounts as their names find them (unchanged numbers otherwise).
    ConfirmValues values() const;
    ConfirmAnswer answer() const;

    void accept() override;

signals:
    void helpRequested(int topic);

private:
    /// Whether every edited number field reads; the first that does not is refused with its message.
    bool fieldsRead();
    bool refuse(QLineEdit* field, const std::string& message);

    AccountTable& m_accounts;
    const Formats& m_formats;
    UserInterface& m_ui;
    ConfirmValues m_given;

    QLineEdit* m_date = nullptr;
    QLineEdit* m_item = nullptr;
    AccountNameCombo* m_account = nullptr;
    AccountNameCombo* m_source = nullptr;
    QLineEdit* m_checkNo = nullptr;
    QLineEdit* m_debit = nullptr;
    QLineEdit* m_credit = nullptr;
};

/// The Confirm Transaction question as the windows ask it: one modal CConfirmTrnDlg per question.
class QtTransactionConfirmer final : public QObject, public TransactionConfirmer
{
    Q_OBJECT

public:
    QtTransactionConfirmer(AccountTable& accounts, const Formats& formats, UserInterface& ui, QWidget* parent);
    ConfirmAnswer confirm(ConfirmValues& values) override;

signals:
    void helpRequested(int topic);

private:
    AccountTable& m_accounts;
    const Formats& m_formats;
    UserInterface& m_ui;
    QWidget* m_parent;
};

} // namespace kestrava
