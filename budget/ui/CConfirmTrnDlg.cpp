/*
 * Shows one transaction for approval and returns it with the user's changes.
 * QtTransactionConfirmer opens a dialog per question: setValues() fills the fields, exec() waits,
 * answer() translates the dialog result and values() reads the fields back. accept() keeps the
 * dialog open until the numbers can be read and the accounts pass their check. The transaction as
 * given stays in m_given, so whatever was not edited returns with its stored value and not with
 * its displayed text.
 */
#include "CConfirmTrnDlg.h"

#include "AccountNameCombo.h"

#include "budget/ConfirmRules.h"
#include "core/AccountTable.h"
#include "core/AmountReading.h"
#include "core/Formats.h"
#include "core/NumberReading.h"
#include "core/UserInterface.h"
#include "core/ui/ShownText.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QVBoxLayout>

namespace kestrava {

namespace {

    constexpr int kItemLength = 60;

    QLineEdit* makeEdit(QWidget* parent, const char* objectName)
    {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(objectName);
        return edit;
    }

} // namespace

// Builds empty fields; setValues() has to follow before the dialog is of use. The date is shown
// read-only, so values() never reads it back.
CConfirmTrnDlg::CConfirmTrnDlg(AccountTable& accounts, const Formats& formats, UserInterface& ui, QWidget* parent)
    : QDialog(parent)
    , m_accounts(accounts)
    , m_formats(formats)
    , m_ui(ui)
{
    setWindowTitle(QStringLiteral("Confirm Transaction"));
    auto* group = new QGroupBox(QStringLiteral("Transaction"), this);
    m_date = makeEdit(group, "dateEdit");
    m_date->setReadOnly(true);
    m_item = makeEdit(group, "itemEdit");
    m_item->setMaxLength(kItemLength);
    m_account = new AccountNameCombo(group);
    m_account->setObjectName("accountCombo");
    m_account->fill(accounts, false);
    m_source = new AccountNameCombo(group);
    m_source->setObjectName("sourceCombo");
    m_source->fill(accounts, true);
    m_checkNo = makeEdit(group, "checkNoEdit");
    // Permits an empty field and up to five digits. That includes 99999, above the 65535 that fits
    // in the 16 bits values() casts to, so fieldsRead() still puts the text through
    // readCheckNumber().
    m_checkNo->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,5}"), m_checkNo));
    m_debit = makeEdit(group, "debitEdit");
    m_debit->setAlignment(Qt::AlignRight);
    m_credit = makeEdit(group, "creditEdit");
    m_credit->setAlignment(Qt::AlignRight);

    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("Date:"), m_date);
    form->addRow(QStringLiteral("&Item Description:"), m_item);
    form->addRow(QStringLiteral("&Account"), m_account);
    form->addRow(QStringLiteral("&Src Account"), m_source);
    form->addRow(QStringLiteral("&Num"), m_checkNo);
    form->addRow(QStringLiteral("&Debit"), m_debit);
    form->addRow(QStringLiteral("&Credit"), m_credit);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("okButton");
    ok->setDefault(true);
    // A button with ActionRole neither accepts nor rejects the dialog by itself; its handler below
    // closes it with SkipResult.
    QPushButton* skip = buttons->addButton(QStringLiteral("Skip"), QDialogButtonBox::ActionRole);
    skip->setObjectName("skipButton");
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName("cancelButton");
    QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    help->setObjectName("helpButton");
    help->setAutoDefault(false);
    // Connects to the class's own accept(), so the checks there run before the dialog closes.
    connect(ok, &QPushButton::clicked, this, &CConfirmTrnDlg::accept);
    connect(skip, &QPushButton::clicked, this, [this] { done(SkipResult); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });
    auto* helpKey = new QShortcut(QKeySequence::HelpContents, this);
    connect(helpKey, &QShortcut::activated, this, [this] { emit helpRequested(kHelpTopic); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Modify any fields as needed and press OK."), this));
    layout->addWidget(group);
    layout->addWidget(buttons);
    m_debit->setFocus();
}

// Remembers the transaction and displays it. The three number fields go through showStoredText(),
// which editedSinceShown() relies on later to tell an edited field from an untouched one.
void CConfirmTrnDlg::setValues(const ConfirmValues& values)
{
    m_given = values;
    m_date->setText(QString::fromStdString(m_formats.formatDate(values.date)));
    m_item->setText(QString::fromStdString(values.item));
    m_account->selectName(m_accounts.nameOf(values.acc));
    m_source->selectName(m_accounts.nameOf(values.src_acc));
    showStoredText(m_checkNo, QString::number(values.check_no));
    showStoredText(m_debit, QString::fromStdString(m_formats.plainAmount(values.debit)));
    showStoredText(m_credit, QString::fromStdString(m_formats.plainAmount(values.credit)));
    m_debit->setFocus();
    m_debit->selectAll();
}

// Starts from the given transaction and replaces what the fields changed, so the date survives. A
// name that finds no account leaves the given account number in place.
ConfirmValues CConfirmTrnDlg::values() const
{
    ConfirmValues values = m_given;
    values.item = m_item->text().toStdString();
    if (const AccountRecord* account = m_accounts.byName(m_account->name()))
        values.acc = account->acc_no;
    if (const AccountRecord* source = m_accounts.byName(m_source->name()))
        values.src_acc = source->acc_no;
    // A field left as shown keeps the stored value: the text may show it rounded (decimals off).
    if (editedSinceShown(m_checkNo))
        values.check_no = std::uint16_t(readCheckNumber(m_checkNo->text().toStdString()).value_or(0));
    // If a debit of 12.75 is displayed as 13 and left alone, 12.75 is returned. An edited text
    // that can't be read also falls back to the given amount, while an unreadable check number
    // becomes 0; after an accepted dialog neither case arises, because fieldsRead() has passed.
    if (editedSinceShown(m_debit))
        values.debit = m_formats.readAmountField(m_debit->text().toStdString()).value_or(values.debit);
    if (editedSinceShown(m_credit))
        values.credit = m_formats.readAmountField(m_credit->text().toStdString()).value_or(values.credit);
    return values;
}

// Meaningful once exec() has returned. Results other than Accepted and SkipResult count as Cancel,
// which covers Escape and closing the window.
ConfirmAnswer CConfirmTrnDlg::answer() const
{
    if (result() == Accepted)
        return ConfirmAnswer::Ok;
    return result() == SkipResult ? ConfirmAnswer::Skip : ConfirmAnswer::Cancel;
}

// Checks the check number, then debit, then credit, and stops at the first failure, so the user
// gets one message at a time. Untouched fields are not read, in line with values().
bool CConfirmTrnDlg::fieldsRead()
{
    if (editedSinceShown(m_checkNo) && !readCheckNumber(m_checkNo->text().toStdString()))
        return refuse(m_checkNo, checkNumberMessage());
    for (QLineEdit* amount : { m_debit, m_credit })
        if (editedSinceShown(amount) && !m_formats.readAmountField(amount->text().toStdString()))
            return refuse(amount, std::string(kAmountFieldMessage));
    return true;
}

// Returns false in every case, so that fieldsRead() can report the problem and fail in a single
// statement.
bool CConfirmTrnDlg::refuse(QLineEdit* field, const std::string& message)
{
    m_ui.showMessage(message);
    field->setFocus();
    field->selectAll();
    return false;
}

// Returning early leaves the dialog open with the input intact. The numbers are checked before the
// accounts.
void CConfirmTrnDlg::accept()
{
    if (!fieldsRead())
        return;
    const std::string problem = confirmAccountsProblem(m_accounts, m_account->name(), m_source->name());
    if (!problem.empty()) {
        m_ui.showMessage(problem);
        return;
    }
    // The qualified name is needed, as a plain accept() would call this override again without
    // end.
    QDialog::accept();
}

// The parent is used twice: it owns this object and is also the parent of the dialogs. The
// accounts, formats and user interface are held by reference and must outlive it.
QtTransactionConfirmer::QtTransactionConfirmer(AccountTable& accounts, const Formats& formats, UserInterface& ui,
                                               QWidget* parent)
    : QObject(parent)
    , m_accounts(accounts)
    , m_formats(formats)
    , m_ui(ui)
    , m_parent(parent)
{
}

ConfirmAnswer QtTransactionConfirmer::confirm(ConfirmValues& values)
{
    CConfirmTrnDlg dialog(m_accounts, m_formats, m_ui, m_parent);
    connect(&dialog, &CConfirmTrnDlg::helpRequested, this, &QtTransactionConfirmer::helpRequested);
    dialog.setValues(values);
    dialog.exec();
    const ConfirmAnswer answer = dialog.answer();
    // The caller's values are overwritten on OK alone; after Skip or Cancel they are as they were
    // passed in.
    if (answer == ConfirmAnswer::Ok)
        values = dialog.values();
    return answer;
}

} // namespace kestrava
