/*
 * Prints a TestRowView into PDF files in a temporary directory and reads them back as text through
 * the external pdftotext program, so page counts and contents are checked on the finished document
 * as well as on the view's own figures. The fixture's printRows does the plain print runs, and
 * pdfText and pdfPages examine the result. Two tests set up the view and printer themselves
 * because they need margins or a page range. Views in one test share the settings store, so a font
 * size stored there applies to the next view printed.
 */
#include "TestRowView.h"

#include "core/SettingsStore.h"
#include "tests/support/TempDir.h"

#include <QPrinter>
#include <QProcess>

#include <gtest/gtest.h>

using namespace kestrava;
using kestrava::test::TestRowView;

namespace {

// The "-" argument sends the text to standard output, where it is read after the program ends. If
// pdftotext cannot be started the result is empty, so checks for expected text fail instead of
// being skipped.
QString pdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPages(const QString& path)
{
    // pdftotext ends a page with a form feed, the last page included, so three pages give a count
    // of 3 without adding one.
    return static_cast<int>(pdfText(path).count(QChar('\f')));
}

class RowViewPrintTest : public ::testing::Test
{
protected:
    int printRows(int rows, const QString& path)
    {
        TestRowView view(settings, "Print View", rows);
        view.resize(400, 300);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        EXPECT_TRUE(view.print(printer));
        // Read only after print has returned, so that a test can tell whether the column got its
        // screen width back.
        screenWidthAfter = view.columns()[1].width;
        return view.lastPageCount();
    }

    MemorySettingsStore settings;
    kestrava::test::TempDir dir;
    int screenWidthAfter = 0;
};

} // namespace

TEST_F(RowViewPrintTest, PrintsEveryRowOnTheComputedPages)
{
    const QString path = QString::fromStdString(dir.file("rows.pdf"));
    const int pages = printRows(200, path);
    EXPECT_GE(pages, 2);
    EXPECT_EQ(pdfPages(path), pages);
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains("Row 0")) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains("Row 199"));
    EXPECT_TRUE(text.contains("Item 150"));
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1").arg(pages)));
    EXPECT_EQ(text.count("Test Header"), pages);
    EXPECT_EQ(screenWidthAfter, 20); // screen widths come back after printing
}

TEST_F(RowViewPrintTest, NoRowsPrintsOnePageWithTheHeader)
{
    const QString path = QString::fromStdString(dir.file("empty.pdf"));
    EXPECT_EQ(printRows(0, path), 1);
    EXPECT_EQ(pdfPages(path), 1);
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains("Test Header"));
    EXPECT_TRUE(text.contains("Page 1"));
}

TEST_F(RowViewPrintTest, LargerPrintFontNeedsMorePages)
{
    settings.setString("Settings", "PrintFontSize", "Small");
    const int small = printRows(300, QString::fromStdString(dir.file("small.pdf")));
    settings.setString("Settings", "PrintFontSize", "Large");
    const int large = printRows(300, QString::fromStdString(dir.file("large.pdf")));
    EXPECT_GT(large, small);
}

TEST_F(RowViewPrintTest, ExtraFirstPageSpaceMovesRowsToLaterPages)
{
    const auto printPages = [this](int rows, int extra) {
        TestRowView view(settings, "Print View", rows);
        view.printMargins().top = 400;
        view.printMargins().firstPageExtra = extra;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(dir.file("extra.pdf")));
        EXPECT_TRUE(view.print(printer));
        return std::pair(view.lastPageCount(), view.printLayout().rowsPerPage());
    };
    // The first run only measures how many rows fit under these margins. Exactly that many must
    // then fill one page, and the extra space on the first page must push at least one row onto a
    // second.
    const int perPage = printPages(1, 0).second;
    EXPECT_EQ(printPages(perPage, 0).first, 1);
    EXPECT_EQ(printPages(perPage, 1100).first, 2);
}

TEST_F(RowViewPrintTest, PrintsOnlyTheChosenPages)
{
    TestRowView view(settings, "Print View", 300);
    const QString path = QString::fromStdString(dir.file("range.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 2);
    ASSERT_TRUE(view.print(printer));
    EXPECT_EQ(pdfPages(path), 1);
    const QString text = pdfText(path);
    // The page keeps its number from the whole document, although it is the only one in the file.
    EXPECT_TRUE(text.contains("Page 2"));
    EXPECT_FALSE(text.contains("Page 1"));
}
