/*
 * Tests the settings store, the command line and the handing over of a statement path to a running
 * instance through a local socket. In the handoff tests the application lives in the test's own
 * thread while the sender runs in another thread or process, so the test must keep handling events
 * until the sender has its answer. An accepted path comes out as the statementImportRequested
 * signal. The settings tests share one real store, so each clears it before and after.
 */
#include "AppUiFixture.h"

#include "DialogDriver.h"
#include "app/ui/StatementHandoff.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <future>

#include <sys/stat.h>

namespace kestrava::test {
namespace {

    TEST(QtSettingsStoreTest, LegacySettingsMoveWhenTheirRectIsSet)
    {
        clearSettings();
        {
            // Lives in a block of its own and is synced, so the old settings are on disk and this
            // object is gone before the move reads them.
            QSettings legacy(QSettings::NativeFormat, QSettings::UserScope, "Tamberlin", "Kestrava");
            legacy.setValue("Main Window/Rect", "0001 0002 0300 0400");
            legacy.setValue("Settings/UseCommas", 0);
            legacy.setValue("Recent File List/File1", "/data/home.trn");
            legacy.sync();
        }
        EXPECT_TRUE(QtSettingsStore::moveLegacySettings());
        QtSettingsStore moved;
        EXPECT_EQ(moved.getString("Main Window", "Rect", ""), "0001 0002 0300 0400");
        EXPECT_EQ(moved.getInt("Settings", "UseCommas", 1), 0);
        EXPECT_EQ(moved.getString("Recent File List", "File1", ""), "/data/home.trn");
        // A fresh object reads the old place again: the move must leave neither keys nor the file
        // behind.
        QSettings legacy(QSettings::NativeFormat, QSettings::UserScope, "Tamberlin", "Kestrava");
        EXPECT_TRUE(legacy.allKeys().isEmpty());
        EXPECT_FALSE(QFile::exists(legacy.fileName()));
        clearSettings();
    }

    TEST(QtSettingsStoreTest, LegacySettingsWithAnEmptyRectStay)
    {
        clearSettings();
        {
            QSettings legacy(QSettings::NativeFormat, QSettings::UserScope, "Tamberlin", "Kestrava");
            // The key exists but is empty, which counts as not set. The move is then refused as a
            // whole: UseCommas stays in the old place and does not show up in the new one.
            legacy.setValue("Main Window/Rect", "");
            legacy.setValue("Settings/UseCommas", 0);
            legacy.sync();
        }
        EXPECT_FALSE(QtSettingsStore::moveLegacySettings());
        QSettings legacy(QSettings::NativeFormat, QSettings::UserScope, "Tamberlin", "Kestrava");
        EXPECT_EQ(legacy.value("Settings/UseCommas").toInt(), 0);
        QtSettingsStore current;
        EXPECT_FALSE(current.contains("Settings", "UseCommas"));
        clearSettings();
    }

    TEST(QtSettingsStoreTest, PathsServeAsKeysAndBadValuesGiveDefaults)
    {
        clearSettings();
        QtSettingsStore store;
        // QSettings treats a slash as a group separator, so a file path used as a key is the hard
        // case. Both paths must come back unchanged and not run into each other.
        store.setString("Backups", "/home/me/My Budget.trn", "/media/usb");
        store.setString("Backups", "/home/me/Other.trn", "/tmp");
        EXPECT_EQ(store.getString("Backups", "/home/me/My Budget.trn", ""), "/media/usb");
        EXPECT_EQ(store.getString("Backups", "/home/me/Other.trn", ""), "/tmp");
        // Text that is no number gives the caller's default of 1, not the 0 that a failed
        // conversion would yield.
        store.setString("Settings", "UseCommas", "yes");
        EXPECT_EQ(store.getInt("Settings", "UseCommas", 1), 1);
        // A list of two entries has no single string form. As the key exists, the result is an
        // empty string and not the default; the default is kept for a key that is missing, as the
        // next check shows.
        store.settings().setValue("Settings/PrintFontSize", QStringList { "a", "b" });
        EXPECT_EQ(store.getString("Settings", "PrintFontSize", "Medium"), "");
        EXPECT_EQ(store.getString("Settings", "Missing", "Medium"), "Medium");
        clearSettings();
    }

