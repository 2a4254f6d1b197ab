/*
 * Drives the QIF import and the export dialogs as a person would, by typing into their fields and
 * clicking their buttons, against real files in a temporary folder. The fixture supplies the
 * database, a chooser that answers with the checking account and a scripted confirmer, so no
 * further dialog opens. Each test then compares the recorded messages, the state of the dialog and
 * either the account's balance or the bytes written. Messages are taken out as they are checked,
 * so each check sees only those since the last one.
 */
#include "exchange/Export.h"
#include "exchange/QifImport.h"
#include "exchange/ui/CExportDlg.h"
#include "exchange/ui/CImportQifDlg.h"

#include "tests/exchange/ExchangeFixture.h"
#include "tests/support/ScriptedChooser.h"
#include "tests/support/ScriptedConfirmer.h"
#include "tests/support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// Binary mode keeps "\r\n" as written on any platform, which the export tests compare. A file that
// can't be opened gives an empty string.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ImportExportDialogsTest : public ::testing::Test, protected ExchangeDatabase
{
protected:
    ImportExportDialogsTest()
    {
        checking = &addAccount("House Checking", 'C');
        food = &addAccount("Food", 'E');
        // A file's account is settled by this one scripted answer.
        chooser.answers = { checking };
    }
    // Replaces the whole text by keystrokes, so the field's edit signals fire as they do for a
    // person.
    static void type(QLineEdit* edit, const std::string& text)
    {
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromStdString(text));
    }
    // Looks up by object name and not by caption. An unknown name gives null.
    static QPushButton* button(QWidget& dialog, const char* name) { return dialog.findChild<QPushButton*>(name); }

    AccountRecord* checking = nullptr;
    AccountRecord* food = nullptr;
    ScriptedChooser chooser;
    ScriptedConfirmer confirmer { ConfirmAnswer::Cancel };
    TempDir dir;
};

