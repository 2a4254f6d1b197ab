// One operation at a time: while an import or a purge runs, a second press of its button, Enter and a
// statement handed over by a second program do not start a second change inside it; Cancel stops it.
#include "AppUiFixture.h"
#include "DialogDriver.h"
#include "MenuDoor.h"

#include "app/ui/CMergeDlg.h"
#include "app/ui/CPurgeDlg.h"
#include "app/ui/StatementHandoff.h"
#include "budget/ui/CConfirmTrnDlg.h"
#include "core/AccountTable.h"
#include "core/Database.h"
#include "core/Ledger.h"
#include "core/TextUtil.h"
#include "exchange/ui/CImportAccountDlg.h"
#include "exchange/ui/CImportQifDlg.h"
#include "exchange/ui/CStatementImportDlg.h"
#include "resources/CommandIds.h"
#include "storage/DatabaseCheck.h"
#include "storage/DatabaseFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <fstream>
#include <map>

namespace kestrava::test {
namespace {

    // Interferes with long operations while they run: by a second button press, a key, a cancel,
    // or a second copy of the program handing over a statement. A test installs its hooks first
    // and then chooses a menu command, which blocks in a modal dialog until the operation is over.
    // whenBusy gets inside the operation through the frame's busy signal, a DialogDriver answers
    // dialogs through answerStatement and collects message texts, and the tests then wait for the
    // queued statement to come in. Counters in the fixture record what was answered, and many
    // tests end in expectConsistent.
    const char* const kQifFile = KESTRAVA_SOURCE_DIR "/tests/data/exchange/qif/gnucash__Money95bank_fr.qif";
    /// The records that file gives with its dates read as MM/dd/yy.
    constexpr int kQifRecords = 142;

    class BusyOperationsTest : public AppUiFixture
    {
    protected:
        // Writes a statement with two records, a debit of 11.11 with the FITID HANDED1 and a
        // credit of 22.22 with HANDED2, and then starts the program on a new database. The stream
        // is a temporary, so the file is flushed and closed before anything reads it.
        BusyOperationsTest()
        {
            std::ofstream(statement) << "OFXHEADER:100\n<OFX>\n<BANKMSGSRSV1>\n<STMTTRNRS>\n<STMTRS>\n<BANKACCTFROM>\n"
                                        "<ACCTID>424242\n<ACCTTYPE>CHECKING\n</BANKACCTFROM>\n<BANKTRANLIST>\n"
                                        "<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20050601\n<TRNAMT>-11.11\n"
                                        "<FITID>HANDED1\n<NAME>Statement shop\n</STMTTRN>\n"
                                        "<STMTTRN>\n<TRNTYPE>CREDIT\n<DTPOSTED>20050602\n<TRNAMT>22.22\n"
                                        "<FITID>HANDED2\n<NAME>Statement refund\n</STMTTRN>\n"
                                        "</BANKTRANLIST>\n</STMTRS>\n</STMTTRNRS>\n</BANKMSGSRSV1>\n</OFX>\n";
            path = makeDatabase("home.trn");
            startApp({ QString::fromStdString(path), {} });
        }

        ~BusyOperationsTest() override
        {
            // A failed assertion can end the hand-over while the second program still runs; it is
            // killed and waited for before the QProcess member is destroyed.
            if (second.state() != QProcess::NotRunning) {
                second.kill();
                second.waitForFinished();
            }
        }

        int transactionCount() { return int(app->doc().database().transactions.size()); }

        // Counts the undeleted records with this FITID, so 1 means imported once, 0 not at all and
        // 2 a duplicate.
        int importedWithFitid(const char* fitid)
        {
            int n = 0;
            for (const auto& t : app->doc().database().transactions.records())
                n += !t->deleted && fieldText(t->fitid) == fitid;
            return n;
        }

