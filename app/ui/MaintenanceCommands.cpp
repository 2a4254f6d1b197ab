/*
 * Runs the commands that act on the open database as a whole, most of them through a modal dialog
 * on the main window. The command handler's two entry points share one set of ids: commandState
 * says whether a command may run now, and runCommand sends it to its private method. The commands
 * that can change data first ask the document's canChange and stop when it refuses. Help requests
 * from the dialogs come back through help to the main frame. Where a run may have changed what is
 * on screen, the views are told to reload afterwards.
 */
#include "MaintenanceCommands.h"

#include "AppIcon.h"
#include "CBackupDlg.h"
#include "CKvApp.h"
#include "CMainFrame.h"
#include "CMergeDlg.h"
#include "COptimizeDlg.h"
#include "CPurgeDlg.h"
#include "CStatisticsDlg.h"
#include "ProgramOptionsSheet.h"
#include "QtUserInterface.h"
#include "app/CKvDoc.h"
#include "app/ProgramOptions.h"
#include "core/Hint.h"
#include "resources/CommandIds.h"
#include "setup/AccountWizard.h"
#include "setup/ui/NewAccountWizard.h"
#include "setup/ui/NewDatabaseWizard.h"
#include "setup/ui/WizardPicture.h"
#include "storage/Backup.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

namespace kestrava {

namespace {

