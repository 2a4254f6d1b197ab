/*
 * Leads a person through the records of a StatementImport one form at a time. The import holds the
 * position and the current StatementForm; the dialog copies that form into its widgets with
 * showForm() and gathers it again with values(). Back, Skip and OK each call one step of the
 * import, and afterStep() then closes the dialog or shows the form that is now current. The import
 * must be open before the dialog is built, as run() does it, and showForm() must run before the
 * dialog is shown.
 */
#include "CStatementImportDlg.h"

#include "book/ui/AutoCompleteCombo.h"
#include "core/AmountReading.h"
#include "core/Formats.h"
#include "core/NumberReading.h"
#include "core/UserInterface.h"
#include "core/ui/ShownText.h"
#include "exchange/StatementImport.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kestrava {

namespace {

    QString qt(const std::string& text)
    {
        return QString::fromStdString(text);
    }

    // The list is not editable, so an index of -1 is how the form shows that no account is
    // selected.
    QComboBox* dropDownList(const std::vector<std::string>& entries, const char* name, QWidget* parent)
    {
        auto* box = new QComboBox(parent);
        box->setObjectName(name);
        for (const std::string& entry : entries)
            box->addItem(qt(entry));
        return box;
    }

    /// Brings the box's entries up to the list (an account made in the chooser joins it).
    void refill(QComboBox& box, const std::vector<std::string>& entries)
    {
        // With equal counts the box is left alone. Otherwise clear() drops the selection too,
        // which showForm() sets again right after.
        if (box.count() == int(entries.size()))
            return;
        box.clear();
        for (const std::string& entry : entries)
            box.addItem(qt(entry));
    }

    QPushButton* button(const QString& text, const char* name, QWidget* parent)
    {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(name);
        // Keeps Enter from pressing whichever button has the focus; the constructor makes OK the
        // default instead.
        b->setAutoDefault(false);
        return b;
    }

} // namespace

