/*
 * A dialog edits one account at a time: the list picks a row, the fields show the account that
 * m_editor has current, and m_editor does the storing. Picking another row, Add, Delete and Done
 * each read the typed dates first and then pass all the fields to the editor; a refusal keeps the
 * user on the same account with the typed text intact. List rows and editor rows run in the same
 * order, so one index serves both. The editor is opened in the constructor and finished once in
 * done(), whichever way the dialog closes.
 */
#include "CAccountsDlg.h"

#include "core/AmountReading.h"
#include "core/ui/ShownText.h"
#include "core/ui/TypedDateEdit.h"

#include "core/Formats.h"
#include "core/TextUtil.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace kestrava {

namespace {

    constexpr int kNameLength = 25;
    constexpr int kAccountNumberLength = 17;
    // Seconds in a day; dateOf() splits a DateValue into day and time of day with it.
    constexpr std::int64_t kDay = 86400;

    // The letter is at once the stored account type, the button's id in the group and the end of
    // its object name, so showCurrent() and readFields() need no table to translate.
    struct TypeButton
    {
        AccountType letter;
        const char* text;
    };
    // The order in which every dialog offers the types.
    constexpr TypeButton kTypeButtons[] = {
        { 'C', "Checking" },         { 'B', "Bank" },        { 'I', "Income" },
        { 'E', "Expense category" }, { 'V', "Credit Card" }, { 'A', "Asset" },
    };

    // The length is passed along because a string_view need not end in a zero byte.
    QString qText(std::string_view text)
    {
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }

} // namespace

// The order matters: the list must exist and the editor must be open before fillList() copies its
// rows. fillList() mutes the row signal, so the first account has to be shown by an explicit
// showCurrent().
CAccountsDlg::CAccountsDlg(Ledger& ledger, RecordStore& store, UserInterface& ui, const Formats& formats,
                           ViewObserver& views, QWidget* parent)
    : QDialog(parent)
    , m_editor(ledger, store, ui, formats, views)
    , m_formats(formats)
{
    setObjectName("accountsDialog");
    setWindowTitle("Accounts and Expense Catagories");
    buildControls();
    m_editor.open();
    fillList();
    showCurrent();
    m_list->setFocus();
}

void CAccountsDlg::buildControls()
{
    m_list = new QListWidget(this);
    m_list->setObjectName("accountList");
    m_list->setMinimumWidth(200);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_list, &QListWidget::currentRowChanged, this, &CAccountsDlg::rowChanged);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(buildFields());
    layout->addLayout(buildButtons());

    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [this] { emit helpRequested(kHelpTopic); });
}

QWidget* CAccountsDlg::buildFields()
{
    auto* fields = new QWidget(this);
    m_name = new QLineEdit(fields);
    m_name->setObjectName("nameEdit");
    m_name->setMaxLength(kNameLength);
    connect(m_name, &QLineEdit::textEdited, this, &CAccountsDlg::nameEdited);
    m_openDate = new TypedDateEdit(m_formats, fields);
    m_openDate->setObjectName("openDateEdit");
    m_openingBalance = new QLineEdit(fields);
    m_openingBalance->setObjectName("openingBalanceEdit");
    m_openingBalance->setAlignment(Qt::AlignRight);
    m_reconcile = new QCheckBox("&Reconcile", fields);
    m_reconcile->setObjectName("reconcileCheck");
    m_accountNumber = new QLineEdit(fields);
    m_accountNumber->setObjectName("accountNumberEdit");
    m_accountNumber->setMaxLength(kAccountNumberLength);
    m_closed = new QCheckBox("Closed", fields);
    m_closed->setObjectName("closedCheck");
    connect(m_closed, &QCheckBox::toggled, this, &CAccountsDlg::closedToggled);
    m_closeDate = new TypedDateEdit(m_formats, fields);
    m_closeDate->setObjectName("closeDateEdit");

    auto* form = new QFormLayout;
    form->addRow("&Name", m_name);
    form->addRow("Date &Open", m_openDate);
    form->addRow("Opening &Balance", m_openingBalance);
    form->addRow(QString(), m_reconcile);
    form->addRow("Account Number", m_accountNumber);
    form->addRow(QString(), m_closed);
    form->addRow("Date &Closed", m_closeDate);

    auto* typeBox = new QGroupBox("&Type", fields);
    typeBox->setObjectName("typeGroup");
    auto* typeLayout = new QGridLayout(typeBox);
    m_types = new QButtonGroup(this);
    int index = 0;
    for (const TypeButton& type : kTypeButtons) {
        auto* button = new QRadioButton(type.text, typeBox);
        button->setObjectName(QString("type") + QChar(type.letter));
        // The id is the character code, for example 67 for 'C'. All the codes are positive, which
        // keeps them apart from the -1 that Qt reports when no button is checked.
        m_types->addButton(button, int(type.letter));
        typeLayout->addWidget(button, index / 2, index % 2);
        ++index;
    }
    // "&Type" focuses the checked button.
    typeBox->setFocusProxy(m_types->button(int('C')));

    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(form);
    column->addWidget(typeBox);
    column->addStretch(1);
    return fields;
}

