/*
 * Collects the type, account, date format and file for an export and hands them to the Exporter.
 * The type drives the account list: fillAccounts rebuilds it when the type changes, and accept
 * later reads the selected entry back by its text. The constructor turns digit grouping off in the
 * Formats object it was given and the destructor puts it back, so the setting lasts as long as the
 * dialog object. The dialog closes as accepted once an export has returned a count that is not
 * negative.
 */
#include "CExportDlg.h"

#include "core/AccountTable.h"
#include "core/Formats.h"
#include "core/TextUtil.h"
#include "core/UserInterface.h"
#include "exchange/Export.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrava {

CExportDlg::CExportDlg(Exporter& exporter, AccountTable& accounts, UserInterface& ui, Formats& formats,
                       int currentAccount, const std::vector<TransactionRecord>* searchRows, QWidget* parent)
    : QDialog(parent)
    , m_exporter(exporter)
    , m_accounts(accounts)
    , m_ui(ui)
    , m_formats(formats)
    , m_currentAccount(currentAccount)
    , m_searchRows(searchRows)
    , m_grouping(formats.useCommas())
{
    // m_grouping took the old setting in the initializer list, before this line changes it.
    m_formats.setUseCommas(false);
    setWindowTitle("Export ");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_type = new QComboBox(this);
    m_type->setObjectName("typeCombo");
    m_type->addItems({ "QIF (Quicken Interchange Format)", "Text (Comma delimited Text Format)" });
    // Set before the type signal is connected, which is why fillAccounts is called explicitly near
    // the end of the constructor.
    m_type->setCurrentIndex(1);
    form->addRow("Export Type:", m_type);
    m_onlyOnce = new QCheckBox("Only export same Transaction from one account", this);
    m_onlyOnce->setObjectName("onlyOnceCheck");
    m_onlyOnce->setChecked(true);
    form->addRow(m_onlyOnce);
    m_account = new QComboBox(this);
    m_account->setObjectName("accountCombo");
    form->addRow("Account to Export:", m_account);
    m_format = new QComboBox(this);
    m_format->setObjectName("dateFormatCombo");
    for (const char* format : kExportDateFormats)
        m_format->addItem(format);
    form->addRow("Using date format:", m_format);
    auto* fileRow = new QHBoxLayout;
    m_file = new QLineEdit(this);
    m_file->setObjectName("fileEdit");
    fileRow->addWidget(m_file);
    auto* browseButton = new QPushButton("Browse", this);
    browseButton->setObjectName("browseButton");
    // Push buttons in a dialog are auto-default; turning this off leaves Enter to the Export
    // button.
    browseButton->setAutoDefault(false);
    fileRow->addWidget(browseButton);
    form->addRow("Export to file:", fileRow);
    layout->addLayout(form);
    layout->addWidget(
        new QLabel("Note: Only transactions selected by the current date\nrange will be exported.", this));

    auto* box = new QDialogButtonBox(this);
    QPushButton* exportButton = box->addButton("Export", QDialogButtonBox::AcceptRole);
    exportButton->setObjectName("exportButton");
    exportButton->setDefault(true);
    box->addButton(QDialogButtonBox::Cancel);
    QPushButton* help = box->addButton("Help", QDialogButtonBox::HelpRole);
    help->setAutoDefault(false);
    layout->addWidget(box);

    connect(box, &QDialogButtonBox::accepted, this, &CExportDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });
    connect(browseButton, &QPushButton::clicked, this, &CExportDlg::browse);
    connect(m_type, &QComboBox::currentIndexChanged, this, &CExportDlg::fillAccounts);
    fillAccounts();
    setMinimumWidth(440);
}

// Writes through a reference, so the Formats object must outlive the dialog.
CExportDlg::~CExportDlg()
{
    m_formats.setUseCommas(m_grouping);
}

bool CExportDlg::isQif() const
{
    return m_type->currentIndex() == 0;
}

// QIF offers the account types C, B and V; text offers all accounts in the range and, if there are
// search results, an entry for them. The selection is worked out anew on each rebuild.
void CExportDlg::fillAccounts()
{
    QStringList names;
    for (const AccountRecord* account : m_accounts.range()) {
        const bool bankLike = account->type == 'C' || account->type == 'B' || account->type == 'V';
        if (!isQif() || bankLike)
            names << QString::fromStdString(shownText(account->name));
    }
    const bool withSearch = !isQif() && m_searchRows;
    if (withSearch)
        names << kSearchEntry;
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return compareNoCase(a.toStdString(), b.toStdString()) < 0; });
    m_account->clear();
    m_account->addItems(names);
    // With the search entry listed, the first row is selected; the entry's leading space comes
    // before letters and digits in plain character order. Without it the current account is
    // selected. If the type filter left that account out, findText gives -1 and max turns it into
    // 0.
    int selected = 0;
    if (!withSearch) {
        if (const AccountRecord* current = m_accounts.byNumberStrict(m_currentAccount); current && m_currentAccount > 0)
            selected = std::max(0, m_account->findText(QString::fromStdString(shownText(current->name))));
    }
    m_account->setCurrentIndex(names.isEmpty() ? -1 : selected);
}

void CExportDlg::browse()
{
    const bool qif = isQif();
    QFileDialog dialog(this, "Export", m_file->text(),
                       qif ? "QIF files (*.qif);;All Files (*)" : "Text files (*.txt);;All Files (*)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(qif ? "qif" : "txt");
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_file->setText(dialog.selectedFiles().front());
}

// Checks first, exports next and closes last, so each early return leaves the dialog open with its
// choices. An empty account list has index -1 and returns without a message.
void CExportDlg::accept()
{
    if (m_file->text().isEmpty()) {
        m_ui.showMessage("You must enter a filename");
        return;
    }
    if (m_account->currentIndex() < 0)
        return;
    const bool qif = isQif();
    const std::string path = typedFileName(m_file->text().toStdString(), qif ? ".qif" : ".txt");
    m_file->setText(QString::fromStdString(path));
    const std::string format = m_format->currentText().toStdString();
    const QString entry = m_account->currentText();
    int written = 0;
    // The search entry is not an account, so it must be caught before the lookup by name.
    if (!qif && m_searchRows && entry == kSearchEntry) {
        written = m_exporter.exportCsv(searchRowsForExport(*m_searchRows), path, format);
    } else {
        AccountRecord* account = m_accounts.byName(entry.toStdString());
        if (!account)
            return;
        written = qif ? m_exporter.exportQif(*account, path, format, m_onlyOnce->isChecked())
                      : m_exporter.exportAccountCsv(*account, path, format);
    }
    // A file that could not be written leaves the dialog open for another name.
    if (written < 0)
        return;
    // The base class is named because a plain accept() would start the export again.
    QDialog::accept();
}

} // namespace kestrava