        /// The balances shown agree with a full Recalculate, and `check` finds nothing wrong on disk.
        void expectConsistent()
        {
            std::map<int, double> shown;
            // Cents are compared, since sums of doubles can differ in the last bits when they are
            // added in another order.
            for (const AccountRecord* account : app->doc().database().accounts.all())
                shown[account->acc_no] = Formats::roundToCents(account->balance);
            app->doc().ledger().recalculate(true);
            for (const AccountRecord* account : app->doc().database().accounts.all())
                EXPECT_EQ(shown[account->acc_no], Formats::roundToCents(account->balance)) << fieldText(account->name);
            // The check works on the files by path, so the database is closed for it and opened
            // again for the test's next steps.
            ASSERT_TRUE(app->closeDatabase());
            FakeUserInterface quiet;
            DatabaseCheckReport report;
            EXPECT_TRUE(checkDatabase(path, quiet, report));
            EXPECT_TRUE(report.clean()) << (report.problems.empty() ? "" : report.problems.front());
            ASSERT_TRUE(app->openDatabase(QString::fromStdString(path)));
        }

        /// Runs the action once, when the next long operation begins (inside it).
        void whenBusy(std::function<void()> action)
        {
            // The slot must disconnect itself, but its connection exists only once connect has
            // returned, hence the shared holder filled in afterwards. No context object is given,
            // so the slot runs directly inside the signal, in the middle of the operation.
            auto connection = std::make_shared<QMetaObject::Connection>();
            *connection = QObject::connect(&frame(), &CMainFrame::busyStateChanged, [connection, action](bool busy) {
                if (!busy)
                    return;
                // Disconnected before the action, because the action may run events in which the
                // busy signal comes again.
                QObject::disconnect(*connection);
                action();
            });
        }

        /// A second program started with "-X" hands the statement over; returns once this one has it
        /// (its events run meanwhile, inside the operation under way) and the second has ended.
        void handOverFromSecondProgram()
        {
            QSignalSpy received(app->handoff(), &StatementHandoff::received);
            second.start(KESTRAVA_EXE, { "-X", QString::fromStdString(statement) });
            ASSERT_TRUE(second.waitForStarted());
            // The wait runs this program's event loop for up to ten seconds, which lets it take
            // the statement while the caller still sits inside an operation.
            ASSERT_TRUE(received.wait(10000));
            // Polled with qWait so that events go on here too; a blocking wait for the process
            // would stop them.
            while (second.state() != QProcess::NotRunning)
                QTest::qWait(10);
            EXPECT_EQ(second.exitCode(), 0);
            // Reached only when the assertions above held, because a failed ASSERT returns from
            // this function but not from the test.
            ++handedOver;
        }

        QString expenseName()
        {
            for (const AccountRecord* account : app->doc().database().accounts.range())
                if (account->type == 'E')
                    return QString::fromUtf8(account->name);
            return {};
        }

        /// The chooser takes its preselected account; each statement record is confirmed with an expense.
        bool answerStatement(QWidget& dialog)
        {
            if (auto* chooser = qobject_cast<CImportAccountDlg*>(&dialog)) {
                ++choosers;
                if (chooser->selectedName().isEmpty())
                    chooser->list()->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
                chooser->accept();
                return true;
            }
            if (auto* question = qobject_cast<CConfirmTrnDlg*>(&dialog)) {
                // A QIF record without a category goes to an expense account.
                ConfirmValues values = question->values();
                // Only the source account is replaced; the other values go back as the dialog gave
                // them. The lookup needs an expense account in the database.
                values.src_acc
                    = std::int16_t(app->doc().database().accounts.byName(expenseName().toStdString())->acc_no);
                question->setValues(values);
                question->accept();
                ++qifQuestions;
                return true;
            }
            auto* confirm = qobject_cast<CStatementImportDlg*>(&dialog);
            if (!confirm)
                return false;
            // Counts dialogs, not records, and does so before the hook runs, so a hook that reads
            // the counter during the first statement sees 1.
            ++confirmations;
            // The hook is emptied before it is called, so a dialog answered while it runs does not
            // start it again.
            if (onConfirm)
                std::exchange(onConfirm, {})();
            // One OK takes one record, so the statement's two records need two passes before the
            // dialog closes. The limit of 10 ends the loop if OK does not get through.
            for (int guard = 0; guard < 10 && confirm->isVisible(); ++guard) {
                auto* source = confirm->findChild<QComboBox*>("source");
                source->setCurrentIndex(source->findText(expenseName()));
                QTest::mouseClick(confirm->findChild<QPushButton*>("okButton"), Qt::LeftButton);
            }
            return true;
        }

