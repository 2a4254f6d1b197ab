/*
 * Writes a small database file, opens it in a CKvDoc and puts the window from createTrnView() over
 * it. Key presses enter one payment and half of a second, then the document is asked whether it
 * may change, which makes the window question the user. At the end the window is destroyed and the
 * document asked again.
 */
#include "book/ui/TrnViewFactory.h"
#include "book/ui/CTrnView.h"
#include "book/ui/EntryBar.h"

#include "app/CKvDoc.h"
#include "core/Clock.h"
#include "core/LocaleFacilities.h"
#include "core/SettingsStore.h"
#include "core/TextUtil.h"
#include "storage/DatabaseSession.h"
#include "tests/support/FakeUserInterface.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrava::test {
namespace {

    /// The view made for the real document: it registers for hints and the document's Can change
    /// completes its pending entry.
    TEST(TrnViewFactoryTest, TheDocumentAsksTheViewToCompleteItsEntry)
    {
        TempDir dir;
        FakeUserInterface ui;
        MemorySettingsStore settings;
        const StaticLocale locale = StaticLocale::enUS();
        FixedClock clock(secondsFromCivil(2005, 6, 10, 12));
        const std::string path = dir.file("home");
        {
            // The session that writes the file is closed and gone before the document opens the
            // same path.
            NullViewObserver none;
            DatabaseSession session(ui, locale, clock, none);
            ASSERT_TRUE(session.create(path));
            auto& accounts = session.db().accounts;
            const DateValue open = DateValue(secondsFromCivil(2000, 1, 1));
            ASSERT_TRUE(accounts.findOrCreate(ui, session.files(), "Checking", 'C', 500, false, open));
            ASSERT_TRUE(accounts.findOrCreate(ui, session.files(), "Groceries", 'E', 0, false, open));
            session.close();
        }
        CKvDoc doc(ui, settings, locale, clock);
        ASSERT_TRUE(doc.open(path));
        // Set before start(), so that the book comes up on Checking.
        settings.setString("Account Book", "Account", "Checking");
        // Declared after doc, so the view is destroyed first even when a failed ASSERT leaves the
        // test early.
        std::unique_ptr<CTrnView> view(createTrnView(doc, nullptr));
        view->resize(800, 300);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        view->start();
        ASSERT_NE(view->book().currentAccount(), nullptr);
        EXPECT_EQ(doc.currentAccount(), view->book().currentAccount()->acc_no);

        ASSERT_TRUE(view->addTransaction());
        // The offered date is kept. "gro" is completed to Groceries, and three Tabs then lead over
        // two cells to the amount.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "Corner shop");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "gro");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "12.34");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The stored payment and the blank one opened after it.
        ASSERT_EQ(view->book().rowCount(), 2);

        // A half-typed new transaction: Can change asks before dropping it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "half");
        // After Cancel the document must refuse the change and the entry stays open.
        ui.expectOkCancel("Abort Current Transaction", false);
        EXPECT_FALSE(doc.canChange());
        ui.expectOkCancel("Abort Current Transaction", true);
        EXPECT_TRUE(doc.canChange());
        // Only the stored payment is left, so Checking stands at 500 - 12.34 = 487.66.
        EXPECT_EQ(view->book().rowCount(), 1);
        EXPECT_NEAR(doc.database().accounts.byName("Checking")->balance, 487.66, 0.001);
        EXPECT_TRUE(ui.scriptDone());

        view.reset();
        EXPECT_TRUE(doc.canChange()); // the view unregistered itself
    }

} // namespace
} // namespace kestrava::test
