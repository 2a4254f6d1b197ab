/*
 * Ties the one document, the main window and the settings together and decides which database
 * opens when. Start-up hands a statement to a running instance, or shows the main window and loads
 * a database named by the command line or the settings, or the demo. Opening and creating both
 * close the old database first, let the document do the file work and then show the child windows.
 * The m_opening flag keeps a second opening out while one, or its questions, is under way.
 * Statement files wait in a queue, with a main-window command posted for each.
 */
#include "CKvApp.h"

#include "CMainFrame.h"
#include "CPersistentFrame.h"
#include "PlainTextLabels.h"
#include "QtUserInterface.h"
#include "StatementHandoff.h"
#include "core/Clock.h"
#include "core/SettingsStore.h"
#include "exchange/ui/StatementFileAssociation.h"
#include "resources/CommandIds.h"
#include "setup/DemoDatabase.h"

#include "budget/ScheduledEngine.h"
#include "budget/ScheduledStartup.h"
#include "budget/ui/CConfirmTrnDlg.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QSessionManager>
#include <QStandardPaths>
#include <QTimer>

namespace kestrava {

CKvApp::CKvApp(SettingsStore& settings, QtUserInterface& ui, const LocaleFacilities& locale, const Clock& clock)
    : m_settings(settings)
    , m_ui(ui)
    , m_doc(ui, settings, locale, clock)
{
    m_plainLabels = std::make_unique<PlainTextLabels>();
    m_recent.load(settings);
    m_viewFont = loadFontSetting(settings, "Font");
    m_doc.setViewFont(m_viewFont);
    // The frame gets a reference to this object while the constructor still runs; the recent files
    // and the view font are already loaded by then.
    m_frame = std::make_unique<CMainFrame>(*this);
    m_ui.setMainFrame(m_frame.get());
    m_doc.setHost(m_frame.get());
    // The desktop session does not end while a long operation is under way.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (m_ui.busy() && manager.allowsInteraction())
            manager.cancel();
    });
}

CKvApp::~CKvApp()
{
    // The child windows go before the document's data. The host must be cleared here because
    // m_frame, declared after m_doc, is destroyed first and would leave m_doc with a dangling
    // pointer.
    m_frame->closeChildren();
    m_doc.close();
    m_doc.setHost(nullptr);
    m_ui.setMainFrame(nullptr);
}

// Fills in a statement or a database, never both. The list must not start with the program's name,
// as its first entry is tested for "-X". A path split at its spaces is joined again: "-x", "my",
// "bank.qif" and "-X my", "bank.qif" both give the statement "my bank.qif".
CKvApp::CommandLine CKvApp::parseCommandLine(const QStringList& arguments)
{
    CommandLine line;
    if (arguments.isEmpty())
        return line;
    const QString first = arguments.front();
    if (first.compare("-X", Qt::CaseInsensitive) == 0) {
        line.statement = arguments.mid(1).join(' ');
    } else if (first.startsWith("-X ", Qt::CaseInsensitive)) {
        line.statement = (QStringList { first.mid(3) } + arguments.mid(1)).join(' ');
    } else {
        line.database = arguments.join(' ');
    }
    return line;
}

