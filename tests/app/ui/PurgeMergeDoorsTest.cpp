/*
 * Drives the purge and merge commands from the menu through their dialogs and message boxes, then
 * checks the database in memory, the history files on disk and the hints the views received.
 * Purging moves transactions dated before a chosen day into files by year, such as home04.trn, and
 * merging brings them back; account balances must come through both unchanged. Each dialog blocks
 * the command that opened it, so a test first registers what to do with the dialog and only then
 * chooses the menu item. The icons of answered boxes gather in one static list shared by the
 * tests.
 */
#include "AppUiFixture.h"
#include "MenuDoor.h"

#include "app/ui/CMergeDlg.h"
#include "app/ui/CPurgeDlg.h"
#include "core/AccountTable.h"
#include "core/Hint.h"
#include "core/TextUtil.h"
#include "resources/CommandIds.h"
#include "tests/support/RecordingObserver.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <filesystem>
#include <functional>
#include <map>
#include <vector>

namespace kestrava::test {
namespace {

    namespace fs = std::filesystem;

    /// The demo database of 2004 to June 2005, every transaction before 2005 reconciled.
    class PurgeMergeDoorsTest : public AppUiFixture
    {
    protected:
        // Expectations here are the non-fatal kind, because a fatal assertion returns from its
        // function and cannot be used in a constructor. The observer is added last, so opening,
        // marking and recalculating leave no hints in it.
        PurgeMergeDoorsTest()
        {
            path = makeDatabase("home.trn");
            startApp();
            EXPECT_TRUE(app->openDatabase(QString::fromStdString(path)));
            DatabaseFiles& files = app->doc().session().files();
            for (TransactionRecord* t : app->doc().database().transactions.records())
                if (t->date < gmtDate(2005, 1, 1) && !t->reconciled) {
                    // The mark is set in memory and written to the file as well, so a later reload
                    // from disk still finds these transactions reconciled. The comparison is
                    // strict: 31 December 2004 is marked, 1 January 2005 is left as it was.
                    t->reconciled = 1;
                    EXPECT_TRUE(files.writeTransaction(*t));
                }
            app->doc().ledger().recalculate(true);
            app->doc().addView(views);
        }
        // The list is static and outlives a fixture, so without this a test would also see the
        // icons of the tests run before it in the same process.
        void SetUp() override { icons().clear(); }
        ~PurgeMergeDoorsTest() override
        {
            // The observer is a member of this class and is destroyed before the base class takes
            // down the program, so the document has to let go of it here.
            if (app)
                app->doc().removeView(views);
        }

        // Account balances by name, for comparing before and after. They are rounded to cents
        // because adding the same amounts in another order can change the last bits of a double,
        // which would make equal balances compare unequal.
        std::map<std::string, double> balances()
        {
            std::map<std::string, double> found;
            for (const AccountRecord* account : app->doc().database().accounts.all())
                found[std::string(fieldText(account->name))] = Formats::roundToCents(account->balance);
            return found;
        }

        // True as soon as one recorded hint carries the reload bit, whichever action caused it. A
        // test that checks its second action has to empty the recorded hints first.
        bool reloaded() const
        {
            for (const CKvHint& hint : views.hints)
                if (hint.flags & CKvHint::hintReload)
                    return true;
            return false;
        }

        /// The icons of the message boxes answer() saw, in order.
        static std::vector<QMessageBox::Icon>& icons()
        {
            static std::vector<QMessageBox::Icon> seen;
            return seen;
        }

