/*
 * Tests the finished account book window over a document whose database is created in a temporary
 * directory. The fixture writes the accounts in a session of its own and closes it before the
 * document opens the same path. The document and the settings outlive the window, so calling
 * openFrame() again shows what is remembered from one window to the next. Commands are given as
 * the main window would give them, through commandState() and runCommand(): false means that the
 * book window does not handle the command, and requests for the main window come out as the
 * mainCommand signal.
 */
#include "book/ui/CTrnFrame.h"
#include "book/ui/BookCommandActions.h"
#include "book/ui/CAccountsBar.h"
#include "book/ui/CTrnTopPane.h"
#include "book/ui/CTrnView.h"

#include "app/CKvDoc.h"
#include "book/BookCommandIds.h"
#include "core/Clock.h"
#include "core/LocaleFacilities.h"
#include "core/SettingsStore.h"
#include "core/TextUtil.h"
#include "storage/DatabaseSession.h"
#include "tests/support/FakeUserInterface.h"
#include "tests/support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSplitter>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace kestrava::test {
namespace {

    /// The account book window over a small database: Checking with one purchase, Groceries, Salary.
    class CTrnFrameTest : public ::testing::Test
    {
    protected:
        // EXPECT is used throughout because ASSERT returns from its function and cannot be used in
        // a constructor. The clock stands still at noon on 10 June 2005, so the results do not
        // depend on the day of the run.
        CTrnFrameTest()
            : locale(StaticLocale::enUS())
            , clock(secondsFromCivil(2005, 6, 10, 12))
            , doc(ui, settings, locale, clock)
        {
            const std::string path = dir.file("home");
            {
                // The inner block ends the session's life, and close() comes before it, so that
                // doc does not open files another session still holds.
                NullViewObserver none;
                DatabaseSession session(ui, locale, clock, none);
                EXPECT_TRUE(session.create(path));
                auto& accounts = session.db().accounts;
                const DateValue open = DateValue(secondsFromCivil(2000, 1, 1));
                EXPECT_TRUE(accounts.findOrCreate(ui, session.files(), "Checking", 'C', 500, false, open));
                EXPECT_TRUE(accounts.findOrCreate(ui, session.files(), "Groceries", 'E', 0, false, open));
                EXPECT_TRUE(accounts.findOrCreate(ui, session.files(), "Salary", 'I', 0, false, open));
                session.close();
            }
            EXPECT_TRUE(doc.open(path));
            // Names the account that the window opens on, so it is set before any test calls
            // openFrame().
            settings.setString("Account Book", "Account", "Checking");
        }

        void openFrame()
        {
            // The old window is destroyed before the new one is built. Assignment alone would
            // build the second while the first was still attached to the document.
            frame.reset();
            frame = std::make_unique<CTrnFrame>(doc);
            frame->start();
            frame->resize(900, 400);
            frame->show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
            frame->view()->setFocus();
        }

        // The name must be one of the accounts made in the constructor, as the result of byName()
        // is used unchecked.
        int accountNo(const char* name) { return doc.database().accounts.byName(name)->acc_no; }
        // Gives an empty string when the book has no account, so a comparison fails cleanly
        // instead of reading through a null pointer.
        std::string shownAccount() const
        {
            const AccountRecord* account = frame->view()->book().currentAccount();
            return account ? std::string(account->name) : std::string();
        }
        QString paneText() const { return frame->pane()->document()->toPlainText(); }

        TempDir dir;
        FakeUserInterface ui;
        MemorySettingsStore settings;
        StaticLocale locale;
        FixedClock clock;
        // Built from ui, settings, locale and clock, and used in turn by frame. The order of
        // declaration makes each outlive what depends on it.
        CKvDoc doc;
        std::unique_ptr<CTrnFrame> frame;
    };

    TEST_F(CTrnFrameTest, ShowsTheSummaryPaneOverTheBookAndTheAccountsBarBeside)
    {
        openFrame();
        EXPECT_EQ(frame->windowTitle(), "Account Book");
        EXPECT_EQ(frame->splitter()->widget(0), frame->pane());
        EXPECT_EQ(frame->splitter()->widget(1), frame->view());
        EXPECT_EQ(frame->splitter()->sizes().front(), CTrnTopPane::preferredHeight(frame->view()->font()));
        EXPECT_TRUE(frame->accountsBar()->isVisible());
        EXPECT_EQ(frame->dockWidgetArea(frame->accountsBar()), Qt::LeftDockWidgetArea);
        EXPECT_EQ(frame->accountsBar()->windowTitle(), "Accounts Bar");
        EXPECT_EQ(shownAccount(), "Checking");
        EXPECT_EQ(frame->accountsBar()->boldAccount(), accountNo("Checking"));
        EXPECT_TRUE(paneText().contains("Checking")) << paneText().toStdString();
        // With the view as focus proxy, giving the focus to the frame puts it on the book, where
        // the keys are handled.
        EXPECT_EQ(frame->focusProxy(), frame->view());
    }

