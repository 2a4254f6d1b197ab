/*
 * Runs the maintenance commands from their menus and checks the dialogs, the files on disk, the
 * account file header and the settings. A modal dialog keeps chooseMenu() from returning until it
 * closes, so a test first hands whenModalShows() a callback that works the dialog and closes it.
 * What the callback sees goes into local variables, which are checked once chooseMenu() is back.
 * When one dialog opens another, the callback for the second is set up inside the first, before
 * the step that opens it.
 */
#include "AppUiFixture.h"
#include "MenuDoor.h"

#include "app/ui/CBackupDlg.h"
#include "app/ui/COptimizeDlg.h"
#include "app/ui/CStatisticsDlg.h"
#include "app/ui/HelpWindow.h"
#include "app/ui/ProgramOptionsSheet.h"
#include "core/AccountTable.h"
#include "core/TextUtil.h"
#include "resources/CommandIds.h"
#include "setup/ui/CAccountsDlg.h"
#include "setup/ui/NewAccountWizard.h"
#include "setup/ui/NewDatabaseWizard.h"
#include "storage/PasswordVerifier.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWizard>

#include <filesystem>
#include <fstream>

namespace kestrava::test {
namespace {

    namespace fs = std::filesystem;

    // Gives each test a running application with home.trn already open.
    class MaintenanceCommandsTest : public AppUiFixture
    {
    protected:
        MaintenanceCommandsTest()
        {
            path = makeDatabase("home.trn");
            startApp();
            // GoogleTest's ASSERT macros return from the function and cannot be used in a
            // constructor, so a failed opening is reported here and the test body still runs.
            EXPECT_TRUE(app->openDatabase(QString::fromStdString(path)));
        }

        // Returns the live header by reference, so a test can set a field directly or see what a
        // dialog has stored. It belongs to the open session: call it only while a database is
        // open, and not after FileClose.
        AccountFileHeader& header() { return app->doc().session().files().header(); }

        // Finds a button by object name among all the descendants of parent. Searching for
        // QAbstractButton lets it serve push buttons, check boxes and radio buttons alike.
        static void click(QWidget* parent, const char* name)
        {
            auto* button = parent->findChild<QAbstractButton*>(name);
            // The assertion leaves only this helper, so after a missing button the calling
            // callback goes on with its next line.
            ASSERT_NE(button, nullptr) << name;
            button->click();
        }

        std::string path;
    };

    TEST_F(MaintenanceCommandsTest, OptimizeFromItsMenuRewritesTheLiveRecords)
    {
        bool shown = false;
        // This has to be set up before chooseMenu(), which returns only when the dialog has
        // closed.
        whenModalShows<COptimizeDlg>([&](COptimizeDlg* dialog) {
            shown = true;
            click(dialog, "optimizeButton");
        });
        ASSERT_TRUE(chooseMenu(frame(), cmd::Optimize));
        EXPECT_TRUE(shown);
        const auto& db = app->doc().database();
        // The optimized file is 36 bytes plus 184 for each transaction in memory, so 10
        // transactions would give 36 + 1840 = 1876. A record kept on disk but not in memory would
        // make it longer.
        EXPECT_EQ(fs::file_size(path), 36 + 184 * db.transactions.size());
        EXPECT_TRUE(fs::exists(dir.file("OLD.trn")));
    }

    TEST_F(MaintenanceCommandsTest, BackupFromItsMenuCopiesTheFilesAndRemembersThePath)
    {
        // The name has no extension; the backup adds .trn and .acc itself.
        const std::string target = dir.file("copy");
        whenModalShows<CBackupDlg>([&](CBackupDlg* dialog) {
            dialog->pathEdit()->setText(QString::fromStdString(target));
            click(dialog, "okButton");
        });
        ASSERT_TRUE(chooseMenu(frame(), cmd::Backup));
        EXPECT_TRUE(fs::exists(target + ".trn"));
        EXPECT_TRUE(fs::exists(target + ".acc"));
        EXPECT_EQ(fs::file_size(target + ".trn"), fs::file_size(path));
        EXPECT_EQ(frame().statusText(), "Backup Completed");
        // The key is the path of the database's own transaction file, so each database has its own
        // remembered place. The stored value carries the .trn that was not typed.
        EXPECT_EQ(settings->getString("Backups", app->doc().session().files().paths().transaction, ""),
                  target + ".trn");

        // The next backup proposes the same place.
        QString proposed;
        // The second round only reads the proposal and rejects the dialog, so no further backup is
        // written.
        whenModalShows<CBackupDlg>([&](CBackupDlg* dialog) {
            proposed = dialog->pathEdit()->text();
            dialog->reject();
        });
        ASSERT_TRUE(chooseMenu(frame(), cmd::Backup));
        EXPECT_EQ(proposed.toStdString(), target + ".trn");
    }

