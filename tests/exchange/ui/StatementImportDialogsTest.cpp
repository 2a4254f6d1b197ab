/*
 * Drives the statement import dialogs through their own widgets and checks what they show and what
 * reaches the account book. The import tests share a fixture with one booked Baker transaction:
 * each builds a StatementImport on a list of records, queues a step for the dialog and then calls
 * run, whose event loop carries out the step. The step must be queued first, as the test goes on
 * only after the dialog has closed. Later checks follow imported_trn from a record to the
 * transaction made from it. The association tests put a recorder in place of the command line
 * tools and watch the desktop file, the commands and the stored answer.
 */
#include "exchange/StatementAssociation.h"
#include "exchange/StatementImport.h"
#include "exchange/ui/CImportAccountDlg.h"
#include "exchange/ui/CImportStatementDlg.h"
#include "exchange/ui/CNewImportAccountDlg.h"
#include "exchange/ui/CQfxFileTypeDlg.h"
#include "exchange/ui/CStatementImportDlg.h"
#include "exchange/ui/DialogImportAccountChooser.h"
#include "exchange/ui/StatementFileAssociation.h"

#include "core/SettingsStore.h"
#include "tests/exchange/ExchangeFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// Gives the account set by the test whatever it is asked for, so no account dialog opens before
// the statement dialog.
class FixedChooser final : public ImportAccountChooser
{
public:
    AccountRecord* chooseAccount(std::string_view, AccountType, const std::optional<std::string>&) override
    {
        return answer;
    }
    AccountRecord* answer = nullptr;
};

// Each record is a DEBIT of account 111, even one with a positive amount. 1234567.89 is still
// shown in the credit field, so the side comes from the sign of trn_amt and not from trn_type.
// Dates are year, month and day: 20050601 is 1 June 2005.
StatementTransaction record(std::string fitid, std::string amount, std::string date, std::string name)
{
    StatementTransaction t;
    t.acct_id = "111";
    t.acct_type = "CHECKING";
    t.trn_type = "DEBIT";
    t.fit_id = fitid;
    t.trn_amt = amount;
    t.dt_posted = date;
    t.payee_name = name;
    return t;
}

/// Runs step on the modal dialog of that class that opens next.
template <typename Dialog> void onNextDialog(std::function<void(Dialog&)> step)
{
    // A timer of 0 ms fires when an event loop next runs. Queued before a modal dialog opens, it
    // fires inside that dialog's own loop, while the caller is still waiting there. A step queued
    // too early meets another dialog: the cast then gives null and the step is not run.
    QTimer::singleShot(0, [step] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        step(*dialog);
    });
}

// Finds the widget by its Qt object name at any depth. The names set in the dialogs are therefore
// part of what these tests rely on, and a renamed widget shows up only when the tests run, not
// when they are compiled.
template <typename T> T& child(QWidget& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return *widget;
}

// Sends mouse events instead of calling a slot, so the button's own connections are tested too.
void click(QWidget& dialog, const char* name)
{
    QTest::mouseClick(&child<QPushButton>(dialog, name), Qt::LeftButton);
}

// Holds a book with two accounts and one transaction, so that a test can set a record with a
// similar entry (Baker, 25.00) against one without (Kiosk).
class StatementImportDialogTest : public ::testing::Test, protected ExchangeDatabase
{
protected:
    StatementImportDialogTest()
    {
        checking = &addAccount("Checking", 'C');
        food = &addAccount("Food", 'E');
        chooser.answer = checking;
        TransactionRecord* t = ledger.newTransaction();
        // The transaction as it was before it is filled in. rebalance is given both states, so
        // this copy has to be taken before the first field is set.
        const TransactionRecord blank = *t;
        t->acc = checking->acc_no;
        t->src_acc = food->acc_no;
        t->date = exchangeDay(2005, 6, 3);
        t->debit = 25;
        setField(t->item, "Baker");
        ledger.rebalance(*checking, *t, blank, FlagNew | FlagActiveBook);
    }

    AccountRecord* checking = nullptr;
    AccountRecord* food = nullptr;
    FixedChooser chooser;
    RememberedStatementAccount remembered;
    MemorySettingsStore settings;
};

