#include "CMoveDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace kestrava {

CMoveDialog::CMoveDialog(const std::vector<std::string>& names, std::function<bool(const std::string&)> accept,
                         QWidget* parent)
    : QDialog(parent)
    , m_combo(new QComboBox(this))
    , m_accept(std::move(accept))
{
    setWindowTitle(QStringLiteral("Move Transaction"));
    m_combo->setEditable(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& name : names)
        m_combo->addItem(QString::fromStdString(name));
    m_combo->setCurrentIndex(-1);
    m_combo->setMinimumContentsLength(25);
    auto* text = new QLabel(
        QStringLiteral("Choose the account that you wish to move this transaction or transactions to."), this);
    text->setWordWrap(true);
    auto* buttons
        = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CMoveDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_combo);
    layout->addWidget(buttons);
}

std::string CMoveDialog::accountName() const
{
    return m_combo->currentText().toStdString();
}

void CMoveDialog::accept()
{
    if (m_accept && !m_accept(accountName())) {
        m_combo->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace kestrava