QLayout* CAccountsDlg::buildButtons()
{
    auto makeButton = [this](const char* text, const char* name) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(name);
        // In a dialog a push button is auto-default unless told otherwise and would take Enter
        // when it has the focus. Switched off here, Enter stays with Done.
        button->setAutoDefault(false);
        return button;
    };
    m_done = makeButton("Done", "doneButton");
    m_done->setDefault(true);
    m_cancel = makeButton("Cancel", "cancelButton");
    m_add = makeButton("&Add", "addButton");
    m_delete = makeButton("&Delete", "deleteButton");
    m_help = makeButton("&Help", "helpButton");
    connect(m_done, &QPushButton::clicked, this, &CAccountsDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CAccountsDlg::reject);
    connect(m_add, &QPushButton::clicked, this, &CAccountsDlg::addAccount);
    connect(m_delete, &QPushButton::clicked, this, &CAccountsDlg::deleteAccount);
    connect(m_help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : { m_done, m_cancel, m_add, m_delete })
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(m_help);
    return buttons;
}

void CAccountsDlg::fillList()
{
    // Clearing the list and setting its row both emit currentRowChanged. Without the flag,
    // rowChanged() would hand the fields to the editor as if the user had left an account.
    m_syncing = true;
    m_list->clear();
    for (const AccountRecord* account : m_editor.rows())
        m_list->addItem(qText(shownText(account->name)));
    m_list->setCurrentRow(m_editor.currentRow());
    m_syncing = false;
}

// Moves the highlight without committing anything; used where the editor already stands on the
// right row.
void CAccountsDlg::setCurrentRowQuietly(int row)
{
    m_syncing = true;
    m_list->setCurrentRow(row);
    m_syncing = false;
}

// Loads the editor's current account into the fields and remembers the values that readFields()
// needs to give untouched parts back unchanged. Without a current account the fields listed here
// are disabled and keep their contents.
void CAccountsDlg::showCurrent()
{
    const AccountRecord* account = m_editor.current();
    for (QWidget* field : std::initializer_list<QWidget*> { m_name, m_openingBalance, m_openDate, m_closeDate, m_delete,
                                                            m_reconcile, m_accountNumber })
        field->setEnabled(account != nullptr);
    if (!account)
        return;
    const AccountFields fields = m_editor.fieldsOf(*account);
    m_name->setText(qText(fields.name));
    showStoredText(m_openingBalance, QString::fromStdString(AccountsEditor::amountText(*fields.openingBalance)));
    // The full value behind the text, which shows cents only: a stored 10.004 appears as 10.00 and
    // must still be saved as 10.004 if nobody edits it.
    m_shownBalance = *fields.openingBalance;
    showDate(m_openDate, fields.openDate);
    m_openShown = fields.openDate;
    m_closed->setChecked(fields.closed);
    showDate(m_closeDate, fields.closeDate);
    m_closeShown = fields.closeDate;
    // Needed besides closedToggled(), because setChecked() emits no signal when the box already
    // has that state, and the loop above has just enabled the field.
    m_closeDate->setEnabled(fields.closed);
    m_reconcile->setChecked(fields.reconcile);
    m_accountNumber->setText(qText(fields.accountNumber));
    // An exclusive group refuses to uncheck its checked button. Lifting the rule for a moment lets
    // a type that matches no letter show as no choice at all.
    m_types->setExclusive(false);
    for (QAbstractButton* button : m_types->buttons())
        button->setChecked(m_types->id(button) == int(fields.type));
    m_types->setExclusive(true);
}

void CAccountsDlg::showDate(TypedDateEdit* edit, DateValue value)
{
    edit->setDateValue(value);
}

DateValue CAccountsDlg::dateOf(const TypedDateEdit* edit, DateValue shown) const
{
    // The remainder of a negative number is negative in C++, so a day is added before the second
    // division. For shown = -3600 the steps are -3600, 82800, 82800, that is 23:00 of the day
    // before 1970; for 90000 they are 3600, 90000, 3600.
    const std::int64_t timeOfDay = ((std::int64_t(shown) % kDay) + kDay) % kDay;
    return DateValue(std::int64_t(startOfDay(edit->date())) + timeOfDay);
}

