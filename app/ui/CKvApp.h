#pragma once

#include "app/CKvDoc.h"
#include "app/FontSetting.h"
#include "app/RecentFileList.h"
#include "exchange/StatementImport.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace kestrava {

class CMainFrame;
class Clock;
class LocaleFacilities;
class QtUserInterface;
class SettingsStore;
class PlainTextLabels;
class StatementHandoff;
class StatementFileAssociation;

} // namespace kestrava

class QPrinter;
class QWidget;

namespace kestrava {

/// The application object: the settings, the one document, the main window, the view font, the
/// recent files and the statement path handed over by a second instance.
class CKvApp final : public QObject
{
    Q_OBJECT
public:
    CKvApp(SettingsStore& settings, QtUserInterface& ui, const LocaleFacilities& locale, const Clock& clock);
    ~CKvApp() override;

    /// What the command line asks for.
    struct CommandLine
    {
        QString database; ///< a database path, or empty
        QString statement; ///< the statement file after "-X ", or empty
    };
    static CommandLine parseCommandLine(const QStringList& arguments);

    /// The statement file association offered at start-up once a database is open (none: not offered).
    void setStatementAssociation(std::unique_ptr<StatementFileAssociation> association);

    /// With nothing else to open, start on the demo household database (made on first use).
    void setDemoWhenEmpty(bool on) { m_demoWhenEmpty = on; }
    /// Where the demo database lives: the user's data folder.
    static QString demoDatabasePath();
    /// Makes the demo database when it does not exist yet; false when it cannot be made.
    bool ensureDemoDatabase();
    /// "The statement file PATH was not imported: REASON."
    static std::string notImportedMessage(const QString& path, const std::string& reason);
    /// What the first start on the newly made demo database says, once.
    static std::string demoNotice(const QString& path);

    /// Start-up after the settings root and the time zone are settled: hands a statement to a running
    /// instance (false: this instance should end at once), shows the main window and opens the
    /// database the command line or the settings name.
    bool start(const CommandLine& commandLine);

    /// Closes the open database (after asking it) and opens the one at the path with its windows.
    bool openDatabase(const QString& path);
    /// File New: creates a database at the path and opens it with its windows.
    bool newDatabase(const QString& path);
    /// Asks the document whether it may close, then closes it and its windows.
    bool closeDatabase();

    CKvDoc& doc() { return m_doc; }
    CMainFrame& mainFrame() { return *m_frame; }
    SettingsStore& settings() { return m_settings; }
    QtUserInterface& ui() { return m_ui; }
    RecentFileList& recentFiles() { return m_recent; }
    StatementHandoff* handoff() const { return m_handoff.get(); }

    const FontSetting& viewFont() const { return m_viewFont; }
    /// Replaces the view font, saves it and tells every view.
    void setViewFont(const FontSetting& font);

    /// The statement file handed over or given with "-X" last.
    const QString& pendingStatement() const { return m_pendingStatement; }
    /// Keeps the statement file for import and posts command 1405; files handed over while one waits
    /// (an operation runs, a dialog is open) queue behind it.
    void queueStatement(const QString& path);
    /// The oldest statement file waiting, taken off the queue; false when none waits.
    bool takeQueuedStatement(QString& path);
    bool statementQueued() const { return !m_statementQueue.isEmpty(); }
    /// The bank account of the last statement imported in this run and its database account.
    RememberedStatementAccount& statementAccount() { return m_statementAccount; }

    /// Listens for statement paths from later instances.
    void listenForHandoff();
    /// The printer and page set-up dialog shared by every printout.
    void showPrintSetup(QWidget* parent);
    /// The printer every printout uses, as Print Setup last left it.
    QPrinter& printer();

signals:
    /// Command 1405: the pending statement file should be imported into the open database.
    void statementImportRequested(const QString& path);
    void databaseOpened(const QString& path);
    void databaseClosed();

private:
    SettingsStore& m_settings;
    QtUserInterface& m_ui;
    CKvDoc m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<StatementHandoff> m_handoff;
    RecentFileList m_recent;
    FontSetting m_viewFont;
    QString m_pendingStatement;
    QStringList m_statementQueue;
    RememberedStatementAccount m_statementAccount;
    std::unique_ptr<StatementFileAssociation> m_association;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<PlainTextLabels> m_plainLabels;
    bool showWindows(const QString& path);
    /// After a database opened: reminds about the scheduled transactions due, or creates them.
    /// Opens the database and shows its windows, without the due scheduled transactions.
    bool loadDatabase(const QString& path);
    void handleDueScheduled();
    /// The start-up check of the statement file association.
    void offerAssociation();

    bool m_opening = false;
    bool m_demoWhenEmpty = false;
};

} // namespace kestrava
