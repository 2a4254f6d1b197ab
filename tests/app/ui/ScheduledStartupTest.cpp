// Due scheduled transactions when a database opens, and the Setup menu's Scheduled Transactions.
#include "AppUiFixture.h"

#include "exchange/ui/CQfxFileTypeDlg.h"
#include "exchange/ui/StatementFileAssociation.h"

#include "app/ui/CommandMenus.h"
#include "budget/ui/CScheduledListDlg.h"
#include "core/TextUtil.h"
#include "resources/CommandIds.h"
#include "storage/DatabaseSession.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace kestrava::test {
namespace {

    /// Works on the next modal window of type D from the event loop, once it shows.
    template <typename D> void whenModal(std::function<void(D*)> act, int triesLeft = 300)
    {
        // Polls from the event loop, since a modal window blocks the code that opened it. Each try
        // is a 10 ms single shot that passes the action on with one try fewer, so 300 tries last
        // about three seconds before a failure is added. An active modal window of another type
        // only uses up a try. The action runs once, so every further window needs its own call,
        // made before the step that opens the window.
        QTimer::singleShot(10, [act = std::move(act), triesLeft]() mutable {
            if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget()))
                act(dialog);
            else if (triesLeft > 0)
                whenModal<D>(std::move(act), triesLeft - 1);
            else
                ADD_FAILURE() << "the expected window was not shown";
        });
    }

    class ScheduledStartupTest : public AppUiFixture
    {
    protected:
        /// A demo database with the start-up option and scheduled payments on the given dates.
        std::string databaseWithSchedule(int startupOption, std::initializer_list<DateValue> dates)
        {
            const std::string path = dir.file("home.trn");
            EXPECT_TRUE(makeDemoDatabase(path, clock, [startupOption](AccountFileHeader& header) {
                // The tests below use three values: 0 says nothing, 1 asks with OK and Cancel, 2
                // creates the due transactions at once.
                header.startup_schedule = std::int8_t(startupOption);
            }));
            // A separate session fills the schedule before the application exists, so the tests
            // find the records in the file as a user's program would at its next start.
            FakeUserInterface quiet;
            NullViewObserver views;
            DatabaseSession session(quiet, locale, clock, views, cheapPasswords());
            EXPECT_TRUE(session.open(path));
            const AccountRecord* paying = nullptr;
            const AccountRecord* envelope = nullptr;
            // Takes the first account of type 'C' as the paying one and the first of type 'E' as
            // the other side; later accounts of the same types are passed over.
            for (const AccountRecord* account : session.db().accounts.all()) {
                if (!paying && account->type == 'C')
                    paying = account;
                if (!envelope && account->type == 'E')
                    envelope = account;
            }
            EXPECT_TRUE(paying && envelope);
            for (DateValue date : dates) {
                ScheduledRecord record;
                record.acc = paying->acc_no;
                record.src_acc = envelope->acc_no;
                record.next_date = date;
                // Every 1 with unit 'M' repeats monthly: a record dated 1 May goes on to 1 June
                // and then 1 July, which the execute test counts on.
                record.every = 1;
                record.unit[0] = 'M';
                record.remaining = -1;
                record.debit = 1;
                setField(record.item, "Newspaper");
                // Adding only changes the table in memory. The record that the table hands back,
                // not the local one, is then written to the file, or the application would open a
                // database without it.
                ScheduledRecord* added = session.schedule().add(record);
                EXPECT_TRUE(added && session.files().writeScheduled(*added));
            }
            // Closed before the path is returned, because the application opens the same file
            // next.
            session.close();
            return path;
        }
        /// Answers the next message box, remembering its text.
        void answerMessage(QString& text, QMessageBox::StandardButton button)
        {
            // The text is captured by reference and filled in later, from the event loop, so the
            // caller's string must live until the box has been answered.
            whenModal<QMessageBox>([&text, button](QMessageBox* box) {
                text = box->text();
                box->button(button)->click();
            });
        }
        int dueCount()
        {
            // Counts the records left with a next date up to and including 10 June 2005. A record
            // that was executed has moved past that day and drops out, so the count tells a
            // reminder from an execution.
            int due = 0;
            ScheduleTable& table = app->doc().session().schedule();
            for (int i = 0; i < table.count(); ++i)
                due += table.at(i).next_date <= gmtDate(2005, 6, 10) ? 1 : 0;
            return due;
        }
    };

    TEST_F(ScheduledStartupTest, OpeningWithOneDueAsksAndOkOpensTheList)
    {
        // One date lies before 10 June and one after it, so the question must speak of 1 while the
        // list shows 2 rows.
        const std::string path = databaseWithSchedule(1, { gmtDate(2005, 6, 1), gmtDate(2005, 7, 1) });
        QString question;
        // Stays -1 if the list never opens, which no real row count can match.
        int rows = -1;
        whenModal<QMessageBox>([&](QMessageBox* box) {
            question = box->text();
            // The watcher for the list is armed before OK is clicked, as the click leads to a
            // second modal window that would otherwise wait for a user.
            whenModal<CScheduledListDlg>([&rows](CScheduledListDlg* list) {
                rows = list->findChild<QTreeWidget*>("scheduleList")->topLevelItemCount();
                // Closes the list through its own button, so that start-up can go on and startApp
                // can return.
                QTest::mouseClick(list->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
            });
            box->button(QMessageBox::Ok)->click();
        });
        startApp({ QString::fromStdString(path), {} });
        EXPECT_EQ(question,
                  "You have 1 Scheduled Transaction due. Press OK to open the Scheduled Transaction dialog or "
                  "Cancel to continue.");
        EXPECT_EQ(rows, 2);
        EXPECT_EQ(dueCount(), 1); // reminded, not executed
    }

    TEST_F(ScheduledStartupTest, TheStatementAssociationOfferComesBeforeTheReminder)
    {
        const std::string path = databaseWithSchedule(1, { gmtDate(2005, 6, 1) });
        // A desktop where nothing opens statements yet: the offer is made.
        auto association = std::make_unique<StatementFileAssociation>(
            "/usr/bin/kestrava", [](const QString&, const QStringList&, QString* output) {
                // Stands in for running a desktop tool: it reports success with empty output, and
                // nothing on the real desktop is asked or changed.
                if (output)
                    output->clear();
                return true;
            });
        QStringList order;
        // A repeating timer instead of whenModal, because the order of the two windows is what is
        // tested. It takes whichever is in front at each 5 ms tick, notes it and closes it, so a
        // reversed order is recorded and not just waited out.
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&order] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* offer = qobject_cast<CQfxFileTypeDlg*>(modal)) {
                order << "offer";
                offer->reject();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                order << "reminder";
                box->button(QMessageBox::Cancel)->click();
            }
        });
        watch.start();
        // Built by hand and not with startApp, because the association has to be in place before
        // start() runs.
        app = std::make_unique<CKvApp>(*settings, ui, locale, clock);
        app->setStatementAssociation(std::move(association));
        ASSERT_TRUE(app->start({ QString::fromStdString(path), {} }));
        EXPECT_EQ(order, QStringList({ "offer", "reminder" }));
    }

    TEST_F(ScheduledStartupTest, TheQuestionCountsInThePluralAndCancelContinues)
    {
        // The question counts records, not missed dates. By 10 June the record of 3 May has also
        // missed 3 June, which would make three dates in all, but the text says 2.
        const std::string path = databaseWithSchedule(1, { gmtDate(2005, 6, 1), gmtDate(2005, 5, 3) });
        QString question;
        answerMessage(question, QMessageBox::Cancel);
        startApp({ QString::fromStdString(path), {} });
        EXPECT_EQ(question,
                  "You have 2 Scheduled Transactions due. Press OK to open the Scheduled Transaction dialog or "
                  "Cancel to continue.");
        // Cancel only declines the list; the database stays open.
        EXPECT_TRUE(app->doc().isOpen());
    }

    TEST_F(ScheduledStartupTest, TheExecuteOptionCreatesThemAtOnce)
    {
        // A single record two months behind is caught up in full: it yields transactions for 1 May
        // and 1 June, and its next date comes to rest on 1 July.
        const std::string path = databaseWithSchedule(2, { gmtDate(2005, 5, 1) });
        QString message;
        answerMessage(message, QMessageBox::Ok);
        startApp({ QString::fromStdString(path), {} });
        EXPECT_EQ(message, "2 Scheduled Transactions were created"); // 1 May and 1 June
        EXPECT_EQ(dueCount(), 0);
        EXPECT_EQ(app->doc().session().schedule().at(0).next_date, gmtDate(2005, 7, 1));
    }

    TEST_F(ScheduledStartupTest, NothingIsSaidWithoutTheOption)
    {
        const std::string path = databaseWithSchedule(0, { gmtDate(2005, 6, 1) });
        startApp({ QString::fromStdString(path), {} });
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // The record is still due, so the silence comes from the option and not from an empty
        // schedule.
        EXPECT_EQ(dueCount(), 1);
    }

    TEST_F(ScheduledStartupTest, TheSetupMenuOpensTheList)
    {
        // Option 0 and a date still to come keep start-up free of messages, so the list can only
        // come from the menu.
        const std::string path = databaseWithSchedule(0, { gmtDate(2005, 7, 1) });
        startApp({ QString::fromStdString(path), {} });
        QAction* command = nullptr;
        QList<QMenu*> menus;
        for (QAction* top : frame().menuBar()->actions())
            if (top->menu())
                menus << top->menu();
        // Looks the command up by its id among the actions of the top-level menus, so a changed
        // text fails the text check below and not the search.
        for (QAction* action : CommandMenus::actionsOf(menus))
            if (CommandMenus::commandOf(action) == cmd::ScheduledTransactions)
                command = action;
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->text(), "&Scheduled Transactions");
        EXPECT_EQ(command->statusTip(), "Setup or View Scheduled Transactions");
        EXPECT_TRUE(frame().commandState(cmd::ScheduledTransactions).enabled);
        QString caption;
        // Armed before the trigger, since the list is modal and holds up trigger() until it is
        // rejected.
        whenModal<CScheduledListDlg>([&caption](CScheduledListDlg* list) {
            caption = list->windowTitle();
            list->reject();
        });
        command->trigger();
        EXPECT_EQ(caption, "Scheduled Transactions");
    }

} // namespace
} // namespace kestrava::test
