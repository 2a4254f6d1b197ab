/*
 * Builds the form for one scheduled transaction and carries its values between a ScheduledFields
 * record and the widgets. The constructor creates the widgets, setFields() fills them and keeps
 * the record in m_given, and fields() reads them back, taking amounts and a check number the user
 * left alone from m_given. OK runs accept(), which tests the amounts, then the typed date, then
 * the fields as a whole, and closes the dialog only when these pass. Nothing is stored here; a
 * caller takes the result from fields().
 */
#include "CScheduledTrnDlg.h"

#include "AccountNameCombo.h"

#include "core/AccountTable.h"
#include "core/AmountReading.h"
#include "core/Formats.h"
#include "core/NumberReading.h"
#include "core/UserInterface.h"
#include "core/ui/ShownText.h"
#include "core/ui/TypedDateEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QVBoxLayout>

namespace kestrava {

namespace {

    // The default length is QLineEdit's own limit, so a field made without one is not cut any
    // shorter.
    QLineEdit* makeEdit(QWidget* parent, const char* objectName, int maxLength = 32767)
    {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(objectName);
        edit->setMaxLength(maxLength);
        return edit;
    }

} // namespace

CScheduledTrnDlg::CScheduledTrnDlg(AccountTable& accounts, const Formats& formats, UserInterface& ui, QWidget* parent)
    : QDialog(parent)
    , m_accounts(accounts)
    , m_formats(formats)
    , m_ui(ui)
{
    setWindowTitle(QStringLiteral("Scheduled Transaction"));
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("okButton");
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName("cancelButton");
    QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    help->setObjectName("helpButton");
    // A focused auto-default button takes over Enter in a dialog; Help gives that up so that Enter
    // does not open the help.
    help->setAutoDefault(false);
    // OK goes to the overridden accept(), so the checks run before the dialog can close, while
    // Cancel skips them.
    connect(ok, &QPushButton::clicked, this, &CScheduledTrnDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });
    auto* helpKey = new QShortcut(QKeySequence::HelpContents, this);
    connect(helpKey, &QShortcut::activated, this, [this] { emit helpRequested(kHelpTopic); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildTransactionGroup());
    layout->addWidget(buildWhenGroup());
    layout->addWidget(buttons);
    // Must follow the group builders: m_account is null until buildTransactionGroup() has run.
    m_account->setFocus();
}

QWidget* CScheduledTrnDlg::buildTransactionGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Transaction"), this);
    m_account = new AccountNameCombo(group);
    m_account->setObjectName("accountCombo");
    m_account->fill(m_accounts, false);
    m_item = makeEdit(group, "itemEdit", ScheduledFields::kItemLength);
    m_source = new AccountNameCombo(group);
    m_source->setObjectName("sourceCombo");
    m_source->fill(m_accounts, true);
    m_subCat = makeEdit(group, "subCatEdit", ScheduledFields::kSubCatLength);
    m_debit = makeEdit(group, "debitEdit");
    m_debit->setAlignment(Qt::AlignRight);
    m_credit = makeEdit(group, "creditEdit");
    m_credit->setAlignment(Qt::AlignRight);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("&Account"), m_account);
    form->addRow(QStringLiteral("&Payment Name"), m_item);
    form->addRow(QStringLiteral("&Src Account"), m_source);
    form->addRow(QStringLiteral("Sub Cat."), m_subCat);
    form->addRow(QStringLiteral("&Debit"), m_debit);
    form->addRow(QStringLiteral("&Credit"), m_credit);
    return group;
}

QWidget* CScheduledTrnDlg::buildWhenGroup()
{
    auto* group = new QGroupBox(QStringLiteral("When"), this);
    m_nextDate = new TypedDateEdit(m_formats, group);
    m_nextDate->setObjectName("nextDateEdit");
    // Plain text, read at OK: a spin box would drop a fourth digit or revert a 0 without a word.
    m_every = makeEdit(group, "everyEdit", 9);
    m_unit = new QComboBox(group);
    m_unit->setObjectName("unitCombo");
    m_unit->addItems({ QStringLiteral("Month(s)"), QStringLiteral("Day(s)") });
    auto* everyRow = new QHBoxLayout;
    everyRow->addWidget(m_every);
    everyRow->addWidget(m_unit);
    m_remaining = makeEdit(group, "remainingEdit", ScheduledFields::kRemainingLength);
    // The pattern lets the field be empty, which stands for an indefinite count, and lets a lone
    // "-" through while a negative number is being typed.
    m_remaining->setValidator(new QRegularExpressionValidator(QRegularExpression("-?[0-9]*"), m_remaining));
    connect(m_remaining, &QLineEdit::textChanged, this, &CScheduledTrnDlg::remainingChanged);
    auto* remainingRow = new QHBoxLayout;
    remainingRow->addWidget(m_remaining);
    remainingRow->addWidget(new QLabel(QStringLiteral("(blank for indefinite, zero disables.)"), group));
    m_checkNo = makeEdit(group, "checkNoEdit");
    m_checkNo->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,5}"), m_checkNo));
    m_confirm = new QCheckBox(QStringLiteral("For this transaction confirm the values when creating"), group);
    m_confirm->setObjectName("confirmCheck");
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("&Next Date:"), m_nextDate);
    // A label made for a row of several fields has no buddy: these name the field their key reaches.
    auto* everyLabel = new QLabel(QStringLiteral("&Occur Every:"), group);
    everyLabel->setBuddy(m_every);
    form->addRow(everyLabel, everyRow);
    auto* remainingLabel = new QLabel(QStringLiteral("&Remaining:"), group);
    remainingLabel->setBuddy(m_remaining);
    form->addRow(remainingLabel, remainingRow);
    form->addRow(QStringLiteral("Next Check number:"), m_checkNo);
    form->addRow(m_confirm);
    return group;
}