    /// Where a first backup is proposed: the XDG documents folder, which a fresh home may not have
    /// yet, else the home folder.
    std::string documentsFolder()
    {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return (!documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath()).toStdString();
    }

} // namespace

MaintenanceCommands::MaintenanceCommands(CKvApp& app, QWidget* window)
    : m_app(app)
    , m_window(window)
{
}

// Defined here, where AccountWizard is a complete type: the header only declares it, and the
// unique_ptr member needs the full type to delete it.
MaintenanceCommands::~MaintenanceCommands() = default;

// The return value tells whether the id belongs to this handler; for a foreign id the state is
// left as it came.
bool MaintenanceCommands::commandState(int id, CommandState& state)
{
    switch (id) {
    case cmd::Optimize:
    case cmd::Purge:
    case cmd::Merge:
    case cmd::Backup:
    case cmd::Statistics:
    case cmd::Options:
    case cmd::NewAccountWizard:
        state.enabled = m_app.doc().isOpen() && !m_app.ui().busy();
        return true;
    default:
        return false;
    }
}

// True means that the id was dealt with, not that the command succeeded: a cancelled dialog or a
// failed backup returns true as well. With no open database the answer is false for every id.
bool MaintenanceCommands::runCommand(int id)
{
    if (!m_app.doc().isOpen())
        return false;
    switch (id) {
    case cmd::Optimize:
        optimize();
        return true;
    case cmd::Purge:
        purge();
        return true;
    case cmd::Merge:
        merge();
        return true;
    case cmd::Backup:
        backup();
        return true;
    case cmd::Statistics:
        statistics();
        return true;
    case cmd::Options:
        options();
        return true;
    case cmd::NewAccountWizard:
        accountWizard();
        return true;
    default:
        return false;
    }
}

void MaintenanceCommands::help(int topic)
{
    // The window is held as a plain QWidget, so under a window that is no CMainFrame the cast
    // gives null and the request is dropped.
    if (auto* frame = qobject_cast<CMainFrame*>(m_window))
        frame->showHelp(topic);
}

void MaintenanceCommands::optimize()
{
    CKvDoc& doc = m_app.doc();
    if (!doc.canChange())
        return;
    COptimizeDlg dialog(doc, m_window);
    QObject::connect(&dialog, &COptimizeDlg::helpRequested, &dialog, [this](int topic) { help(topic); });
    dialog.exec();
}

void MaintenanceCommands::purge()
{
    CKvDoc& doc = m_app.doc();
    if (!doc.canChange())
        return;
    CPurgeDlg dialog(doc, m_window);
    QObject::connect(&dialog, &CPurgeDlg::helpRequested, &dialog, [this](int topic) { help(topic); });
    // A dismissed dialog skips the reload.
    if (dialog.exec() == QDialog::Accepted)
        doc.updateViews(nullptr, 0, -1, CKvHint::hintReload);
}

void MaintenanceCommands::merge()
{
    CKvDoc& doc = m_app.doc();
    if (!doc.canChange())
        return;
    CMergeDlg dialog(doc, m_window);
    QObject::connect(&dialog, &CMergeDlg::helpRequested, &dialog, [this](int topic) { help(topic); });
    if (dialog.exec() == QDialog::Accepted)
        doc.updateViews(nullptr, 0, -1, CKvHint::hintReload);
}

bool MaintenanceCommands::backup()
{
    CKvDoc& doc = m_app.doc();
    if (!doc.canChange())
        return false;
    const std::string proposed = backupPathOf(doc, documentsFolder());
    CBackupDlg dialog(doc.ui(), doc.session().files().fileSystem(), QString::fromStdString(proposed), m_window);
    QObject::connect(&dialog, &CBackupDlg::helpRequested, &dialog, [this](int topic) { help(topic); });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Held over the copy, so that a cancel is still known when it returns: it said so itself.
    WaitCursor wait(doc.ui());
    // There are three endings: success goes to the status bar, a failure brings up a message, and
    // a cancel by the user adds nothing. The cancel flag must be read before the wait ends, since
    // QtUserInterface clears it when the last busy level is left.
    const bool done = backupFiles(doc.session().files(), dialog.path());
    if (done)
        doc.ui().setStatus("Backup Completed");
    else if (!doc.ui().cancelRequested())
        doc.ui().showMessage("Backup Failed");
    // The path is kept after a failed or cancelled copy too, but not when the dialog itself was
    // dismissed.
    rememberBackupPath(doc, dialog.path());
    return done;
}

void MaintenanceCommands::statistics()
{
    // Opens without asking canChange, unlike the other dialogs here.
    CStatisticsDlg(m_app.doc(), m_window).exec();
}

void MaintenanceCommands::options()
{
    CKvDoc& doc = m_app.doc();
    if (!doc.canChange())
        return;
    ProgramOptionsSheet sheet(doc, QLocale().dateFormat(QLocale::ShortFormat),
                              QString::fromStdString(documentsFolder()), m_window);
    QObject::connect(&sheet, &ProgramOptionsSheet::helpRequested, &sheet, [this](int topic) { help(topic); });
    sheet.exec();
}

void MaintenanceCommands::accountWizard()
{
    CKvDoc& doc = m_app.doc();
    if (!doc.canChange())
        return;
    // Built on the first run and reused after it, so the ledger, session parts and formats are
    // handed over only once.
    if (!m_accountWizard) {
        DatabaseSession& session = doc.session();
        m_accountWizard = std::make_unique<AccountWizard>(doc.ledger(), session.files(), session.rules(), doc.ui(),
                                                          doc.formats(), doc);
    }
    runNewAccountWizard(
        *m_accountWizard, doc.ui(), doc.formats(), m_window, [this](int topic) { help(topic); }, wizardPicture());
}

void MaintenanceCommands::runNewDatabaseWizard()
{
    // The wizard's buttons run their commands through the main frame, so without one there is
    // nothing to show.
    auto* frame = qobject_cast<CMainFrame*>(m_window);
    if (!frame || !m_app.doc().isOpen())
        return;
    NewDatabaseWizard::Actions actions;
    // The actions go through the frame because Accounts and Budget are not among the ids that this
    // class handles.
    actions.accountWizard = [frame] { frame->runCommand(cmd::NewAccountWizard); };
    actions.accountsDialog = [frame] { frame->runCommand(cmd::Accounts); };
    actions.budgetSetup = [frame] { frame->runCommand(cmd::Budget); };
    NewDatabaseWizard wizard(std::move(actions), m_window);
    showWizardPicture(wizard, wizardPicture());
    QObject::connect(&wizard, &NewDatabaseWizard::helpRequested, &wizard, [this](int topic) { help(topic); });
    wizard.exec();
    // These steps run however the wizard was closed, as its actions may already have changed the
    // database. The reload comes last, so that the views read the sorted accounts and the
    // recalculated ledger.
    m_app.doc().database().accounts.sortAllByName();
    m_app.doc().ledger().recalculate();
    m_app.doc().updateViews(nullptr, 0, -1, CKvHint::hintReload);
}

} // namespace kestrava