        /// Starts File > Import > QIF file on the corpus file; `running` runs inside the import.
        void importQif(std::function<void(CImportQifDlg&)> running)
        {
            // Both hooks must be in place before what sets them off: this one before the menu
            // command blocks in the dialog, and the busy hook before the import button is pressed.
            whenModalShows<CImportQifDlg>([this, running](CImportQifDlg* dialog) {
                dialog->fileEdit()->setText(kQifFile);
                dialog->dateFormatCombo()->setCurrentText("MM/dd/yy");
                whenBusy([dialog, running] { running(*dialog); });
                QTest::mouseClick(dialog->findChild<QPushButton*>("importButton"), Qt::LeftButton);
                // The click returns once the import has ended, so this tells whether the dialog
                // closed itself.
                qifDialogOpen = dialog->isVisible();
                // Left open, the dialog would keep the menu call below from returning.
                if (dialog->isVisible())
                    dialog->reject();
            });
            ASSERT_TRUE(chooseMenu(frame(), cmd::ImportQif));
        }

        std::string path;
        // Set from the base class's folder before the constructor body runs, which writes the file
        // there.
        std::string statement = dir.file("statement.ofx");
        QProcess second;
        int handedOver = 0;
        int choosers = 0;
        int confirmations = 0;
        int qifQuestions = 0;
        bool qifDialogOpen = false;
        // Runs once, inside the next statement confirmation and before its first record is
        // confirmed.
        std::function<void()> onConfirm;
    };

    TEST_F(BusyOperationsTest, ASecondImportPressEnterAndAHandOffDuringTheQifImportDoNotStartASecondImport)
    {
        // The file's records are of 1995: the accounts are open from before.
        for (AccountRecord* account : app->doc().database().accounts.all()) {
            account->open_date = gmtDate(1990, 1, 1);
            ASSERT_TRUE(app->doc().session().files().writeAccount(*account));
        }
        bool refusedWhileBusy = false;
        DialogDriver driver([this](QWidget& dialog) { return answerStatement(dialog); });
        importQif([&](CImportQifDlg& dialog) {
            // These reach the dialog from the import's own event handling, as the user's would.
            QTimer::singleShot(0, &dialog, [&dialog] {
                QTest::mouseClick(dialog.findChild<QPushButton*>("importButton"), Qt::LeftButton);
                QTest::keyClick(&dialog, Qt::Key_Return);
            });
            // Sampled inside the operation, where the document refuses changes and both menu
            // commands are disabled. The flag starts as false, so the later check also fails if
            // this hook did not run.
            refusedWhileBusy = !app->doc().canChange() && !menuAction(frame(), cmd::Purge)->isEnabled()
                && !menuAction(frame(), cmd::ImportQif)->isEnabled();
            handOverFromSecondProgram();
        });
        // HANDED2 is the statement's last record, so once it is in, the waiting statement has been
        // worked through.
        ASSERT_TRUE(eventually([&] { return importedWithFitid("HANDED2") == 1; }));
        EXPECT_TRUE(refusedWhileBusy);
        EXPECT_FALSE(qifDialogOpen); // the import succeeded and closed it
        const QStringList summaries = driver.messages.filter("transactions imported.");
        // A second import started by the extra click or by Enter would give a second summary, and
        // 24 instead of the twelve payments counted below.
        ASSERT_EQ(summaries.size(), 1);
        EXPECT_TRUE(summaries.front().startsWith(QString("%1 transactions imported.").arg(kQifRecords)));
        EXPECT_EQ(driver.messages.back(), "2 Transactions imported");
        int canal = 0; // the file pays Canal Satellite twelve times
        for (const auto& t : app->doc().database().transactions.records())
            canal += !t->deleted && fieldText(t->item) == "Canal Satellite";
        EXPECT_EQ(canal, 12);
        EXPECT_EQ(importedWithFitid("HANDED1"), 1);
        EXPECT_EQ(choosers, 2); // the QIF section's account and the statement's, one each
        // rfind from position 0 can match at the start alone, so this asks whether a name begins
        // with .Missing.
        for (const AccountRecord* account : app->doc().database().accounts.all())
            EXPECT_FALSE(fieldText(account->name).rfind(".Missing", 0) == 0) << fieldText(account->name);
        expectConsistent();
    }

