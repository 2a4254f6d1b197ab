// File > Import > Import bank CSV statement...: the file, the mapping dialog, then the statement import.
#include "AppUiFixture.h"
#include "DialogDriver.h"

#include "core/Database.h"
#include "exchange/ui/CCsvMappingDlg.h"
#include "exchange/ui/CImportAccountDlg.h"
#include "exchange/ui/CStatementImportDlg.h"
#include "resources/CommandIds.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <fstream>

namespace kestrava::test {
namespace {

    // Ends in a slash, so the tests append a bare file name to it.
    const QString kCorpus = QString(KESTRAVA_SOURCE_DIR) + "/tests/data/exchange/csv/";

    // Each test builds a DialogDriver around the handler from importing(), triggers the menu
    // action and then waits on a result the dialogs leave behind: a collected message or a counter
    // here. The handler is called with whatever dialog is open and picks its reply from the title,
    // text or type, so one handler serves the whole chain. Its counters live in the fixture and
    // run on across several drivers within one test.
    class CsvImportAppTest : public AppUiFixture
    {
    protected:
        QAction* importAction()
        {
            // No menu is really opened, so aboutToShow is emitted by hand for File and again for
            // the submenu; whatever is connected to it has then run before the entries are
            // searched.
            QMenu* file = frame().menuBar()->actions().front()->menu();
            emit file->aboutToShow();
            for (QAction* item : file->actions())
                if (item->menu() && item->text() == "&Import") {
                    emit item->menu()->aboutToShow();
                    // Matched by command id, not by caption, so a reworded entry is still found;
                    // the first test checks the caption separately.
                    for (QAction* sub : item->menu()->actions())
                        if (sub->data().toInt() == cmd::ImportCsvStatement)
                            return sub;
                }
            return nullptr;
        }

        /// Types the file into "Import Bank CSV Statement", lets `mapping` work the mapping dialog, takes
        /// the proposed account and confirms every record with an expense account.
        DialogDriver::Handler importing(const QString& path, std::function<void(CCsvMappingDlg&)> mapping)
        {
            // path and mapping are captured by value because the handler outlives this call. The
            // fixture is captured by pointer, and the tests' own lambdas hold references to local
            // variables, so a driver must be gone before those are.
            return [this, path, mapping](QWidget& dialog) {
                if (dialog.windowTitle() == "Import Bank CSV Statement") {
                    dialog.findChild<QLineEdit*>()->setText(path);
                    QTest::mouseClick(dialog.findChild<QPushButton*>("importButton"), Qt::LeftButton);
                    return true;
                }
                // Only the question about a saved mapping is answered here, with No to keep that
                // mapping. Any other message box falls through to the final return false and is
                // left to the driver.
                if (auto* box = qobject_cast<QMessageBox*>(&dialog);
                    box && box->text().contains("Change the mapping")) {
                    questions << box->text();
                    box->button(QMessageBox::No)->click();
                    return true;
                }
                if (auto* csv = qobject_cast<CCsvMappingDlg*>(&dialog)) {
                    // Counted before the callback runs, so a mapping dialog that is then cancelled
                    // counts too.
                    ++mappingDialogs;
                    mapping(*csv);
                    return true;
                }
                if (auto* chooser = qobject_cast<CImportAccountDlg*>(&dialog)) {
                    chooser->accept();
                    return true;
                }
                auto* confirm = qobject_cast<CStatementImportDlg*>(&dialog);
                if (!confirm)
                    return false;
                // The dialog stays visible from one record to the next, so the source account is
                // set again before each OK. The limit of 50 clicks turns a dialog that refuses to
                // close into a failing test, not an endless loop.
                for (int guard = 0; guard < 50 && confirm->isVisible(); ++guard) {
                    auto* source = confirm->findChild<QComboBox*>("source");
                    source->setCurrentIndex(source->findText(expenseName()));
                    QTest::mouseClick(confirm->findChild<QPushButton*>("okButton"), Qt::LeftButton);
                }
                return true;
            };
        }

        // Name of the first account of type 'E' in the database's order, or a null string when
        // there is none.
        QString expenseName()
        {
            for (const AccountRecord* account : app->doc().database().accounts.range())
                if (account->type == 'E')
                    return QString::fromUtf8(account->name);
            return {};
        }

        // The tests compare this with a count taken before the import, so they don't depend on
        // what makeDatabase puts in.
        std::size_t transactions() { return app->doc().database().transactions.records().size(); }

        int mappingDialogs = 0;
        QStringList questions;
    };

