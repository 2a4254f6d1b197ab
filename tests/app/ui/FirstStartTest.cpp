// The program's first start on the demo household, and File > New over an existing database, both
// through the doors the user uses.
#include "AppUiFixture.h"
#include "MenuDoor.h"

#include "app/CKvDoc.h"
#include "app/ui/CommandMenus.h"
#include "book/AccountsTree.h"
#include "book/ui/CAccountsBar.h"
#include "book/ui/CTrnFrame.h"
#include "book/ui/CTrnView.h"
#include "core/Database.h"
#include "core/Ledger.h"
#include "core/TextUtil.h"
#include "resources/CommandIds.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWizard>

namespace kestrava::test {
namespace {

    /// Closes every message box that opens and remembers its text, so that nothing waits for a click.
    class MessageCatcher
    {
    public:
        // The timer keeps firing inside the event loop of a modal box, so the catcher works even
        // while the code under test is blocked waiting for an answer. Each tick looks at the
        // active modal widget and ignores anything that is not a message box.
        MessageCatcher()
        {
            m_timer.setInterval(20);
            QObject::connect(&m_timer, &QTimer::timeout, [this] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    texts << box->text();
                    // Rejecting hides the box, so the next tick does not record the same text
                    // again.
                    box->reject();
                }
            });
            m_timer.start();
        }
        QStringList texts;

