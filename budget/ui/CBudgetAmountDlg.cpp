/*
 * Edits one account's budget amount in a modal dialog. The amount is turned into text for the
 * field, and OK either keeps the original number or reads a new one into m_amount. The caller
 * takes that value only after an accepted dialog and hands it to a BudgetSetup built for this one
 * call. Cancelling leaves the account as it was.
 */
#include "CBudgetAmountDlg.h"

#include "BudgetDocument.h"
#include "budget/BudgetSetup.h"
#include "core/AccountRecord.h"
#include "core/AmountReading.h"
#include "core/TextUtil.h"
#include "core/UserInterface.h"
#include "core/ui/ShownText.h"
#include "storage/DatabaseFiles.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>

namespace kestrava {

namespace {

    /// The shortest text that reads back as the same number ("300", "12.5").
    QString numberText(double value)
    {
        char buffer[64];
        // The shortest form of a double takes at most 24 characters, so 64 leave room and the
        // error code need not be tested.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return QString::fromLatin1(buffer, int(result.ptr - buffer));
    }

} // namespace

CBudgetAmountDlg::CBudgetAmountDlg(UserInterface& ui, double amount, QWidget* parent)
    : QDialog(parent)
    , m_ui(ui)
    , m_field(new QLineEdit(this))
    , m_amount(amount)
{
    setWindowTitle(QStringLiteral("Enter new Budget Amount"));
    setObjectName(QStringLiteral("budgetAmountDialog"));
    m_field->setObjectName(QStringLiteral("budgetAmount"));
    showStoredText(m_field, numberText(amount));
    m_field->setAlignment(Qt::AlignRight);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CBudgetAmountDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_field);
    layout->addWidget(buttons);
    m_field->selectAll();
}

void CBudgetAmountDlg::accept()
{
    // An untouched field keeps the exact number it was opened with and skips reading, so OK cannot
    // be refused for it.
    if (!editedSinceShown(m_field)) {
        QDialog::accept();
        return;
    }
    const std::optional<double> value = readPlainAmount(m_field->text().toStdString());
    if (!value) {
        // The base accept() is not reached here, so the dialog stays open with the text selected
        // for retyping.
        m_ui.showMessage(std::string(kAmountFieldMessage));
        m_field->setFocus();
        m_field->selectAll();
        return;
    }
    m_amount = *value;
    QDialog::accept();
}

void CBudgetAmountDlg::setAccountName(const QString& name)
{
    auto* label = new QLabel(QStringLiteral("Budget amount for %1:").arg(name), this);
    label->setObjectName(QStringLiteral("accountName"));
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(m_field);
    // Goes above the field; the cast relies on the constructor's QVBoxLayout. Call this method
    // once, as each call adds a label.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, label);
}

bool CBudgetAmountDlg::editAccount(const BudgetDocument& doc, AccountRecord& account, QWidget* parent)
{
    CBudgetAmountDlg dialog(doc.ui, account.budget_amt, parent);
    const std::string_view name = fieldText(account.name);
    dialog.setAccountName(QString::fromUtf8(name.data(), qsizetype(name.size())));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    BudgetSetup setup(doc.ledger, doc.ui, doc.files, doc.formats);
    setup.setBudgetAmount(account, dialog.amount());
    return true;
}

} // namespace kestrava
