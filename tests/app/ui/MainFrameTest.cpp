/*
 * Drives a started application through its main window and checks what a user would see: title,
 * bars, menus, child windows, status text and progress, along with the settings left behind. A
 * test brings the application up with startApp(), with or without a database path, acts through
 * app, frame() or ui, and reads the result back from the frame, the document or settings. Values
 * that start-up has to read must be in settings before startApp() runs. Closed child windows are
 * destroyed by deferred delete, so tests that expect them gone first deliver those events by hand,
 * as no event loop runs between the steps.
 */
#include "AppUiFixture.h"

#include "app/ui/MainToolBar.h"
#include "resources/CommandIds.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>

namespace kestrava::test {
namespace {

    // Adds nothing to AppUiFixture; GoogleTest takes the suite name from the class, so these tests
    // report as MainFrameTest.
    class MainFrameTest : public AppUiFixture
    {
    };

    TEST_F(MainFrameTest, StartsWithNoSettingsAt800x600WithBarsAndNoDatabase)
    {
        // No path is given and the test stores no settings first, so all the values below are the
        // program's own defaults.
        startApp();
        EXPECT_EQ(frame().pos(), QPoint(0, 0));
        EXPECT_EQ(frame().size(), QSize(800, 600));
        EXPECT_FALSE(frame().isMaximized());
        EXPECT_TRUE(frame().toolBar()->isVisible());
        EXPECT_TRUE(frame().statusBar()->isVisible());
        EXPECT_EQ(frame().windowTitle(), "Kestrava");
        EXPECT_FALSE(app->doc().isOpen());
        // 2 is the menu for a window without a database. An open database with the account book in
        // front gives 3, and closing it must bring 2 back.
        EXPECT_EQ(frame().menuNumber(), 2);
        EXPECT_EQ(frame().statusText(), "Ready");
        EXPECT_EQ(app->viewFont(), FontSetting::defaultViewFont());
        EXPECT_TRUE(app->doc().useCommas());
        EXPECT_TRUE(app->doc().useDecimals());
        QStringList menus;
        for (QAction* action : frame().menuBar()->actions())
            menus << action->text();
        // An action's text keeps the ampersand of its shortcut letter, so the expected names need
        // it too.
        EXPECT_EQ(menus, QStringList({ "&File", "&View", "&Help" }));
    }

    TEST_F(MainFrameTest, OpeningShowsTheFourWindowsWithTheAccountBookInFront)
    {
        const std::string path = makeDatabase("home.trn");
        startApp({ QString::fromStdString(path), {} });
        // A maximized child adds " - [its title]" as in every multiple-document window.
        EXPECT_EQ(frame().windowTitle().toStdString().rfind("Kestrava - " + path, 0), 0u)
            << frame().windowTitle().toStdString();
        // These four windows come with every opened database. SearchResults is the one kind that
        // has to be asked for with showChild(), so it is still null here and its Window command is
        // disabled.
        for (ChildKind kind :
             { ChildKind::AccountBook, ChildKind::AccountSummaries, ChildKind::NetWorth, ChildKind::Graphs })
            EXPECT_NE(frame().child(kind), nullptr) << frameName(kind);
        EXPECT_EQ(frame().child(ChildKind::SearchResults), nullptr);
        ASSERT_NE(frame().activeChild(), nullptr);
        EXPECT_EQ(frame().activeChild()->kind(), ChildKind::AccountBook);
        EXPECT_EQ(frame().menuNumber(), 3);
        // TheMostRecentDatabaseOpensAtStart feeds a path back in under this same section and key,
        // so both tests must change if the names do.
        EXPECT_EQ(settings->getString("Most Recent Budget File", "File", ""), path);
        EXPECT_EQ(frame().toolBar()->fromButton()->text(), "From: Earliest");
        EXPECT_EQ(frame().toolBar()->toButton()->text(), "To: Latest");
        EXPECT_EQ(frame().commandState(cmd::WindowAccountBook).checked, true);
        EXPECT_EQ(frame().commandState(cmd::WindowSearchResults).enabled, false);
    }