CStatementImportDlg::CStatementImportDlg(StatementImport& import, const Formats& formats, SettingsStore& settings,
                                         QWidget* parent)
    : QDialog(parent)
    , m_import(import)
    , m_formats(formats)
{
    setWindowTitle("Confirm Transaction Import");
    auto* layout = new QVBoxLayout(this);

    auto* targetRow = new QHBoxLayout;
    targetRow->addWidget(new QLabel("Importing to Account:", this));
    m_target = new QLabel(this);
    m_target->setObjectName("target");
    // Plain text keeps a name that contains something like <b> from being rendered as markup. The
    // message and position labels do the same.
    m_target->setTextFormat(Qt::PlainText);
    QFont bold = m_target->font();
    bold.setBold(true);
    m_target->setFont(bold);
    targetRow->addWidget(m_target, 1);
    layout->addLayout(targetRow);

    auto* grid = new QGridLayout;
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    m_date = edit("date");
    // The date is only shown, yet values() copies it back with the other fields.
    m_date->setReadOnly(true);
    m_item = edit("item");
    m_item->setMaxLength(59);
    m_account = dropDownList(import.accountChoices(), "account", this);
    m_source = dropDownList(import.sourceChoices(), "source", this);
    m_subCat = new AutoCompleteCombo(settings, std::string(), true, this);
    m_subCat->setObjectName("subCat");
    m_subCat->lineEdit()->setMaxLength(23);
    m_check = edit("checkNum");
    m_debit = edit("debit");
    m_credit = edit("credit");
    const std::pair<const char*, QWidget*> fields[] = {
        { "Date:", m_date },          { "Item description:", m_item }, { "Account", m_account },
        { "Source Accnt", m_source }, { "Sub Cat.", m_subCat },        { "ChkNum", m_check },
        { "Debit", m_debit },         { "Credit", m_credit },
    };
    int row = 0;
    for (const auto& [label, widget] : fields) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(widget, row, 1);
        ++row;
    }
    layout->addLayout(grid);

    auto* messageRow = new QHBoxLayout;
    m_icon = new QLabel(this);
    m_icon->setObjectName("warningIcon");
    m_icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    messageRow->addWidget(m_icon, 0, Qt::AlignTop);
    m_message = new QLabel(this);
    m_message->setObjectName("message");
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setMinimumHeight(48);
    messageRow->addWidget(m_message, 1);
    layout->addLayout(messageRow);
    m_position = new QLabel(this);
    m_position->setObjectName("position");
    m_position->setTextFormat(Qt::PlainText);
    layout->addWidget(m_position);

    auto* buttons = new QHBoxLayout;
    QPushButton* back = button("<< Back", "backButton", this);
    QPushButton* skip = button("&Skip", "skipButton", this);
    QPushButton* ok = button("OK >>", "okButton", this);
    // Enter in one of the plain line edits therefore stores the record.
    ok->setDefault(true);
    QPushButton* help = button("&Help", "helpButton", this);
    QPushButton* cancel = button("Cancel", "cancelButton", this);
    for (QPushButton* b : { back, skip, ok, help, cancel })
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(back, &QPushButton::clicked, this, &CStatementImportDlg::onBack);
    connect(skip, &QPushButton::clicked, this, &CStatementImportDlg::onSkip);
    connect(ok, &QPushButton::clicked, this, &CStatementImportDlg::onOk);
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });
    connect(cancel, &QPushButton::clicked, this, &CStatementImportDlg::reject);
    // The completing field hands its dialog keys on, as it does to the account book's entry.
    connect(m_subCat, &AutoCompleteCombo::editorKey, this, [this, ok](int key, Qt::KeyboardModifiers modifiers) {
        // focusNextPrevChild() takes true for forward, hence the negated Shift test. A key other
        // than Tab or Escape counts as OK and goes through click(), so it takes the same path as
        // the button, checks included.
        if (key == Qt::Key_Tab)
            focusNextPrevChild(!(modifiers & Qt::ShiftModifier));
        else if (key == Qt::Key_Escape)
            reject();
        else
            ok->click();
    });
    setMinimumWidth(460);
}

void CStatementImportDlg::run(StatementImport& import, const Formats& formats, SettingsStore& settings, QWidget* parent,
                              const std::function<void(int)>& help)
{
    // When open() returns false there is no record to confirm, and no dialog is built.
    if (!import.open())
        return;
    CStatementImportDlg dialog(import, formats, settings, parent);
    // An empty help function is left unconnected, since calling it would throw. The dialog as
    // context object ends the connection with the dialog.
    if (help)
        connect(&dialog, &CStatementImportDlg::helpRequested, &dialog, help);
    // The constructor leaves the fields empty, so the first record has to be filled in before
    // exec() shows the window and blocks until it closes.
    dialog.showForm();
    dialog.exec();
}

void CStatementImportDlg::showForm()
{
    const StatementForm& form = m_import.form();
    // Has to come before the findText() calls below: an account just created would otherwise not
    // be found and its box would show no selection.
    refill(*m_account, m_import.accountChoices());
    refill(*m_source, m_import.sourceChoices());
    m_target->setText(qt(form.target_name));
    m_date->setText(qt(form.date_text));
    m_item->setText(qt(form.item));
    // MatchFixedString ignores case, so "checking" finds "Checking". A name not in the list gives
    // -1, and values() then returns an empty account name.
    m_account->setCurrentIndex(m_account->findText(qt(form.account_name), Qt::MatchFixedString));
    // An empty source name selects nothing without a search, so the person sees that the source is
    // still to be chosen.
    m_source->setCurrentIndex(
        form.source_name.empty() ? -1 : m_source->findText(qt(form.source_name), Qt::MatchFixedString));
    m_subCat->setEntries(m_import.subCategories());
    m_subCat->setEditText(qt(form.sub_cat));
    // These three fields go through showStoredText() so that editedSinceShown() can later tell
    // typing from the text put here.
    showStoredText(m_check, qt(form.check_num));
    showStoredText(m_debit, qt(m_formats.plainAmount(form.debit)));
    showStoredText(m_credit, qt(m_formats.plainAmount(form.credit)));
    // No widget shows this value; the member carries it from here to values().
    m_fitid = qt(form.fitid);
    m_icon->setVisible(form.warning);
    QFont font = m_message->font();
    font.setBold(form.message_bold);
    m_message->setFont(font);
    m_message->setText(qt(form.message));
    m_position->setText(qt(form.position_text));
    // Each record shown starts at the source account, wherever the focus was on the record before.
    m_source->setFocus();
}

