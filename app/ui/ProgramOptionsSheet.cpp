/*
 * Shows the program options on three tab pages and writes them back when OK is pressed. The
 * options are read once into m_start, and the page builders fill their fields from that copy. OK
 * runs store, which checks the number of months and then the password, and saves only what collect
 * gathers once both pass. A refused field keeps the sheet open with the caret in that field. Help,
 * by button or by F1, sends the topic of the page in front.
 */
#include "ProgramOptionsSheet.h"

#include "app/CKvDoc.h"
#include "core/NumberReading.h"
#include "core/UserInterface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kestrava {

namespace {

    // The box is made without a parent; the layout it is added to gives it one, which then owns
    // it.
    QCheckBox* checkBox(const char* text, const char* name, bool checked)
    {
        auto* box = new QCheckBox(text);
        box->setObjectName(name);
        box->setChecked(checked);
        return box;
    }

} // namespace

// The options are read before the body runs, because the page builders called there take their
// first values from m_start.
ProgramOptionsSheet::ProgramOptionsSheet(CKvDoc& doc, const QString& datePattern, const QString& documentsFolder,
                                         QWidget* parent)
    : QDialog(parent)
    , m_doc(doc)
    , m_start(readProgramOptions(doc, documentsFolder.toStdString()))
{
    setWindowTitle("Program Options");
    m_pages = new QTabWidget;
    // The order of the tabs must match kHelpTopics, which is indexed by the current page: index 0
    // asks for topic 400, 1 for 401 and 2 for 402. A page added or moved here needs the same
    // change there.
    m_pages->addTab(makeSchedulePage(), "Scheduled Transactions");
    m_pages->addTab(makePreferencesPage(datePattern), "Preferences");
    m_pages->addTab(makeBackupPage(), "Backup");
    connect(m_pages, &QTabWidget::currentChanged, this, &ProgramOptionsSheet::updateRemind);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("okButton");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancelButton");
    buttons->button(QDialogButtonBox::Help)->setObjectName("helpButton");
    // OK leads to store and not straight to accept, so that a refused value can keep the sheet
    // open.
    connect(buttons, &QDialogButtonBox::accepted, this, &ProgramOptionsSheet::store);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [this] { emit helpRequested(kHelpTopics[m_pages->currentIndex()]); });
    // F1 on any page asks for that page's topic, as the Help button does.
    auto* helpKey = new QShortcut(QKeySequence::HelpContents, this);
    connect(helpKey, &QShortcut::activated, buttons->button(QDialogButtonBox::Help), &QPushButton::click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);
    // The execute box reports only clicks by the user, so the state it starts with has to be
    // applied once here.
    updateRemind();
}

QWidget* ProgramOptionsSheet::makeSchedulePage()
{
    m_remind = checkBox("&Remind about Transactions due on startup", "remind", m_start.remindSchedule);
    m_execute = checkBox("&Execute due Scheduled Transactions on startup", "execute", m_start.executeSchedule);
    connect(m_execute, &QCheckBox::clicked, this, &ProgramOptionsSheet::updateRemind);
    auto* group = new QGroupBox("Schedule options");
    auto* box = new QVBoxLayout(group);
    box->addWidget(m_remind);
    box->addWidget(m_execute);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

QWidget* ProgramOptionsSheet::makePreferencesPage(const QString& datePattern)
{
    // Plain text read at OK: a spin box would drop a third digit ("999" became 99) without a word.
    m_months = new QLineEdit(QString::number(m_start.database.defaultRangeMonths));
    m_months->setObjectName("rangeMonths");
    // Nine digits reach 999999999 at most, which still fits a 32-bit int; the real upper limit is
    // checked at OK.
    m_months->setMaxLength(9);
    // The placeholder only shows that a password is stored; the password itself is never put in
    // the field. Whether the text counts as a new password is decided by the field's modified
    // flag.
    m_password = new QLineEdit(m_start.database.hasPassword ? kPasswordPlaceholder : "");
    m_password->setObjectName("password");
    m_password->setEchoMode(QLineEdit::Password);
    // No length cap on the field: a pasted text would be cut without a word. OK refuses a longer one.
    m_password->setPlaceholderText(QString("at most %1 characters").arg(DatabaseOptions::kMaxPassword));
    m_password->setToolTip(m_password->placeholderText());
    m_password->setModified(false);
    // Passwords are compared in capitals.
    connect(m_password, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText moves the cursor to the end and clears the modified flag, so both are put back.
        // Typing "b" between the letters of "AC" leaves the cursor at 2; setText("ABC") moves it
        // to 3, and it returns to 2. setText does not emit textEdited, so the handler does not
        // call itself.
        const int cursor = m_password->cursorPosition();
        m_password->setText(text.toUpper());
        m_password->setCursorPosition(cursor);
        m_password->setModified(true);
    });
    m_overexpensed = checkBox("Ignore OverExpensed accounts when calculating in NetWorth", "ignoreOverexpensed",
                              m_start.database.ignoreOverexpensed);
    m_regional = checkBox("Use &Windows Regional setting for Date and Currency Format", "regional",
                          m_start.database.regionalFormats);
    // For information only: the pattern, cut to 30 characters, is read-only and collect does not
    // look at it.
    auto* pattern = new QLineEdit(datePattern.left(30));
    pattern->setObjectName("datePattern");
    pattern->setReadOnly(true);
    m_autoComplete = checkBox("Enable smart transaction completion", "autoComplete", m_start.autoComplete);
    auto* clear = new QPushButton("Clear");
    clear->setObjectName("clearButton");
    // Acts at the click and does not wait for OK.
    connect(clear, &QPushButton::clicked, this, [this] { clearRememberedTransactions(m_doc.ui(), m_doc.settings()); });
    m_commas = checkBox("Display digit grouping i.e. \"1,000.00\"", "useCommas", m_start.useCommas);
    m_decimals = checkBox("Show decimals (.00)", "useDecimals", m_start.useDecimals);
    m_association = checkBox("Check for OFX file type association", "checkAssociation", m_start.checkAssociation);
    m_printFont = new QComboBox;
    m_printFont->setObjectName("printFontSize");
    m_printFont->addItems({ "Small", "Medium", "Large" });
    // A stored size that is none of the three items leaves the box on its first one, "Small".
    m_printFont->setCurrentText(QString::fromStdString(m_start.printFontSize));

    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    form->addRow("Defines the default range back in months:", m_months);
    form->addRow("&Password (optional):", m_password);
    form->addRow(m_overexpensed);
    form->addRow(m_regional);
    form->addRow("Your current windows date format settings are:", pattern);
    form->addRow(m_autoComplete);
    form->addRow("Clear remembered transactions", clear);
    form->addRow(m_commas);
    form->addRow(m_decimals);
    form->addRow(m_association);
    form->addRow("Print font size:", m_printFont);
    return page;
}

