#pragma once

#include <QDialog>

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

    void accept() override;

private:
    QLineEdit* m_field;
    double m_amount;
};

} // namespace kestrava
