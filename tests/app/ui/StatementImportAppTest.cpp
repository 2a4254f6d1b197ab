// A statement reaches the import: handed over by a second instance, or given with -X at start-up.
#include "AppUiFixture.h"
#include "DialogDriver.h"

#include "app/ui/StatementHandoff.h"
#include "core/AccountTable.h"
#include "core/Database.h"
#include "core/TextUtil.h"
#include "exchange/ui/CImportAccountDlg.h"
#include "exchange/ui/CStatementImportDlg.h"
#include "resources/CommandIds.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <future>

namespace kestrava::test {
namespace {

    // Each test gets a fresh statement file with two records and drives the import through its
    // real dialogs. The counters and lists at the end collect what the dialogs showed, for the
    // checks after the import.
    class StatementImportAppTest : public AppUiFixture
    {
    protected:
        StatementImportAppTest()
        {
            // A debit of 11.11 and a credit of 22.22, with the FITIDs HANDED1 and HANDED2 by which
            // the tests find them again. The temporary stream is closed at the end of the
            // statement, so the file is complete before a test begins.
            std::ofstream(statement) << "OFXHEADER:100\n<OFX>\n<BANKMSGSRSV1>\n<STMTTRNRS>\n<STMTRS>\n<BANKACCTFROM>\n"
                                        "<ACCTID>424242\n<ACCTTYPE>CHECKING\n</BANKACCTFROM>\n<BANKTRANLIST>\n"
                                        "<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20050601\n<TRNAMT>-11.11\n"
                                        "<FITID>HANDED1\n<NAME>Statement shop\n</STMTTRN>\n"
                                        "<STMTTRN>\n<TRNTYPE>CREDIT\n<DTPOSTED>20050602\n<TRNAMT>22.22\n"
                                        "<FITID>HANDED2\n<NAME>Statement refund\n</STMTTRN>\n"
                                        "</BANKTRANLIST>\n</STMTRS>\n</STMTTRNRS>\n</BANKMSGSRSV1>\n</OFX>\n";
        }

        /// Answers the chooser with its preselected account and confirms each record with an expense account.
        DialogDriver::Handler importEverything()
        {
            // Returning true tells the driver that the window was dealt with. Message boxes get
            // false and are left to the driver, which keeps their text. The handler uses the
            // fixture's members, so it must not outlive the test.
            return [this](QWidget& dialog) {
                if (auto* chooser = qobject_cast<CImportAccountDlg*>(&dialog)) {
                    ++choosers;
                    chooser->accept();
                    return true;
                }
                auto* confirm = qobject_cast<CStatementImportDlg*>(&dialog);
                if (!confirm)
                    return false;
                // The same dialog steps through the records: each OK stores one and shows the
                // next, and after the last it closes. Two records take two rounds; the limit of 10
                // stops the loop if a click has no effect.
                for (int guard = 0; guard < 10 && confirm->isVisible(); ++guard) {
                    positions << confirm->findChild<QLabel*>("position")->text();
                    auto* source = confirm->findChild<QComboBox*>("source");
                    source->setCurrentIndex(source->findText(expenseName()));
                    QTest::mouseClick(confirm->findChild<QPushButton*>("okButton"), Qt::LeftButton);
                }
                return true;
            };
        }

        QString expenseName()
        {
            // The first account of type 'E' is used; with none the name is empty.
            for (const AccountRecord* account : app->doc().database().accounts.range())
                if (account->type == 'E')
                    return QString::fromUtf8(account->name);
            return {};
        }

        int importedWithFitid(const char* fitid)
        {
            int n = 0;
            // Adds 1 for each match, so a record imported twice shows up as 2.
            for (const auto& t : app->doc().database().transactions.records())
                n += fieldText(t->fitid) == fitid;
            return n;
        }

        bool sendFromSecondInstance(const QString& path)
        {
            auto sent = std::async(std::launch::async,
                                   [path] { return StatementHandoff::send(path) == StatementHandoff::Sent::Taken; });
            // The running instance answers from this thread, so events are handled until the
            // sender is done.
            while (sent.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
                QCoreApplication::processEvents();
            return sent.get();
        }

        // Set before the constructor body writes to it; dir belongs to the base class and is ready
        // by then.
        std::string statement = dir.file("statement.ofx");
        int choosers = 0;
        QStringList positions;
    };