    TEST(CommandLineTest, DatabasePathOrStatementSwitch)
    {
        struct Case
        {
            QStringList arguments;
            QString database;
            QString statement;
        };
        // Arguments that belong to one path are joined with a space, so "/data/my" and
        // "budget.trn" give "/data/my budget.trn". The switch works in either case, and also when
        // it arrives with its path as a single argument.
        const Case cases[] = {
            { {}, "", "" },
            { { "/data/home.trn" }, "/data/home.trn", "" },
            { { "/data/my", "budget.trn" }, "/data/my budget.trn", "" },
            { { "-X", "/tmp/stmt.ofx" }, "", "/tmp/stmt.ofx" },
            { { "-x", "/tmp/my stmt.qfx" }, "", "/tmp/my stmt.qfx" },
            { { "-x /tmp/stmt.ofx" }, "", "/tmp/stmt.ofx" },
        };
        for (const Case& c : cases) {
            const CKvApp::CommandLine line = CKvApp::parseCommandLine(c.arguments);
            EXPECT_EQ(line.database, c.database) << c.arguments.join(' ').toStdString();
            EXPECT_EQ(line.statement, c.statement) << c.arguments.join(' ').toStdString();
        }
    }

    TEST(StatementHandoffTest, OnlyOneBoundedAbsolutePathIsAccepted)
    {
        QString path;
        EXPECT_TRUE(StatementHandoff::wellFormed("/tmp/statement.ofx", path));
        EXPECT_EQ(path, "/tmp/statement.ofx");
        EXPECT_FALSE(StatementHandoff::wellFormed("", path));
        EXPECT_FALSE(StatementHandoff::wellFormed("relative.ofx", path));
        // The length of 8 is given because a plain literal would end at the zero byte and pass as
        // the valid path "/tmp/a".
        EXPECT_FALSE(StatementHandoff::wellFormed(QByteArray("/tmp/a\0b", 8), path));
        EXPECT_FALSE(StatementHandoff::wellFormed("/tmp/a\nb", path));
        // The bytes ff and fe never occur in UTF-8, so this name cannot be decoded.
        EXPECT_FALSE(StatementHandoff::wellFormed("/tmp/\xff\xfe.ofx", path));
        // The slash plus kMaxPathBytes letters is exactly one byte over the limit.
        EXPECT_FALSE(StatementHandoff::wellFormed("/" + QByteArray(StatementHandoff::kMaxPathBytes, 'a'), path));
    }

    class HandoffTest : public AppUiFixture
    {
    protected:
        /// Sends from another thread, as a second program would, while this one keeps handling events.
        bool sendFromSecondInstance(const QString& path)
        {
            // The sender waits for an answer that this thread's event loop has to give. Calling it
            // directly here would block both sides, so it runs apart while events are handled
            // between waits of 10 ms.
            auto sent = std::async(std::launch::async,
                                   [path] { return StatementHandoff::send(path) == StatementHandoff::Sent::Taken; });
            while (sent.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
                QCoreApplication::processEvents();
            return sent.get();
        }
    };

    TEST_F(HandoffTest, ARunningInstanceWithADatabaseTakesThePath)
    {
        startApp({ QString::fromStdString(makeDatabase("home.trn")), {} });
        ASSERT_NE(app->handoff(), nullptr);
        ASSERT_TRUE(app->handoff()->isListening());
        // The spy must exist before the path is sent, or the signal would be missed.
        QSignalSpy imports(app.get(), &CKvApp::statementImportRequested);
        const QString statement = QString::fromStdString(dir.file("statement.ofx"));
        { // no statement in it: the import ends without a word
            QFile file(statement);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("not a statement\n");
        }
        DialogDriver driver;
        EXPECT_TRUE(sendFromSecondInstance(statement));
        // The sender may have its answer before the signal is emitted, so the count is waited for
        // and not read once.
        QTRY_COMPARE(imports.count(), 1);
        EXPECT_EQ(imports.at(0).at(0).toString(), statement);
        EXPECT_EQ(app->pendingStatement(), statement);
    }