    TEST_F(MaintenanceCommandsTest, AnUpperCaseBackupNameAsksBeforeItReplacesTheOlderBackup)
    {
        {
            // The inner block closes the stream, so the older backup is complete on disk before
            // the dialog looks for it.
            std::ofstream older(dir.file("copy.trn"), std::ios::binary);
            older << "an older backup";
        }
        QString question;
        bool stillOpen = false;
        whenModalShows<CBackupDlg>([&](CBackupDlg* dialog) {
            // On a case-sensitive file system copy.TRN does not exist, so the question can come
            // only from checking the name copy.trn, the one the backup would write.
            dialog->pathEdit()->setText(QString::fromStdString(dir.file("copy.TRN")));
            // The question opens from within the click on okButton below, so its callback has to
            // be waiting before that click.
            whenModalShows<QMessageBox>([&, dialog](QMessageBox* box) {
                question = box->text();
                box->button(QMessageBox::Cancel)->click();
                // The backup dialog has not yet seen the answer while this callback runs. Waiting
                // for the next turn of the event loop shows whether it stayed open after Cancel;
                // only then is it rejected, so that chooseMenu() can return.
                QTimer::singleShot(0, dialog, [&, dialog] {
                    stillOpen = dialog->isVisible();
                    dialog->reject();
                });
            });
            click(dialog, "okButton");
        });
        ASSERT_TRUE(chooseMenu(frame(), cmd::Backup));
        EXPECT_EQ(question, "Overwrite existing file");
        EXPECT_TRUE(stillOpen);
        // An unchanged size and no copy.acc show that Cancel stopped the backup before either file
        // was written.
        EXPECT_EQ(fs::file_size(dir.file("copy.trn")), std::string("an older backup").size());
        EXPECT_FALSE(fs::exists(dir.file("copy.acc")));
    }

    TEST_F(MaintenanceCommandsTest, AFirstBackupIsProposedInTheDocumentsFolderWhenThereIsOne)
    {
        // Opens the backup dialog, notes the path it proposes and cancels it. As the dialog is
        // never accepted, no backup path is remembered and the second call is again a first
        // backup.
        const auto proposal = [&] {
            QString proposed;
            whenModalShows<CBackupDlg>([&](CBackupDlg* dialog) {
                proposed = dialog->pathEdit()->text();
                dialog->reject();
            });
            EXPECT_TRUE(chooseMenu(frame(), cmd::Backup));
            return proposed.toStdString();
        };
        const std::string home = QDir::homePath().toStdString();
        const std::string documents = home + "/Documents";
        fs::remove_all(documents);
        // Without a Documents folder the proposal falls back to the home folder, under the
        // database's own file name.
        EXPECT_EQ(proposal(), home + "/home.trn");
        fs::create_directory(documents);
        // The folder appeared while the program was running, so the proposal must be worked out
        // each time the dialog opens and not once at the start.
        EXPECT_EQ(proposal(), documents + "/home.trn");
        fs::remove_all(documents);
    }

    TEST_F(MaintenanceCommandsTest, ClosingAChangedDatabaseRunsTheBackupWhenAsked)
    {
        // The test sets both the header's backup flag and the changed mark by hand, in place of
        // making a real edit.
        header().backup_on_exit = 1;
        app->doc().markChanged(true);
        const std::string target = dir.file("onexit.trn");
        bool shown = false;
        whenModalShows<CBackupDlg>([&](CBackupDlg* dialog) {
            shown = true;
            dialog->pathEdit()->setText(QString::fromStdString(target));
            click(dialog, "okButton");
        });
        ASSERT_TRUE(chooseMenu(frame(), cmd::FileClose));
        EXPECT_TRUE(shown);
        // The database must end up closed as well: the backup is a step on the way and does not
        // take the place of closing.
        EXPECT_FALSE(app->doc().isOpen());
        EXPECT_TRUE(fs::exists(target));
        EXPECT_TRUE(fs::exists(dir.file("onexit.acc")));
    }