        /// Answers the next message boxes one after the other with the buttons, noting their texts;
        /// `seen` runs while the last one is up.
        static void answer(QStringList& texts, std::vector<QMessageBox::StandardButton> buttons,
                           std::function<void()> seen = {})
        {
            // Ends the chain: each answered box calls this again with one button fewer.
            if (buttons.empty())
                return;
            // The buttons and the callback are copied into the handler, as the parameters of this
            // call are gone when a later box shows. The text list is only referenced and must
            // outlive the last box.
            whenModalShows<QMessageBox>([&texts, buttons, seen](QMessageBox* box) {
                texts << box->text();
                icons().push_back(box->icon());
                // One button left means this is the last expected box. The callback runs before
                // the click, so it sees the program as it is with the box still up.
                if (buttons.size() == 1 && seen)
                    seen();
                // The box has to offer this standard button, since button() returns null for one
                // it lacks. The next wait is registered after the click but before this handler
                // returns, so it is in place when the code behind the box goes on and opens
                // another.
                box->button(buttons.front())->click();
                answer(texts, std::vector<QMessageBox::StandardButton>(buttons.begin() + 1, buttons.end()), seen);
            });
        }

        /// Purges to 1 January 2005 through the menu.
        void purgeTo2005()
        {
            QStringList texts;
            whenModalShows<CPurgeDlg>([&](CPurgeDlg* dialog) {
                dialog->dateEdit()->setDate(QDate(2005, 1, 1));
                // Registered before the click, because both boxes open and close inside it: first
                // the question, then the completion message.
                answer(texts, { QMessageBox::Ok, QMessageBox::Ok });
                button(dialog, "purgeButton")->click();
            });
            ASSERT_TRUE(chooseMenu(frame(), cmd::Purge));
            // Two texts mean the question and the completion both came. A failure here leaves only
            // this helper, not the test that called it.
            ASSERT_EQ(texts.size(), 2);
        }

        static QAbstractButton* button(QWidget* dialog, const char* name)
        {
            return dialog->findChild<QAbstractButton*>(name);
        }

        std::string path;
        RecordingObserver views;
    };

    // Collects everything while the dialogs are up and checks it after the menu command has
    // returned. The reference captures are valid because the command does not return before the
    // dialog is closed.
    TEST_F(PurgeMergeDoorsTest, PurgeFromItsMenuMovesPastYearsIntoHistoryDatabasesAndKeepsTheBalances)
    {
        const auto before = balances();
        const int countBefore = app->doc().database().transactions.size();
        QStringList texts, labels;
        bool disabledWhileRunning = false, waitCursor = false;
        whenModalShows<CPurgeDlg>([&](CPurgeDlg* dialog) {
            labels << dialog->windowTitle();
            for (QLabel* label : dialog->findChildren<QLabel*>())
                labels << label->text();
            // Read before the date is changed below, so it is the date the dialog itself proposes.
            // The list now holds the title, four labels, this date and then three button texts,
            // which is how the checks split it at index 5.
            labels << dialog->dateEdit()->text();
            for (const char* name : { "purgeButton", "cancelButton", "helpButton" })
                labels << button(dialog, name)->text();
            dialog->dateEdit()->setDate(QDate(2005, 1, 1));
            // The completion message comes while the purge still runs.
            answer(texts, { QMessageBox::Ok, QMessageBox::Ok }, [&, dialog] {
                // These states exist only during the purge and could not be read after the click,
                // so they are kept in variables of the test.
                disabledWhileRunning = !button(dialog, "purgeButton")->isEnabled()
                    && !button(dialog, "cancelButton")->isEnabled() && !button(dialog, "helpButton")->isEnabled();
                // overrideCursor() is null when no override is set, so it is tested before its
                // shape is read.
                waitCursor
                    = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            });
            button(dialog, "purgeButton")->click();
        });
        ASSERT_TRUE(chooseMenu(frame(), cmd::Purge));
        EXPECT_EQ(labels.mid(0, 5),
                  (QStringList { "Purge Transactions", "Move Transactions previous to date specified",
                                 "into history files organized by year.",
                                 "Note: It is advisable to first backup the database.", "Purge previous to Date:" }));
        EXPECT_EQ(labels.mid(5), (QStringList { "01-Jan-98", "Purge", "Cancel", "&Help" }));
        // Fatal, because the next lines index both texts.
        ASSERT_EQ(texts.size(), 2) << texts.join("|").toStdString();
        EXPECT_EQ(texts[0], "Are you sure you wish to purge all transactions dated prior to 01-Jan-05");
        EXPECT_TRUE(texts[1].startsWith("Purge Complete. ")) << texts[1].toStdString();
        // The question asks; the completion tells, with the information icon.
        EXPECT_EQ(icons(), (std::vector<QMessageBox::Icon> { QMessageBox::Question, QMessageBox::Information }));
        EXPECT_TRUE(disabledWhileRunning);
        EXPECT_TRUE(waitCursor);
        EXPECT_TRUE(reloaded());
        // The purged transactions have left the active database, yet what they added to each
        // account must still count in its balance.
        EXPECT_EQ(balances(), before);
        EXPECT_LT(app->doc().database().transactions.size(), countBefore);
        EXPECT_EQ(app->doc().database().purged_before, gmtDate(2005, 1, 1));
        EXPECT_TRUE(fs::exists(dir.file("home04.trn")));
        EXPECT_TRUE(fs::exists(dir.file("home04.acc")));
        // The purge date is 1 January 2005 and only earlier transactions move, so the year 2005
        // gets no history file.
        EXPECT_FALSE(fs::exists(dir.file("home05.trn")));
    }