TEST_F(StatementImportDialogTest, OkSkipAndBackThroughTheButtons)
{
    StatementList list { record("A", "-25.00", "20050601", "Baker"), record("B", "-7.00", "20050601", "Kiosk") };
    StatementImport import(ledger, formats, ui, clock, chooser, remembered, list);
    std::vector<std::string> seen;
    onNextDialog<CStatementImportDlg>([&](CStatementImportDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Confirm Transaction Import");
        EXPECT_EQ(child<QLabel>(dialog, "target").text(), "Checking");
        EXPECT_EQ(child<QLineEdit>(dialog, "date").text(), "01-Jun-05");
        EXPECT_TRUE(child<QLineEdit>(dialog, "date").isReadOnly());
        EXPECT_EQ(child<QLineEdit>(dialog, "item").text(), "Baker");
        // Nobody chose Food here: the one earlier Baker in the book has it as its source account.
        // Kiosk has no earlier entry and starts further down without a source, at index -1.
        EXPECT_EQ(child<QComboBox>(dialog, "source").currentText(), "Food");
        EXPECT_EQ(child<QLineEdit>(dialog, "debit").text(), "25.00");
        EXPECT_EQ(child<QLabel>(dialog, "position").text(), "1 of 2 Transactions.");
        // The Baker of 3 June is two days away: the warning shows.
        EXPECT_FALSE(child<QLabel>(dialog, "warningIcon").isHidden());
        EXPECT_TRUE(child<QLabel>(dialog, "message").font().bold());
        click(dialog, "okButton");
        EXPECT_EQ(child<QLabel>(dialog, "position").text(), "2 of 2 Transactions.");
        EXPECT_TRUE(child<QLabel>(dialog, "warningIcon").isHidden());
        EXPECT_EQ(child<QComboBox>(dialog, "source").currentIndex(), -1);
        // Without a source account the record stays.
        click(dialog, "okButton");
        // takeMessages also empties the list: the refusal read here does not come back in the
        // check after run.
        EXPECT_EQ(ui.takeMessages(),
                  std::vector<std::string> { "You must provide a Source account for this transaction" });
        click(dialog, "backButton");
        EXPECT_EQ(child<QLabel>(dialog, "position").text(), "1 of 2 Transactions.");
        // Shown from its transaction; the Baker of 3 June is still similar, its own transaction is not.
        EXPECT_EQ(child<QComboBox>(dialog, "source").currentText(), "Food");
        EXPECT_FALSE(child<QLabel>(dialog, "warningIcon").isHidden());
        click(dialog, "skipButton"); // deletes the transaction just made
        // Skip leads on to the second record, which was refused before and still has no source, so
        // one must be chosen before OK accepts it.
        child<QComboBox>(dialog, "source").setCurrentIndex(child<QComboBox>(dialog, "source").findText("Food"));
        seen.push_back(child<QLineEdit>(dialog, "item").text().toStdString());
        click(dialog, "okButton");
    });
    CStatementImportDlg::run(import, formats, settings, nullptr);
    // Also shows that the step got this far: the list stays empty if the second record is never
    // reached again.
    EXPECT_EQ(seen, std::vector<std::string> { "Kiosk" });
    EXPECT_EQ(ui.takeMessages(),
              std::vector<std::string> { "1 Transactions imported\n\n1 skipped beside a similar transaction" });
    // Baker was imported and then taken back by Skip, so it counts as skipped and its pointer is
    // null again. One imported and one skipped make up the two records, and only the 7.00 of Kiosk
    // is left.
    EXPECT_EQ(import.importedCount(), 1);
    EXPECT_EQ(list[0].imported_trn, nullptr);
    ASSERT_NE(list[1].imported_trn, nullptr);
    EXPECT_EQ(list[1].imported_trn->debit, 7);
}

