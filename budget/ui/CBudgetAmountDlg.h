#pragma once

#include <QDialog>

class QLineEdit;

namespace kestrava {

struct BudgetDocument;
class UserInterface;
struct AccountRecord;

/// "Enter new Budget Amount": one number field. OK refuses a text that is not a number and stays open.
class CBudgetAmountDlg final : public QDialog
{
    Q_OBJECT

public:
    CBudgetAmountDlg(UserInterface& ui, double amount, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    /// Names the envelope whose amount the dialog changes.
    void setAccountName(const QString& name);
    /// The amount typed (valid after OK).
    double amount() const { return m_amount; }

    void accept() override;

    /// Asks for the account's new budget amount; on OK stores it and writes the account record.
    /// True when the user pressed OK.
    static bool editAccount(const BudgetDocument& doc, AccountRecord& account, QWidget* parent);

private:
    UserInterface& m_ui;
    QLineEdit* m_field;
    double m_amount = 0;
};

} // namespace kestrava