    private:
        // Declared after the texts and therefore destroyed first: no tick can reach a list that is
        // already gone.
        QTimer m_timer;
    };

    class FirstStartTest : public AppUiFixture
    {
    protected:
        // The demo household is written to a path the program chooses, so the fixture clears it
        // away itself to keep one test's household from being found by the next.
        ~FirstStartTest() override
        {
            // The program has to be gone before its files are removed, as it may still have them
            // open.
            app.reset();
            // The database consists of files that share a base name, so the name is taken without
            // its extension and joined with each one in turn. Removing a file that does not exist
            // merely returns false, which suits the tests that do not create the demo.
            const QFileInfo demo(CKvApp::demoDatabasePath());
            for (const char* extension : { ".trn", ".acc", ".atp" })
                QFile::remove(demo.path() + '/' + demo.completeBaseName() + extension);
        }

        // Looks through the direct entries of every menu in the menu bar, not just File, and
        // returns the first one that carries the command. Submenus are not entered, and nullptr
        // means that nothing matched.
        QAction* fileMenuAction(int command)
        {
            for (QAction* menu : frame().menuBar()->actions()) {
                if (!menu->menu())
                    continue;
                for (QAction* action : menu->menu()->actions()) {
                    if (CommandMenus::commandOf(action) == command)
                        return action;
                }
            }
            return nullptr;
        }
    };

    TEST_F(FirstStartTest, TheFirstStartOpensTheDemoHouseholdWithConsistentFigures)
    {
        // Has to exist before start(), which shows the demo notice in a modal box and would
        // otherwise wait for a click.
        MessageCatcher messages;
        app = std::make_unique<CKvApp>(*settings, ui, locale, clock);
        // The program is built by hand here because this switch must be set between construction
        // and start().
        app->setDemoWhenEmpty(true);
        ASSERT_TRUE(app->start({}));
        // The first start says, once, that this is the demo and how to make one's own database.
        ASSERT_EQ(messages.texts.size(), 1) << messages.texts.join('\n').toStdString();
        EXPECT_EQ(messages.texts.front().toStdString(), CKvApp::demoNotice(CKvApp::demoDatabasePath()));
        EXPECT_TRUE(messages.texts.front().startsWith("This is a demo database"));
        EXPECT_TRUE(messages.texts.front().contains("File > New"));
        // Emptied so that the check at the end of the test sees just the boxes of the second
        // start.
        messages.texts.clear();
        ASSERT_TRUE(app->doc().isOpen());
        EXPECT_TRUE(QFileInfo::exists(CKvApp::demoDatabasePath()));
        // Canonical paths resolve links and relative parts, so two spellings of the same file
        // compare equal.
        EXPECT_EQ(QFileInfo(QString::fromStdString(app->doc().path())).canonicalFilePath(),
                  QFileInfo(CKvApp::demoDatabasePath()).canonicalFilePath());
        ASSERT_NE(frame().activeChild(), nullptr);
        EXPECT_EQ(frame().activeChild()->kind(), ChildKind::AccountBook);

        auto* book = qobject_cast<CTrnFrame*>(frame().child(ChildKind::AccountBook)->view());
        ASSERT_NE(book, nullptr);
        const AccountRecord* current = book->view()->book().currentAccount();
        ASSERT_NE(current, nullptr);
        EXPECT_GT(book->view()->book().rowCount(), 0);

        // What the windows show is what a full recalculation of the files gives.
        Database& db = app->doc().database();
        // The balances are copied out first because the recalculation below writes into the same
        // records. Comparing the records afterwards would compare them with themselves.
        std::vector<double> shown;
        for (const AccountRecord* a : db.accounts.all())
            shown.push_back(a->balance);
        for (const AccountRecord* a : db.accounts.range()) {
            const QTreeWidgetItem* item = book->accountsBar()->itemOf(a->acc_no);
            ASSERT_NE(item, nullptr) << a->name;
            EXPECT_EQ(item->text(0).toStdString(), AccountsTree::itemText(*a, app->doc().formats()));
        }
        app->doc().ledger().recalculate(true);
        // A tolerance of 0.004 lets rounding residue of the floating-point sums pass but still
        // catches a difference of one cent, 0.01.
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_NEAR(shown[i], db.accounts.all()[i]->balance, 0.004) << db.accounts.all()[i]->name;

        // The next start opens the same household again, as the most recent database.
        app.reset();
        // The same settings object is handed on, which is how the second start knows the recent
        // database. The demo switch is on again, yet no notice may appear this time.
        app = std::make_unique<CKvApp>(*settings, ui, locale, clock);
        app->setDemoWhenEmpty(true);
        ASSERT_TRUE(app->start({}));
        EXPECT_TRUE(app->doc().isOpen());
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('\n').toStdString();
    }

    TEST_F(FirstStartTest, FileNewWithANameWithoutExtensionAsksBeforeReplacingThatDatabase)
    {
        const std::string existing = makeDatabase("home.trn");
        // The size is kept as a simple sign that the existing file was left alone.
        const auto size = QFileInfo(QString::fromStdString(existing)).size();
        startApp();
        QAction* fileNew = fileMenuAction(cmd::FileNew);
        ASSERT_NE(fileNew, nullptr);
        QString question;
        // Both timers are queued ahead of the call that blocks. This one runs inside the file
        // dialog opened by trigger(); the inner one is queued before accept(), because accept()
        // opens the question and does not return until it is answered.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // The answer to the question that comes next: No, keep the database.
            QTimer::singleShot(0, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    question = box->text();
                    box->reject();
                }
            });
            dialog->setDirectory(QString::fromStdString(dir.path().string()));
            dialog->selectFile("home");
            // Pressing Save: the dialog's own accept, reached through its base.
            static_cast<QDialog*>(dialog)->accept();
            // After a No the file dialog may stay open for another name. It has to be closed here,
            // or trigger() would not return.
            if (dialog->isVisible())
                dialog->reject();
        });
        fileNew->trigger();
        EXPECT_TRUE(question.contains("home.trn") || question.contains("home")) << question.toStdString();
        EXPECT_FALSE(question.isEmpty());
        EXPECT_FALSE(app->doc().isOpen());
        EXPECT_EQ(QFileInfo(QString::fromStdString(existing)).size(), size);
    }

    TEST_F(FirstStartTest, FileNewStartsTheNewDatabaseWithItsOwnDateRange)
    {
        const std::string path = dir.file("recent.trn");
        // The old database opens with a bounded range, so a range carried over into the new one
        // would be noticed.
        ASSERT_TRUE(makeDemoDatabase(path, clock, [](AccountFileHeader& h) { h.default_range_months = 3; }));
        startApp({ QString::fromStdString(path), {} });
        ASSERT_TRUE(app->doc().isOpen());
        ASSERT_NE(app->doc().database().range.from, DateValue(0));
        // The button is found by its tool tip because its text is what changes. The text is read
        // afresh on each call, and an empty string comes back if there is no such button, which
        // fails the checks on its content.
        auto fromLabel = [this] {
            for (QPushButton* button : frame().findChildren<QPushButton*>()) {
                if (button->toolTip() == "Change the date range")
                    return button->text();
            }
            return QString();
        };
        ASSERT_TRUE(fromLabel().contains("Apr-05")) << fromLabel().toStdString();

        QString duringWizard;
        bool pictureShown = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // Armed before the file dialog is accepted, since the wizard opens later within the
            // same trigger() call and blocks it until it is closed.
            whenModalShows<QWizard>([&](QWizard* wizard) {
                // Read while the wizard is still open, to show that the old range has gone by then
                // and not just after the wizard has finished.
                duringWizard = fromLabel();
                // The wizard's pages show the program's picture beside them.
                for (QLabel* label : wizard->findChildren<QLabel*>())
                    pictureShown = pictureShown || (label->isVisible() && !label->pixmap().isNull());
                wizard->reject();
            });
            dialog->setDirectory(QString::fromStdString(dir.path().string()));
            dialog->selectFile("fresh.trn");
            static_cast<QDialog*>(dialog)->accept();
        });
        fileMenuAction(cmd::FileNew)->trigger();
        // Rejecting the wizard does not undo the new database: it stays open under the chosen
        // name.
        ASSERT_TRUE(app->doc().isOpen());
        EXPECT_TRUE(QFileInfo(QString::fromStdString(app->doc().path())).fileName() == "fresh.trn");
        // A new database has no default range: everything entered in it is in view.
        EXPECT_EQ(app->doc().database().range.from, DateValue(0));
        EXPECT_EQ(app->doc().database().range.to, DateValue(0));
        EXPECT_TRUE(duringWizard.contains("Earliest")) << duringWizard.toStdString();
        EXPECT_TRUE(pictureShown);
        EXPECT_TRUE(fromLabel().contains("Earliest")) << fromLabel().toStdString();
    }

} // namespace
} // namespace kestrava::test