    TEST_F(StatementImportAppTest, AStatementHandedOverReachesTheImportDialogOfTheRunningInstance)
    {
        startApp({ QString::fromStdString(makeDatabase("home.trn")), {} });
        DialogDriver driver(importEverything());
        EXPECT_TRUE(sendFromSecondInstance(QString::fromStdString(statement)));
        // The sender is answered without waiting for the import to finish, so the test waits for
        // the closing message before it looks at the results.
        QTRY_COMPARE_WITH_TIMEOUT(driver.messages.size(), 1, 10000);
        EXPECT_EQ(driver.messages, QStringList { "2 Transactions imported" });
        EXPECT_EQ(choosers, 1);
        EXPECT_EQ(positions, (QStringList { "1 of 2 Transactions.", "2 of 2 Transactions." }));
        EXPECT_EQ(importedWithFitid("HANDED1"), 1);
        EXPECT_EQ(importedWithFitid("HANDED2"), 1);

        // The same statement again: nothing new, and the bank account is remembered.
        EXPECT_TRUE(sendFromSecondInstance(QString::fromStdString(statement)));
        // The driver keeps earlier messages, so the second import is over when the count reaches
        // 2.
        QTRY_COMPARE_WITH_TIMEOUT(driver.messages.size(), 2, 10000);
        EXPECT_EQ(driver.messages.back(), "0 Transactions imported\n\n2 already imported (same FITID)");
        // Still 1: the account chosen the first time is used again without asking.
        EXPECT_EQ(choosers, 1);
        EXPECT_EQ(importedWithFitid("HANDED1"), 1);
    }

    TEST_F(StatementImportAppTest, AStartWithTheSwitchAndNoRunningInstanceImportsIntoTheMostRecentDatabase)
    {
        const std::string database = makeDatabase("recent.trn");
        // Must be set before the start, as this setting is the only thing that leads the
        // application to the database.
        settings->setString("Most Recent Budget File", "File", database);
        DialogDriver driver(importEverything());
        // The database is left empty and only the statement is given, as -X on the command line
        // would do.
        startApp({ {}, QString::fromStdString(statement) });
        QTRY_COMPARE_WITH_TIMEOUT(driver.messages.size(), 1, 10000);
        EXPECT_EQ(driver.messages, QStringList { "2 Transactions imported" });
        EXPECT_EQ(app->doc().path(), database);
        EXPECT_EQ(importedWithFitid("HANDED1"), 1);
        EXPECT_EQ(importedWithFitid("HANDED2"), 1);
    }

    TEST_F(StatementImportAppTest, TheMenuCommandOpensImportBankingStatement)
    {
        startApp({ QString::fromStdString(makeDatabase("home.trn")), {} });
        QString title;
        // Matches the window by its title, notes it, and presses Import without entering a path,
        // which leads to the error message checked at the end.
        DialogDriver driver([&](QWidget& dialog) {
            if (dialog.windowTitle() != "Import Banking Statement")
                return false;
            title = dialog.windowTitle();
            QTest::mouseClick(dialog.findChild<QPushButton*>("importButton"), Qt::LeftButton);
            return true;
        });
        // File > Import > Import online banking statement...
        QMenu* file = frame().menuBar()->actions().front()->menu();
        ASSERT_NE(file, nullptr);
        // The menu is never really opened here, so the signal is emitted by hand; whatever is
        // prepared on it is then done before the actions are read. The submenu gets the same
        // below.
        emit file->aboutToShow();
        QAction* action = nullptr;
        for (QAction* item : file->actions()) {
            if (item->menu() && item->text() == "&Import") {
                emit item->menu()->aboutToShow();
                // The action's data holds the command id, so the entry is found by command and its
                // text is checked separately.
                for (QAction* sub : item->menu()->actions())
                    if (sub->data().toInt() == cmd::ImportStatement)
                        action = sub;
            }
        }
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), "Import online banking statement...");
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(driver.messages.size(), 1, 10000);
        EXPECT_EQ(title, "Import Banking Statement");
        // An empty path names no file.
        EXPECT_EQ(driver.messages, QStringList { "Error opening ofx file" });
    }

} // namespace
} // namespace kestrava::test