// Every caller runs this before readFields(), which asks the edits for date(): the value read from
// the typed text is stored back first. At the first text that does not read, the focus goes to
// that field and the action stops.
bool CAccountsDlg::datesRead()
{
    for (TypedDateEdit* edit : { m_openDate, m_closeDate }) {
        // The close date of an account that is not closed is disabled and cannot block the user,
        // nor can either date when there is no account.
        if (!edit->isEnabled())
            continue;
        const std::optional<DateValue> typed = edit->readTypedDate();
        if (!typed) {
            edit->setFocus();
            return false;
        }
        edit->setDateValue(*typed);
    }
    return true;
}

AccountFields CAccountsDlg::readFields() const
{
    AccountFields fields;
    fields.name = m_name->text().toStdString();
    fields.openDate = dateOf(m_openDate, m_openShown);
    // Left as shown (cents only), the stored balance is kept exactly.
    fields.openingBalance = editedSinceShown(m_openingBalance) ? readPlainAmount(m_openingBalance->text().toStdString())
                                                               : std::optional<double>(m_shownBalance);
    fields.reconcile = m_reconcile->isChecked();
    // With no button checked the id is -1, which becomes type 0.
    fields.type = m_types->checkedId() > 0 ? AccountType(m_types->checkedId()) : AccountType(0);
    fields.accountNumber = m_accountNumber->text().toStdString();
    fields.closed = m_closed->isChecked();
    fields.closeDate = dateOf(m_closeDate, m_closeShown);
    return fields;
}

// By the time this runs the list has already moved, while the editor still stands on the row being
// left. If the dates or the editor refuse, the highlight goes back and the fields are not
// reloaded, so the user can correct what was typed.
void CAccountsDlg::rowChanged(int row)
{
    if (m_syncing)
        return;
    // Taken before select() moves the editor on; both the way back and the refresh of the left row
    // need it.
    const int previous = m_editor.currentRow();
    if (!datesRead() || !m_editor.select(row, readFields())) {
        setCurrentRowQuietly(previous);
        return;
    }
    // The committed name may read differently from what was typed (blanks removed).
    refreshRowText(previous);
    showCurrent();
}

void CAccountsDlg::refreshRowText(int row)
{
    // Both sizes are checked because list and editor can differ for a moment: in addAccount() the
    // editor already holds the new account before the list has a row for it. Row -1, no selection,
    // is ignored too.
    if (row >= 0 && row < m_list->count() && row < int(m_editor.rows().size()))
        m_list->item(row)->setText(qText(shownText(m_editor.rows()[std::size_t(row)]->name)));
}

// Connected to textEdited, which only the user's typing emits, so setText() in showCurrent() does
// not come here. Until the name is committed the list shows the raw text.
void CAccountsDlg::nameEdited(const QString& text)
{
    if (QListWidgetItem* item = m_list->item(m_editor.currentRow()))
        item->setText(text);
}

void CAccountsDlg::closedToggled(bool checked)
{
    m_closeDate->setEnabled(checked && m_editor.current());
}

// Commits the current account's fields through the editor and then moves to the new account. The
// row is appended to the list, so the editor must keep a new account at the end of rows().
void CAccountsDlg::addAccount()
{
    const int previous = m_editor.currentRow();
    if (!datesRead())
        return;
    const bool added = m_editor.add(readFields());
    // Done even when nothing was added, so the row drops the raw typing and shows the name as the
    // editor holds it.
    refreshRowText(previous);
    if (!added)
        return;
    m_list->blockSignals(true);
    m_list->addItem(qText(shownText(m_editor.current()->name)));
    m_list->blockSignals(false);
    setCurrentRowQuietly(m_editor.currentRow());
    showCurrent();
    m_name->setFocus();
    // The name is selected so that the first key typed replaces it.
    m_name->selectAll();
}

void CAccountsDlg::deleteAccount()
{
    // After a refusal the account stays, and its row goes back to the name the editor holds. After
    // a removal the rows below have shifted, so the whole list is filled again.
    if (!datesRead() || !m_editor.remove(readFields())) {
        refreshRowText(m_editor.currentRow());
        return;
    }
    fillList();
    showCurrent();
}

// A refusal by the dates or the editor leaves the dialog open. QDialog::accept() goes on to
// done().
void CAccountsDlg::accept()
{
    if (datesRead() && m_editor.done(readFields()))
        QDialog::accept();
}

// Escape and the window's close button arrive here as well. The editor must cancel before
// QDialog::reject(), since that calls done() and so finish().
void CAccountsDlg::reject()
{
    m_editor.cancel();
    QDialog::reject();
}

void CAccountsDlg::done(int result)
{
    QDialog::done(result);
    // The flag keeps finish() to a single run even if done() is called again. The dialog is
    // already hidden at this point.
    if (!m_finished) {
        m_finished = true;
        m_editor.finish();
    }
}

} // namespace kestrava