bool CKvApp::start(const CommandLine& commandLine)
{
    // This comes before the main window is shown, so a start that only passes a file on ends
    // without it. With no other instance running, the file is queued at the end instead.
    if (!commandLine.statement.isEmpty()) {
        switch (StatementHandoff::send(commandLine.statement)) {
        case StatementHandoff::Sent::Taken:
            return false;
        case StatementHandoff::Sent::Refused:
            m_ui.showMessage(notImportedMessage(commandLine.statement, "it is not a statement file that can be read"));
            return false;
        case StatementHandoff::Sent::NoInstance:
            break;
        }
    }
    m_frame->restorePlacement();
    m_frame->show();
    listenForHandoff();

    // The statement-association offer comes before the due scheduled transactions.
    if (!commandLine.database.isEmpty()) {
        const bool opened = loadDatabase(commandLine.database);
        offerAssociation();
        if (opened)
            handleDueScheduled();
        return true;
    }
    const std::string recent = m_settings.getString("Most Recent Budget File", "File", "");
    bool opened = false;
    if (!recent.empty())
        opened = loadDatabase(QString::fromStdString(recent));
    else if (m_demoWhenEmpty && commandLine.statement.isEmpty()) {
        // A statement of the user's bank never goes into the demo: the import asks for a database.
        // The notice comes once: with the demo made now, on the first start.
        const bool made = !QFileInfo::exists(demoDatabasePath());
        // This call creates the file, so whether the demo is new has to be asked before it.
        opened = ensureDemoDatabase() && loadDatabase(demoDatabasePath());
        if (opened && made)
            m_ui.showNotice(demoNotice(demoDatabasePath()));
    }
    offerAssociation();
    if (opened)
        handleDueScheduled();
    // The statement comes last: queued earlier, its posted command could run inside the event loop
    // of a question asked by the steps above.
    if (!commandLine.statement.isEmpty())
        queueStatement(QFileInfo(commandLine.statement).absoluteFilePath());
    return true;
}

std::string CKvApp::notImportedMessage(const QString& path, const std::string& reason)
{
    return "The statement file " + QDir::toNativeSeparators(path).toStdString() + " was not imported: " + reason + ".";
}

void CKvApp::queueStatement(const QString& path)
{
    // This holds only the newest path; the queue hands out all of them, oldest first.
    m_pendingStatement = path;
    m_statementQueue.push_back(path);
    // The zero timer runs the command from the event loop and not inside the caller. With the
    // frame as its context, the call is dropped if the frame is destroyed first.
    QTimer::singleShot(0, m_frame.get(), [this] { m_frame->runCommand(cmd::ImportPendingStatement); });
}

bool CKvApp::takeQueuedStatement(QString& path)
{
    if (m_statementQueue.isEmpty())
        return false;
    path = m_statementQueue.takeFirst();
    return true;
}

void CKvApp::setStatementAssociation(std::unique_ptr<StatementFileAssociation> association)
{
    m_association = std::move(association);
}

void CKvApp::offerAssociation()
{
    if (m_association && m_doc.isOpen())
        m_association->offer(m_settings, m_frame.get());
}

QString CKvApp::demoDatabasePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/Demo.trn";
}

std::string CKvApp::demoNotice(const QString& path)
{
    return "This is a demo database: an imaginary household with two years of accounts, budget and "
           "spending, made for trying Kestrava out. Change anything you like in it.\n\n"
           "To keep your own budget, choose File > New and give your database a name; the New Database "
           "Wizard then helps you set up your accounts and budget.\n\n"
           "The demo stays in "
        + QDir::toNativeSeparators(path).toStdString() + " and File > Open brings it back.";
}

bool CKvApp::ensureDemoDatabase()
{
    const QString path = demoDatabasePath();
    if (QFileInfo::exists(path))
        return true;
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    WaitCursor wait(m_ui);
    // The demo is built in the document's own session, which is closed again so that
    // loadDatabase() can open the file like any other.
    DatabaseSession& session = m_doc.session();
    if (!session.create(path.toStdString()))
        return false;
    DemoOptions options;
    options.today = DateValue(m_doc.clock().now());
    const bool built = buildDemoDatabase(session.ledger(), session.files(), m_ui, options);
    session.close();
    // A half-built demo has to go, or the existence check above would take it for a finished one
    // at the next start.
    if (!built) {
        for (const char* extension : { ".trn", ".acc", ".atp" })
            QFile::remove(QFileInfo(path).path() + "/Demo" + extension);
    }
    return built;
}

void CKvApp::listenForHandoff()
{
    if (m_handoff)
        return;
    m_handoff = std::make_unique<StatementHandoff>();
    // This instance takes every statement it is handed, with or without a database open: it asks for
    // one when none is, and holds the file while an operation runs.
    if (!m_handoff->listen()) {
        // With no listener the object is not kept, so handoff() returns null and a later call
        // tries again.
        m_handoff.reset();
        return;
    }
    connect(m_handoff.get(), &StatementHandoff::received, this, &CKvApp::queueStatement);
}