// Decimals off showed -42.60 as "43" and 1234567.89 as "1,234,568", and OK stored what was shown.
TEST_F(StatementImportDialogTest, AmountsLeftAsShownAreStoredAsTheStatementGivesThem)
{
    formats.setUseDecimals(false);
    StatementList list { record("A", "-42.60", "20050601", "Kiosk"), record("B", "1234567.89", "20050601", "Bonus"),
                         record("C", "-5.00", "20050601", "Cafe") };
    StatementImport import(ledger, formats, ui, clock, chooser, remembered, list);
    std::vector<QString> shown;
    onNextDialog<CStatementImportDlg>([&](CStatementImportDlg& dialog) {
        auto& source = child<QComboBox>(dialog, "source");
        // One pass for each record, since an accepted OK shows the next one. None of the three
        // payees is in the book, so a source is chosen every time. The second amount is positive
        // and is read from the credit field.
        for (int i = 0; i < 3; ++i) {
            source.setCurrentIndex(source.findText("Food"));
            shown.push_back(child<QLineEdit>(dialog, i == 1 ? "credit" : "debit").text());
            if (i == 2) {
                // A typo is refused and the record stays; nothing is stored as 0.
                child<QLineEdit>(dialog, "debit").setText("5.O0");
                click(dialog, "okButton");
                EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "Please enter a number." });
                EXPECT_EQ(child<QLabel>(dialog, "position").text(), "3 of 3 Transactions.");
                // A field that was edited is taken as typed: it showed 5, now reads 5.25, and 5.25
                // is stored although decimals are off.
                child<QLineEdit>(dialog, "debit").setText("5.25");
                // The amount is right again, so this refusal can only come from the check number:
                // 40000 is above 32767. Once cleared, the field is accepted empty.
                child<QLineEdit>(dialog, "checkNum").setText("40000");
                click(dialog, "okButton");
                EXPECT_EQ(ui.takeMessages(),
                          std::vector<std::string> { "Please enter an integer between 0 and 32767." });
                child<QLineEdit>(dialog, "checkNum").setText("");
            }
            click(dialog, "okButton");
        }
    });
    CStatementImportDlg::run(import, formats, settings, nullptr);
    EXPECT_EQ(shown, (std::vector<QString> { "43", "1,234,568", "5" }));
    ASSERT_NE(list[0].imported_trn, nullptr);
    // The fields showed 43 and 1,234,568 and were not touched, so an exact comparison tells the
    // statement's amounts from the rounded text read back.
    EXPECT_EQ(list[0].imported_trn->debit, 42.60);
    ASSERT_NE(list[1].imported_trn, nullptr);
    EXPECT_EQ(list[1].imported_trn->credit, 1234567.89);
    ASSERT_NE(list[2].imported_trn, nullptr);
    EXPECT_EQ(list[2].imported_trn->debit, 5.25);
}

TEST_F(StatementImportDialogTest, EscapeAsksBeforeItStops)
{
    StatementList list { record("A", "-1.00", "20050601", "Baker") };
    StatementImport import(ledger, formats, ui, clock, chooser, remembered, list);
    const std::string question
        = "Are you sure you want to cancel importing the remaining transactions.\n\n0 Transactions have been imported.";
    // The answers are used in the order of the questions. The first, asked by Escape, is refused
    // and the dialog stays; the second, asked by the cancel button, is confirmed and ends the
    // import.
    ui.expectOkCancel(question, false);
    ui.expectOkCancel(question, true);
    onNextDialog<CStatementImportDlg>([](CStatementImportDlg& dialog) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        click(dialog, "cancelButton");
    });
    CStatementImportDlg::run(import, formats, settings, nullptr);
    // A dialog that simply ignored Escape would stay visible as well. That both answers were used
    // shows that Escape did ask.
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_TRUE(import.closed());
}

TEST_F(StatementImportDialogTest, TabEnterAndEscapeWorkFromTheSubCategory)
{
    StatementList list { record("A", "-25.00", "20050601", "Baker"), record("B", "-7.00", "20050601", "Kiosk") };
    StatementImport import(ledger, formats, ui, clock, chooser, remembered, list);
    const std::string question
        = "Are you sure you want to cancel importing the remaining transactions.\n\n1 Transactions have been imported.";
    ui.expectOkCancel(question, true);
    onNextDialog<CStatementImportDlg>([](CStatementImportDlg& dialog) {
        // Qt reports a focus widget only while one of the program's windows is active, so the wait
        // has to come before the first focus check.
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // Keys go to the editor inside the combo box, which sees them before the dialog does. Tab,
        // Enter and Escape must each get through it and still do their work in the dialog.
        auto* subCat = child<QComboBox>(dialog, "subCat").lineEdit();
        subCat->setFocus();
        QTest::keyClicks(subCat, "Bread");
        QTest::keyClick(subCat, Qt::Key_Tab);
        EXPECT_EQ(subCat->text(), "Bread");
        EXPECT_EQ(QApplication::focusWidget(), &child<QLineEdit>(dialog, "checkNum"));
        subCat->setFocus();
        // Enter presses OK >>: the next record is shown.
        QTest::keyClick(subCat, Qt::Key_Return);
        EXPECT_EQ(child<QLabel>(dialog, "position").text(), "2 of 2 Transactions.");
        child<QComboBox>(dialog, "subCat").lineEdit()->setFocus();
        QTest::keyClick(child<QComboBox>(dialog, "subCat").lineEdit(), Qt::Key_Escape);
    });
    CStatementImportDlg::run(import, formats, settings, nullptr);
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_TRUE(import.closed());
    ASSERT_NE(list[0].imported_trn, nullptr);
    // Cancelling gives up only the records that remain. The first one stays imported with its
    // typed sub category, as the 1 in the question says.
    EXPECT_STREQ(list[0].imported_trn->sub_cat, "Bread");
}

