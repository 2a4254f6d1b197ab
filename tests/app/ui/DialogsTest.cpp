/*
 * Drives the date range dialog, the account picker, the help window and the clickable label
 * directly, without a main window. The dialog tests share a fixture that builds a demo database,
 * opens it in a document and fixes the clock at 10 June 2005, so that relative ranges have known
 * answers. Dialogs are constructed but not executed: a test presses a button or calls accept(),
 * then reads result() and the chosen values. Refusals reach the scripted user interface, from
 * which takeMessages() fetches them.
 */
#include "tests/app/AppTestSupport.h"

#include "app/ui/CLabelCtrl.h"
#include "app/ui/DateRangeDialog.h"
#include "app/ui/HelpWindow.h"
#include "app/ui/SelectAccountDialog.h"
#include "core/AccountRecord.h"
#include "tests/support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

namespace kestrava::test {
namespace {

    /// A document on a scripted user, opened on a small database on 10 June 2005.
    class DialogsTest : public ::testing::Test
    {
    protected:
        DialogsTest()
            : clock(gmtDate(2005, 6, 10, 12))
            , locale(StaticLocale::enUS())
            , doc(ui, settings, locale, clock, cheapPasswords())
        {
            const std::string path = dir.file("home.trn");
            // Three months counted with the current one, June 2005, start on 1 April, which is the
            // start expected of button 177 below.
            EXPECT_TRUE(makeDemoDatabase(path, clock, [](AccountFileHeader& h) { h.default_range_months = 3; }));
            EXPECT_TRUE(doc.open(path));
        }

        // Members are destroyed in reverse order, so the document goes before the folder that
        // holds its open file and before the objects it was constructed with.
        TempDir dir;
        FakeUserInterface ui;
        MemorySettingsStore settings;
        FixedClock clock;
        StaticLocale locale;
        CKvDoc doc;
    };

    TEST_F(DialogsTest, QuickButtonsSetTheRangeAndClose)
    {
        // A bound of 0 means open, so { 0, 0 } has no limits at all. Closed ranges end at 23:59:59
        // so that their last day counts in full. Seen from 10 June 2005, 369 gives the whole of
        // May and 367 the whole of 2004.
        const std::pair<int, DateRange> cases[] = {
            { 177, { gmtDate(2005, 4, 1), 0 } }, { 370, { 0, 0 } },
            { 368, { gmtDate(2005, 6, 1), 0 } }, { 369, { gmtDate(2005, 5, 1), gmtDate(2005, 5, 31, 23, 59, 59) } },
            { 176, { gmtDate(2005, 1, 1), 0 } }, { 367, { gmtDate(2004, 1, 1), gmtDate(2004, 12, 31, 23, 59, 59) } },
        };
        for (const auto& [id, expected] : cases) {
            // A click closes the dialog with a result, so each button gets a dialog of its own.
            DateRangeDialog dialog(doc);
            auto* button = dialog.findChild<QPushButton*>(QString("quick%1").arg(id));
            ASSERT_NE(button, nullptr) << id;
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << id;
            EXPECT_EQ(dialog.range(), expected) << id;
        }
    }

    TEST_F(DialogsTest, PickersShowTheRange)
    {
        // An unbounded start shows 1 January of this year, unchecked.
        doc.setDateRange({ 0, 0 });
        DateRangeDialog open(doc);
        EXPECT_FALSE(open.fromCheck()->isChecked());
        EXPECT_FALSE(open.toCheck()->isChecked());
        EXPECT_EQ(open.fromEdit()->text(), "01-Jan-05");

        doc.setDateRange({ gmtDate(2005, 4, 1), gmtDate(2005, 5, 31, 23, 59, 59) });
        DateRangeDialog bounded(doc);
        EXPECT_TRUE(bounded.fromCheck()->isChecked());
        EXPECT_EQ(bounded.fromEdit()->text(), "01-Apr-05");
        EXPECT_EQ(bounded.toEdit()->text(), "31-May-05");
        // The pickers show days without a time. Accepting them untouched must still give back the
        // end at 23:59:59, not midnight at the start of 31 May.
        bounded.accept();
        EXPECT_EQ(bounded.result(), QDialog::Accepted);
        EXPECT_EQ(bounded.range(), (DateRange { gmtDate(2005, 4, 1), gmtDate(2005, 5, 31, 23, 59, 59) }));
    }

    TEST_F(DialogsTest, ToBeforeFromIsRefused)
    {
        DateRangeDialog dialog(doc);
        dialog.fromCheck()->setChecked(true);
        dialog.toCheck()->setChecked(true);
        dialog.fromEdit()->setDate(QDate(2005, 6, 10));
        dialog.toEdit()->setDate(QDate(2005, 6, 9));
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "To date must be after From date" });

        // The To picker still holds 9 June, but unchecked it no longer counts: the same From is
        // now accepted and the end comes back as 0.
        dialog.toCheck()->setChecked(false);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.range(), (DateRange { gmtDate(2005, 6, 10), 0 }));
    }

    TEST_F(DialogsTest, SelectAccountChecksTheNameAndKeepsTheDropSetting)
    {
        const AccountRecord* first = doc.database().accounts.range().front();
        SelectAccountDialog dialog(doc, "nothing like this");
        EXPECT_EQ(dialog.combo()->count(), int(doc.database().accounts.range().size()));
        dialog.dropCheck()->setChecked(true);
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "Invalid or Ambiguous Account name" });
        // The drop setting is stored although the dialog has just refused the name.
        EXPECT_EQ(settings.getInt("Settings", "DropGotoList", 0), 1);

        dialog.combo()->setEditText(first->name);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.accountName(), QString(first->name));
    }

    TEST(HelpWindowTest, TopicsHaveTheirPagesAndTheRestShowTheContents)
    {
        HelpWindow help;
        help.showTopic(211);
        EXPECT_EQ(help.browser()->documentTitle(), "Budget Setup");
        help.showTopic(0);
        EXPECT_EQ(help.browser()->documentTitle(), "Kestrava Help");
        // An unknown topic falls back to the contents page, just as topic 0 does.
        help.showTopic(9999);
        EXPECT_EQ(help.browser()->documentTitle(), "Kestrava Help");
        for (int topic : { 186, 187, 211, 212, 213, 217, 219, 225, 238, 400, 401, 402, 403, 404 })
            EXPECT_NE(HelpWindow::pageOf(topic), ":/help/contents.html") << topic;
        help.close();
    }

    TEST(CLabelCtrlTest, NotifyLinkAndFlashing)
    {
        CLabelCtrl label("Duplicates found");
        label.resize(200, 24);
        label.setLink(CLabelCtrl::Link::Notify);
        QSignalSpy notified(&label, &CLabelCtrl::notify);
        QTest::mouseClick(&label, Qt::LeftButton);
        ASSERT_EQ(notified.count(), 1);
        EXPECT_EQ(notified.at(0).at(0).toInt(), 0x8200);

        label.setTextColor(Qt::red);
        label.setBackgroundColor(Qt::yellow);
        EXPECT_EQ(label.textColor(), QColor(Qt::red));
        EXPECT_EQ(label.backgroundColor(), QColor(Qt::yellow));
        label.setFlash(CLabelCtrl::Flash::Text);
        const QImage on = label.grab().toImage();
        // The two pictures must fall in different phases of the flashing, so the wait has to
        // outlast one phase without completing a full cycle.
        QTest::qWait(600);
        const QImage off = label.grab().toImage();
        EXPECT_NE(on, off);
    }

} // namespace
} // namespace kestrava::test