bool CKvApp::openDatabase(const QString& path)
{
    if (!loadDatabase(path))
        return false;
    handleDueScheduled();
    return true;
}

bool CKvApp::loadDatabase(const QString& path)
{
    if (m_opening)
        return false;
    // A question asked while the old database closes can let another open request in; the flag
    // turns that request away. The exits below go through done(), which clears the flag again.
    m_opening = true;
    const auto done = [this](bool result) {
        m_opening = false;
        return result;
    };
    if (!closeDatabase())
        return done(false);
    m_statementAccount.clear();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    bool opened = false;
    {
        WaitCursor wait(m_ui);
        opened = m_doc.open(absolute.toStdString());
    }
    m_frame->databaseChanged();
    if (!opened || !showWindows(absolute))
        return done(false);
    return done(true);
}

void CKvApp::handleDueScheduled()
{
    // Still part of the opening: no other database opens while its questions are up.
    const bool wasOpening = m_opening;
    m_opening = true;
    // Puts back the earlier value instead of plain false, so a caller that had already set the
    // flag keeps it.
    const auto reset = qScopeGuard([this, wasOpening] { m_opening = wasOpening; });
    ScheduledEngine engine(m_doc.session());
    QtTransactionConfirmer confirmer(m_doc.database().accounts, m_doc.formats(), m_ui, m_frame.get());
    connect(&confirmer, &QtTransactionConfirmer::helpRequested, m_frame.get(), &CMainFrame::showHelp);
    if (scheduledAtStartup(engine, m_doc.session().files().header().startup_schedule, m_ui, confirmer))
        m_frame->runCommand(cmd::ScheduledTransactions);
}

bool CKvApp::newDatabase(const QString& path)
{
    if (m_opening || !closeDatabase())
        return false;
    m_statementAccount.clear();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    bool created = false;
    {
        WaitCursor wait(m_ui);
        created = m_doc.create(absolute.toStdString());
        if (created) {
            // The new-database wizard fills the database here once it is part of the program.
            m_doc.database().accounts.sortAllByName();
            m_doc.ledger().recalculate();
        }
    }
    m_frame->databaseChanged();
    if (!created || !showWindows(absolute))
        return false;
    m_doc.updateViews(nullptr, 0, -1, CKvHint::hintReload);
    return true;
}

bool CKvApp::showWindows(const QString& path)
{
    // Reached only after a successful open or create, so a path that failed does not enter the
    // recent files.
    m_recent.add(path.toStdString());
    m_recent.save(m_settings);
    for (ChildKind kind :
         { ChildKind::AccountSummaries, ChildKind::Graphs, ChildKind::NetWorth, ChildKind::AccountBook })
        m_frame->showChild(kind);
    m_frame->activateChild(ChildKind::AccountBook);
    emit databaseOpened(path);
    return true;
}

bool CKvApp::closeDatabase()
{
    if (!m_doc.isOpen())
        return true;
    // The document is asked while nothing has changed yet, so a refusal leaves the database and
    // its windows as they were.
    if (!m_doc.canClose())
        return false;
    m_frame->closeChildren();
    m_doc.close();
    m_statementAccount.clear();
    m_frame->databaseChanged();
    emit databaseClosed();
    return true;
}

void CKvApp::setViewFont(const FontSetting& font)
{
    // The font being replaced is passed along, so this has to run before m_viewFont changes.
    saveFontSetting(m_settings, "Font", font, m_viewFont);
    m_viewFont = font;
    m_doc.setViewFont(font);
    m_doc.updateViews(nullptr, 0, -1, CKvHint::hintFontChanged);
}

void CKvApp::showPrintSetup(QWidget* parent)
{
    QPageSetupDialog dialog(&printer(), parent);
    dialog.exec();
}

// The printer is made on first use and then kept, so what the set-up dialog changes on it holds
// for later printouts in this run.
QPrinter& CKvApp::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

} // namespace kestrava