    TEST_F(PurgeMergeDoorsTest, CancellingThePurgeQuestionKeepsTheDialogAndChangesNothing)
    {
        QStringList texts;
        bool stillOpen = false;
        whenModalShows<CPurgeDlg>([&](CPurgeDlg* dialog) {
            dialog->dateEdit()->setDate(QDate(2005, 1, 1));
            answer(texts, { QMessageBox::Cancel });
            button(dialog, "purgeButton")->click();
            // Read after the click has returned, which is after the question was cancelled: the
            // dialog must be open and ready for another try. The Cancel button then closes it so
            // that the menu command can return.
            stillOpen = dialog->isVisible() && button(dialog, "purgeButton")->isEnabled();
            button(dialog, "cancelButton")->click();
        });
        ASSERT_TRUE(chooseMenu(frame(), cmd::Purge));
        EXPECT_EQ(texts.size(), 1);
        EXPECT_TRUE(stillOpen);
        EXPECT_FALSE(reloaded());
        EXPECT_FALSE(fs::exists(dir.file("home04.trn")));
        // Zero is the value before any purge; the completed purge in the test above sets it to 1
        // January 2005.
        EXPECT_EQ(app->doc().database().purged_before, 0);
    }

    // The picker's own reading kept the first of the month for a typed "15-Feb-25", or rolled 31 February on.
    TEST_F(PurgeMergeDoorsTest, ATypedDateThatDoesNotReadIsRefusedAndNothingIsPurged)
    {
        QStringList texts;
        bool stillOpen = false;
        whenModalShows<CPurgeDlg>([&](CPurgeDlg* dialog) {
            // The text goes into the line edit inside the date field, since setDate() takes a
            // finished QDate and could not carry a day like 31 February.
            auto* text = dialog->dateEdit()->findChild<QLineEdit*>();
            dialog->dateEdit()->setFocus();
            // With the proposed date selected, the typed characters replace it instead of being
            // inserted into it.
            text->selectAll();
            QTest::keyClicks(text, "31-Feb-05");
            answer(texts, { QMessageBox::Ok });
            button(dialog, "purgeButton")->click();
            stillOpen = dialog->isVisible() && button(dialog, "purgeButton")->isEnabled();
            button(dialog, "cancelButton")->click();
        });
        ASSERT_TRUE(chooseMenu(frame(), cmd::Purge));
        // The single text also shows that the purge question was never asked: the refusal comes
        // before it.
        EXPECT_EQ(texts, QStringList { "Invalid date. Enter using format DD-MMM-YY" });
        EXPECT_TRUE(stillOpen);
        EXPECT_FALSE(fs::exists(dir.file("home04.trn")));
        EXPECT_EQ(app->doc().database().purged_before, 0);
    }

