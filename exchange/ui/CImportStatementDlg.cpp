/*
 * Collects the path of a statement file and passes it to the importer callback given at
 * construction. Browse goes through a replaceable chooser that only fills the path field, and
 * Import reads whatever the field holds at that moment, so typed and chosen paths take the same
 * way. The importer runs inside the click while the dialog is still open; the dialog is accepted
 * once it returns.
 */
#include "CImportStatementDlg.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrava {

CImportStatementDlg::CImportStatementDlg(Importer importer, QWidget* parent)
    : QDialog(parent)
    , m_importer(std::move(importer))
{
    setWindowTitle("Import Banking Statement");
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox("Import Banking Statement from a File", this);
    auto* inner = new QVBoxLayout(group);
    auto* text
        = new QLabel("Normally your web browser can lanuch the import directly into Kestrava. \n\nHowever if you "
                     "have downloaded the statement to a file press browse to select the file and then press "
                     "Import to begin the process.",
                     group);
    text->setWordWrap(true);
    inner->addWidget(text);
    auto* pathRow = new QHBoxLayout;
    m_path = new QLineEdit(group);
    m_path->setObjectName("path");
    auto* browse = new QPushButton("Browse", group);
    browse->setObjectName("browseButton");
    // Push buttons in a dialog are auto-default, so Enter would press Browse while it has the
    // focus; with this off, Enter goes to Import.
    browse->setAutoDefault(false);
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(browse);
    inner->addLayout(pathRow);
    layout->addWidget(group);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* import = new QPushButton("Import", this);
    import->setObjectName("importButton");
    import->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cancelButton");
    auto* help = new QPushButton("&Help", this);
    help->setObjectName("helpButton");
    for (QPushButton* b : { import, cancel, help })
        buttons->addWidget(b);
    layout->addLayout(buttons);

    // Set before anyone can call setFileChooser(), which then replaces it. Cancelling the file
    // dialog gives an empty string, which browse() takes as no choice.
    m_chooser = [this] {
        QFileDialog dialog(this, "Open", QString(), "qfx/ofx files (*.qfx *.ofx);;All Files (*)");
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix("qfx");
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                       : QString();
    };
    connect(browse, &QPushButton::clicked, this, &CImportStatementDlg::browse);
    // The path goes out unchecked, even when empty. An unset importer is skipped because calling
    // an empty std::function throws.
    connect(import, &QPushButton::clicked, this, [this] {
        if (m_importer)
            m_importer(path());
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });
    setMinimumWidth(420);
}

QString CImportStatementDlg::path() const
{
    return m_path->text();
}

void CImportStatementDlg::browse()
{
    // A cancelled chooser leaves the path already in the field untouched.
    const QString chosen = m_chooser ? m_chooser() : QString();
    if (!chosen.isEmpty())
        m_path->setText(chosen);
}

} // namespace kestrava
