#include "CScheduledTrnDlg.h"

#include "AccountNameCombo.h"

#include "core/AccountTable.h"
#include "core/Formats.h"
#include "core/UserInterface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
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
#include <QSpinBox>
#include <QVBoxLayout>

namespace kestrava {

namespace {

    QLineEdit* makeEdit(QWidget* parent, const char* objectName, int maxLength = 32767)
    {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(objectName);
        edit->setMaxLength(maxLength);
        return edit;
    }

    // A two-digit year shows no century; the program puts 00-37 in 2000 and the rest in 1900.
    QDate withProgramCentury(const QDateEdit* edit, QDate date)
    {
        const QString format = edit->displayFormat();
        if (!format.contains("yy") || format.contains("yyyy"))
            return date;
        const int year = date.year() % 100;
        return QDate(year < 38 ? 2000 + year : 1900 + year, date.month(), date.day());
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
    help->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &CScheduledTrnDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });
    auto* helpKey = new QShortcut(QKeySequence::HelpContents, this);
    connect(helpKey, &QShortcut::activated, this, [this] { emit helpRequested(kHelpTopic); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildTransactionGroup());
    layout->addWidget(buildWhenGroup());
    layout->addWidget(buttons);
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
    m_nextDate = new QDateEdit(group);
    m_nextDate->setObjectName("nextDateEdit");
    setUpDatePicker();
    m_every = new QSpinBox(group);
    m_every->setObjectName("everySpin");
    m_every->setRange(ScheduledFields::kEveryMin, ScheduledFields::kEveryMax);
    m_unit = new QComboBox(group);
    m_unit->setObjectName("unitCombo");
    m_unit->addItems({ QStringLiteral("Month(s)"), QStringLiteral("Day(s)") });
    auto* everyRow = new QHBoxLayout;
    everyRow->addWidget(m_every);
    everyRow->addWidget(m_unit);
    m_remaining = makeEdit(group, "remainingEdit", ScheduledFields::kRemainingLength);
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

void CScheduledTrnDlg::setUpDatePicker()
{
    // The dates a DateValue can hold.
    m_nextDate->setDateRange(QDate(1901, 12, 14), QDate(2038, 1, 18));
    m_nextDate->setCalendarPopup(true);
    connect(m_nextDate, &QDateEdit::editingFinished, m_nextDate,
            [edit = m_nextDate] { edit->setDate(withProgramCentury(edit, edit->date())); });
    if (m_formats.fixedMode()) {
        m_nextDate->setLocale(QLocale::c());
        m_nextDate->setDisplayFormat("dd-MMM-yy");
    } else {
        m_nextDate->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    }
}

void CScheduledTrnDlg::showDate(DateValue value)
{
    m_nextDate->setDate(QDateTime::fromSecsSinceEpoch(value, Qt::UTC).date());
}

DateValue CScheduledTrnDlg::pickedDate() const
{
    const QDate date = withProgramCentury(m_nextDate, m_nextDate->date());
    return DateValue(date.startOfDay(Qt::UTC).toSecsSinceEpoch());
}

void CScheduledTrnDlg::setFields(const ScheduledFields& fields)
{
    m_account->selectName(fields.account);
    m_source->selectName(fields.source);
    m_checkNo->setText(QString::number(fields.check_no));
    m_debit->setText(QString::fromStdString(m_formats.plainAmount(fields.debit)));
    m_credit->setText(QString::fromStdString(m_formats.plainAmount(fields.credit)));
    m_unit->setCurrentIndex(fields.unit == 'D' ? 1 : 0);
    m_every->setValue(fields.every);
    m_item->setText(QString::fromStdString(fields.item));
    m_subCat->setText(QString::fromStdString(fields.sub_cat));
    showDate(fields.next_date != 0 ? fields.next_date : m_formats.localNow());
    m_confirm->setChecked(fields.confirm);
    m_remaining->setText(QString::fromStdString(fields.remaining));
    if (fields.remaining == "0")
        showDate(m_formats.localNow());
    remainingChanged(m_remaining->text());
    m_account->setFocus();
}

void CScheduledTrnDlg::remainingChanged(const QString& text)
{
    m_nextDate->setEnabled(text.isEmpty() || text.toInt() > 0);
}

ScheduledFields CScheduledTrnDlg::fields() const
{
    ScheduledFields fields;
    fields.account = m_account->name();
    fields.item = m_item->text().toStdString();
    fields.source = m_source->name();
    fields.sub_cat = m_subCat->text().toStdString();
    fields.debit = m_formats.parseAmount(m_debit->text().toStdString());
    fields.credit = m_formats.parseAmount(m_credit->text().toStdString());
    fields.next_date = pickedDate();
    fields.every = m_every->value();
    fields.unit = m_unit->currentIndex() == 1 ? 'D' : 'M';
    fields.remaining = m_remaining->text().toStdString();
    fields.check_no = m_checkNo->text().toUInt();
    fields.confirm = m_confirm->isChecked();
    return fields;
}

void CScheduledTrnDlg::accept()
{
    const std::string problem = scheduledFieldsProblem(m_accounts, fields());
    if (!problem.empty()) {
        m_ui.showMessage(problem);
        return;
    }
    QDialog::accept();
}

} // namespace kestrava
