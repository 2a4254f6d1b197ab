#include "AppUiFixture.h"

#include "DialogDriver.h"
#include "app/ui/StatementHandoff.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <future>

namespace kestrava::test {
namespace {

    TEST(QtSettingsStoreTest, LegacySettingsMoveWhenTheirRectIsSet)
    {
        clearSettings();
        {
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
        store.setString("Backups", "/home/me/My Budget.trn", "/media/usb");
        store.setString("Backups", "/home/me/Other.trn", "/tmp");
        EXPECT_EQ(store.getString("Backups", "/home/me/My Budget.trn", ""), "/media/usb");
        EXPECT_EQ(store.getString("Backups", "/home/me/Other.trn", ""), "/tmp");
        store.setString("Settings", "UseCommas", "yes");
        EXPECT_EQ(store.getInt("Settings", "UseCommas", 1), 1);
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
        EXPECT_FALSE(StatementHandoff::wellFormed(QByteArray("/tmp/a\0b", 8), path));
        EXPECT_FALSE(StatementHandoff::wellFormed("/tmp/a\nb", path));
        EXPECT_FALSE(StatementHandoff::wellFormed("/tmp/\xff\xfe.ofx", path));
        EXPECT_FALSE(StatementHandoff::wellFormed("/" + QByteArray(StatementHandoff::kMaxPathBytes, 'a'), path));
    }

    class HandoffTest : public AppUiFixture
    {
    protected:
        /// Sends from another thread, as a second program would, while this one keeps handling events.
        bool sendFromSecondInstance(const QString& path)
        {
            auto sent = std::async(std::launch::async, [path] { return StatementHandoff::send(path); });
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
        QSignalSpy imports(app.get(), &CKvApp::statementImportRequested);
        DialogDriver driver; // the path names no file: "Error opening ofx file"
        EXPECT_TRUE(sendFromSecondInstance("/tmp/statement.ofx"));
        QTRY_COMPARE(imports.count(), 1);
        EXPECT_EQ(imports.at(0).at(0).toString(), "/tmp/statement.ofx");
        EXPECT_EQ(app->pendingStatement(), "/tmp/statement.ofx");
    }

    TEST_F(HandoffTest, AnInstanceWithoutADatabaseDeclines)
    {
        startApp();
        ASSERT_NE(app->handoff(), nullptr);
        QSignalSpy imports(app.get(), &CKvApp::statementImportRequested);
        EXPECT_FALSE(sendFromSecondInstance("/tmp/statement.ofx"));
        QTest::qWait(50);
        EXPECT_EQ(imports.count(), 0);
    }

    TEST_F(HandoffTest, ASecondProgramStartedWithTheSwitchHandsOverAndEnds)
    {
        startApp({ QString::fromStdString(makeDatabase("home.trn")), {} });
        QSignalSpy imports(app.get(), &CKvApp::statementImportRequested);
        DialogDriver driver;
        QProcess second;
        second.start(KESTRAVA_EXE, { "-x", "/tmp/from second.ofx" });
        ASSERT_TRUE(second.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(imports.count(), 1, 10000);
        EXPECT_EQ(imports.at(0).at(0).toString(), "/tmp/from second.ofx");
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 10000);
        EXPECT_EQ(second.exitCode(), 0);
    }

    TEST_F(HandoffTest, AStaleSocketIsReplaced)
    {
        const QString socket = StatementHandoff::socketPath();
        {
            QFile stale(socket);
            ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        }
        startApp();
        ASSERT_NE(app->handoff(), nullptr);
        EXPECT_TRUE(app->handoff()->isListening());
    }

} // namespace
} // namespace kestrava::test