    TEST_F(BusyOperationsTest, CancelAndEscapeStopTheQifImportAtOnceAndCloseTheDialog)
    {
        // Three ways to stop: the dialog's Cancel button, Escape in the dialog and the main
        // window's own cancel button.
        const std::function<void(CImportQifDlg&)> stops[] = {
            [](CImportQifDlg& dialog) {
                QTest::mouseClick(dialog.findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
            },
            [](CImportQifDlg& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
            [this](CImportQifDlg&) { QTest::mouseClick(frame().cancelButton(), Qt::LeftButton); },
        };
        for (const auto& stop : stops) {
            // Taken anew for each round, as a cancelled import may leave records behind; the check
            // below asks only for fewer than 142 new ones.
            const int before = transactionCount();
            // A new driver per round starts with an empty message list, so the wait for exactly
            // one message works in each.
            DialogDriver driver;
            importQif([&](CImportQifDlg& dialog) {
                EXPECT_TRUE(frame().cancelButton()->isVisible());
                // Posted, not called, so that the stop arrives through the import's event handling
                // and not from within the busy signal.
                QTimer::singleShot(0, &dialog, [&dialog, &stop] { stop(dialog); });
            });
            ASSERT_TRUE(eventually([&] { return driver.messages.size() == 1; }));
            EXPECT_TRUE(driver.messages.front().startsWith("The QIF import was cancelled.\n\n"))
                << driver.messages.front().toStdString();
            EXPECT_FALSE(qifDialogOpen);
            EXPECT_LT(transactionCount(), before + kQifRecords);
            EXPECT_FALSE(frame().cancelButton()->isVisible());
            expectConsistent();
        }
    }

    TEST_F(BusyOperationsTest, AStatementHandedOverDuringAPurgeIsImportedAfterItIntoThePurgedDatabase)
    {
        DatabaseFiles& files = app->doc().session().files();
        // A purge complains about unreconciled transactions before its date, so those before 2005
        // are marked reconciled, in memory and on disk. The ledger is then recalculated with the
        // changed flags.
        for (TransactionRecord* t : app->doc().database().transactions.records())
            if (t->date < gmtDate(2005, 1, 1) && !t->reconciled) {
                t->reconciled = 1;
                ASSERT_TRUE(files.writeTransaction(*t));
            }
        app->doc().ledger().recalculate(true);
        // Starts at -1, so the 0 expected below shows both that the hook ran and that no statement
        // was confirmed inside the purge.
        int inPurge = -1;
        DialogDriver driver([this](QWidget& dialog) { return answerStatement(dialog); });
        whenModalShows<CPurgeDlg>([&](CPurgeDlg* dialog) {
            dialog->dateEdit()->setDate(QDate(2005, 1, 1));
            whenBusy([&] {
                handOverFromSecondProgram();
                inPurge = confirmations;
            });
            dialog->findChild<QPushButton*>("purgeButton")->click();
        });
        ASSERT_TRUE(chooseMenu(frame(), cmd::Purge));
        ASSERT_TRUE(eventually([&] { return importedWithFitid("HANDED2") == 1; }));
        EXPECT_EQ(inPurge, 0);
        ASSERT_EQ(handedOver, 1);
        EXPECT_TRUE(driver.messages.filter("Purge Complete.").size() == 1) << driver.messages.join('|').toStdString();
        EXPECT_EQ(driver.messages.back(), "2 Transactions imported");
        // What is left is either deleted or dated 2005 or later; the handed-over records are of
        // June 2005 and pass.
        for (const TransactionRecord* t : app->doc().database().transactions.records())
            EXPECT_TRUE(t->deleted || t->date >= gmtDate(2005, 1, 1));
        expectConsistent();
    }

    TEST_F(BusyOperationsTest, AStatementHandedOverWhileAStatementIsConfirmedWaitsForItsTurn)
    {
        int confirmationsBefore = -1;
        onConfirm = [&] {
            handOverFromSecondProgram();
            // Leaves time for a nested import to show itself before the counter is read.
            QTest::qWait(100);
            confirmationsBefore = confirmations;
        };
        DialogDriver driver([this](QWidget& dialog) { return answerStatement(dialog); });
        app->queueStatement(QString::fromStdString(statement));
        ASSERT_TRUE(eventually([&] { return driver.messages.size() == 2; }));
        EXPECT_EQ(confirmationsBefore, 1); // nothing nested inside the first import
        ASSERT_EQ(driver.messages.size(), 2);
        EXPECT_EQ(driver.messages.front(), "2 Transactions imported");
        // Both records are in already, so the second pass over the same file adds none and, with
        // one chooser in total, takes its account without asking.
        EXPECT_TRUE(driver.messages.back().startsWith("0 Transactions imported"))
            << driver.messages.back().toStdString();
        EXPECT_EQ(choosers, 1);
        EXPECT_EQ(importedWithFitid("HANDED1"), 1);
        EXPECT_EQ(importedWithFitid("HANDED2"), 1);
        expectConsistent();
    }

    // Runs a purge, an optimize and a backup in turn and cancels each from the main window while a
    // statement waits. The merge has its own test below.
    TEST_F(BusyOperationsTest, TheStatusBarCancelUndoesAPurgeAMergeAnOptimizeAndABackupAndAHandOffWaitsForEach)
    {
        DatabaseFiles& files = app->doc().session().files();
        for (TransactionRecord* t : app->doc().database().transactions.records())
            if (t->date < gmtDate(2005, 1, 1) && !t->reconciled) {
                t->reconciled = 1;
                ASSERT_TRUE(files.writeTransaction(*t));
            }
        app->doc().ledger().recalculate(true);
        const std::string backup = dir.file("backup.trn");
        struct Operation
        {
            int command;
            std::function<void()> start; ///< fills in and presses the dialog's button
            QString said;
        };
        // Needs an open modal dialog, because the button is looked up by object name in the active
        // one.
        const auto press = [](const char* name) {
            QTest::mouseClick(QApplication::activeModalWidget()->findChild<QPushButton*>(name), Qt::LeftButton);
        };
        // The purge must stay first, because the count check below expects the statement's two new
        // records in its round alone.
        const Operation operations[] = {
            { cmd::Purge,
              [&] {
                  QApplication::activeModalWidget()->findChild<QDateEdit*>("purgeDate")->setDate(QDate(2005, 1, 1));
                  press("purgeButton");
              },
              "Purge cancelled.\nNothing was changed: the database and its history files are as they were." },
            { cmd::Optimize, [&] { press("optimizeButton"); },
              "Optimize cancelled. The database files are as they were." },
            { cmd::Backup,
              [&] {
                  QApplication::activeModalWidget()
                      ->findChild<QLineEdit*>("backupPath")
                      ->setText(QString::fromStdString(backup));
                  press("okButton");
              },
              QString::fromStdString("Backup cancelled. The files at " + backup + " are as they were before.") },
        };
        for (const Operation& operation : operations) {
            SCOPED_TRACE(operation.command);
            const int before = transactionCount();
            std::map<int, double> balances;
            for (const AccountRecord* account : app->doc().database().accounts.all())
                balances[account->acc_no] = Formats::roundToCents(account->balance);
            DialogDriver driver([this](QWidget& dialog) { return answerStatement(dialog); });
            const std::function<void()> start = operation.start;
            // Queued before the menu command, which blocks in the dialog; the timer then fills the
            // dialog in from its event loop.
            QTimer::singleShot(0, [start] { start(); });
            // The statement is handed over first and the cancel posted after it, so the statement
            // is already waiting when the operation stops.
            whenBusy([this] {
                handOverFromSecondProgram();
                QTimer::singleShot(0, [this] { QTest::mouseClick(frame().cancelButton(), Qt::LeftButton); });
            });
            ASSERT_TRUE(chooseMenu(frame(), operation.command));
            ASSERT_TRUE(eventually([&] { return driver.messages.filter("Transactions imported").size() == 1; }))
                << driver.messages.join("|").toStdString();
            EXPECT_TRUE(driver.messages.contains(operation.said)) << driver.messages.join('|').toStdString();
            EXPECT_TRUE(driver.messages.filter("Backup Failed").isEmpty());
            EXPECT_EQ(importedWithFitid("HANDED1"), 1);
            // With n records at the start, the purge round ends with n + 2, and the optimize and
            // backup rounds both start and end with n + 2, since the statement's records are known
            // by then.
            const int statementRecords = operation.command == cmd::Purge ? 2 : 0;
            EXPECT_EQ(transactionCount(), before + statementRecords);
            // Balances are compared only in rounds where the statement added nothing, as its
            // -11.11 and 22.22 would move them.
            if (statementRecords == 0) {
                for (const AccountRecord* account : app->doc().database().accounts.all())
                    EXPECT_EQ(balances[account->acc_no], Formats::roundToCents(account->balance));
            }
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(backup)));
            expectConsistent();
        }
    }