    TEST_F(CTrnFrameTest, PickingAnAccountInTheBarSwitchesTheBookAndThePane)
    {
        openFrame();
        QTreeWidget* tree = frame->accountsBar()->tree();
        tree->setCurrentItem(frame->accountsBar()->itemOf(accountNo("Groceries")));
        EXPECT_EQ(shownAccount(), "Groceries");
        // The book, the document and the bar each report a current account, and one pick has to
        // change all three.
        EXPECT_EQ(doc.currentAccount(), accountNo("Groceries"));
        EXPECT_EQ(frame->accountsBar()->boldAccount(), accountNo("Groceries"));
        EXPECT_TRUE(paneText().contains("Groceries")) << paneText().toStdString();

        // A group item changes nothing.
        tree->setCurrentItem(tree->topLevelItem(0));
        EXPECT_EQ(shownAccount(), "Groceries");

        // Next account from the main window's menu reaches the book, and the tree follows.
        CommandState state;
        // True means that the frame knows the command; whether it can be used now is told
        // separately in state.enabled.
        ASSERT_TRUE(frame->commandState(bookcmd::NextAccount, state));
        EXPECT_TRUE(state.enabled);
        EXPECT_TRUE(frame->runCommand(bookcmd::NextAccount));
        // The test leaves open which account comes next and asks only that it is another one and
        // that the bar follows the document.
        EXPECT_NE(shownAccount(), "Groceries");
        EXPECT_EQ(frame->accountsBar()->boldAccount(), doc.currentAccount());
    }

    TEST_F(CTrnFrameTest, AccountListSwitchIsKeptInEnabledWhileTheCloseButtonIsNot)
    {
        openFrame();
        CommandState state;
        ASSERT_TRUE(frame->commandState(bookcmd::AccountList, state));
        EXPECT_TRUE(state.enabled);
        EXPECT_TRUE(state.checked);

        // The bar's own close button hides it for this window only.
        frame->accountsBar()->close();
        EXPECT_FALSE(frame->accountsBar()->isVisible());
        // Closing the bar left the Enabled setting alone, so a new window shows the bar again.
        openFrame();
        EXPECT_TRUE(frame->accountsBar()->isVisible());

        // The View menu's switch is remembered.
        ASSERT_TRUE(frame->runCommand(bookcmd::AccountList));
        EXPECT_FALSE(frame->accountsBar()->isVisible());
        // The default is the opposite of the expected value, so a missing setting cannot pass. The
        // check after switching back uses 0 for the same reason.
        EXPECT_EQ(settings.getInt("AccBar", "Enabled", 1), 0);
        openFrame();
        EXPECT_FALSE(frame->accountsBar()->isVisible());
        ASSERT_TRUE(frame->commandState(bookcmd::AccountList, state));
        EXPECT_FALSE(state.checked);
        ASSERT_TRUE(frame->runCommand(bookcmd::AccountList));
        EXPECT_TRUE(frame->accountsBar()->isVisible());
        EXPECT_EQ(settings.getInt("AccBar", "Enabled", 0), 1);
    }

    TEST_F(CTrnFrameTest, CtrlAStartsAnEntryAndTheMenuCommandsReachTheBook)
    {
        openFrame();
        QTest::keyClick(frame->view(), Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(frame->view()->book().entryMode(), EntryMode::Adding);

        // Add is not offered again while adding; Goto Account and Date Range are left to the main window.
        CommandState state;
        ASSERT_TRUE(frame->commandState(bookcmd::Add, state));
        // Add is still a command of this window, just not available now, unlike the next two, for
        // which commandState() itself returns false.
        EXPECT_FALSE(state.enabled);
        EXPECT_FALSE(frame->commandState(bookcmd::GotoAccount, state));
        EXPECT_FALSE(frame->commandState(bookcmd::DateRange, state));
        EXPECT_FALSE(frame->runCommand(bookcmd::GotoAccount));

        std::vector<int> asked;
        QObject::connect(frame.get(), &CTrnFrame::mainCommand, [&asked](int id) { asked.push_back(id); });
        // Ends the new entry first, so that Ctrl+G reaches an idle book.
        QTest::keyClick(frame->view(), Qt::Key_Escape);
        QTest::keyClick(frame->view(), Qt::Key_G, Qt::ControlModifier);
        // The key leads to one request to the main window. The runCommand() call above came before
        // the connection and so is not in the list.
        EXPECT_EQ(asked, std::vector<int> { bookcmd::GotoAccount });
    }

    TEST_F(CTrnFrameTest, PropertiesInTheTreeMenuGoesToTheMainWindow)
    {
        openFrame();
        std::vector<int> asked;
        QObject::connect(frame.get(), &CTrnFrame::mainCommand, [&asked](int id) { asked.push_back(id); });
        // Relies on Properties being the first entry of the menu. Its request carries
        // cmd::Accounts, an id of the main window and not one of the book's own.
        frame->accountsBar()->contextMenu()->actions().front()->trigger();
        EXPECT_EQ(asked, std::vector<int> { cmd::Accounts });
    }

} // namespace
} // namespace kestrava::test