    TEST_F(MaintenanceCommandsTest, ACancelledBackupOnClosingWritesNothingAndSaysNothingDone)
    {
        header().backup_on_exit = 1;
        app->doc().markChanged(true);
        whenModalShows<CBackupDlg>([&](CBackupDlg* dialog) {
            dialog->pathEdit()->setText(QString::fromStdString(dir.file("never.trn")));
            click(dialog, "cancelButton");
        });
        ASSERT_TRUE(chooseMenu(frame(), cmd::FileClose));
        EXPECT_FALSE(fs::exists(dir.file("never.trn")));
        // The status line must not report a finished backup when the dialog was cancelled.
        EXPECT_NE(frame().statusText(), "Backup Completed");
    }

    TEST_F(MaintenanceCommandsTest, StatisticsShowALiveDatabase)
    {
        QStringList values;
        whenModalShows<CStatisticsDlg>([&](CStatisticsDlg* dialog) {
            for (int i = 0; i < 7; ++i) {
                auto* label = dialog->findChild<QLabel*>(QString("value%1").arg(i));
                // A label that is missing puts in a question mark, so the later values keep their
                // positions and the mismatch shows which one is absent.
                values << (label ? label->text() : "?");
            }
            dialog->accept();
        });
        ASSERT_TRUE(chooseMenu(frame(), cmd::Statistics));
        // If the dialog never appeared the list is empty; stopping here keeps the indexing below
        // within bounds.
        ASSERT_EQ(values.size(), 7);
        EXPECT_EQ(values[2].toInt(), int(app->doc().database().transactions.size()));
        EXPECT_EQ(values[4], "Active");
        EXPECT_EQ(values[5], "n/a");
        EXPECT_EQ(values[6], "n/a");
    }

    TEST_F(MaintenanceCommandsTest, OptionsSheetExecuteDisablesRemindAndOkStoresIt)
    {
        // Starts as true, so the false expected at the end also proves that the callback ran.
        bool remindEnabledAfterExecute = true;
        whenModalShows<ProgramOptionsSheet>([&](ProgramOptionsSheet* sheet) {
            auto* remind = sheet->findChild<QCheckBox*>("remind");
            remind->click();
            // remind is clicked first on purpose: choosing execute afterwards must disable it and
            // decide the stored value, 2.
            click(sheet, "execute");
            remindEnabledAfterExecute = remind->isEnabled();
            sheet->pages()->setCurrentIndex(1);
            auto* password = sheet->findChild<QLineEdit*>("password");
            password->setFocus();
            // The text is typed key by key and not set, so the field's own handling runs and turns
            // it into capitals.
            QTest::keyClicks(password, "abc");
            EXPECT_EQ(password->text(), "ABC");
            click(sheet, "okButton");
        });
        ASSERT_TRUE(chooseMenu(frame(), cmd::Options));
        EXPECT_FALSE(remindEnabledAfterExecute);
        EXPECT_EQ(header().startup_schedule, 2);
        // The field showed ABC, yet the lower-case spelling matches what was stored, so the owner
        // need not mind the case.
        EXPECT_TRUE(PasswordVerifier().matches("abc", header().password));
    }