TEST_F(StatementImportDialogTest, AnAccountCreatedInTheChooserIsListedAndSelected)
{
    StatementList list { record("A", "-4.00", "20050601", "Kiosk") };
    // The type decides what the create dialog proposes: CC starts it with the credit card button
    // checked, and the account made from it has type 'V'.
    list[0].acct_type = "CC";
    // Takes the place of the fixed chooser, so run goes through the account dialogs before it
    // comes to the statement dialog.
    DialogImportAccountChooser dialogs(db.accounts, ui, store, nullptr);
    StatementImport import(ledger, formats, ui, clock, dialogs, remembered, list);
    // Select account > Create New Account > "Amex Card", Credit Card, OK; then the statement dialog.
    const auto confirm = [](CStatementImportDlg& dialog) {
        EXPECT_EQ(child<QLabel>(dialog, "target").text(), "Amex Card");
        auto& account = child<QComboBox>(dialog, "account");
        EXPECT_NE(account.findText("Amex Card"), -1);
        EXPECT_EQ(account.currentText(), "Amex Card");
        auto& source = child<QComboBox>(dialog, "source");
        source.setCurrentIndex(source.findText("Food"));
        click(dialog, "okButton");
    };
    // The steps are nested as the dialogs are, each queued just before the action that leads to
    // its dialog. Queued together they would all fire on the first one.
    onNextDialog<CImportAccountDlg>([&](CImportAccountDlg& select) {
        onNextDialog<CNewImportAccountDlg>([&](CNewImportAccountDlg& create) {
            EXPECT_TRUE(create.findChild<QRadioButton*>("creditCardButton")->isChecked());
            QTest::keyClicks(create.nameEdit(), "Amex Card");
            // Queued right before Return, which closes the create dialog before an event loop can
            // fire the timer. No step presses OK in the select dialog: the statement dialog is
            // expected as soon as the account is made.
            onNextDialog<CStatementImportDlg>(confirm);
            QTest::keyClick(&create, Qt::Key_Return);
        });
        QTest::mouseClick(select.createButton(), Qt::LeftButton);
    });
    CStatementImportDlg::run(import, formats, settings, nullptr);
    const AccountRecord* amex = account("Amex Card");
    ASSERT_NE(amex, nullptr);
    EXPECT_EQ(amex->type, 'V');
    ASSERT_NE(list[0].imported_trn, nullptr);
    EXPECT_EQ(list[0].imported_trn->acc, amex->acc_no);
    EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "1 Transactions imported" });
}