    TEST_F(MainFrameTest, CtrlWBringsUpTheAccountSummariesFromTheAccountBook)
    {
        startApp({ QString::fromStdString(makeDatabase("home.trn")), {} });
        frame().show();
        // Until the window is active, QApplication::focusWidget() can be null and the key press
        // would have no target.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
        ASSERT_EQ(frame().activeChild(), frame().child(ChildKind::AccountBook));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // The key goes to the widget that has the focus, as a real key press would, so a control
        // that swallows Ctrl+W makes the test fail.
        QTest::keyClick(focus, Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(frame().activeChild(), frame().child(ChildKind::AccountSummaries));
        EXPECT_NE(frame().child(ChildKind::AccountBook), nullptr);
    }

    TEST_F(MainFrameTest, TheMostRecentDatabaseOpensAtStart)
    {
        const std::string path = makeDatabase("home.trn");
        // This has to come before startApp(), which is given no path and can learn of the database
        // only from the stored setting.
        settings->setString("Most Recent Budget File", "File", path);
        startApp();
        EXPECT_TRUE(app->doc().isOpen());
        EXPECT_EQ(app->doc().path(), path);
    }

    TEST_F(MainFrameTest, ASecondOpenClosesTheFirst)
    {
        const std::string first = makeDatabase("first.trn");
        const std::string second = makeDatabase("second.trn");
        startApp({ QString::fromStdString(first), {} });
        // A QPointer turns null when its object is destroyed, so it can show that the old window
        // is really gone and not merely hidden.
        QPointer<CPersistentFrame> oldBook = frame().child(ChildKind::AccountBook);
        ASSERT_TRUE(app->openDatabase(QString::fromStdString(second)));
        // Deferred deletes wait for an event loop, and none runs here. Without this call the old
        // book would still exist at the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(oldBook.isNull());
        EXPECT_EQ(app->doc().path(), second);
        // Four windows belong to the second database; any left over from the first would raise the
        // count.
        EXPECT_EQ(frame().mdiArea()->subWindowList().size(), 4);
        // A maximized child adds " - [its title]" as in every multiple-document window.
        EXPECT_EQ(frame().windowTitle().toStdString().rfind("Kestrava - " + second, 0), 0u)
            << frame().windowTitle().toStdString();
        // The first database is free again: it opens once more.
        ASSERT_TRUE(app->openDatabase(QString::fromStdString(first)));
        // The list runs from newest to oldest. Opening first, second and then first again moves
        // first to the front and leaves no second entry for it.
        EXPECT_EQ(app->recentFiles().paths(), (std::vector<std::string> { first, second }));
    }

    TEST_F(MainFrameTest, NewDatabaseIsCreatedAndOpened)
    {
        startApp();
        const std::string path = dir.file("fresh.trn");
        ASSERT_TRUE(app->newDatabase(QString::fromStdString(path)));
        EXPECT_TRUE(app->doc().isOpen());
        EXPECT_EQ(app->doc().path(), path);
        // Only the .trn path was handed over; the .acc file takes its folder and base name.
        EXPECT_TRUE(QFile::exists(QString::fromStdString(dir.file("fresh.acc"))));
        EXPECT_EQ(frame().mdiArea()->subWindowList().size(), 4);
        EXPECT_EQ(settings->getString("Most Recent Budget File", "File", ""), path);
    }

    TEST_F(MainFrameTest, ClosingTheDatabaseRestoresTheEmptyWindow)
    {
        startApp({ QString::fromStdString(makeDatabase("home.trn")), {} });
        ASSERT_TRUE(app->closeDatabase());
        // The closed windows must be destroyed before the list of subwindows can be expected to be
        // empty.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(frame().windowTitle(), "Kestrava");
        EXPECT_TRUE(frame().mdiArea()->subWindowList().isEmpty());
        EXPECT_EQ(frame().menuNumber(), 2);
    }

    TEST_F(MainFrameTest, StandardWindowsRefuseToClose)
    {
        startApp({ QString::fromStdString(makeDatabase("home.trn")), {} });
        CPersistentFrame* book = frame().child(ChildKind::AccountBook);
        ASSERT_TRUE(book->isMaximized());
        // Closing a maximized standard window does not destroy it: the same object stays and the
        // account summaries come to the front.
        book->close();
        EXPECT_EQ(frame().child(ChildKind::AccountBook), book);
        EXPECT_EQ(frame().activeChild(), frame().child(ChildKind::AccountSummaries));

        CPersistentFrame* graphs = frame().child(ChildKind::Graphs);
        frame().activateChild(ChildKind::Graphs);
        // Out of the maximized state the same refusal looks different: close() turns the window
        // into an icon.
        graphs->showNormal();
        graphs->close();
        EXPECT_TRUE(graphs->isMinimized());
        EXPECT_EQ(frame().child(ChildKind::Graphs), graphs);

        // The search results are the exception. They open maximized with their own menu, 206, and
        // close() does destroy them, after which child() gives null again.
        QPointer<CPersistentFrame> results = frame().showChild(ChildKind::SearchResults);
        EXPECT_TRUE(results->isMaximized());
        EXPECT_EQ(frame().menuNumber(), 206);
        results->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(results.isNull());
        EXPECT_EQ(frame().child(ChildKind::SearchResults), nullptr);
    }

    TEST_F(MainFrameTest, ChildPlacementsRoundTrip)
    {
        const std::string path = makeDatabase("home.trn");
        startApp({ QString::fromStdString(path), {} });
        CPersistentFrame* net = frame().child(ChildKind::NetWorth);
        net->showNormal();
        net->setGeometry(10, 20, 400, 300);
        ASSERT_TRUE(app->closeDatabase());
        // The four numbers are left, top, right and bottom, not a size: 10 + 400 gives 0410 and 20
        // + 300 gives 0320.
        EXPECT_EQ(settings->getString("NetWorth Window", "Rect", ""), "0010 0020 0410 0320");
        // The fallback of -1 cannot be mistaken for a stored 0, so a key that was never written
        // fails the check.
        EXPECT_EQ(settings->getInt("NetWorth Window", "max", -1), 0);
        EXPECT_EQ(settings->getInt("NetWorth Window", "icon", -1), 0);
        // The account book was left maximized. Its 1 beside the 0 of the net worth window shows
        // that each window keeps its own state.
        EXPECT_EQ(settings->getInt("Account Book Window", "max", -1), 1);

        ASSERT_TRUE(app->openDatabase(QString::fromStdString(path)));
        net = frame().child(ChildKind::NetWorth);
        EXPECT_FALSE(net->isMaximized());
        EXPECT_EQ(net->geometry(), QRect(10, 20, 400, 300));
    }

    TEST_F(MainFrameTest, MainPlacementRoundTrips)
    {
        // Read as left, top, right and bottom, this gives a size of 720 - 20 = 700 by 530 - 30 =
        // 500.
        settings->setString("Main Window", "Rect", "0020 0030 0720 0530");
        settings->setInt("Main Window", "status", 0);
        startApp();
        EXPECT_EQ(QRect(frame().pos(), frame().size()), QRect(20, 30, 700, 500));
        EXPECT_FALSE(frame().statusBar()->isVisible());
        EXPECT_TRUE(frame().toolBar()->isVisible());
        frame().move(40, 50);
        frame().resize(640, 480);
        frame().toolBar()->hide();
        // The frame stays open in this test, so the placement is saved by a direct call. The new
        // right edge is 40 + 640 = 680 and the new bottom 50 + 480 = 530.
        frame().savePlacement();
        EXPECT_EQ(settings->getString("Main Window", "Rect", ""), "0040 0050 0680 0530");
        EXPECT_EQ(settings->getInt("Main Window", "max", -1), 0);
        EXPECT_EQ(settings->getInt("Main Window", "tool", -1), 0);
        EXPECT_EQ(settings->getInt("Main Window", "status", -1), 0);
    }

    TEST_F(MainFrameTest, StatusTextSurvivesTheIdleReady)
    {
        startApp();
        ui.setStatus("Loading transactions");
        EXPECT_EQ(frame().statusText(), "Loading transactions");
        EXPECT_TRUE(frame().statusSticky());
        // Qt sends an empty status tip when the pointer leaves an item that has one. It would
        // normally bring back the idle text, but a sticky text set through ui stays.
        QStatusTipEvent idle { QString() };
        QCoreApplication::sendEvent(&frame(), &idle);
        EXPECT_EQ(frame().statusText(), "Loading transactions");
        // A tip with words in it does replace the sticky text and ends its stickiness, so the
        // older message does not return by itself.
        QStatusTipEvent prompt { "Open an existing database" };
        QCoreApplication::sendEvent(&frame(), &prompt);
        EXPECT_EQ(frame().statusText(), "Open an existing database");
        EXPECT_FALSE(frame().statusSticky());
        ui.resetStatus();
        EXPECT_EQ(frame().statusText(), "Ready");
    }

    TEST_F(MainFrameTest, ProgressShowsOnlyWhileBusy)
    {
        startApp();
        ui.setProgress(30, 60);
        // Progress reported outside a wait is ignored, so the bar stays at 0.
        EXPECT_EQ(frame().progress(), 0);
        {
            // The wait lasts as long as this object; leaving the block ends it.
            WaitCursor wait(ui);
            ui.setProgress(30, 60);
            // The frame holds a percentage: 30 of 60 is 50.
            EXPECT_EQ(frame().progress(), 50);
            // A total of 0 must give 0 and not a division by zero.
            ui.setProgress(5, 0);
            EXPECT_EQ(frame().progress(), 0);
            // This leaves the bar at a value other than 0, so the check after the block proves
            // that the end of the wait clears it.
            ui.setProgress(1, 4);
        }
        EXPECT_EQ(frame().progress(), 0);
    }

    TEST_F(MainFrameTest, BusyKeepsTheMainWindowOpenAndDisablesOpen)
    {
        startApp();
        ui.beginWait();
        EXPECT_FALSE(frame().commandState(cmd::FileOpen).enabled);
        // close() returns false when the window turns the request down, which it does for as long
        // as the wait lasts.
        EXPECT_FALSE(frame().close());
        EXPECT_TRUE(frame().isVisible());
        ui.endWait();
        EXPECT_TRUE(frame().commandState(cmd::FileOpen).enabled);
    }

    TEST_F(MainFrameTest, NewViewFontIsSavedAndAnnounced)
    {
        startApp();
        // Collects the flags of each update the document sends, so the test can tell one
        // announcement from several.
        struct FontWatcher : ViewObserver
        {
            void updateViews(const CKvHint& hint) override { flags.push_back(hint.flags); }
            std::vector<unsigned> flags;
        } watcher;
        app->doc().addView(watcher);
        FontSetting bigger = FontSetting::defaultViewFont();
        bigger.height = -15;
        bigger.weight = 700;
        app->setViewFont(bigger);
        EXPECT_EQ(settings->getInt("Font", "Height", 0), -15);
        EXPECT_EQ(settings->getInt("Font", "Weight", 0), 700);
        EXPECT_EQ(settings->getString("Font", "FaceName", ""), "Arial");
        EXPECT_EQ(app->doc().viewFont(), bigger);
        // Comparing with a list of one also fails when the change is announced twice.
        EXPECT_EQ(watcher.flags, std::vector<unsigned> { CKvHint::hintFontChanged });
        // The watcher is a local while the document belongs to the application, so it must be
        // taken off before it is destroyed at the end of the test.
        app->doc().removeView(watcher);
    }

    TEST_F(MainFrameTest, RecentFilesAppearInTheFileMenu)
    {
        const std::string first = makeDatabase("first.trn");
        const std::string second = makeDatabase("second.trn");
        startApp({ QString::fromStdString(first), {} });
        ASSERT_TRUE(app->openDatabase(QString::fromStdString(second)));
        QMenu* file = frame().menuBar()->actions().front()->menu();
        ASSERT_NE(file, nullptr);
        // Emitting the signal stands in for opening the menu: the work tied to it runs without a
        // popup on the screen.
        emit file->aboutToShow();
        QStringList recent;
        for (QAction* action : file->actions()) {
            const int id = action->data().toInt();
            // Four command ids in a row, from FileMru1 on, are the recent files. Actions without
            // an id give 0 and drop out, and hidden entries do not count.
            if (id >= cmd::FileMru1 && id < cmd::FileMru1 + 4 && action->isVisible())
                recent << action->text();
        }
        EXPECT_EQ(recent,
                  QStringList({ "&1 " + QString::fromStdString(second), "&2 " + QString::fromStdString(first) }));
        EXPECT_EQ(settings->getString("Recent File List", "File1", ""), second);
    }

    TEST_F(MainFrameTest, MenuBarFollowsTheActiveWindow)
    {
        startApp({ QString::fromStdString(makeDatabase("home.trn")), {} });
        const std::pair<ChildKind, QStringList> expected[] = {
            { ChildKind::AccountBook,
              { "&File", "&Edit", "&Transaction", "&Account", "&Setup", "&View", "&Window", "&Help" } },
            { ChildKind::AccountSummaries, { "&File", "&Account", "&Setup", "&View", "&Window", "&Help" } },
            { ChildKind::NetWorth, { "&File", "&Account", "&Setup", "&View", "&Window", "&Help" } },
            { ChildKind::Graphs, { "&File", "&Setup", "&View", "&Window", "&Help" } },
        };
        for (const auto& [kind, menus] : expected) {
            // The window is brought forward by its command, so the path from command to active
            // child to menu bar is tested as a whole.
            frame().runCommand(activateCommand(kind));
            EXPECT_EQ(frame().menuNumber(), menuNumber(kind));
            QStringList shown;
            for (QAction* action : frame().menuBar()->actions())
                shown << action->text();
            EXPECT_EQ(shown, menus) << frameName(kind);
        }
        // The document's dialogs are there while a database is open.
        EXPECT_TRUE(frame().commandState(cmd::Budget).enabled);
        EXPECT_TRUE(frame().commandState(cmd::DateRange).enabled);
    }

} // namespace
} // namespace kestrava::test
