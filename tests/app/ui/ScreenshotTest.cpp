/*
 * Drives the real main window through a series of states and saves a picture of each as a PNG
 * file. The steps share one running application and build on each other, so moving one changes the
 * later pictures. The checks only prove that windows were found and files saved, not that they
 * look right.
 */
#include "AppUiFixture.h"
#include "MenuDoor.h"

#include "app/ui/DateRangeDialog.h"
#include "app/ui/HelpWindow.h"
#include "budget/ui/CBudgetSetupDlg.h"
#include "resources/CommandIds.h"

#include <QDir>
#include <QTest>

namespace kestrava::test {
namespace {

    // Not part of the normal run: pictures of the main window with each child window in front, for
    // looking at by eye. Run with --gtest_also_run_disabled_tests and KESTRAVA_SHOTS=<folder>.
    class ScreenshotTest : public AppUiFixture
    {
    };

    TEST_F(ScreenshotTest, DISABLED_MainWindowWithEachChildInFront)
    {
        // Without the variable the pictures go to the system's temporary folder.
        const QString folder = qEnvironmentVariable("KESTRAVA_SHOTS", QDir::tempPath());
        startApp({ QString::fromStdString(makeDatabase("Household.trn")), {} });
        frame().resize(1024, 700);
        // Lets pending layout and paint events run before the window is grabbed, here and before
        // the later pictures.
        QTest::qWait(200);
        for (ChildKind kind : kAllChildKinds) {
            // Only the search results are explicitly shown before being activated.
            if (kind == ChildKind::SearchResults)
                frame().showChild(kind);
            frame().activateChild(kind);
            QTest::qWait(200);
            // Spaces in a frame name become underscores, so "A B" would be saved as main_A_B.png.
            const QString name = QString::fromStdString(frameName(kind)).replace(' ', '_');
            EXPECT_TRUE(frame().grab().save(folder + "/main_" + name + ".png"));
        }
        frame().child(ChildKind::AccountBook)->showNormal();
        // The two windows overlap on purpose: this one reaches to 660 by 420, and the next starts
        // at 300, 150 in front of it.
        frame().child(ChildKind::AccountBook)->setGeometry(20, 20, 640, 400);
        frame().activateChild(ChildKind::NetWorth);
        frame().child(ChildKind::NetWorth)->showNormal();
        frame().child(ChildKind::NetWorth)->setGeometry(300, 150, 500, 300);
        // Puts the frame in its busy state for one picture; endWait and resetStatus below undo it
        // for the pictures that follow.
        ui.beginWait();
        ui.setStatus("Loading transactions...");
        ui.setProgress(45, 100);
        QTest::qWait(200);
        EXPECT_TRUE(frame().grab().save(folder + "/main_cascaded_busy.png"));
        ui.endWait();
        ui.resetStatus();

        // Shown with show() and not run as a modal dialog, so the test goes on and can grab it.
        DateRangeDialog range(app->doc(), &frame());
        range.show();
        QTest::qWait(200);
        EXPECT_TRUE(range.grab().save(folder + "/date_range.png"));
        range.close();

        frame().showHelp(211);
        QTest::qWait(200);
        auto* help = frame().findChild<HelpWindow*>();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->grab().save(folder + "/help_211.png"));
        help->showTopic(0);
        QTest::qWait(200);
        EXPECT_TRUE(help->grab().save(folder + "/help_contents.png"));
        help->close();

        // The budget as Setup > Budget shows it.
        frame().child(ChildKind::AccountBook)->showMaximized();
        bool budgetShot = false;
        // Armed before the menu command, as the dialog is modal. Rejecting it lets chooseMenu
        // return, and budgetShot carries the result out of the handler.
        whenModalShows<CBudgetSetupDlg>([&](CBudgetSetupDlg* dialog) {
            QTest::qWait(200);
            budgetShot = dialog->grab().save(folder + "/budget_setup.png");
            dialog->reject();
        });
        EXPECT_TRUE(chooseMenu(frame(), cmd::Budget));
        EXPECT_TRUE(budgetShot);
    }

} // namespace
} // namespace kestrava::test