TEST(ImportBankingStatementDialogTest, BrowseFillsThePathAndImportHandsItOver)
{
    QStringList imported;
    // The dialog imports nothing itself, it hands the path to this callback. The list must hold
    // exactly one path at the end, so a second call would be noticed.
    CImportStatementDlg dialog([&](const QString& path) { imported << path; });
    // Replaces the file dialog, which would wait for a user who is not there.
    dialog.setFileChooser([] { return QString("/home/me/statement.qfx"); });
    EXPECT_EQ(child<QLineEdit>(dialog, "path").text(), "");
    click(dialog, "browseButton");
    EXPECT_EQ(dialog.path(), "/home/me/statement.qfx");
    dialog.show();
    click(dialog, "importButton");
    EXPECT_EQ(imported, QStringList { "/home/me/statement.qfx" });
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

class AssociationTest : public ::testing::Test
{
protected:
    StatementFileAssociation association()
    {
        // The runner keeps this, so the association must not outlive the fixture. handler is read
        // at each call, not when the association is made, so a test can change the answer in
        // between. A command is noted as one line, its name and arguments joined by blanks, and is
        // reported as successful.
        return StatementFileAssociation(program, [this](const QString& name, const QStringList& args, QString* out) {
            runs << (name + ' ' + args.join(' '));
            if (out)
                *out = handler;
            return true;
        });
    }
    // Has to be called before offer, which opens the dialog.
    void answerDialog(bool ok, bool doNotAsk)
    {
        onNextDialog<CQfxFileTypeDlg>([ok, doNotAsk](CQfxFileTypeDlg& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "QFX File Type");
            child<QCheckBox>(dialog, "doNotAsk").setChecked(doNotAsk);
            auto* box = dialog.findChild<QDialogButtonBox*>();
            QTest::mouseClick(box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
        });
    }

    // The blank in the path makes quotes necessary in the Exec line.
    QString program = "/opt/Kestrava App/bin/kestrava";
    QString handler;
    QStringList runs;
    MemorySettingsStore settings;
};

TEST_F(AssociationTest, OkWritesTheDesktopFileAndMimeTypesAndMakesThemTheDefault)
{
    const StatementFileAssociation a = association();
    // main sets the data folder once for the whole run, so a desktop file written by an earlier
    // test could still be there.
    QFile::remove(a.desktopFilePath());
    answerDialog(true, false);
    a.offer(settings, nullptr);
    EXPECT_FALSE(StatementAssociation::offersStopped(settings));
    QFile desktop(a.desktopFilePath());
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    const QByteArray text = desktop.readAll();
    EXPECT_TRUE(text.contains("Exec=\"/opt/Kestrava App/bin/kestrava\" -X %f\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("MimeType=application/x-ofx;application/vnd.intu.qfx;"));
    EXPECT_TRUE(QFile::exists(a.mimeFilePath()));
    EXPECT_TRUE(runs.contains("xdg-mime default kestrava.desktop application/x-ofx application/vnd.intu.qfx"));
    EXPECT_TRUE(runs.contains("update-mime-database " + StatementFileAssociation::dataFolder() + "/mime"));

    // Now the default handler is ours and runs this program: no more offers.
    handler = "kestrava.desktop\n";
    runs.clear();
    a.offer(settings, nullptr);
    // The query is the only command, so nothing was registered again, and no answer was queued for
    // a dialog. The line end in handler, as a tool prints it, must not spoil the comparison.
    EXPECT_EQ(runs, QStringList { "xdg-mime query default application/vnd.intu.qfx" });
}

TEST_F(AssociationTest, CancelWithDoNotAskStopsTheOffers)
{
    const StatementFileAssociation a = association();
    QFile::remove(a.desktopFilePath());
    answerDialog(false, false);
    a.offer(settings, nullptr);
    EXPECT_FALSE(StatementAssociation::offersStopped(settings));
    EXPECT_FALSE(QFile::exists(a.desktopFilePath()));
    // Cancel alone wrote nothing and left the offers on, so the dialog opens again here. The check
    // box is what stops them, and it counts even when the dialog is cancelled.
    answerDialog(false, true);
    a.offer(settings, nullptr);
    EXPECT_TRUE(StatementAssociation::offersStopped(settings));
    // Cleared so that only the third offer is seen: once stopped, it returns without even querying
    // the handler.
    runs.clear();
    a.offer(settings, nullptr); // no dialog, nothing asked
    EXPECT_TRUE(runs.isEmpty());
}

} // namespace

namespace {

// Not part of the normal run: pictures of the statement dialogs, for looking at by eye. Run with
// --gtest_also_run_disabled_tests and KESTRAVA_SHOTS=<folder>.
TEST_F(StatementImportDialogTest, DISABLED_Screenshots)
{
    const QString folder = qEnvironmentVariable("KESTRAVA_SHOTS", QDir::tempPath());
    StatementList list { record("A", "-25.00", "20050601", "Baker"), record("B", "-7.00", "20050601", "Kiosk") };
    StatementImport import(ledger, formats, ui, clock, chooser, remembered, list);
    onNextDialog<CStatementImportDlg>([&](CStatementImportDlg& dialog) {
        // Leaves time for the dialog to be laid out and painted before it is grabbed.
        QTest::qWait(100);
        EXPECT_TRUE(dialog.grab().save(folder + "/confirm_transaction_import.png"));
        // Closed by done and not by the cancel button, as no answer to the cancel question is
        // scripted here.
        dialog.done(QDialog::Rejected);
    });
    CStatementImportDlg::run(import, formats, settings, nullptr);
    CImportStatementDlg banking([](const QString&) {});
    // Shown without a modal loop, so no step has to be queued to reach it or to close it.
    banking.show();
    QTest::qWait(100);
    EXPECT_TRUE(banking.grab().save(folder + "/import_banking_statement.png"));
    CQfxFileTypeDlg qfx;
    qfx.show();
    QTest::qWait(100);
    EXPECT_TRUE(qfx.grab().save(folder + "/qfx_file_type.png"));
}

} // namespace