    TEST_F(HandoffTest, APathThatIsNotARegularFileIsRefusedWithoutBeingOpened)
    {
        startApp({ QString::fromStdString(makeDatabase("home.trn")), {} });
        const std::string fifo = dir.file("statement.fifo");
        // Opening a FIFO for reading normally blocks until a writer comes, so an instance that
        // opened it to look would freeze its window.
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        QSignalSpy imports(app.get(), &CKvApp::statementImportRequested);
        // A FIFO, a folder and a name that does not exist: three absolute paths that are well
        // formed but no regular file.
        for (const QString& path : { QString::fromStdString(fifo), QString::fromStdString(dir.path()),
                                     QString::fromStdString(dir.file("missing.ofx")) }) {
            auto sent = std::async(std::launch::async, [path] { return StatementHandoff::send(path); });
            while (sent.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
                QCoreApplication::processEvents();
            // Refused, and not NoInstance: the instance was reached and said no.
            EXPECT_EQ(sent.get(), StatementHandoff::Sent::Refused) << path.toStdString();
        }
        // Gives a late signal time to arrive, so that the count of 0 means something.
        QTest::qWait(50);
        EXPECT_EQ(imports.count(), 0);
        // The window did not wait in the FIFO: a regular statement is still taken.
        const QString statement = QString::fromStdString(dir.file("statement.ofx"));
        // Creates an empty file; the temporary QFile closes it at the end of the statement.
        QFile(statement).open(QIODevice::WriteOnly);
        DialogDriver driver;
        EXPECT_TRUE(sendFromSecondInstance(statement));
    }

    TEST_F(HandoffTest, AConnectionThatNeverEndsItsLineIsDropped)
    {
        startApp({ QString::fromStdString(makeDatabase("home.trn")), {} });
        // Cut to 100 ms so the test need not sit out the normal limit; the wait of 3000 ms below
        // leaves room for a slow machine.
        app->handoff()->setConnectionTimeout(100);
        QLocalSocket silent;
        silent.connectToServer(StatementHandoff::socketPath());
        ASSERT_TRUE(silent.waitForConnected(1000));
        // A message ends with a newline. Without one the instance cannot know that the path is
        // complete, and only the timeout ends the connection.
        silent.write("/tmp/no newline");
        silent.flush();
        ASSERT_TRUE(eventually([&] { return silent.state() == QLocalSocket::UnconnectedState; }, 3000));
    }

    TEST_F(HandoffTest, AnInstanceWithoutADatabaseTakesThePathAndAsksForOne)
    {
        startApp();
        ASSERT_NE(app->handoff(), nullptr);
        QSignalSpy imports(app.get(), &CKvApp::statementImportRequested);
        const QString statement = QString::fromStdString(dir.file("statement.ofx"));
        QFile(statement).open(QIODevice::WriteOnly);
        QStringList questions;
        // Answers only the box with exactly OK and Cancel. For any other window it returns false,
        // so the closing message falls to the driver, which records it in messages.
        DialogDriver driver([&](QWidget& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            if (!box || box->standardButtons() != (QMessageBox::Ok | QMessageBox::Cancel))
                return false;
            questions << box->text();
            box->button(QMessageBox::Cancel)->click();
            return true;
        });
        // A second program hands it over and ends: it does not become an instance of its own.
        QProcess second;
        // Starts the real program. As an instance is already running, it should pass the path on
        // and leave with exit code 0.
        second.start(KESTRAVA_EXE, { "-X", statement });
        ASSERT_TRUE(second.waitForStarted());
        ASSERT_TRUE(eventually([&] { return driver.messages.size() == 1; }, 10000));
        ASSERT_TRUE(eventually([&] { return second.state() == QProcess::NotRunning; }, 10000));
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(imports.count(), 1);
        ASSERT_EQ(questions.size(), 1);
        EXPECT_EQ(questions.front(),
                  "No database is open to import the statement file " + statement
                      + " into.\nPress OK to choose the database, or Cancel to leave the statement unimported.");
        EXPECT_EQ(driver.messages.front(),
                  "The statement file " + statement + " was not imported: no database was opened.");
        EXPECT_FALSE(app->doc().isOpen());
    }

    TEST_F(HandoffTest, ASecondProgramStartedWithTheSwitchHandsOverAndEnds)
    {
        startApp({ QString::fromStdString(makeDatabase("home.trn")), {} });
        QSignalSpy imports(app.get(), &CKvApp::statementImportRequested);
        // The space in the name checks that the path survives the command line and the socket in
        // one piece.
        const QString statement = QString::fromStdString(dir.file("from second.ofx"));
        QFile(statement).open(QIODevice::WriteOnly);
        DialogDriver driver;
        QProcess second;
        second.start(KESTRAVA_EXE, { "-x", statement });
        ASSERT_TRUE(second.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(imports.count(), 1, 10000);
        EXPECT_EQ(imports.at(0).at(0).toString(), statement);
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 10000);
        EXPECT_EQ(second.exitCode(), 0);
    }

    /// The runtime folder of this test for a while.
    class RuntimeFolder
    {
    public:
        // The old value is read in the initialiser, before the body replaces it. The variable
        // belongs to the whole process, so the sender thread sees the new folder too.
        explicit RuntimeFolder(const QString& folder)
            : m_saved(qgetenv("XDG_RUNTIME_DIR"))
        {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
        }
        ~RuntimeFolder() { qputenv("XDG_RUNTIME_DIR", m_saved); }

    private:
        QByteArray m_saved;
    };

    TEST(StatementHandoffSenderTest, NoPathGoesToASocketInAFolderThatIsNotPrivatelyTheUsers)
    {
        TempDir dir;
        const QString open = QString::fromStdString(dir.file("open"));
        const QString real = QString::fromStdString(dir.file("real"));
        const QString link = QString::fromStdString(dir.file("link"));
        for (const QString& folder : { open, real })
            ASSERT_TRUE(QDir().mkpath(folder));
        // Modes are set outright because mkpath depends on the umask. The open folder can be read
        // by others, while the real one is private, so the path through the link can be turned
        // down only for being a link.
        ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0700), 0);
        ASSERT_TRUE(QFile::link(real, link));
        for (const QString& folder : { open, link }) {
            RuntimeFolder runtime(folder);
            // Someone listens there, as another user who made the folder first would.
            QLocalServer listener;
            // The listener really works, so NoInstance below cannot come from nobody being there.
            ASSERT_TRUE(listener.listen(StatementHandoff::socketPath()));
            QByteArray told;
            QObject::connect(&listener, &QLocalServer::newConnection, [&] {
                if (QLocalSocket* s = listener.nextPendingConnection())
                    QObject::connect(s, &QLocalSocket::readyRead, [&told, s] { told += s->readAll(); });
            });
            auto sent = std::async(std::launch::async, [] { return StatementHandoff::send("/home/me/bank.ofx", 300); });
            while (sent.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
                QCoreApplication::processEvents();
            EXPECT_EQ(sent.get(), StatementHandoff::Sent::NoInstance) << folder.toStdString();
            // Any bytes already sent get a moment to arrive before told is checked; the path must
            // not have left the sender at all.
            QTest::qWait(20);
            EXPECT_TRUE(told.isEmpty()) << folder.toStdString();
        }
    }

    TEST_F(HandoffTest, AStaleSocketIsReplaced)
    {
        const QString socket = StatementHandoff::socketPath();
        {
            QFile stale(socket);
            // A plain file occupies the socket's path. Listening on a path that already exists
            // fails on Unix, so start-up has to clear it away first.
            ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        }
        startApp();
        ASSERT_NE(app->handoff(), nullptr);
        EXPECT_TRUE(app->handoff()->isListening());
    }

} // namespace
} // namespace kestrava::test
