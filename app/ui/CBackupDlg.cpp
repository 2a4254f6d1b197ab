/*
 * Asks for the path of a backup and closes with OK only when checkBackupPath returns one. Typing
 * and browsing both end in the one edit field, which check() reads, so a path from either way gets
 * the same check. The result is kept in m_path, which stays empty until then; the dialog itself
 * writes no backup.
 */
#include "CBackupDlg.h"

#include "storage/Backup.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrava {

CBackupDlg::CBackupDlg(UserInterface& ui, FileSystem& fileSystem, const QString& proposedPath, QWidget* parent)
    : QDialog(parent)
    , m_ui(ui)
    , m_fileSystem(fileSystem)
{
    setWindowTitle("Backup Budget Files");
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel("Backup &to:");
    m_edit = new QLineEdit(proposedPath);
    m_edit->setObjectName("backupPath");
    m_edit->setMinimumWidth(360);
    label->setBuddy(m_edit);
    auto* browse = new QPushButton("&Browse");
    browse->setObjectName("browseButton");
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_edit, 1);
    pathRow->addWidget(browse);
    layout->addWidget(label);
    layout->addLayout(pathRow);

    auto* ok = new QPushButton("OK");
    ok->setObjectName("okButton");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel");
    cancel->setObjectName("cancelButton");
    auto* help = new QPushButton("&Help");
    help->setObjectName("helpButton");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);

    connect(browse, &QPushButton::clicked, this, &CBackupDlg::browse);
    connect(ok, &QPushButton::clicked, this, &CBackupDlg::check);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Help only passes the topic on; the dialog stays open.
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });
}

void CBackupDlg::browse()
{
    // The file dialog starts in the folder of the typed path: "/home/u/a.trn" gives "/home/u", a
    // bare name the current directory.
    const QString folder = QFileInfo(m_edit->text()).absolutePath();
    const QString chosen = QFileDialog::getSaveFileName(this, "Backup to:", folder, "KV Files (*.trn)", nullptr,
                                                        QFileDialog::DontConfirmOverwrite);
    // An empty result means the file dialog was cancelled, so the typed path stays.
    if (!chosen.isEmpty())
        m_edit->setText(chosen);
}

void CBackupDlg::check()
{
    // The dialog asks its own overwrite question once the extension is settled.
    const std::optional<std::string> path = checkBackupPath(m_ui, m_fileSystem, m_edit->text().toStdString());
    // Without a path the dialog stays open with the text as typed, ready to be corrected.
    if (!path)
        return;
    m_path = *path;
    m_edit->setText(QString::fromStdString(m_path));
    accept();
}

} // namespace kestrava