    // Months the header cannot hold were cut ("999" became 99), and the password field kept 8 of
    // "Hearth2025" while the prompt took 12: the owner was locked out.
    TEST_F(MaintenanceCommandsTest, OptionsSheetRefusesWhatItCannotKeepAndSetsALongPasswordWhole)
    {
        std::vector<QString> refusals;
        // Empties the field before typing, so that an empty text really leaves it empty and
        // earlier input is never added to.
        const auto typeOver = [](QLineEdit* field, const QString& text) {
            field->setFocus();
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClicks(field, text);
        };
        whenModalShows<ProgramOptionsSheet>([&](ProgramOptionsSheet* sheet) {
            sheet->pages()->setCurrentIndex(1);
            auto* months = sheet->findChild<QLineEdit*>("rangeMonths");
            auto* password = sheet->findChild<QLineEdit*>("password");
            // Two values above the limit of 127, with 128 just past it, one below 0, and no number
            // at all. All four must bring the same message.
            for (const QString& text : { QString("999"), QString("128"), QString("-1"), QString("") }) {
                typeOver(months, text);
                whenModalShows<QMessageBox>([&refusals](QMessageBox* box) {
                    refusals.push_back(box->text());
                    box->accept();
                });
                click(sheet, "okButton");
                // Gives the event loop time to close the sheet, so a sheet that accepted the value
                // would no longer be visible at the next check.
                QTest::qWait(50);
                EXPECT_TRUE(sheet->isVisible()) << text.toStdString();
            }
            typeOver(months, "127");
            // One character more than the 64 allowed. The field has to hold all 65, because if it
            // cut the text silently there would be nothing to refuse.
            typeOver(password, QString(65, 'k'));
            EXPECT_EQ(password->text().size(), 65);
            whenModalShows<QMessageBox>([&refusals](QMessageBox* box) {
                refusals.push_back(box->text());
                box->accept();
            });
            click(sheet, "okButton");
            QTest::qWait(50);
            EXPECT_TRUE(sheet->isVisible());
            typeOver(password, "Hearth2025");
            click(sheet, "okButton");
        });
        ASSERT_TRUE(chooseMenu(frame(), cmd::Options));
        // Four refusals from the loop and then the one for the password. Comparing whole lists
        // also catches an extra message for 127 or for the last password.
        std::vector<QString> expected(4, "Please enter an integer between 0 and 127.");
        expected.push_back("A password has at most 64 characters.");
        EXPECT_EQ(refusals, expected);
        // 127 is the largest value allowed and must be stored unchanged.
        EXPECT_EQ(header().default_range_months, 127);
        EXPECT_TRUE(PasswordVerifier().matches("Hearth2025", header().password));
        // The first 8 of the 10 characters must not be enough, which proves that the whole
        // password was stored.
        EXPECT_FALSE(PasswordVerifier().matches("Hearth20", header().password));
    }

    TEST_F(MaintenanceCommandsTest, OptionsSheetF1AsksForEachPagesHelp)
    {
        std::vector<int> topics;
        whenModalShows<ProgramOptionsSheet>([&](ProgramOptionsSheet* sheet) {
            // Takes away every receiver of the signal, so F1 brings up no help window and the
            // topics are only recorded.
            QObject::disconnect(sheet, &ProgramOptionsSheet::helpRequested, nullptr, nullptr);
            QObject::connect(sheet, &ProgramOptionsSheet::helpRequested, sheet,
                             [&topics](int topic) { topics.push_back(topic); });
            // Keyboard focus needs an active window, so the test waits for the sheet to become
            // active before it sets the focus.
            sheet->activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([sheet] { return QApplication::activeWindow() == sheet; }));
            for (int page = 0; page < sheet->pages()->count(); ++page) {
                sheet->pages()->setCurrentIndex(page);
                // F1 goes to a button inside the page and not to the sheet, so it has to find its
                // way up from a control, as it does for a user.
                QWidget* inside = sheet->pages()->currentWidget()->findChild<QAbstractButton*>();
                ASSERT_NE(inside, nullptr);
                inside->setFocus();
                QTest::keyClick(inside, Qt::Key_F1);
            }
            click(sheet, "cancelButton");
        });
        ASSERT_TRUE(chooseMenu(frame(), cmd::Options));
        // One topic for each page, in page order. HelpPagesTest expects these same three numbers
        // to have help pages.
        EXPECT_EQ(topics, (std::vector<int> { 400, 401, 402 }));
    }

    TEST_F(MaintenanceCommandsTest, RegionalFormatsReachTheToolbarsRangeLabelAtOnce)
    {
        app->doc().setDateRange({ gmtDate(2005, 4, 1), 0 });
        // Finds the toolbar's start date button by its tool tip and returns its text as it is now.
        // No match gives an empty string, which fails the first comparison below.
        auto fromLabel = [this] {
            for (QPushButton* button : frame().findChildren<QPushButton*>()) {
                if (button->toolTip() == "Change the date range")
                    return button->text();
            }
            return QString();
        };
        const QString before = fromLabel();
        ASSERT_EQ(before, "From: 01-Apr-05");
        whenModalShows<ProgramOptionsSheet>([&](ProgramOptionsSheet* sheet) {
            sheet->pages()->setCurrentIndex(1);
            click(sheet, "regional");
            click(sheet, "okButton");
        });
        ASSERT_TRUE(chooseMenu(frame(), cmd::Options));
        // Leaving fixed mode is the change being tested; without it the label would have no reason
        // to differ.
        ASSERT_FALSE(app->doc().formats().fixedMode());
        EXPECT_NE(fromLabel(), before);
        // The regional form of the date varies with the locale, so the button is compared with the
        // document's own label and not with a fixed text.
        EXPECT_EQ(fromLabel().toStdString(), app->doc().fromLabel());
    }