StatementForm CStatementImportDlg::values() const
{
    // Starting from the import's own form keeps the parts no widget can change, such as the target
    // name and the message.
    StatementForm v = m_import.form();
    v.date_text = m_date->text().toStdString();
    v.item = m_item->text().toStdString();
    v.account_name = m_account->currentIndex() >= 0 ? m_account->currentText().toStdString() : std::string();
    v.source_name = m_source->currentIndex() >= 0 ? m_source->currentText().toStdString() : std::string();
    v.sub_cat = m_subCat->currentText().toStdString();
    v.check_num = m_check->text().toStdString();
    // An amount left as shown keeps the value read from the file: the text may show it rounded.
    if (editedSinceShown(m_debit))
        v.debit = m_formats.readAmountField(m_debit->text().toStdString()).value_or(v.debit);
    // If the file gave 12.345 and the field shows 12.35, an untouched field still yields 12.345.
    // The fallback for unreadable text is not reached from onOk(), which refuses such text before
    // it calls values().
    if (editedSinceShown(m_credit))
        v.credit = m_formats.readAmountField(m_credit->text().toStdString()).value_or(v.credit);
    v.fitid = m_fitid.toStdString();
    return v;
}

void CStatementImportDlg::afterStep()
{
    // The end is read from the import's state, so whichever step closes the import also closes the
    // dialog.
    if (m_import.closed())
        QDialog::accept();
    else
        showForm();
}

void CStatementImportDlg::onOk()
{
    // Checked before values() is called, because value_or() there would quietly bring back the old
    // amount in place of the unreadable text. Debit comes first, so when both are wrong the
    // message is about the debit.
    for (QLineEdit* amount : { m_debit, m_credit }) {
        if (editedSinceShown(amount) && !m_formats.readAmountField(amount->text().toStdString())) {
            refuse(amount, std::string(kAmountFieldMessage));
            return;
        }
    }
    // A number the statement gives that the field cannot hold is not stored; one typed is refused.
    if (editedSinceShown(m_check) && !readCheckNumber(m_check->text().toStdString())) {
        refuse(m_check, checkNumberMessage());
        return;
    }
    // Refusal shows as an unchanged position: record 3 still being current after ok() means it was
    // not taken, and calling showForm() would overwrite what was typed. Closing is tested
    // separately, as it ends the dialog wherever the position stands.
    const std::size_t before = m_import.current();
    m_import.ok(values());
    // A refused record stays as the user left it.
    if (m_import.closed() || m_import.current() != before)
        afterStep();
}

void CStatementImportDlg::refuse(QLineEdit* field, const std::string& message)
{
    m_import.ui().showMessage(message);
    // With the refused text selected, the next key typed replaces it.
    field->setFocus();
    field->selectAll();
}

void CStatementImportDlg::onSkip()
{
    // values() is not called, so edits made to a skipped record are dropped.
    m_import.skip();
    afterStep();
}

void CStatementImportDlg::onBack()
{
    // Going back does not gather the typed values either. If the import stays on the same record,
    // afterStep() puts its form over the edits.
    m_import.back();
    afterStep();
}

// Cancel, Escape and the window's close button all arrive here, because QDialog sends the last two
// to reject(). When cancel() returns false, the dialog stays open on the same record.
void CStatementImportDlg::reject()
{
    if (m_import.cancel())
        QDialog::reject();
}

} // namespace kestrava