TEST_F(ImportExportDialogsTest, ImportRunsWithTheChosenFormatAndClosesOnSuccess)
{
    {
        // The inner block closes the file, and so flushes it, before the import reads it.
        std::ofstream file(dir.file("money.qif"), std::ios::binary);
        // Day 15 and 16 can't be months, so these dates are readable only if the format picked in
        // the dialog reaches the import. The first record is the opening balance of 0 and is not
        // counted.
        file << "!Type:Bank\nD15/01/2004\nT0\nL[House Checking]\n^\nD16/01/2004\nT-5\nLFood\n^\n";
    }
    QifImport import(ledger, store, ui, views, formats, chooser, confirmer);
    CImportQifDlg dialog(import);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Import QIF file");
    EXPECT_TRUE(dialog.duplicatesCheck()->isChecked());
    EXPECT_EQ(dialog.dateFormatCombo()->currentText(), "MM/dd/yy");
    // An empty path does nothing.
    QTest::mouseClick(button(dialog, "importButton"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(ui.messages.empty());

    // A path without an extension gets ".qif"; a missing file leaves the dialog open.
    type(dialog.fileEdit(), dir.file("missing"));
    QTest::mouseClick(button(dialog, "importButton"), Qt::LeftButton);
    EXPECT_EQ(dialog.fileEdit()->text().toStdString(), dir.file("missing.qif"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(ui.takeMessages(), (std::vector<std::string> { "Error opening file" }));

    type(dialog.fileEdit(), dir.file("money"));
    // The default checked above is month first, so this choice is what makes the file's dates
    // valid.
    dialog.dateFormatCombo()->setCurrentIndex(dialog.dateFormatCombo()->findText("dd/MM/yyyy"));
    QTest::mouseClick(button(dialog, "importButton"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ui.takeMessages(), (std::vector<std::string> { "1 transactions imported. " }));
    // Opening balance 0 and one payment of 5.
    EXPECT_EQ(checking->balance, -5);
}

TEST_F(ImportExportDialogsTest, TheImportSaysWhyRecordsWereLeftOut)
{
    // The first record has no category and is skipped; the next record's category is its own.
    confirmer.expect(ConfirmAnswer::Skip);
    QifImport import(ledger, store, ui, views, formats, chooser, confirmer);
    CImportQifDlg dialog(import);
    dialog.show();
    type(dialog.fileEdit(),
         (std::filesystem::path(KESTRAVA_TEST_DATA) / "exchange" / "written" / "skip_then_category.qif").string());
    QTest::mouseClick(button(dialog, "importButton"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    // One message carries three parts: the count, a note that appears because the import created
    // an expense account, and the number of skipped records. The skipped record is not among the 2
    // imported.
    EXPECT_EQ(ui.takeMessages(),
              (std::vector<std::string> { "2 transactions imported. \n\nNote: You may want to create budget "
                                          "transactions for any expense accounts that you created during the import "
                                          "process.\n\n1 skipped when asked for a missing category" }));
    EXPECT_EQ(checking->balance, -12);
    // Guards the call to back() on the next line, which is undefined for an empty list.
    ASSERT_FALSE(views.hints.empty());
    // The last hint sent must be the full reload, so that open views show the new transactions and
    // accounts.
    EXPECT_EQ(views.hints.back().flags, unsigned(CKvHint::hintReload));
}

// Follows one dialog through a change of format and two refusals to a written file, and checks
// that the number format is put back afterwards.
TEST_F(ImportExportDialogsTest, ExportListsAccountsByTypeAndWritesTheFile)
{
    addAccount("Visa", 'V');
    Exporter exporter(ledger, ui, views, formats);
    // The setting must be on beforehand, or its return at the end would prove nothing. The dialog
    // turns it off while it exists, and the inner block is there to destroy the dialog before the
    // last check.
    ASSERT_TRUE(formats.useCommas());
    {
        CExportDlg dialog(exporter, db.accounts, ui, formats, checking->acc_no, nullptr);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "Export ");
        EXPECT_FALSE(formats.useCommas());
        EXPECT_EQ(dialog.typeCombo()->currentText(), "Text (Comma delimited Text Format)");
        // The text format offers all three accounts. The QIF format chosen next drops the expense
        // account Food, leaving 2, and the selected account survives the refilling of the box.
        EXPECT_EQ(dialog.accountCombo()->count(), 3);
        EXPECT_EQ(dialog.accountCombo()->currentText(), "House Checking");
        dialog.typeCombo()->setCurrentIndex(0);
        EXPECT_EQ(dialog.accountCombo()->count(), 2);
        EXPECT_EQ(dialog.accountCombo()->itemText(1), "Visa");
        EXPECT_EQ(dialog.accountCombo()->currentText(), "House Checking");

        QTest::mouseClick(button(dialog, "exportButton"), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(ui.takeMessages(), (std::vector<std::string> { "You must enter a filename" }));

        // On Linux this device accepts being opened but fails each write as if the disk were full.
        // Where it does not exist, this part is left out.
        if (std::filesystem::is_character_file("/dev/full")) {
            // A write that fails says why and leaves the dialog open for another name.
            type(dialog.fileEdit(), "/dev/full");
            QTest::mouseClick(button(dialog, "exportButton"), Qt::LeftButton);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(ui.takeMessages(),
                      (std::vector<std::string> { "Error while writing file: /dev/full (No space left on device)" }));
        }
        type(dialog.fileEdit(), dir.file("out"));
        QTest::mouseClick(button(dialog, "exportButton"), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.fileEdit()->text().toStdString(), dir.file("out.qif"));
        // No transactions were entered, yet the file is still made, with its header.
        EXPECT_EQ(ui.takeMessages(), (std::vector<std::string> { "0 Transactions exported" }));
    }
    EXPECT_TRUE(formats.useCommas());
    // The header line is 10 characters plus "\r\n", hence the 12.
    EXPECT_EQ(readFile(dir.file("out.qif")).substr(0, 12), "!Type:Bank\r\n");
}

TEST_F(ImportExportDialogsTest, SearchResultsComeFirstForText)
{
    TransactionRecord found;
    found.acc = checking->acc_no;
    found.src_acc = food->acc_no;
    found.debit = 1234.5;
    setField(found.item, "Found");
    // A search result ends with a row of sums that has no accounts. It must not be exported as a
    // transaction, so the message below counts 1 and not 2.
    TransactionRecord totals;
    totals.debit = 1234.5;
    const std::vector<TransactionRecord> rows { found, totals };
    Exporter exporter(ledger, ui, views, formats);
    // Gets a pointer to the rows, so they are declared before the dialog and outlive it. Passing
    // them puts the search entry first, ahead of the account whose number is passed too.
    CExportDlg dialog(exporter, db.accounts, ui, formats, checking->acc_no, &rows);
    dialog.show();
    EXPECT_EQ(dialog.accountCombo()->currentText(), CExportDlg::kSearchEntry);
    type(dialog.fileEdit(), dir.file("found.csv"));
    QTest::mouseClick(button(dialog, "exportButton"), Qt::LeftButton);
    EXPECT_EQ(ui.takeMessages(), (std::vector<std::string> { "1 Transactions exported" }));
    const std::string text = readFile(dir.file("found.csv"));
    // The amount is written as 1234.50 without a thousands separator, which would look like a
    // field separator in this format.
    EXPECT_NE(text.find("\"Found\",\"House Checking\",\"Food\",\"\",\"\",\"\",1234.50,0.00,\"\"\r\n"),
              std::string::npos)
        << text;
}

} // namespace