    TEST_F(PurgeMergeDoorsTest, MergeFromItsMenuBringsTheYearsBackAndDeletesTheHistory)
    {
        const auto before = balances();
        const int countBefore = app->doc().database().transactions.size();
        purgeTo2005();
        // The purge has just left a reload hint of its own, which would make reloaded() true even
        // if the merge sent none.
        views.hints.clear();

        QStringList texts, labels;
        int proposedYear = 0;
        whenModalShows<CMergeDlg>([&](CMergeDlg* dialog) {
            labels << dialog->windowTitle();
            for (QLabel* label : dialog->findChildren<QLabel*>())
                labels << label->text();
            for (const char* name : { "mergeButton", "cancelButton", "helpButton" })
                labels << button(dialog, name)->text();
            // Taken before the field is changed, so it is the dialog's proposal: 2004, the year
            // the purge has just archived.
            proposedYear = dialog->yearEdit()->value();
            // A year that was never archived keeps the dialog open.
            dialog->yearEdit()->setValue(2005);
            // Each attempt gets its own answer, because a chain of two would set the second wait
            // before the year is corrected.
            answer(texts, { QMessageBox::Ok });
            button(dialog, "mergeButton")->click();
            EXPECT_TRUE(dialog->isVisible());
            dialog->yearEdit()->setValue(2004);
            answer(texts, { QMessageBox::Ok });
            button(dialog, "mergeButton")->click();
        });
        // Drops the two icons of the purge, so the later comparison sees just the warning for 2005
        // and the information for 2004.
        icons().clear();
        ASSERT_TRUE(chooseMenu(frame(), cmd::Merge));
        EXPECT_EQ(labels,
                  (QStringList { "Merge Transactions", "Move all archived transactions starting at specified",
                                 "year back in the active budget database.",
                                 "Note: It is a good idea, to first backup the database.",
                                 "Starting at &Year (YYYY):", "Merge", "Cancel", "&Help" }));
        EXPECT_EQ(proposedYear, 2004);
        ASSERT_EQ(texts.size(), 2) << texts.join("|").toStdString();
        EXPECT_EQ(texts[0], "Invalid year. Transactions during that year are not archived.");
        EXPECT_TRUE(texts[1].startsWith("Merge Complete. ")) << texts[1].toStdString();
        EXPECT_EQ(icons(), (std::vector<QMessageBox::Icon> { QMessageBox::Warning, QMessageBox::Information }));
        EXPECT_TRUE(reloaded());
        EXPECT_EQ(balances(), before);
        // The same count as before the purge: no transaction was lost and none came back twice.
        EXPECT_EQ(app->doc().database().transactions.size(), countBefore);
        EXPECT_FALSE(fs::exists(dir.file("home04.trn")));
        EXPECT_FALSE(fs::exists(dir.file("home04.acc")));
    }

    TEST_F(PurgeMergeDoorsTest, AHistoryDatabaseOpensWithItsYearAndSaysSoInTheTitle)
    {
        purgeTo2005();
        // The observer is taken off while another database is opened and put back at the end,
        // where the fixture's destructor expects to remove it.
        app->doc().removeView(views);
        EXPECT_FALSE(frame().windowTitle().contains("Archived"));
        ASSERT_TRUE(app->openDatabase(QString::fromStdString(dir.file("home04.trn"))));
        EXPECT_TRUE(frame().windowTitle().contains("home04.trn (Archived)")) << frame().windowTitle().toStdString();
        // The date range follows the history file: from 1 January 2004 to 1 January 2005, the one
        // year it holds.
        EXPECT_EQ(app->doc().dateRange(), (DateRange { gmtDate(2004, 1, 1), gmtDate(2005, 1, 1) }));
        app->doc().addView(views);
    }

} // namespace
} // namespace kestrava::test
