#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace kestrava {

/// "Enter new Budget Amount": one number field with OK and Cancel; a text that is not a number
/// keeps the dialog open.
class BudgetAmountDialog : public QDialog
{
    Q_OBJECT

public:
    BudgetAmountDialog(double amount, QWidget* parent = nullptr);

    double amount() const { return m_amount; }
    QLineEdit* field() const { return m_field; }
    /// Names the envelope whose amount the dialog changes.
    void setAccountName(const QString& name);

    void accept() override;

private:
    QLineEdit* m_field;
    QLabel* m_label = nullptr;
    double m_amount;
};

} // namespace kestrava
