#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace kestrava {

class UserInterface;

/// "Enter new Budget Amount": one number field with OK and Cancel; a text that is not an amount the
/// program can hold is refused with a message and keeps the dialog open. An unedited field keeps the
/// stored amount exactly.
class BudgetAmountDialog : public QDialog
{
    Q_OBJECT

public:
    BudgetAmountDialog(UserInterface& ui, double amount, QWidget* parent = nullptr);

    double amount() const { return m_amount; }
    QLineEdit* field() const { return m_field; }
    /// Names the envelope whose amount the dialog changes.
    void setAccountName(const QString& name);

    void accept() override;

private:
    UserInterface& m_ui;
    QLineEdit* m_field;
    QLabel* m_label = nullptr;
    double m_amount;
};

} // namespace kestrava
