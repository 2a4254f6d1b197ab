/*
 * Takes a QIF file name, a date format and the duplicates option and runs the import while the
 * dialog stays open. runImport passes the choices to QifImport and closes the dialog according to
 * the outcome. m_running marks the time the import is at work: it blocks a second start and turns
 * reject into a request to stop.
 */
#include "CImportQifDlg.h"

#include "core/UserInterface.h"
#include "exchange/Export.h"
#include "exchange/QifImport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrava {

CImportQifDlg::CImportQifDlg(QifImport& import, QWidget* parent)
    : QDialog(parent)
    , m_import(import)
{
    setWindowTitle("Import QIF file");
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel("Select a QIF file to import. Accounts will be created during the import process "
                             "based on the account names referenced in the QIF file.",
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Import File:", this), 0, 0);
    m_file = new QLineEdit(this);
    m_file->setObjectName("fileEdit");
    grid->addWidget(m_file, 0, 1);
    auto* browseButton = new QPushButton("&Browse", this);
    browseButton->setObjectName("browseButton");
    browseButton->setAutoDefault(false);
    grid->addWidget(browseButton, 0, 2);
    grid->addWidget(new QLabel("Date format used in import QIF file:", this), 1, 0, 1, 2);
    m_format = new QComboBox(this);
    m_format->setObjectName("dateFormatCombo");
    for (const char* format : kQifImportDateFormats)
        m_format->addItem(format);
    grid->addWidget(m_format, 1, 2);
    layout->addLayout(grid);

    m_duplicates = new QCheckBox("Prevent duplicate transactions for bank to bank transfers", this);
    m_duplicates->setObjectName("duplicatesCheck");
    m_duplicates->setChecked(true);
    layout->addWidget(m_duplicates);
    auto* note = new QLabel("Note: This operation cannot be undone. It is advised that you first backup your "
                            "current database.",
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* box = new QDialogButtonBox(this);
    QPushButton* importButton = box->addButton("&Import", QDialogButtonBox::AcceptRole);
    importButton->setObjectName("importButton");
    importButton->setDefault(true);
    QPushButton* cancel = box->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName("cancelButton");
    // The one control that works while the import runs: it stops it.
    cancel->setProperty(kWorksWhileBusyProperty, true);
    QPushButton* help = box->addButton("&Help", QDialogButtonBox::HelpRole);
    help->setAutoDefault(false);
    layout->addWidget(box);

    connect(browseButton, &QPushButton::clicked, this, &CImportQifDlg::browse);
    // Tied to the button's click; connecting the box's accepted signal to accept would close the
    // dialog before the import had run.
    connect(importButton, &QPushButton::clicked, this, &CImportQifDlg::runImport);
    // reject is virtual, so this reaches the override below, as Escape and the window's close
    // button do.
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });
    setMinimumWidth(460);
}

void CImportQifDlg::browse()
{
    QFileDialog dialog(this, "Import QIF file", m_file->text(), "QIF files (*.qif);;All Files (*)");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("qif");
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_file->setText(dialog.selectedFiles().front());
}

// During an import this asks QifImport to cancel and leaves the dialog open; runImport closes it
// after importFile has returned. Closing here would end the dialog while runImport is still on the
// call stack.
void CImportQifDlg::reject()
{
    if (m_running) {
        m_import.cancel();
        return;
    }
    QDialog::reject();
}

void CImportQifDlg::runImport()
{
    // A second press (or Enter) while the file is read would import it again inside the first import.
    if (m_running || m_file->text().isEmpty())
        return;
    const std::string path = typedFileName(m_file->text().toStdString(), ".qif");
    // Written back so that the field shows the path that is used.
    m_file->setText(QString::fromStdString(path));
    QifImportOptions options;
    options.dateFormat = m_format->currentText().toStdString();
    options.preventDuplicates = m_duplicates->isChecked();
    // reject can arrive while importFile is at work, and this flag tells it so. It is cleared
    // before the dialog is closed below.
    m_running = true;
    const bool done = m_import.importFile(path, options);
    m_running = false;
    // Three outcomes: a finished import closes as accepted, a cancelled one closes as rejected,
    // and one that failed without being cancelled keeps the dialog open, so another file or date
    // format can be tried.
    if (done)
        accept();
    else if (m_import.cancelled())
        QDialog::reject();
}

} // namespace kestrava