    TEST_F(BusyOperationsTest, ACancelledStatementImportKeepsTheConfirmedRecordsAndThenTakesTheStatementWaiting)
    {
        bool cancelledOnce = false;
        DialogDriver driver([&](QWidget& dialog) {
            auto* confirm = qobject_cast<CStatementImportDlg*>(&dialog);
            // The first statement dialog alone is handled here; others, the waiting statement's
            // among them, go to the common answers.
            if (!confirm || cancelledOnce)
                return answerStatement(dialog);
            // Set before the hand-over, which runs events and could bring the driver back here.
            cancelledOnce = true;
            handOverFromSecondProgram();
            auto* source = confirm->findChild<QComboBox*>("source");
            source->setCurrentIndex(source->findText(expenseName()));
            QTest::mouseClick(confirm->findChild<QPushButton*>("okButton"), Qt::LeftButton);
            // Cancel, answered OK by the driver: the first record stays, the second is not imported.
            QTimer::singleShot(0, confirm, [confirm] {
                QTest::mouseClick(confirm->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
            });
            return true;
        });
        app->queueStatement(QString::fromStdString(statement));
        // The cancel question says "have been imported", so this filter does not match it and
        // waits for the later statement's summary.
        ASSERT_TRUE(eventually([&] { return driver.messages.filter("Transactions imported").size() == 1; }))
            << driver.messages.join("|").toStdString();
        EXPECT_EQ(driver.messages.front(),
                  "Are you sure you want to cancel importing the remaining transactions.\n\n"
                  "1 Transactions have been imported.");
        // The same statement handed over meanwhile: its first record is known, the second comes now.
        EXPECT_TRUE(driver.messages.back().startsWith("1 Transactions imported"))
            << driver.messages.back().toStdString();
        EXPECT_EQ(importedWithFitid("HANDED1"), 1);
        EXPECT_EQ(importedWithFitid("HANDED2"), 1);
        expectConsistent();
    }

    TEST_F(BusyOperationsTest, TheStatusBarCancelUndoesAMerge)
    {
        DatabaseFiles& files = app->doc().session().files();
        for (TransactionRecord* t : app->doc().database().transactions.records())
            if (t->date < gmtDate(2005, 1, 1) && !t->reconciled) {
                t->reconciled = 1;
                ASSERT_TRUE(files.writeTransaction(*t));
            }
        app->doc().ledger().recalculate(true);
        {
            // A purge runs to its end first, to give the merge some history to bring back. Its
            // driver ends with the block, which keeps its messages apart from those of the merge.
            DialogDriver driver;
            whenModalShows<CPurgeDlg>([&](CPurgeDlg* dialog) {
                dialog->dateEdit()->setDate(QDate(2005, 1, 1));
                dialog->findChild<QPushButton*>("purgeButton")->click();
            });
            ASSERT_TRUE(chooseMenu(frame(), cmd::Purge));
            ASSERT_EQ(driver.messages.filter("Purge Complete.").size(), 1);
        }
        const int before = transactionCount();
        const DateValue purgedBefore = app->doc().database().purged_before;
        DialogDriver driver;
        whenModalShows<CMergeDlg>([&](CMergeDlg* dialog) {
            dialog->yearEdit()->setValue(2004);
            whenBusy([this] {
                QTimer::singleShot(0, [this] { QTest::mouseClick(frame().cancelButton(), Qt::LeftButton); });
            });
            dialog->findChild<QPushButton*>("mergeButton")->click();
        });
        ASSERT_TRUE(chooseMenu(frame(), cmd::Merge));
        EXPECT_TRUE(driver.messages.contains(
            "Merge cancelled. Nothing was changed: the database and its history files are as they were."))
            << driver.messages.join('|').toStdString();
        EXPECT_EQ(transactionCount(), before);
        EXPECT_EQ(app->doc().database().purged_before, purgedBefore);
        expectConsistent();
    }

    TEST_F(BusyOperationsTest, AnAccountNamedAsALinkShowsAsTextInMessagesAndLabels)
    {
        // Qt labels and message boxes guess their text format by default and would render this
        // name as a link; the test wants the raw characters.
        const char* const link = "<a href=//e.il>CLICK</a>";
        AccountRecord* checking = nullptr;
        for (AccountRecord* account : app->doc().database().accounts.all())
            if (account->type == 'C' && !checking)
                checking = account;
        ASSERT_NE(checking, nullptr);
        setField(checking->name, link);
        DatabaseFiles& files = app->doc().session().files();
        ASSERT_TRUE(files.writeAccount(*checking));
        // Only that account has unreconciled transactions before the purge date.
        for (TransactionRecord* t : app->doc().database().transactions.records())
            if (t->date < gmtDate(2005, 1, 1)) {
                t->reconciled = t->acc != checking->acc_no;
                ASSERT_TRUE(files.writeTransaction(*t));
            }
        app->doc().ledger().recalculate(true);
        QStringList shown;
        // Starts true and can only fall to false, so it means something only if dialogs came up;
        // the account message and the label text checked at the end show that they did.
        bool allPlain = true;
        DialogDriver driver([&](QWidget& dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(&dialog))
                allPlain = allPlain && box->textFormat() == Qt::PlainText;
            if (auto* confirm = qobject_cast<CStatementImportDlg*>(&dialog)) {
                auto* target = confirm->findChild<QLabel*>("target");
                shown << target->text();
                allPlain = allPlain && target->textFormat() == Qt::PlainText;
            }
            if (auto* chooser = qobject_cast<CImportAccountDlg*>(&dialog)) {
                const auto items = chooser->list()->findItems(link, Qt::MatchExactly);
                // Selected first, so that answerStatement finds a selection and keeps this
                // account.
                if (!items.isEmpty())
                    chooser->list()->setCurrentItem(items.front(), QItemSelectionModel::ClearAndSelect);
            }
            return answerStatement(dialog);
        });
        // A purge over unreconciled transactions of that account names it.
        whenModalShows<CPurgeDlg>([&](CPurgeDlg* dialog) {
            dialog->dateEdit()->setDate(QDate(2005, 1, 1));
            dialog->findChild<QPushButton*>("purgeButton")->click();
        });
        ASSERT_TRUE(chooseMenu(frame(), cmd::Purge));
        app->queueStatement(QString::fromStdString(statement));
        ASSERT_TRUE(eventually([&] { return driver.messages.filter("Transactions imported").size() == 1; }))
            << driver.messages.join("|").toStdString();
        EXPECT_TRUE(driver.messages.filter(QString("Account '%1' has").arg(link)).size() == 1)
            << driver.messages.join('|').toStdString();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.front(), link);
        EXPECT_TRUE(allPlain);
    }

