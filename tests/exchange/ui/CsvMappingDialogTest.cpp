// "Bank CSV Statement": every choice is a control, and the preview follows each at once.
#include "exchange/CsvStatement.h"
#include "exchange/ui/CCsvMappingDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrava {
namespace {

    // Ends in a slash because file names are appended to it as plain text.
    const std::string kCorpus = std::string(KESTRAVA_TEST_DATA) + "/exchange/csv/";

    // Uses EXPECT and not ASSERT because the fatal macros return without a value and so can't be
    // used in a function that returns one. After a read error the test goes on with whatever was
    // read.
    CsvFile corpusFile(const std::string& name)
    {
        CsvFile file = readCsvFile(kCorpus + name);
        EXPECT_EQ(file.error, "");
        return file;
    }

    // Reads the table widget anew on each call, so it sees the preview as it is after the last
    // change. A cell without an item counts as empty text.
    QString cell(CCsvMappingDlg& dialog, int row, int column)
    {
        const QTableWidgetItem* item = dialog.findChild<QTableWidget*>("preview")->item(row, column);
        return item ? item->text() : QString();
    }

    // Selects by the column number stored with the entry, not by its position in the box. The
    // number -1 picks the entry for no column; a number with no entry clears the selection, as
    // findData then returns -1.
    void choose(CCsvMappingDlg& dialog, const char* box, int column)
    {
        auto* combo = dialog.findChild<QComboBox*>(box);
        combo->setCurrentIndex(combo->findData(column));
    }

    TEST(CsvMappingDialogTest, EachChoiceChangesThePreviewAtOnce)
    {
        // A card statement whose charges are positive: the person makes its DEBIT/CREDIT column the indicator.
        const CsvFile file = corpusFile("reckon__inversed_credit_card.csv");
        CCsvMappingDlg dialog(file.text, detectCsvMapping(file.text));
        // Taken before any choice is made, so the sign change below is known to come from the
        // indicator settings.
        EXPECT_EQ(cell(dialog, 0, 2), "30.00");
        auto* kind = dialog.findChild<QComboBox*>("amountKind");
        kind->setCurrentIndex(2);
        choose(dialog, "indicatorColumn", 3);
        // Typed key by key, as a person would, so the preview has to follow the edits with no
        // button pressed.
        QTest::keyClicks(dialog.findChild<QLineEdit*>("debitValues"), "DEBIT");
        // Row 0 carries the typed word and turns negative; row 3 does not and stays positive.
        EXPECT_EQ(cell(dialog, 0, 2), "-30.00");
        EXPECT_EQ(cell(dialog, 3, 2), "500.00");

        // Two columns joined for the description.
        auto* description = dialog.findChild<QListWidget*>("descriptionColumns");
        description->item(3)->setCheckState(Qt::Checked);
        EXPECT_EQ(cell(dialog, 0, 3), "DEBIT VODAFONE PREPAY VISA M   AUCKLAND      NZL");

        // Lines before the header: the first record becomes the header row and the columns take its names.
        dialog.findChild<QSpinBox*>("skipBefore")->setValue(0);
        dialog.findChild<QCheckBox*>("hasHeader")->setChecked(true);
        // The file's own columns start at index 4 of the preview, after those with the values read
        // from the row. Its first field, a date, now serves as the heading, and unticking the box
        // brings back the numbered name.
        EXPECT_EQ(dialog.findChild<QTableWidget*>("preview")->horizontalHeaderItem(4)->text(), "2013/01/17");
        dialog.findChild<QCheckBox*>("hasHeader")->setChecked(false);
        EXPECT_EQ(dialog.findChild<QTableWidget*>("preview")->horizontalHeaderItem(4)->text(), "Column 1");

        auto* ok = dialog.findChild<QPushButton*>("okButton");
        // The mapping already reads rows by now, so only the missing profile name keeps OK off.
        EXPECT_FALSE(ok->isEnabled());
        QTest::keyClicks(dialog.findChild<QLineEdit*>("profileName"), "Card");
        EXPECT_TRUE(ok->isEnabled());
        EXPECT_EQ(dialog.mapping().name, "Card");
        EXPECT_EQ(dialog.mapping().indicatorColumn, 3);
        EXPECT_EQ(dialog.mapping().debitValues, std::vector<std::string> { "DEBIT" });

        // Without a date column nothing can be read, and OK says so by being off.
        choose(dialog, "dateColumn", -1);
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_EQ(dialog.findChild<QLabel*>("status")->text(), "No column holds the date");
    }

    TEST(CsvMappingDialogTest, RowsThatDoNotReadAreShownInThePreview)
    {
        const CsvFile file = corpusFile("bank2ynab__MS_JANE_SMITH_01-12-2019_14-12-2019.csv");
        CCsvMappingDlg dialog(file.text, detectCsvMapping(file.text));
        EXPECT_EQ(cell(dialog, 0, 1), "does not read");
        EXPECT_EQ(cell(dialog, 0, 3), "Line 2, column Date Processed: 'Pending' is not a date");
        EXPECT_EQ(cell(dialog, 3, 2), "-1183.23");
        EXPECT_TRUE(dialog.findChild<QLabel*>("status")->text().contains("3 row(s) do not read"));
    }

    // The DISABLED_ prefix makes googletest pass this by unless disabled tests are asked for. It
    // checks little and mainly leaves pictures behind.
    TEST(CsvMappingDialogTest, DISABLED_Screenshots)
    {
        const QString folder = qEnvironmentVariable("KESTRAVA_SHOTS", QDir::tempPath());
        for (const char* name :
             { "ofxdeing__test_with_saldo_1.csv", "bank2ynab__MS_JANE_SMITH_01-12-2019_14-12-2019.csv" }) {
            const CsvFile file = corpusFile(name);
            CCsvMappingDlg dialog(file.text, detectCsvMapping(file.text));
            dialog.show();
            // Lets the event loop run, so the dialog is laid out and painted before it is grabbed.
            QTest::qWait(100);
            // Only the part before the first "__" goes into the picture's name, for example
            // csv_mapping_ofxdeing.png, so files in the list need different prefixes or one
            // picture replaces another.
            EXPECT_TRUE(dialog.grab().save(folder + "/csv_mapping_" + QString(name).section("__", 0, 0) + ".png"));
        }
    }

} // namespace
} // namespace kestrava
