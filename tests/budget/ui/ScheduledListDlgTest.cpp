/*
 * Drives the scheduled transaction list and the dialogs it opens, then compares the visible rows,
 * the schedule in memory and the table read back by reloaded(). Each test fills the schedule first
 * and then calls open(). A click that opens a modal dialog returns after that dialog has closed,
 * so the work on it is queued through whenModal beforehand and must end by closing it. Rows are
 * sorted by next date while session.schedule() keeps the order of adding, so a row number and a
 * record index often differ.
 */
#include "budget/ui/CConfirmTrnDlg.h"
#include "budget/ui/CCreateAutoTrnDlg.h"
#include "budget/ui/CScheduledListDlg.h"
#include "budget/ui/CScheduledTrnDlg.h"

#include "ModalHelper.h"
#include "tests/budget/ScheduleFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

using testing::ElementsAre;

namespace kestrava::test {
namespace {

    // Binary mode keeps line ends untranslated, so two results can be compared byte for byte. A
    // file that cannot be opened gives an empty string.
    std::string fileBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), {} };
    }

    // Takes the parent as an argument because the tests work on several dialogs at once. The
    // search covers nested widgets; a name that is not found is reported and null is returned.
    template <typename T> T* child(QWidget* parent, const char* name)
    {
        T* widget = parent->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // If the button opens a modal dialog, this call returns after that dialog is closed, so
    // whenModal has to come first.
    void click(QWidget* parent, const char* button)
    {
        QTest::mouseClick(child<QPushButton>(parent, button), Qt::LeftButton);
    }

    // Delete clears the field before typing. Typing an empty text sends no keys, so without this
    // step a test could not leave a field blank, as the remaining count and the interval cases
    // need.
    void retype(QWidget* parent, const char* edit, const QString& text)
    {
        QLineEdit* line = child<QLineEdit>(parent, edit);
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        QTest::keyClicks(line, text);
    }

    // A name that is not in the list gives index -1, which leaves the combo without a choice.
    void choose(QWidget* parent, const char* combo, const QString& name)
    {
        QComboBox* box = child<QComboBox>(parent, combo);
        box->setCurrentIndex(box->findText(name));
    }

    class ScheduledListDlgTest : public testing::Test, public ScheduleFixture
    {
    protected:
        // Waits until the window is really on screen, because the row rectangles and column widths
        // that the tests use need a finished layout.
        CScheduledListDlg& open()
        {
            dialog = std::make_unique<CScheduledListDlg>(session);
            dialog->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
            return *dialog;
        }
        QTreeWidget* list() { return child<QTreeWidget>(dialog.get(), "scheduleList"); }
        // Texts from the top row down, so comparing the result with a list checks the sort order
        // along with the content.
        QStringList column(int column)
        {
            QStringList texts;
            for (int i = 0; i < list()->topLevelItemCount(); ++i)
                texts << list()->topLevelItem(i)->text(column);
            return texts;
        }
        // Makes the row current, which is the one the delete button acts on.
        void selectRow(int row) { list()->setCurrentItem(list()->topLevelItem(row)); }
        /// Opens the selected record with a double click on its row and lets act work on the edit dialog.
        void modifyRow(int row, std::function<void(CScheduledTrnDlg*)> act)
        {
            // Queued before the clicks, since the double click does not return until act has
            // closed the edit dialog. Checks placed after modifyRow therefore see the finished
            // edit.
            whenModal<CScheduledTrnDlg>(std::move(act));
            QTreeWidgetItem* item = list()->topLevelItem(row);
            const QRect rect = list()->visualItemRect(item);
            // A view takes a double click only on the row that the first click of it pressed.
            QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
        }

        // Destroyed before the fixture base, so the session it was built with outlives it.
        std::unique_ptr<CScheduledListDlg> dialog;
    };

    TEST_F(ScheduledListDlgTest, RowsSortByNextDateWithDisabledFirstAndDueMarked)
    {
        addScheduled(checking, rent, day(2005, 7, 1), 450, 0, "Rent");
        addScheduled(checking, food, day(2005, 6, 3), 20, 0, "Groceries");
        ScheduledRecord& off = addScheduled(checking, salary, 0, 0, 1000, "Bonus");
        // With no runs remaining and a next date of 0 the record is disabled. Its date column is
        // blank, and it sorts ahead of any real date.
        off.remaining = 0;
        open();
        EXPECT_EQ(dialog->windowTitle(), "Scheduled Transactions");
        EXPECT_EQ(column(CScheduledListDlg::ItemColumn), QStringList({ "Bonus", "Groceries", "Rent" }));
        EXPECT_EQ(column(CScheduledListDlg::DateColumn), QStringList({ "         ", "03-Jun-05", "01-Jul-05" }));
        // Groceries on 3 June is already due and gets the mark. Rent on 1 July lies ahead, and the
        // disabled record is never due.
        EXPECT_EQ(column(CScheduledListDlg::DueColumn), QStringList({ "", "*", "" }));
        EXPECT_EQ(column(CScheduledListDlg::AccountColumn), QStringList({ "Checking", "Checking", "Checking" }));
        EXPECT_EQ(column(CScheduledListDlg::SourceColumn), QStringList({ "Salary", "Food", "Rent" }));
        EXPECT_EQ(column(CScheduledListDlg::DebitColumn), QStringList({ "0.00", "20.00", "450.00" }));
        // The first row is current right after opening.
        EXPECT_EQ(list()->currentItem(), list()->topLevelItem(0));
    }

    TEST_F(ScheduledListDlgTest, AmountsAndHeadingsAreShownWholeAndTheDescriptionsTakeTheRoom)
    {
        // Amounts in the millions, with cents in this row, make the debit and credit cells wider
        // than their headings need.
        addScheduled(checking, rent, day(2005, 7, 1), 1250000.75, 0, "Rent");
        addScheduled(checking, salary, day(2005, 6, 30), 0, 2000000, "Salary");
        open();
        QTreeWidget* rows = list();
        // Relies on the column constants running in sequence from DateColumn to CreditColumn. The
        // size hint is the width that a heading needs for its own text.
        for (int column = CScheduledListDlg::DateColumn; column <= CScheduledListDlg::CreditColumn; ++column) {
            EXPECT_GE(rows->columnWidth(column), rows->header()->sectionSizeHint(column))
                << rows->headerItem()->text(column).toStdString();
            for (int i = 0; i < rows->topLevelItemCount(); ++i) {
                const QString text = rows->topLevelItem(i)->text(column);
                const QRect cell = rows->visualRect(rows->model()->index(i, column));
                // The cell must be at least as wide as its text in the list's font, or the amount
                // would be cut off.
                EXPECT_GE(cell.width(), rows->fontMetrics().horizontalAdvance(text)) << text.toStdString();
            }
        }
        EXPECT_EQ(rows->headerItem()->text(CScheduledListDlg::SourceColumn), "From Acc.");
        const int description = rows->columnWidth(CScheduledListDlg::ItemColumn);
        const int credit = rows->columnWidth(CScheduledListDlg::CreditColumn);
        dialog->resize(dialog->width() + 200, dialog->height());
        // Lets the pending resize reach the columns before they are measured.
        QApplication::processEvents();
        // Of the 200 pixels added, the description column must take more than 100, while the
        // credit column keeps its width exactly.
        EXPECT_GT(rows->columnWidth(CScheduledListDlg::ItemColumn), description + 100);
        EXPECT_EQ(rows->columnWidth(CScheduledListDlg::CreditColumn), credit);
    }

    TEST_F(ScheduledListDlgTest, AltKeysOfTheScheduledTransactionDialogReachTheirFields)
    {
        addScheduled(checking, rent, day(2005, 7, 1), 450, 0, "Rent");
        open();
        modifyRow(0, [](CScheduledTrnDlg* edit) {
            // An ampersand in a label makes an Alt key, but the key has a field to go to only when
            // the label has a buddy.
            for (QLabel* label : edit->findChildren<QLabel*>())
                EXPECT_FALSE(label->text().contains('&') && !label->buddy()) << label->text().toStdString();
            // Shortcuts are delivered to the active window, so the keys must wait for the
            // activation.
            EXPECT_TRUE(QTest::qWaitForWindowActive(edit));
            QTest::keyClick(edit, Qt::Key_O, Qt::AltModifier);
            EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(edit, "everyEdit"));
            QTest::keyClick(edit, Qt::Key_R, Qt::AltModifier);
            EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(edit, "remainingEdit"));
            // Closes the dialog without saving, which lets modifyRow return.
            edit->reject();
        });
    }

    TEST_F(ScheduledListDlgTest, AddWritesTheNewRecordAndSelectsIt)
    {
        addScheduled(checking, rent, day(2005, 7, 1), 450, 0, "Rent");
        open();
        // The first checks pin the defaults of a new record: no account chosen, a monthly interval
        // and the date 1 June 2005.
        whenModal<CScheduledTrnDlg>([](CScheduledTrnDlg* edit) {
            EXPECT_EQ(edit->windowTitle(), "Scheduled Transaction");
            EXPECT_EQ(child<QDateEdit>(edit, "nextDateEdit")->text(), "01-Jun-05");
            EXPECT_EQ(child<QComboBox>(edit, "accountCombo")->currentIndex(), -1);
            EXPECT_EQ(child<QComboBox>(edit, "unitCombo")->currentText(), "Month(s)");
            choose(edit, "accountCombo", "Checking");
            choose(edit, "sourceCombo", "Food");
            retype(edit, "itemEdit", "Weekly shop");
            retype(edit, "debitEdit", "35");
            choose(edit, "unitCombo", "Day(s)");
            child<QLineEdit>(edit, "everyEdit")->setText("7");
            retype(edit, "remainingEdit", "10");
            child<QDateEdit>(edit, "nextDateEdit")->setDate(QDate(2005, 6, 13));
            click(edit, "okButton");
        });
        click(dialog.get(), "addButton");
        ASSERT_EQ(session.schedule().count(), 2);
        // The new record is appended, so it has index 1 here although it is shown in row 0.
        const ScheduledRecord& added = session.schedule().at(1);
        EXPECT_EQ(added.acc, checking);
        EXPECT_EQ(added.src_acc, food);
        EXPECT_STREQ(added.item, "Weekly shop");
        EXPECT_DOUBLE_EQ(added.debit, 35);
        // The unit is stored by its first letter, so "Day(s)" becomes D.
        EXPECT_EQ(added.unit[0], 'D');
        EXPECT_EQ(added.every, 7);
        EXPECT_EQ(added.remaining, 10);
        EXPECT_EQ(added.next_date, day(2005, 6, 13));
        // A position other than 0 shows that the record has been given its place in the file.
        EXPECT_NE(added.file_pos, 0);
        // 13 June comes before 1 July, so the new record sorts above Rent, and the selection
        // follows it there.
        EXPECT_EQ(column(CScheduledListDlg::ItemColumn), QStringList({ "Weekly shop", "Rent" }));
        EXPECT_EQ(list()->currentItem(), list()->topLevelItem(0));
        EXPECT_EQ(reloaded().count(), 2);
    }

    TEST_F(ScheduledListDlgTest, CancelOfANewRecordLeavesEverythingAsBefore)
    {
        addScheduled(checking, rent, day(2005, 7, 1), 450, 0, "Rent");
        open();
        whenModal<CScheduledTrnDlg>([](CScheduledTrnDlg* edit) {
            choose(edit, "accountCombo", "Checking");
            click(edit, "cancelButton");
        });
        click(dialog.get(), "addButton");
        // Cancel must leave no half-made record in any of the three places: memory, the list and
        // the reloaded table.
        EXPECT_EQ(session.schedule().count(), 1);
        EXPECT_EQ(column(CScheduledListDlg::ItemColumn), QStringList({ "Rent" }));
        EXPECT_EQ(reloaded().count(), 1);
    }

    TEST_F(ScheduledListDlgTest, RemainingZeroDisablesThePickerAndSortsTheRowFirst)
    {
        addScheduled(checking, rent, day(2005, 6, 20), 450, 0, "Rent");
        addScheduled(checking, food, day(2005, 7, 1), 20, 0, "Groceries");
        open();
        ASSERT_EQ(column(CScheduledListDlg::ItemColumn), QStringList({ "Rent", "Groceries" }));
        modifyRow(1, [](CScheduledTrnDlg* edit) {
            QDateEdit* picker = child<QDateEdit>(edit, "nextDateEdit");
            EXPECT_TRUE(picker->isEnabled());
            retype(edit, "remainingEdit", "0");
            // The picker switches off while the count is being typed, before OK is pressed.
            EXPECT_FALSE(picker->isEnabled());
            click(edit, "okButton");
        });
        // Groceries was added second and keeps index 1, even though the edit moves its row to the
        // top. The reference is read again after the second edit.
        const ScheduledRecord& groceries = session.schedule().at(1);
        // A remaining count of 0 also drops the next date to 0. That is why the row, on 1 July
        // before, now sorts above Rent on 20 June.
        EXPECT_EQ(groceries.next_date, 0);
        EXPECT_EQ(groceries.remaining, 0);
        EXPECT_EQ(column(CScheduledListDlg::ItemColumn), QStringList({ "Groceries", "Rent" }));
        EXPECT_EQ(column(CScheduledListDlg::DateColumn).front(), "         ");
        EXPECT_EQ(list()->currentItem(), list()->topLevelItem(0));
        EXPECT_EQ(reloaded().at(1).next_date, 0);

        // Opened again, the picker stays off; clearing the count makes it indefinite with a date.
        modifyRow(0, [](CScheduledTrnDlg* edit) {
            QDateEdit* picker = child<QDateEdit>(edit, "nextDateEdit");
            EXPECT_FALSE(picker->isEnabled());
            // A stored date of 0 is no calendar day, so the picker shows 10 June instead, and that
            // day is saved once the record is enabled again.
            EXPECT_EQ(picker->text(), "10-Jun-05");
            retype(edit, "remainingEdit", "");
            EXPECT_TRUE(picker->isEnabled());
            click(edit, "okButton");
        });
        // A blank count is stored as -1 and means no limit, unlike 0, which disables the record.
        EXPECT_EQ(groceries.remaining, -1);
        EXPECT_EQ(groceries.next_date, day(2005, 6, 10));
        EXPECT_EQ(column(CScheduledListDlg::DateColumn), QStringList({ "10-Jun-05", "20-Jun-05" }));
        EXPECT_EQ(column(CScheduledListDlg::DueColumn), QStringList({ "*", "" }));
    }

    TEST_F(ScheduledListDlgTest, DeletedAccountShowsAQuestionMarkAndOkWaitsForARealOne)
    {
        const int old = addAccount("Old Loan", 'C', 0);
        ScheduledRecord& record = addScheduled(old, rent, day(2005, 7, 1), 80, 0, "Loan");
        // The account is deleted after the record was added, so the record keeps an id that no
        // longer leads to an account. The list shows that as a question mark and the combo as no
        // choice.
        session.db().accounts.deleteAccount(session.files(), account(old));
        open();
        EXPECT_EQ(column(CScheduledListDlg::AccountColumn), QStringList({ "?" }));
        modifyRow(0, [this](CScheduledTrnDlg* edit) {
            EXPECT_EQ(child<QComboBox>(edit, "accountCombo")->currentIndex(), -1);
            click(edit, "okButton");
            EXPECT_TRUE(edit->isVisible());
            // Taking the messages empties the list, so the check at the end of the test sees just
            // what the second OK reports.
            EXPECT_THAT(ui.takeMessages(), ElementsAre("You must specify both originating and source accounts"));
            choose(edit, "accountCombo", "Checking");
            click(edit, "okButton");
        });
        EXPECT_EQ(record.acc, checking);
        EXPECT_EQ(column(CScheduledListDlg::AccountColumn), QStringList({ "Checking" }));
        EXPECT_TRUE(ui.messages.empty());
    }

    TEST_F(ScheduledListDlgTest, OkChecksDatesAndAccountsInOrder)
    {
        // Food closes on 1 August. The edit below tries 2 August, one day too late, and is refused
        // because of the source account's range, as Checking is the owner.
        account(food).close_date = day(2005, 8, 1);
        addScheduled(checking, food, day(2005, 7, 1), 20, 0, "Groceries");
        open();
        modifyRow(0, [this](CScheduledTrnDlg* edit) {
            child<QDateEdit>(edit, "nextDateEdit")->setDate(QDate(2005, 8, 2));
            click(edit, "okButton");
            EXPECT_THAT(ui.takeMessages(), ElementsAre("Transaction date out of Range for this account"));
            // 2 July is back in range, so the next refusal can come only from choosing Checking on
            // both sides.
            child<QDateEdit>(edit, "nextDateEdit")->setDate(QDate(2005, 7, 2));
            choose(edit, "sourceCombo", "Checking");
            click(edit, "okButton");
            EXPECT_THAT(ui.takeMessages(), ElementsAre("Both owner account, and source account must not be the same"));
            click(edit, "cancelButton");
        });
        // Two refused attempts followed by Cancel must leave the stored date and source as they
        // were.
        EXPECT_EQ(session.schedule().at(0).next_date, day(2005, 7, 1));
        EXPECT_EQ(session.schedule().at(0).src_acc, food);
    }

    TEST_F(ScheduledListDlgTest, OkWithoutChangesWritesNothing)
    {
        addScheduled(checking, rent, day(2005, 7, 1), 450, 0, "Rent");
        // Clears the flag after the record is set up, so whatever is found later was caused by the
        // dialog.
        session.files().setModified(false);
        open();
        modifyRow(0, [](CScheduledTrnDlg* edit) { click(edit, "okButton"); });
        EXPECT_FALSE(session.files().modified());
    }

    TEST_F(ScheduledListDlgTest, DeleteAsksAndSelectsTheRowThatTakesItsPlace)
    {
        addScheduled(checking, rent, day(2005, 7, 1), 450, 0, "Rent");
        addScheduled(checking, food, day(2005, 7, 2), 20, 0, "Groceries");
        addScheduled(checking, food, day(2005, 7, 3), 5, 0, "Bakery");
        open();
        selectRow(1);
        // The answer has to be scripted before the click, because the question is asked during it.
        // The first round answers no and must delete nothing.
        ui.expectOkCancel("Delete Scheduled Transaction?", false);
        click(dialog.get(), "deleteButton");
        EXPECT_EQ(session.schedule().count(), 3);
        ui.expectOkCancel("Delete Scheduled Transaction?", true);
        click(dialog.get(), "deleteButton");
        // Confirms that both scripted questions were really asked.
        EXPECT_TRUE(ui.scriptDone());
        EXPECT_EQ(column(CScheduledListDlg::ItemColumn), QStringList({ "Rent", "Bakery" }));
        // Bakery moves up from row 2 to row 1 and takes the selection that the deleted row had.
        EXPECT_EQ(list()->currentItem(), list()->topLevelItem(1));
        ScheduleTable saved = reloaded();
        ASSERT_EQ(saved.count(), 2);
        EXPECT_STREQ(saved.at(1).item, "Bakery");
    }

    TEST_F(ScheduledListDlgTest, ExecuteNowCreatesTheDueTransactions)
    {
        ScheduledRecord& rentRecord = addScheduled(checking, rent, day(2005, 6, 1), 45, 0, "Rent");
        addScheduled(checking, food, day(2005, 7, 1), 20, 0, "Groceries");
        open();
        const int before = transactionCount();
        whenModal<CCreateAutoTrnDlg>([](CCreateAutoTrnDlg* ask) {
            EXPECT_EQ(ask->windowTitle(), "Create Auto Transactions");
            // Left unchecked, the run asks nothing for the single transactions, so no confirm
            // dialog has to be handled here.
            EXPECT_FALSE(child<QCheckBox>(ask, "confirmEachCheck")->isChecked());
            click(ask, "okButton");
        });
        click(dialog.get(), "executeButton");
        EXPECT_EQ(transactionCount(), before + 1);
        // One monthly step from 1 June gives 1 July, which is no longer due, so the run creates
        // one transaction and stops.
        EXPECT_EQ(rentRecord.next_date, day(2005, 7, 1));
        EXPECT_THAT(ui.messages, ElementsAre("1 Scheduled Transactions were created"));
        EXPECT_EQ(column(CScheduledListDlg::DateColumn), QStringList({ "01-Jul-05", "01-Jul-05" }));
        EXPECT_EQ(column(CScheduledListDlg::DueColumn), QStringList({ "", "" }));
    }

    TEST_F(ScheduledListDlgTest, ExecuteNowWithConfirmEachAsksForEveryOccurrence)
    {
        addScheduled(checking, rent, day(2005, 5, 1), 45, 0, "Rent");
        open();
        const int before = transactionCount();
        whenModal<CCreateAutoTrnDlg>([](CCreateAutoTrnDlg* ask) {
            child<QCheckBox>(ask, "confirmEachCheck")->setChecked(true);
            click(ask, "okButton");
            // Queued from inside the running handler, after the click has closed the first dialog.
            // The next dialog opens once this handler returns, and the timer then finds it. The
            // confirm dialog for the second date is prepared in the same way.
            whenModal<CConfirmTrnDlg>([](CConfirmTrnDlg* confirm) {
                EXPECT_EQ(child<QLineEdit>(confirm, "dateEdit")->text(), "01-May-05");
                click(confirm, "okButton");
                whenModal<CConfirmTrnDlg>([](CConfirmTrnDlg* second) {
                    EXPECT_EQ(child<QLineEdit>(second, "dateEdit")->text(), "01-Jun-05");
                    click(second, "cancelButton");
                });
            });
        });
        click(dialog.get(), "executeButton");
        // Starting from 1 May, two dates are due. The first is confirmed and creates a
        // transaction; the second is cancelled, so the record stays at 1 June and keeps its due
        // mark.
        EXPECT_EQ(transactionCount(), before + 1);
        EXPECT_THAT(ui.messages, ElementsAre("1 Scheduled Transactions were created"));
        EXPECT_EQ(column(CScheduledListDlg::DueColumn), QStringList({ "*" }));
    }

    TEST_F(ScheduledListDlgTest, ExecuteNowWithNothingDue)
    {
        addScheduled(checking, rent, day(2005, 7, 1), 45, 0, "Rent");
        open();
        whenModal<CCreateAutoTrnDlg>([](CCreateAutoTrnDlg* ask) {
            // Even with confirmation switched on no confirm dialog is expected, as there is no due
            // date to ask about.
            child<QCheckBox>(ask, "confirmEachCheck")->setChecked(true);
            click(ask, "okButton");
        });
        click(dialog.get(), "executeButton");
        EXPECT_THAT(ui.messages, ElementsAre("No Scheduled Transactions were due."));
    }

    TEST_F(ScheduledListDlgTest, ModifyRefusesWhatDoesNotReadAndKeepsTheRecordByteForByte)
    {
        addScheduled(checking, rent, day(2005, 7, 1), 42.60, 0, "Rent");
        // Taken before the list is opened, so it is the state that all the refused edits below
        // must preserve.
        const std::string before = fileBytes(session.files().paths().schedule);
        open();
        // Collected across the cases and compared in one go at the end, which also checks their
        // order.
        std::vector<std::string> messages;
        modifyRow(0, [&messages, this](CScheduledTrnDlg* edit) {
            struct Case
            {
                const char* field;
                const char* text;
            };
            // The interval is tried above its upper limit of 1000, below its lower limit of 1 and
            // blank. The check number 40000 lies above 32767.
            for (const Case& c :
                 { Case { "debitEdit", "1O0" }, Case { "creditEdit", "12,34.5x" }, Case { "debitEdit", "nan" },
                   Case { "debitEdit", "1e308" }, Case { "everyEdit", "1500" }, Case { "everyEdit", "0" },
                   Case { "everyEdit", "" }, Case { "checkNoEdit", "40000" } }) {
                const QString kept = child<QLineEdit>(edit, c.field)->text();
                retype(edit, c.field, c.text);
                click(edit, "okButton");
                EXPECT_TRUE(edit->isVisible()) << c.text;
                for (std::string& m : ui.takeMessages())
                    messages.push_back(m);
                // Puts the old text back, so the next case has one wrong field and its message
                // cannot come from this one.
                retype(edit, c.field, kept);
            }
            // A typed date past what the files hold, and a day the month does not have.
            for (const char* date : { "15-Mar-2110", "31-Feb-25" }) {
                auto* picker = child<QDateEdit>(edit, "nextDateEdit");
                // The picker's inner line edit receives the keys, so the date is typed as a user
                // would do it and not set through setDate, which takes a finished date.
                auto* text = picker->findChild<QLineEdit*>();
                picker->setFocus();
                text->selectAll();
                QTest::keyClicks(text, date);
                click(edit, "okButton");
                EXPECT_TRUE(edit->isVisible()) << date;
                for (std::string& m : ui.takeMessages())
                    messages.push_back(m);
            }
            click(edit, "cancelButton");
        });
        const std::string amount = "Please enter a number.";
        const std::string every = "Please enter an integer between 1 and 1000.";
        const std::string date = "Invalid date. Enter using format DD-MMM-YY";
        // Four amounts, three intervals, one check number and two dates, in the order they were
        // tried. The message for the year 2110 asks for a four-digit year, hence the added "YY",
        // and the one for 31 February asks for two digits.
        EXPECT_EQ(messages,
                  (std::vector<std::string> { amount, amount, amount, amount, every, every, every,
                                              "Please enter an integer between 0 and 32767.", date + "YY", date }));
        EXPECT_EQ(fileBytes(session.files().paths().schedule), before);
    }

    TEST_F(ScheduledListDlgTest, ATypedNextDateIsTheDayTypedAndAStoredAmountStaysExact)
    {
        addScheduled(checking, rent, day(2005, 7, 1), 42.60, 0, "Rent");
        // Without decimals 42.60 is shown as "43", so saving the shown text would change the
        // amount.
        session.formats().setUseDecimals(false);
        open();
        modifyRow(0, [](CScheduledTrnDlg* edit) {
            EXPECT_EQ(child<QLineEdit>(edit, "debitEdit")->text(), "43");
            // The whole date selected and typed over: the day typed, not the first of the month.
            auto* picker = child<QDateEdit>(edit, "nextDateEdit");
            auto* text = picker->findChild<QLineEdit*>();
            picker->setFocus();
            text->selectAll();
            QTest::keyClicks(text, "15-Feb-25");
            click(edit, "okButton");
        });
        const ScheduledRecord& record = session.schedule().at(0);
        // The two-digit year 25 is read as 2025, and the day stays 15.
        EXPECT_EQ(record.next_date, day(2025, 2, 15));
        // An exact comparison: the amount was not edited, so the stored value must survive the
        // save that the new date causes.
        EXPECT_EQ(record.debit, 42.60);
        EXPECT_TRUE(ui.takeMessages().empty());
    }

} // namespace
} // namespace kestrava::test