    // Does not start the program in a constructor, so its test can set up a first start by hand.
    class BusyStartTest : public AppUiFixture
    {
    };

    TEST_F(BusyOperationsTest, AStatementHandedOverWithNoDatabaseOpenGoesIntoTheDatabaseChosen)
    {
        ASSERT_TRUE(app->closeDatabase());
        QString asked;
        DialogDriver driver([&](QWidget& dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                asked = files->windowTitle();
                // Typed into the file name field and confirmed, as the user does.
                files->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(path));
                // accept is protected in QFileDialog, so it is invoked by name through the
                // meta-object.
                QMetaObject::invokeMethod(files, "accept");
                return true;
            }
            return answerStatement(dialog);
        });
        handOverFromSecondProgram();
        ASSERT_TRUE(eventually([&] { return driver.messages.filter("Transactions imported").size() == 1; }))
            << driver.messages.join("|").toStdString();
        EXPECT_EQ(asked, "Open database for the statement");
        EXPECT_EQ(app->doc().path(), path);
        EXPECT_EQ(driver.messages.back(), "2 Transactions imported");
        EXPECT_EQ(importedWithFitid("HANDED1"), 1);
        EXPECT_EQ(importedWithFitid("HANDED2"), 1);
        expectConsistent();
    }

    TEST_F(BusyStartTest, AStatementGivenAtAFreshStartAsksForADatabaseInsteadOfUsingTheDemo)
    {
        const std::string statement = dir.file("bank.ofx");
        // The header alone is enough, as the test declines to choose a database before any record
        // is needed.
        std::ofstream(statement) << "OFXHEADER:100\n";
        QStringList questions;
        DialogDriver driver([&](QWidget& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            // Only a box that offers Cancel is taken as the question and refused; other boxes are
            // left to the driver, so the closing message lands in driver.messages.
            if (!box || !box->button(QMessageBox::Cancel))
                return false;
            questions << box->text();
            box->button(QMessageBox::Cancel)->click();
            return true;
        });
        app = std::make_unique<CKvApp>(*settings, ui, locale, clock);
        // The demo is switched on before the start, so the test shows that a given statement keeps
        // it from being opened or created.
        app->setDemoWhenEmpty(true);
        ASSERT_TRUE(app->start({ {}, QString::fromStdString(statement) }));
        ASSERT_TRUE(eventually([&] { return driver.messages.size() == 1; }));
        EXPECT_EQ(questions.size(), 1);
        EXPECT_EQ(driver.messages.front(),
                  "The statement file " + QString::fromStdString(statement)
                      + " was not imported: no database was opened.");
        EXPECT_FALSE(app->doc().isOpen());
        EXPECT_FALSE(QFileInfo::exists(CKvApp::demoDatabasePath()));
    }

} // namespace
} // namespace kestrava::test
