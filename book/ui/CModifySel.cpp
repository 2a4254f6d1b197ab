/*
 * Collects replacement values for several transactions at once and hands them over as one set of
 * plain strings. On OK the entries are gathered and shown to the caller's check, which decides
 * whether the dialog may close. Nothing is parsed or changed here: amounts leave as typed, and
 * applying them is up to the caller.
 */
#include "CModifySel.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace kestrava {

namespace {
    // A maxLength of 0 means no limit of our own, as for the debit and credit fields. Passed on to
    // setMaxLength(), 0 would keep the user from typing anything.
    QLineEdit* limitedEdit(int maxLength, QWidget* parent)
    {
        auto* edit = new QLineEdit(parent);
        if (maxLength > 0)
            edit->setMaxLength(maxLength);
        return edit;
    }
} // namespace

CModifySel::CModifySel(int count, const std::vector<std::string>& accounts, QWidget* parent,
                       std::function<bool(const ModifyFields&)> accept)
    : QDialog(parent)
    , m_accept(std::move(accept))
    , m_item(limitedEdit(60, this))
    , m_account(new QComboBox(this))
    , m_subCat(limitedEdit(25, this))
    , m_checkNo(limitedEdit(5, this))
    , m_flag(limitedEdit(1, this))
    , m_debit(limitedEdit(0, this))
    , m_credit(limitedEdit(0, this))
{
    setWindowTitle(QStringLiteral("Modify Selected Transactions"));
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    auto* warning = new QLabel(QStringLiteral("You are about to modify %1 Transactions").arg(count), this);
    QFont bold = warning->font();
    bold.setBold(true);
    warning->setFont(bold);
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(warning, 1);

    auto* explanation = new QLabel(QStringLiteral("To modify the selected Transactions, specify the new content for "
                                                  "the fields to be modified and press OK"),
                                   this);
    explanation->setWordWrap(true);

    // A drop-down list whose first, empty entry keeps the accounts as they are.
    m_account->addItem(QString());
    for (const std::string& name : accounts)
        m_account->addItem(QString::fromStdString(name));
    // The empty entry exists even without accounts and is the current one, so a disabled list
    // still yields an empty account name in fields().
    m_account->setEnabled(!accounts.empty());

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Item description:"), m_item);
    form->addRow(QStringLiteral("Account:"), m_account);
    form->addRow(QStringLiteral("Sub Category:"), m_subCat);
    form->addRow(QStringLiteral("Check Num:"), m_checkNo);
    form->addRow(QStringLiteral("Flag:"), m_flag);
    form->addRow(QStringLiteral("Debit:"), m_debit);
    form->addRow(QStringLiteral("Credit:"), m_credit);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CModifySel::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(explanation);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}

// Reads the widgets afresh on each call, so the check in accept() and a caller asking after the
// dialog has closed get the same contents. Text is not trimmed: a single space is not an empty
// field.
ModifyFields CModifySel::fields() const
{
    ModifyFields f;
    f.item = m_item->text().toStdString();
    f.account = m_account->currentText().toStdString();
    f.subCategory = m_subCat->text().toStdString();
    f.checkNumber = m_checkNo->text().toStdString();
    f.flag = m_flag->text().toStdString();
    f.debit = m_debit->text().toStdString();
    f.credit = m_credit->text().toStdString();
    return f;
}

void CModifySel::accept()
{
    // Returning before QDialog::accept() keeps the dialog open with its entries intact, so the
    // user can correct them. Without a check, OK closes at once.
    if (m_accept && !m_accept(fields()))
        return;
    QDialog::accept();
}

} // namespace kestrava
