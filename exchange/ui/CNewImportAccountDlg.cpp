/*
 * Asks for the name and type of a new account and lets OK through only when ImportAccountChoice
 * accepts the pair. The button ids double as positions in ImportAccountChoice::kButtonTypes, which
 * links the type passed in to the checked button and back. The dialog creates no account; its
 * caller reads both values after acceptance.
 */
#include "CNewImportAccountDlg.h"

#include "exchange/ImportAccountChoice.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kestrava {

CNewImportAccountDlg::CNewImportAccountDlg(const ImportAccountChoice& choice, const QString& name, AccountType type,
                                           QWidget* parent)
    : QDialog(parent)
    , m_choice(choice)
{
    setWindowTitle("Create Account for Import");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // The limit is one less than the size of the record's name array: 25 characters for an array
    // of 26.
    m_name = new QLineEdit(name.left(int(sizeof AccountRecord::name) - 1), this);
    m_name->setObjectName("nameEdit");
    m_name->setMaxLength(int(sizeof AccountRecord::name) - 1);
    form->addRow("Account &Name:", m_name);
    layout->addLayout(form);

    auto* group = new QGroupBox("Select the account type", this);
    auto* groupLayout = new QVBoxLayout(group);
    m_types = new QButtonGroup(this);
    const char* captions[] = { "&Bank", "&Checking", "Cre&dit Card", "&Asset" };
    const char* names[] = { "bankButton", "checkingButton", "creditCardButton", "assetButton" };
    // The index becomes the button id, so captions, object names and
    // ImportAccountChoice::kButtonTypes must keep the same order.
    for (int i = 0; i < 4; ++i) {
        auto* button = new QRadioButton(captions[i], group);
        button->setObjectName(names[i]);
        m_types->addButton(button, i);
        groupLayout->addWidget(button);
    }
    // A type without a button gives a negative index; then nothing is checked and accountType()
    // returns 0 until the person picks one.
    if (const int checked = ImportAccountChoice::buttonOfType(type); checked >= 0)
        m_types->button(checked)->setChecked(true);
    layout->addWidget(group);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &CNewImportAccountDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
}

QString CNewImportAccountDlg::accountName() const
{
    return m_name->text();
}

AccountType CNewImportAccountDlg::accountType() const
{
    // checkedId() is -1 when nothing is checked, which must not reach the array as an index.
    const int checked = m_types->checkedId();
    return checked < 0 ? AccountType(0) : ImportAccountChoice::kButtonTypes[std::size_t(checked)];
}

void CNewImportAccountDlg::accept()
{
    // On another answer the dialog stays open with the entries as typed, so they can be corrected.
    if (m_choice.checkNewAccount(accountName().toStdString(), accountType())
        == ImportAccountChoice::NewAccountCheck::Accepted)
        QDialog::accept();
}

} // namespace kestrava
