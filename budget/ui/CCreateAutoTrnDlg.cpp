/*
 * Asks whether to create the scheduled transactions and offers a check box for confirming each
 * one. It creates nothing itself: the caller looks at the result of exec() and then at
 * confirmEach().
 */
#include "CCreateAutoTrnDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrava {

CCreateAutoTrnDlg::CCreateAutoTrnDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Create Auto Transactions"));
    // Starts unchecked in every new dialog, so confirmation has to be asked for each time.
    m_confirmEach = new QCheckBox(QStringLiteral("Confirm each transaction"), this);
    m_confirmEach->setObjectName("confirmEachCheck");
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("okButton");
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName("cancelButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Create Scheduled Transactions?"), this));
    layout->addWidget(m_confirmEach);
    layout->addWidget(buttons);
}

// Reads the box directly, whatever the dialog's result, so the caller should test for Accepted
// first.
bool CCreateAutoTrnDlg::confirmEach() const
{
    return m_confirmEach->isChecked();
}

} // namespace kestrava