    TEST_F(MaintenanceCommandsTest, OptionsSheetCancelChangesNothing)
    {
        // A copy and not a reference, so it keeps the old values whatever the sheet does to the
        // live header.
        const AccountFileHeader before = header();
        whenModalShows<ProgramOptionsSheet>([&](ProgramOptionsSheet* sheet) {
            // A click flips the check box whichever way it stood, so a Cancel that stored it would
            // show up as a difference.
            click(sheet, "backupOnExit");
            click(sheet, "cancelButton");
        });
        ASSERT_TRUE(chooseMenu(frame(), cmd::Options));
        EXPECT_EQ(header().backup_on_exit, before.backup_on_exit);
    }

    /// Whether the wizard shows a picture beside its current page.
    bool showsPicture(QWizard* wizard)
    {
        for (QLabel* label : wizard->findChildren<QLabel*>()) {
            // Small icons do not count: the picture has to be at least 64 pixels wide, and its
            // label must be visible at this moment and not just exist on another page.
            if (label->isVisible() && !label->pixmap().isNull() && label->pixmap().width() >= 64)
                return true;
        }
        return false;
    }

    TEST_F(MaintenanceCommandsTest, EveryPageOfTheAccountWizardShowsThePicture)
    {
        std::vector<bool> shown;
        whenModalShows<NewAccountWizard>([&](NewAccountWizard* wizard) {
            shown.push_back(showsPicture(wizard));
            wizard->next();
            QTest::keyClicks(wizard->findChild<QLineEdit*>("accountName"), "Holiday fund");
            shown.push_back(showsPicture(wizard));
            wizard->next();
            shown.push_back(showsPicture(wizard));
            click(wizard, "typeB");
            wizard->next();
            shown.push_back(showsPicture(wizard));
            wizard->next();
            shown.push_back(showsPicture(wizard));
            // Rejecting the wizard on its last page means no account is created.
            wizard->reject();
        });
        ASSERT_TRUE(chooseMenu(frame(), cmd::NewAccountWizard));
        // Exactly five true values are expected. If the wizard never opened the list would be
        // empty, and the test would fail instead of passing unnoticed.
        EXPECT_EQ(shown, std::vector<bool>(5, true));
    }

    TEST_F(MaintenanceCommandsTest, TheWizardsHelpPagesTellWhatTheyAsk)
    {
        // The help button of each wizard's first page, and the page it brings up.
        const auto helpText = [this](auto* wizard) {
            // Works for either wizard type. The help window is looked for under the main frame
            // first and then under the wizard, as it may be a child of either; if there is none,
            // the empty text makes the checks on it fail.
            wizard->button(QWizard::HelpButton)->click();
            auto* help = frame().findChild<HelpWindow*>();
            if (!help)
                help = wizard->template findChild<HelpWindow*>();
            return help ? help->browser()->toPlainText() : QString();
        };
        QString account;
        whenModalShows<NewAccountWizard>([&](NewAccountWizard* wizard) {
            account = helpText(wizard);
            wizard->reject();
        });
        ASSERT_TRUE(chooseMenu(frame(), cmd::NewAccountWizard));
        for (const char* asked : { "name", "type", "date the account opens", "starting balance", "reconciliation" })
            EXPECT_TRUE(account.contains(asked)) << asked << "\n" << account.toStdString();
        // The page must also say what the wizard leaves out, so that nobody looks for a budget
        // question in it.
        EXPECT_TRUE(account.contains("does not ask for a budget amount")) << account.toStdString();

        QString database;
        NewDatabaseWizard::Actions actions;
        // This wizard is built directly, without the menu command, so its help signal has to be
        // connected to the main frame here. show() returns at once, so no modal callback is
        // needed.
        NewDatabaseWizard wizard(actions, &frame());
        QObject::connect(&wizard, &NewDatabaseWizard::helpRequested, &frame(), &CMainFrame::showHelp);
        wizard.show();
        database = helpText(&wizard);
        for (const char* asked : { "New Account Wizard", "Account Setup dialog", "Budget Setup" })
            EXPECT_TRUE(database.contains(asked)) << asked << "\n" << database.toStdString();
        EXPECT_TRUE(database.contains("does not set any database options")) << database.toStdString();
    }

