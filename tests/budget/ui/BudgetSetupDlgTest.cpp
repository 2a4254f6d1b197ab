// The Budget Setup dialog through its buttons, on a small database in a temporary folder.
#include "budget/ui/CBudgetAmountDlg.h"
#include "budget/ui/CBudgetAveParamsDlg.h"
#include "budget/ui/CBudgetDateDlg.h"
#include "budget/ui/CBudgetListBox.h"
#include "budget/ui/CBudgetSetupDlg.h"
#include "budget/ui/CBudgetUndoDlg.h"

#include "app/CKvDoc.h"
#include "core/AccountTable.h"
#include "core/Clock.h"
#include "core/Ledger.h"
#include "core/LocaleFacilities.h"
#include "core/SettingsStore.h"
#include "core/TextUtil.h"
#include "tests/support/FakeUserInterface.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace kestrava::test {
namespace {

    DateValue day(int year, int month, int d, int hour = 0)
    {
        return DateValue(secondsFromCivil(year, month, d, hour));
    }

    /// Runs the action on the modal dialog of that class once it is shown; the test fails when none comes.
    template <typename Dialog> void whenModal(std::function<void(Dialog&)> action, bool* seen = nullptr)
    {
        // Opening a modal dialog blocks the click that causes it, so the action must be queued
        // before that click. The timer fires inside the dialog's own event loop.
        QTimer::singleShot(0, [action, seen] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (seen)
                *seen = dialog != nullptr;
            // This returns from the lambda only; the test goes on, and seen lets it find out that
            // no dialog came.
            ASSERT_NE(dialog, nullptr);
            action(*dialog);
        });
    }

    // Needs the pdftotext program on the search path. It writes to standard output, keeps the
    // columns in place and ends each page with a form feed, which the printing tests count as
    // pages. If the program cannot be started the text is empty.
    QString pdfText(const QString& path)
    {
        QProcess process;
        process.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // A document with 2000 in Checking and three expense accounts budgeted at 300, 800 and 25, the
    // last with a close date. One payment of 120 leaves 1880 in Checking and -120 in Groceries,
    // the figures from which the tests derive their totals.
    class BudgetSetupDlgTest : public ::testing::Test
    {
    protected:
        BudgetSetupDlgTest()
            : clock(day(2005, 6, 10, 12))
            , locale(StaticLocale::enUS())
            , doc(ui, settings, locale, clock, Argon2Parameters { 1, 64, 1 })
        {
            EXPECT_TRUE(doc.create(dir.file("home.trn")));
            checking = account("Checking", 'C', 2000);
            groceries = account("Groceries", 'E');
            rent = account("Rent", 'E');
            groceries->budget_amt = 300;
            rent->budget_amt = 800;
            AccountRecord* old = account("Old Club", 'E');
            // The date is far ahead of the clock, yet having one is enough to keep the account off
            // the list.
            old->close_date = day(2030, 1, 1);
            old->budget_amt = 25;
            pay(*groceries, day(2005, 5, 20), 120);
            // The end is exclusive: 1 July is already refused as a budget date.
            doc.setDateRange(DateRange { day(2005, 1, 1), day(2005, 7, 1) });
            // Drops messages from the setup, so that tests compare only their own.
            ui.takeMessages();
        }

        AccountRecord* account(const std::string& name, AccountType type, double balance = 0)
        {
            AccountRecord* a = doc.database().accounts.findOrCreate(ui, doc.session().files(), name, type, balance,
                                                                    false, day(2005, 1, 1));
            EXPECT_NE(a, nullptr);
            return a;
        }

        void pay(AccountRecord& expense, DateValue date, double amount)
        {
            TransactionRecord* t = doc.ledger().newTransaction();
            // The copy is taken before the fields are filled, because rebalance gets the
            // transaction both as it is and as it was.
            const TransactionRecord blank = *t;
            t->acc = checking->acc_no;
            t->src_acc = expense.acc_no;
            t->date = date;
            t->debit = amount;
            setField(t->item, "Store");
            EXPECT_TRUE(doc.ledger().rebalance(*checking, *t, blank, FlagNew));
        }

        // Gathers what the dialog needs from the document. The last member is called to refresh
        // the views, and it captures the fixture, so a dialog must not outlive it.
        BudgetDocument budgetDocument()
        {
            return { doc.ledger(),  ui,       doc.session().files(),
                     doc.formats(), settings, [this] { doc.updateViews(nullptr, 0, -1, CKvHint::hintReload); } };
        }

        CBudgetSetupDlg& open()
        {
            // The member keeps the dialog alive after return. It is shown without blocking, so the
            // test can work its buttons.
            dialog = std::make_unique<CBudgetSetupDlg>(budgetDocument());
            dialog->show();
            return *dialog;
        }

        // Looks the widget up by object name and type together, so renaming a widget in a dialog,
        // or changing its class, makes the tests fail here.
        template <typename T> T* find(QWidget& parent, const char* name)
        {
            T* widget = parent.findChild<T*>(QString::fromLatin1(name));
            EXPECT_NE(widget, nullptr) << name;
            return widget;
        }
        void click(QWidget& parent, const char* name)
        {
            QTest::mouseClick(find<QPushButton>(parent, name), Qt::LeftButton);
        }
        QString fieldText(const char* name) { return find<QLineEdit>(*dialog, name)->text(); }

        /// Prints through the dialog's Print button, answering the print dialog with a PDF file.
        /// Prints through the Print button into a PDF; `pages` (from, to) is a range chosen in the dialog.
        QString printToPdf(const QString& name, std::pair<int, int> pages = { 0, 0 })
        {
            const QString path = QString::fromStdString(dir.file(name.toStdString()));
            bool seen = false;
            // Queued first, since the click below returns only after the print dialog has been
            // closed.
            whenModal<QPrintDialog>(
                [path, pages](QPrintDialog& print) {
                    // A first page of 0 means that no range was chosen, and the printer keeps its
                    // own setting.
                    if (pages.first > 0) {
                        print.printer()->setPrintRange(QPrinter::PageRange);
                        print.printer()->setFromTo(pages.first, pages.second);
                    }
                    print.printer()->setOutputFormat(QPrinter::PdfFormat);
                    print.printer()->setOutputFileName(path);
                    // A fixed paper size keeps the page breaks independent of the machine's
                    // default printer.
                    print.printer()->setPageSize(QPageSize(QPageSize::Letter));
                    print.done(QDialog::Accepted);
                },
                &seen);
            click(*dialog, "printButton");
            EXPECT_TRUE(seen);
            // The click has come back, so the printing is over and the file can be read.
            return pdfText(path);
        }

        // Declaration order matters: doc is built from ui, settings, locale and clock, and dialog
        // comes after doc so that it is destroyed first.
        TempDir dir;
        FakeUserInterface ui;
        MemorySettingsStore settings;
        FixedClock clock;
        StaticLocale locale;
        CKvDoc doc;
        std::unique_ptr<CBudgetSetupDlg> dialog;
        AccountRecord* checking = nullptr;
        AccountRecord* groceries = nullptr;
        AccountRecord* rent = nullptr;
    };

    TEST_F(BudgetSetupDlgTest, ListsTheOpenExpenseAccountsWithTotals)
    {
        CBudgetSetupDlg& d = open();
        EXPECT_EQ(d.windowTitle(), "Budget Setup");
        CBudgetListBox* list = d.list();
        ASSERT_EQ(list->count(), 2); // the account with a close date is not listed
        EXPECT_EQ(list->currentRow(), 0);
        // The fourth column is the budget plus the balance: 300 - 120 = 180. The last column is
        // empty for Rent, which had no spending.
        EXPECT_EQ(list->rowTexts(0), (QStringList { "Groceries", "300.00", "-120.00", "180.00", "10.00" }));
        EXPECT_EQ(list->rowTexts(1), (QStringList { "Rent", "800.00", "0.00", "800.00", "" }));
        // 300 + 800 + 25: the account with the close date still counts here, although it has no
        // row. The remaining amount below is 1880 less this total.
        EXPECT_EQ(fieldText("totalBudgeted"), "$1,125.00");
        // 1880 in Checking, nothing in the expense envelopes (Groceries is over-expensed).
        EXPECT_EQ(fieldText("remaining"), "$755.00");
        EXPECT_EQ(fieldText("averageTotal"), "$10.00");
        EXPECT_EQ(find<QLabel>(d, "averageLabel")->text(), "Ave. / Month");
    }

    TEST_F(BudgetSetupDlgTest, DoBudgetAsksForADateInsideTheRange)
    {
        CBudgetSetupDlg& d = open();
        whenModal<CBudgetDateDlg>([this](CBudgetDateDlg& date) {
            EXPECT_EQ(date.windowTitle(), "Create Budget Transactions");
            // The picker opens on the first of the clock's month.
            EXPECT_EQ(date.picker()->date(), QDate(2005, 6, 1));
            // The day on which the range ends is refused, and the dialog stays open for another
            // try.
            date.picker()->setDate(QDate(2005, 7, 1));
            click(date, "createButton");
            EXPECT_TRUE(date.isVisible());
            EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "Invalid Date for Budget Transactions" });
            date.picker()->setDate(QDate(2005, 6, 1));
            click(date, "createButton");
        });
        click(d, "doBudgetButton");
        // One for each listed account; the account with the close date gets none.
        EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "2 Budget Transactions Created" });
        EXPECT_EQ(d.lastBudgetDate(), "01-Jun-05");
        // The budget of 300 is added to the overdrawn -120.
        EXPECT_DOUBLE_EQ(groceries->balance, 180);
        EXPECT_DOUBLE_EQ(rent->balance, 800);
        EXPECT_EQ(d.list()->rowTexts(1)[2], "800.00");
        // The expense accounts now hold 180 + 800 = 980, so 1880 - 980 - 1125 gives -225.
        EXPECT_EQ(fieldText("remaining"), "$-225.00");
        // The transactions carry the picker's time of day (the clock's noon).
        int created = 0;
        for (const TransactionRecord* t : doc.database().transactions.records())
            created += t->src_acc == kBudgetAccount && t->date == day(2005, 6, 1, 12);
        EXPECT_EQ(created, 2);

        // Undo starts with the day just budgeted, removes both and refreshes the list.
        whenModal<CBudgetUndoDlg>([this](CBudgetUndoDlg& undo) {
            EXPECT_EQ(undo.text(), "01-Jun-05");
            click(undo, "removeButton");
        });
        click(d, "undoBudgetButton");
        EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "2 Budget Transactions Removed" });
        // With both transactions gone the balances are back where they were, and so is the
        // remaining amount.
        EXPECT_EQ(d.list()->rowTexts(1)[2], "0.00");
        EXPECT_EQ(fieldText("remaining"), "$755.00");
    }

    // The text is typed key by key, because setting a date on the picker would bypass the reading
    // of what the user wrote. Three entries are refused and leave the dialog open for the next;
    // the fourth is accepted and closes it.
    TEST_F(BudgetSetupDlgTest, DoBudgetTakesTheDayTypedAndRefusesWhatTheFilesCannotHold)
    {
        CBudgetSetupDlg& d = open();
        std::vector<std::string> refusals;
        whenModal<CBudgetDateDlg>([this, &refusals](CBudgetDateDlg& date) {
            auto* text = date.picker()->findChild<QLineEdit*>();
            for (const char* typed : { "05-Jun-2110", "05-Jun-2044", "31-Feb-05", "05-Jun-05" }) {
                date.picker()->setFocus();
                // The selection makes the typed text replace the previous entry.
                text->selectAll();
                QTest::keyClicks(text, typed);
                click(date, "createButton");
                for (std::string& m : ui.takeMessages())
                    refusals.push_back(m);
            }
        });
        click(d, "doBudgetButton");
        // The first two have years beyond the accepted range, the third names a day that does not
        // exist. The format in the message follows the entry: four year digits ask for YYYY, two
        // for YY.
        EXPECT_EQ(refusals,
                  (std::vector<std::string> { "Invalid date. Enter using format DD-MMM-YYYY",
                                              "Invalid date. Enter using format DD-MMM-YYYY",
                                              "Invalid date. Enter using format DD-MMM-YY" }));
        // The budget is created only after the dialog has closed, so this message was not among
        // those collected in the loop.
        EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "2 Budget Transactions Created" });
        // The day typed, not the first of the month the picker showed.
        EXPECT_EQ(d.lastBudgetDate(), "05-Jun-05");
    }

    TEST_F(BudgetSetupDlgTest, ModifyRefusesAmountsTheFilesCannotHoldAndKeepsAnUneditedOne)
    {
        // 42.60 has no exact binary form, so a careless trip through the text field could change
        // it slightly.
        rent->budget_amt = 42.60;
        CBudgetSetupDlg& d = open();
        std::vector<std::string> refusals;
        whenModal<CBudgetAmountDlg>([this, &refusals](CBudgetAmountDlg& amount) {
            // The text as the dialog first presents it, put back at the end to stand for an amount
            // left unedited.
            const QString shown = amount.field()->text();
            for (const char* text :
                 { "nan", "inf", "-inf", "1e308", "1e400", "12.5O", "1,2,3", "", " ", "99999999999999999999.99" }) {
                // The list covers words that number parsers accept, values too large, a letter O
                // in place of a zero, misplaced separators and blank text. Each must be refused on
                // its own, with the dialog still open.
                amount.field()->setText(text);
                click(amount, "okButton");
                EXPECT_TRUE(amount.isVisible()) << text;
                for (std::string& m : ui.takeMessages())
                    refusals.push_back(m);
            }
            amount.field()->setText(shown);
            click(amount, "okButton");
        });
        QListWidget* list = d.list();
        const QRect second = list->visualRect(list->model()->index(1, 0));
        // The click selects Rent in the second row, and the double click opens the amount dialog.
        // It returns when that dialog is closed.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
        // Ten texts, ten messages; the final OK added none.
        EXPECT_EQ(refusals, std::vector<std::string>(10, "Please enter a number."));
        // Compared exactly on purpose: an unedited amount has to keep its very bits.
        EXPECT_EQ(rent->budget_amt, 42.60);
    }

    TEST_F(BudgetSetupDlgTest, DoBudgetTwiceOnADateAsksBeforeASecondSet)
    {
        CBudgetSetupDlg& d = open();
        // Queues the date for the dialog, then opens it. The question about an existing set is
        // answered by the script in ui, so it must be scripted before this is called.
        const auto doBudgetOn = [this, &d](QDate on) {
            whenModal<CBudgetDateDlg>([on, this](CBudgetDateDlg& date) {
                date.picker()->setDate(on);
                click(date, "createButton");
            });
            click(d, "doBudgetButton");
        };
        // Counts budget transactions of all dates, so that an unwanted second set shows up.
        const auto budgetCount = [this] {
            int n = 0;
            for (const TransactionRecord* t : doc.database().transactions.records())
                n += t->src_acc == kBudgetAccount;
            return n;
        };
        doBudgetOn(QDate(2005, 6, 1));
        EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "2 Budget Transactions Created" });
        const char* question = "Budget transactions for 01-Jun-05 already exist. Create them again?";
        ui.expectOkCancel(question, false);
        doBudgetOn(QDate(2005, 6, 1));
        // Refusing the question is silent and leaves both the count and the balance as they were.
        EXPECT_TRUE(ui.takeMessages().empty());
        EXPECT_EQ(budgetCount(), 2);
        EXPECT_DOUBLE_EQ(rent->balance, 800);
        ui.expectOkCancel(question, true);
        doBudgetOn(QDate(2005, 6, 1));
        EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "2 Budget Transactions Created" });
        // Agreeing adds a full second set beside the first instead of replacing it.
        EXPECT_EQ(budgetCount(), 4);
        // Another day asks nothing.
        doBudgetOn(QDate(2005, 6, 2));
        // Both scripted questions were used up by the repeated date, and the new day needed no
        // third one.
        EXPECT_TRUE(ui.scriptDone());
        EXPECT_EQ(budgetCount(), 6);
    }

    TEST_F(BudgetSetupDlgTest, CancelledDateCreatesNothing)
    {
        CBudgetSetupDlg& d = open();
        whenModal<CBudgetDateDlg>([this](CBudgetDateDlg& date) { click(date, "cancelButton"); });
        click(d, "doBudgetButton");
        // Cancelling gives no message at all, not even a count of zero.
        EXPECT_TRUE(ui.takeMessages().empty());
        EXPECT_DOUBLE_EQ(rent->balance, 0);
    }

    TEST_F(BudgetSetupDlgTest, DoubleClickModifiesTheAmountAndRefusesText)
    {
        CBudgetSetupDlg& d = open();
        whenModal<CBudgetAmountDlg>([this](CBudgetAmountDlg& amount) {
            EXPECT_EQ(amount.windowTitle(), "Enter new Budget Amount");
            // The amount is offered without decimals when it has none.
            EXPECT_EQ(amount.field()->text(), "800");
            amount.field()->setText("lots");
            click(amount, "okButton");
            // Refused text keeps the dialog open, so the user can correct it without starting
            // again.
            EXPECT_TRUE(amount.isVisible());
            EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "Please enter a number." });
            amount.field()->setText("812.5");
            click(amount, "okButton");
        });
        QListWidget* list = d.list();
        const QRect second = list->visualRect(list->model()->index(1, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
        EXPECT_DOUBLE_EQ(rent->budget_amt, 812.5);
        // 300 + 812.50 + 25, the last from the account that is not listed.
        EXPECT_EQ(fieldText("totalBudgeted"), "$1,137.50");

        // The record reached the account file: a fresh open reads it back.
        dialog.reset();
        // The dialog works on this document's ledger and files, so it is destroyed before they are
        // closed.
        doc.close();
        ASSERT_TRUE(doc.open(dir.file("home.trn")));
        // The account is looked up by name, because the rent pointer belongs to the records from
        // before the close.
        EXPECT_DOUBLE_EQ(doc.database().accounts.byName("Rent")->budget_amt, 812.5);
    }

    TEST_F(BudgetSetupDlgTest, AveSpentChoosesTheIntervalAndKeepsItInTheSettings)
    {
        CBudgetSetupDlg& d = open();
        whenModal<CBudgetAveParamsDlg>([](CBudgetAveParamsDlg& params) {
            EXPECT_EQ(params.windowTitle(), "Average Parameters");
            // The second entry of the list is the week, which the label and the stored settings
            // confirm.
            params.intervalList()->setCurrentIndex(1);
            params.periodList()->setCurrentIndex(1);
            params.limitBox()->setChecked(true);
            // Closes the dialog as its OK would, without looking for the button.
            params.accept();
        });
        click(d, "aveSpentButton");
        EXPECT_EQ(find<QLabel>(d, "averageLabel")->text(), "Ave. / Week");
        EXPECT_EQ(settings.getInt("BgtAveParams", "Interval", 0), 1);
        EXPECT_EQ(settings.getInt("BgtAveParams", "Period", 0), 1);
        EXPECT_EQ(settings.getInt("BgtAveParams", "Limit", 0), 1);
        // The label is stored as text next to the index.
        EXPECT_EQ(settings.getString("BgtAveParams", "AveLabel", ""), "Week");
        // 120 over the seven whole weeks from 20 May to the end of the range on 1 July.
        EXPECT_EQ(fieldText("averageTotal"), "$17.14");

        // The next opening starts with the same choice.
        CBudgetSetupDlg again(budgetDocument());
        // This dialog was only constructed, never shown, so the choice is read from the settings
        // during construction.
        EXPECT_EQ(again.averageParams().interval, 1);
        EXPECT_EQ(find<QLabel>(again, "averageLabel")->text(), "Ave. / Week");
    }

    TEST_F(BudgetSetupDlgTest, HelpAsksForTopic211)
    {
        CBudgetSetupDlg& d = open();
        // The spy has to be connected before the click. The dialog only emits the topic number and
        // leaves opening the help to whoever receives the signal.
        QSignalSpy help(&d, &CBudgetSetupDlg::helpRequested);
        click(d, "helpButton");
        ASSERT_EQ(help.count(), 1);
        EXPECT_EQ(help.front().front().toInt(), 211);
    }

    TEST_F(BudgetSetupDlgTest, PrintsAShortListOnOnePageWithTotals)
    {
        open();
        const QString text = printToPdf("budget.pdf");
        // One form feed for each page, so 1 means a single page.
        EXPECT_EQ(text.count(QChar('\f')), 1) << text.toStdString();
        EXPECT_TRUE(text.contains("Expense Budget"));
        EXPECT_TRUE(text.contains("Expense account name"));
        // The date printed is the clock's day.
        EXPECT_TRUE(text.contains("10-Jun-05"));
        EXPECT_TRUE(text.contains("Groceries"));
        EXPECT_TRUE(text.contains("Totals:"));
        // The printed total also includes the 25 of the account without a row.
        EXPECT_TRUE(text.contains("1,125.00"));
        EXPECT_TRUE(text.contains(QString::fromStdString(dir.file("home.trn"))));
    }

    // Sixty more accounts make 62 rows, more than a page holds. The heading is repeated on both
    // pages, while the totals follow the last row once.
    TEST_F(BudgetSetupDlgTest, RowsReachingTheBottomGoOnASecondPage)
    {
        for (int i = 0; i < 60; ++i)
            account("Envelope " + std::to_string(i), 'E')->budget_amt = 1;
        // Done before the dialog opens, so that its list is filled from up-to-date accounts.
        doc.ledger().recalculate(true);
        open();
        const QString text = printToPdf("long.pdf");
        EXPECT_EQ(text.count(QChar('\f')), 2);
        EXPECT_EQ(text.count("Expense Budget"), 2);
        EXPECT_EQ(text.count("Totals:"), 1);
        EXPECT_TRUE(text.contains("Envelope 59"));

        // A page range chosen in the print dialog prints only those pages.
        const QString second = printToPdf("second.pdf", { 2, 2 });
        // The totals stand on the second page, so this range has them and the first page alone
        // does not.
        EXPECT_EQ(second.count(QChar('\f')), 1);
        EXPECT_TRUE(second.contains("Totals:"));
        EXPECT_FALSE(second.contains("Envelope 0\n")) << second.toStdString();
        const QString first = printToPdf("first.pdf", { 1, 1 });
        EXPECT_EQ(first.count(QChar('\f')), 1);
        EXPECT_FALSE(first.contains("Totals:"));
    }

    TEST_F(BudgetSetupDlgTest, ASingleRowPrintsNoTotals)
    {
        // Set before the dialog is opened, since the close date is what removes Rent from the list
        // and leaves Groceries alone.
        rent->close_date = day(2030, 1, 1);
        open();
        ASSERT_EQ(dialog->list()->count(), 1);
        const QString text = printToPdf("single.pdf");
        EXPECT_TRUE(text.contains("Groceries"));
        // With one row the totals are left out, and the path of the database, which the longer
        // list does print, goes with them.
        EXPECT_FALSE(text.contains("Totals:"));
        EXPECT_FALSE(text.contains(QString::fromStdString(dir.file("home.trn"))));
    }

} // namespace
} // namespace kestrava::test