QWidget* ProgramOptionsSheet::makeBackupPage()
{
    m_backupOnExit = checkBox("Prompt for &Backup on exit", "backupOnExit", m_start.database.backupOnExit);
    m_backupPath = new QLineEdit(QString::fromStdString(m_start.backupPath));
    m_backupPath->setObjectName("backupPath");
    auto* group = new QGroupBox("Backup Options");
    auto* form = new QFormLayout(group);
    form->addRow(m_backupOnExit);
    form->addRow("Backup Path:", m_backupPath);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

// Only the enabled state changes. The tick of the reminder box stays, and collect stores it even
// while the box is greyed out.
void ProgramOptionsSheet::updateRemind()
{
    // Executing the due transactions makes the reminder pointless.
    m_remind->setEnabled(!m_execute->isChecked());
}

// Starts from a copy of the options as they were read, so that a value without a field on the
// pages passes through unchanged.
ProgramOptions ProgramOptionsSheet::collect() const
{
    ProgramOptions options = m_start;
    options.remindSchedule = m_remind->isChecked();
    options.executeSchedule = m_execute->isChecked();
    // store has checked the same text against the same range before it calls this, so the fallback
    // to the old value only guards a call without that check.
    options.database.defaultRangeMonths
        = int(readWholeNumber(m_months->text().toStdString(), 0, DatabaseOptions::kMaxRangeMonths)
                  .value_or(m_start.database.defaultRangeMonths));
    options.database.newPassword.reset();
    // An unset newPassword stands for "no change". With a stored password and an untouched field
    // it stays unset, so the asterisks are never taken for a password. An edited field sets it,
    // and without a stored password it is always set, even to an empty text. The capitals are
    // applied again because text put in by setText does not pass the textEdited handler.
    if (m_password->isModified() || !m_start.database.hasPassword)
        options.database.newPassword = m_password->text().toUpper().toStdString();
    options.database.ignoreOverexpensed = m_overexpensed->isChecked();
    options.database.regionalFormats = m_regional->isChecked();
    options.autoComplete = m_autoComplete->isChecked();
    options.useCommas = m_commas->isChecked();
    options.useDecimals = m_decimals->isChecked();
    options.checkAssociation = m_association->isChecked();
    options.printFontSize = m_printFont->currentText().toStdString();
    options.database.backupOnExit = m_backupOnExit->isChecked();
    options.backupPath = m_backupPath->text().toStdString();
    return options;
}

void ProgramOptionsSheet::store()
{
    // The checks come before any writing, so a refusal leaves the stored options as they were,
    // with no half of them saved.
    if (!readWholeNumber(m_months->text().toStdString(), 0, DatabaseOptions::kMaxRangeMonths)) {
        refuse(m_months, wholeNumberMessage(0, DatabaseOptions::kMaxRangeMonths));
        return;
    }
    const ProgramOptions chosen = collect();
    // A password that is kept is not checked again; an empty problem text means that the new one
    // is accepted.
    if (chosen.database.newPassword) {
        if (const std::string problem = DatabaseOptions::passwordProblem(*chosen.database.newPassword);
            !problem.empty()) {
            refuse(m_password, problem);
            return;
        }
    }
    storeProgramOptions(m_doc, chosen);
    accept();
}

void ProgramOptionsSheet::refuse(QLineEdit* field, const std::string& message)
{
    m_doc.ui().showMessage(message);
    // The page that holds the field is brought to the front before the field gets the focus, so
    // that the user sees the selected text. isAncestorOf also finds a field nested in a group box.
    // With Backup in front (index 2), a refused number of months switches to Preferences (index
    // 1).
    for (int page = 0; page < m_pages->count(); ++page)
        if (m_pages->widget(page)->isAncestorOf(field))
            m_pages->setCurrentIndex(page);
    field->setFocus();
    field->selectAll();
}

} // namespace kestrava