    TEST_F(MaintenanceCommandsTest, AccountWizardFromTheSetupMenuCreatesAccountsUntilNo)
    {
        // The page id is noted after each step, which checks both the order of the pages and that
        // no step was held back.
        std::vector<int> pages;
        whenModalShows<NewAccountWizard>([&](NewAccountWizard* wizard) {
            wizard->next();
            pages.push_back(wizard->currentId());
            QTest::keyClicks(wizard->findChild<QLineEdit*>("accountName"), "Holiday fund");
            wizard->next();
            pages.push_back(wizard->currentId());
            click(wizard, "typeB");
            wizard->next();
            pages.push_back(wizard->currentId());
            wizard->next();
            pages.push_back(wizard->currentId());
            auto* balance = wizard->findChild<QLineEdit*>("startingBalance");
            // Typed keys are added to what the field already holds, so it is emptied first to make
            // the balance exactly 250.
            balance->clear();
            QTest::keyClicks(balance, "250");
            // The question comes up from within the click on Finish, so its callback is set up
            // first. Answering No ends the round, so one account is made.
            whenModalShows<QMessageBox>([](QMessageBox* box) {
                EXPECT_EQ(box->text(), "Add another account?");
                box->button(QMessageBox::No)->click();
            });
            wizard->button(QWizard::FinishButton)->click();
        });
        ASSERT_TRUE(chooseMenu(frame(), cmd::NewAccountWizard));
        EXPECT_EQ(pages,
                  (std::vector<int> { NewAccountWizard::NamePage, NewAccountWizard::TypePage,
                                      NewAccountWizard::DatePage, NewAccountWizard::BalancePage }));
        // Stays null when no account has the name, and the assertion after the loop stops the test
        // before the pointer is used.
        const AccountRecord* created = nullptr;
        for (const AccountRecord* account : app->doc().database().accounts.all()) {
            if (fieldText(account->name) == "Holiday fund")
                created = account;
        }
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(created->type, 'B');
        EXPECT_DOUBLE_EQ(created->start_bal, 250);
    }

    TEST_F(MaintenanceCommandsTest, NewDatabaseLeadsThroughTheDatabaseWizard)
    {
        // The fixture has opened home.trn, so it is closed first and the new database starts from
        // an empty window.
        app->closeDatabase();
        const std::string fresh = dir.file("fresh");
        std::vector<int> pages;
        bool accountsDialogShown = false;
        // Three dialogs follow one another: the file dialog, the wizard and the accounts dialog.
        // Each callback is set up within the one before it, ahead of the step that opens its
        // dialog.
        whenModalShows<QFileDialog>([&](QFileDialog* files) {
            files->selectFile(QString::fromStdString(fresh));
            whenModalShows<NewDatabaseWizard>([&](NewDatabaseWizard* wizard) {
                pages.push_back(wizard->currentId());
                // This click only selects the choice; the accounts dialog opens from next(), which
                // is why its callback can still be set up after the click.
                click(wizard, "runAccountsDialog");
                whenModalShows<CAccountsDlg>([&](CAccountsDlg* accounts) {
                    accountsDialogShown = true;
                    accounts->reject();
                });
                wizard->next();
                pages.push_back(wizard->currentId());
                click(wizard, "showBudget");
                wizard->next();
                pages.push_back(wizard->currentId());
                // Back on the first page the account wizard is proposed again.
                wizard->back();
                wizard->back();
                // The accounts dialog was the choice made the first time, so finding the other
                // button checked shows that the first page resets its proposal.
                EXPECT_TRUE(wizard->findChild<QRadioButton*>("runAccountWizard")->isChecked());
                wizard->reject();
            });
            // QFileDialog declares accept() as protected, while in QDialog it is public, so the
            // call goes through the base class and still reaches the file dialog's own version.
            static_cast<QDialog*>(files)->accept();
        });
        ASSERT_TRUE(chooseMenu(frame(), cmd::FileNew));
        // The wizard was rejected, yet the database stays open and on disk: cancelling the wizard
        // does not undo its creation.
        EXPECT_TRUE(app->doc().isOpen());
        EXPECT_TRUE(fs::exists(fresh + ".trn"));
        EXPECT_TRUE(accountsDialogShown);
        EXPECT_EQ(pages,
                  (std::vector<int> { NewDatabaseWizard::ChoicePage, NewDatabaseWizard::BudgetPage,
                                      NewDatabaseWizard::DonePage }));
    }

} // namespace
} // namespace kestrava::test
