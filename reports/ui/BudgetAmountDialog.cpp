/*
 * Edits one amount in a modal dialog that hands the result back through amount(). The constructor
 * shows the stored value, accept() decides whether the typed text replaces it, and the caller
 * reads the amount after exec() reports acceptance.
 */
#include "reports/ui/BudgetAmountDialog.h"

#include "core/AmountReading.h"
#include "core/UserInterface.h"
#include "core/ui/ShownText.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kestrava {

BudgetAmountDialog::BudgetAmountDialog(UserInterface& ui, double amount, QWidget* parent)
    : QDialog(parent)
    , m_ui(ui)
    , m_field(new QLineEdit(this))
    , m_amount(amount)
{
    setObjectName("budgetAmountDialog");
    setWindowTitle("Enter new Budget Amount");
    m_field->setObjectName("budgetAmount");
    showStoredText(m_field, QString::number(amount, 'f', 2));
    m_field->selectAll();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    m_label = new QLabel("Enter new Budget Amount", this);
    m_label->setObjectName("accountName");
    m_label->setTextFormat(Qt::PlainText);
    layout->addWidget(m_label);
    layout->addWidget(m_field);
    layout->addWidget(buttons);
}

void BudgetAmountDialog::setAccountName(const QString& name)
{
    m_label->setText(QString("Enter new Budget Amount for %1:").arg(name));
}

void BudgetAmountDialog::accept()
{
    // The field shows two decimals, so a stored 10.126 appears as 10.13. Pressing OK on the
    // untouched field must still return 10.126, hence the text is not read back here.
    if (!editedSinceShown(m_field)) {
        QDialog::accept();
        return;
    }
    const std::optional<double> value = readPlainAmount(m_field->text().toStdString());
    // Returning without QDialog::accept() keeps the dialog open, and m_amount still holds its
    // former value.
    if (!value) {
        m_ui.showMessage(std::string(kAmountFieldMessage));
        m_field->setFocus();
        m_field->selectAll();
        return;
    }
    m_amount = *value;
    QDialog::accept();
}

} // namespace kestrava