    TEST_F(CsvImportAppTest, TheMappingDialogIsCorrectedWithItsPreviewAndRememberedForTheNextFile)
    {
        startApp({ QString::fromStdString(makeDatabase("home.trn")), {} });
        const std::size_t before = transactions();
        QStringList previewAmounts;
        // Held by pointer so that it can be destroyed before the second run gets its own driver.
        auto driver = std::make_unique<DialogDriver>(
            importing(kCorpus + "ofxaustrian__ing-diba.csv", [&](CCsvMappingDlg& dialog) {
                auto* preview = dialog.findChild<QTableWidget*>("preview");
                auto* decimal = dialog.findChild<QComboBox*>("decimalMark");
                auto* ok = dialog.findChild<QPushButton*>("okButton");
                EXPECT_EQ(preview->rowCount(), 6);
                // Column 2 of the preview shows the amount. With the wrong decimal mark the
                // failure text stands in column 1, where the date otherwise is, hence the
                // different column in the middle reading.
                previewAmounts << preview->item(4, 2)->text();
                // A wrong decimal mark shows at once in the preview, and back.
                decimal->setCurrentIndex(decimal->findData(QChar('.')));
                previewAmounts << preview->item(4, 1)->text();
                decimal->setCurrentIndex(decimal->findData(QChar(',')));
                previewAmounts << preview->item(4, 2)->text();
                EXPECT_FALSE(ok->isEnabled()); // not named yet
                QTest::keyClicks(dialog.findChild<QLineEdit*>("profileName"), "ING DiBa");
                EXPECT_TRUE(ok->isEnabled());
                QTest::mouseClick(ok, Qt::LeftButton);
            }));
        QAction* action = importAction();
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), "Import bank CSV statement...");
        action->trigger();
        // Keeps the event loop running until the closing message arrives, for at most 10 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(driver->messages.size(), 1, 10000);
        EXPECT_EQ(driver->messages, QStringList { "6 Transactions imported" });
        driver.reset();
        EXPECT_EQ(previewAmounts, (QStringList { "-1500.00", "does not read", "-1500.00" }));
        EXPECT_EQ(transactions(), before + 6);
        EXPECT_EQ(mappingDialogs, 1);

        // The next file with that header goes straight on with the saved mapping; nothing is doubled.
        // (A driver of its own: the dialogs of the second run may reuse the addresses of the first.)
        DialogDriver again(importing(kCorpus + "ofxaustrian__ing-diba.csv", [](CCsvMappingDlg&) {}));
        action->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(again.messages.size(), 1, 10000);
        EXPECT_EQ(questions.size(), 1);
        // value(0) gives an empty string for an empty list, so a missing question fails the check
        // without an out-of-range access.
        EXPECT_TRUE(questions.value(0).startsWith("This file is read with the saved mapping ING DiBa."));
        EXPECT_EQ(mappingDialogs, 1);
        EXPECT_EQ(transactions(), before + 6);
    }

    TEST_F(CsvImportAppTest, AnUndecidedDateOrderMustBeChosenInTheDialog)
    {
        startApp({ QString::fromStdString(makeDatabase("home.trn")), {} });
        const std::string path = dir.file("dates.csv");
        // In both dates day and month are 12 or less, so either order reads. The temporary stream
        // is destroyed at the end of this statement, which flushes and closes the file before the
        // import opens it.
        std::ofstream(path) << "When,What,Amount\n03/04/2005,Shop,-12.00\n05/06/2005,Pay,100.00\n";
        QString status;
        QString firstDate;
        DialogDriver driver(importing(QString::fromStdString(path), [&](CCsvMappingDlg& dialog) {
            // The name is typed first, so that OK, still disabled below, is held back by the date
            // order and not by a missing name.
            QTest::keyClicks(dialog.findChild<QLineEdit*>("profileName"), "Dates");
            auto* ok = dialog.findChild<QPushButton*>("okButton");
            status = dialog.findChild<QLabel*>("status")->text();
            EXPECT_FALSE(ok->isEnabled());
            auto* order = dialog.findChild<QComboBox*>("dateOrder");
            order->setCurrentIndex(order->findText("MM/DD/YYYY"));
            // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the
            // user, so the signal is sent by hand.
            emit order->activated(order->currentIndex());
            firstDate = dialog.findChild<QTableWidget*>("preview")->item(0, 1)->text();
            EXPECT_TRUE(ok->isEnabled());
            QTest::mouseClick(ok, Qt::LeftButton);
        }));
        importAction()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(driver.messages.size(), 1, 10000);
        EXPECT_EQ(status, "The dates read both as day/month and as month/day: choose the date order.");
        // Month first turns 03/04/2005 into 4 March; day first would have given 2005-04-03.
        EXPECT_EQ(firstDate, "2005-03-04");
        EXPECT_EQ(driver.messages, QStringList { "2 Transactions imported" });
    }

    TEST_F(CsvImportAppTest, CancellingTheMappingStoresNothing)
    {
        startApp({ QString::fromStdString(makeDatabase("home.trn")), {} });
        const std::size_t before = transactions();
        DialogDriver driver(importing(kCorpus + "reckon__nationwide.csv", [&](CCsvMappingDlg& dialog) {
            QTest::mouseClick(dialog.findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
        }));
        importAction()->trigger();
        // The counter rises just before Cancel is clicked, so this only shows that the dialog was
        // reached. The 200 ms that follow keep events running, giving an import that went on
        // regardless time to show up in the checks.
        QTRY_COMPARE_WITH_TIMEOUT(mappingDialogs, 1, 10000);
        QTest::qWait(200);
        EXPECT_EQ(transactions(), before);
        EXPECT_TRUE(driver.messages.isEmpty());
    }

} // namespace
} // namespace kestrava::test