void CScheduledTrnDlg::showDate(DateValue value)
{
    m_nextDate->setDateValue(value);
}

// The record is kept whole before anything is shown, because fields() falls back on it. The
// amounts and the check number go in through showStoredText() so that editedSinceShown() can later
// tell typed text from shown text.
void CScheduledTrnDlg::setFields(const ScheduledFields& fields)
{
    m_given = fields;
    m_account->selectName(fields.account);
    m_source->selectName(fields.source);
    showStoredText(m_checkNo, QString::number(fields.check_no));
    showStoredText(m_debit, QString::fromStdString(m_formats.plainAmount(fields.debit)));
    showStoredText(m_credit, QString::fromStdString(m_formats.plainAmount(fields.credit)));
    // A unit other than 'D' shows as months, and fields() then returns 'M' for it.
    m_unit->setCurrentIndex(fields.unit == 'D' ? 1 : 0);
    m_every->setText(QString::number(fields.every));
    m_item->setText(QString::fromStdString(fields.item));
    m_subCat->setText(QString::fromStdString(fields.sub_cat));
    // A next date of 0 means none is set, so the current day is offered. A remaining count of "0"
    // further down replaces even a stored date with the current one.
    showDate(fields.next_date != 0 ? fields.next_date : m_formats.localNow());
    m_confirm->setChecked(fields.confirm);
    m_remaining->setText(QString::fromStdString(fields.remaining));
    if (fields.remaining == "0")
        showDate(m_formats.localNow());
    // setText() emits textChanged only when the text differs, so this call sets the picker's state
    // even if the same count is filled in again.
    remainingChanged(m_remaining->text());
    m_account->setFocus();
}

void CScheduledTrnDlg::remainingChanged(const QString& text)
{
    // Blank or "3" enables the picker; "0" and "-2" disable it, and so does a lone "-", because
    // toInt() gives 0 for text it cannot read.
    m_nextDate->setEnabled(text.isEmpty() || text.toInt() > 0);
}

ScheduledFields CScheduledTrnDlg::fields() const
{
    ScheduledFields fields;
    fields.account = m_account->name();
    fields.item = m_item->text().toStdString();
    fields.source = m_source->name();
    fields.sub_cat = m_subCat->text().toStdString();
    // An amount left as shown keeps the stored value: the text may show it rounded (decimals off).
    fields.debit = m_given.debit;
    fields.credit = m_given.credit;
    // An edited amount that cannot be read would fall back to the stored one here. accept() rules
    // that case out by calling amountsRead() first.
    if (editedSinceShown(m_debit))
        fields.debit = m_formats.readAmountField(m_debit->text().toStdString()).value_or(fields.debit);
    if (editedSinceShown(m_credit))
        fields.credit = m_formats.readAmountField(m_credit->text().toStdString()).value_or(fields.credit);
    fields.next_date = startOfDay(m_nextDate->date());
    // Unreadable text becomes -1 and the limits passed reach one past kEveryMax, so a wrong entry
    // is not turned into an ordinary count before accept() hands the fields to
    // scheduledFieldsProblem().
    fields.every = int(readWholeNumber(m_every->text().toStdString(), -1, ScheduledFields::kEveryMax + 1).value_or(-1));
    fields.unit = m_unit->currentIndex() == 1 ? 'D' : 'M';
    fields.remaining = m_remaining->text().toStdString();
    // Left unedited, the stored number comes back as it was, even one longer than the five digits
    // the validator lets a user type. Edited text that cannot be read gives 0.
    fields.check_no = editedSinceShown(m_checkNo)
        ? std::uint32_t(readWholeNumber(m_checkNo->text().toStdString(), 0, 99999).value_or(0))
        : m_given.check_no;
    fields.confirm = m_confirm->isChecked();
    return fields;
}

// Tests the debit, then the credit, and stops at the first edited one that cannot be read, leaving
// its text selected for retyping. An unedited amount is skipped because fields() takes it from
// m_given and not from the text.
bool CScheduledTrnDlg::amountsRead()
{
    for (QLineEdit* amount : { m_debit, m_credit }) {
        if (editedSinceShown(amount) && !m_formats.readAmountField(amount->text().toStdString())) {
            m_ui.showMessage(std::string(kAmountFieldMessage));
            amount->setFocus();
            amount->selectAll();
            return false;
        }
    }
    return true;
}

void CScheduledTrnDlg::accept()
{
    // Has to come before fields(), which would replace an unreadable amount with the stored one
    // and so hide the mistake.
    if (!amountsRead())
        return;
    // A disabled picker (no more occurrences) is not read.
    if (m_nextDate->isEnabled()) {
        const std::optional<DateValue> typed = m_nextDate->readTypedDate();
        if (!typed)
            return;
        // fields() takes the date from the picker, so the typed date is put there before the
        // fields are read for the final check.
        m_nextDate->setDateValue(*typed);
    }
    const std::string problem = scheduledFieldsProblem(m_accounts, fields());
    if (!problem.empty()) {
        m_ui.showMessage(problem);
        return;
    }
    QDialog::accept();
}

} // namespace kestrava
