/*
 * Starts the application with a real main window and checks that a font picked in the font dialog
 * reaches the book's rows, its summary pane and its printout, and the summary and search tables.
 * openBook starts the app on a database, chooseFont goes through the menu, and the expect helpers
 * compare what a view reports with QFontMetrics of its own font. Two tests destroy the app and
 * open the same path again, so the font has to come back from what the first run stored. The last
 * test leaves the font alone and narrows the book's window instead.
 */
#include "AppUiFixture.h"
#include "MenuDoors.h"

#include "book/ui/CTrnFrame.h"
#include "book/ui/CTrnTopPane.h"
#include "book/ui/CTrnView.h"
#include "reports/ui/CAccSumView.h"
#include "reports/ui/CRptView.h"
#include "reports/ui/CSearchDialog.h"
#include "resources/CommandIds.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace kestrava::test {
namespace {

    /// The view font of View > Font in the account book: its rows, their height, its printout and the
    /// summary pane above it; and how the pane fits a narrow window.
    class ViewFontTest : public AppUiFixture
    {
    protected:
        // Gives null when no account book is open or its child window holds another view, so
        // callers assert the result before using it.
        CTrnFrame* book() const
        {
            CPersistentFrame* child = app->mainFrame().child(ChildKind::AccountBook);
            return child ? qobject_cast<CTrnFrame*>(child->view()) : nullptr;
        }

        CTrnFrame* openBook(const std::string& path)
        {
            startApp({ QString::fromStdString(path), {} });
            frame().show();
            // An ASSERT cannot stand in a function that returns a value, so a window that stays
            // inactive is recorded as a failure and the book is still returned.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&frame()));
            return book();
        }

        /// Chooses the font in the View menu's font dialog as the user would.
        void chooseFont(const QFont& font)
        {
            // The answer is set up before the menu item is triggered, because a modal dialog holds
            // up the caller until it is closed. The font is captured by value, as the lambda runs
            // later.
            whenModal<QFontDialog>([font](QFontDialog* dialog) {
                dialog->setCurrentFont(font);
                dialog->accept();
            });
            QAction* item = openMenuItem(frame(), cmd::Font);
            ASSERT_NE(item, nullptr);
            item->trigger();
        }

        // QFontInfo gives the family really in use, while QFont only holds the one asked for. A
        // book row is exactly one font line high, with no pixel added for a grid as in
        // expectTableFollows.
        static void expectRowsFollow(CTrnView& view, const QString& family)
        {
            const QFont font = view.rowFont().value_or(QFont());
            EXPECT_EQ(QFontInfo(font).family(), family);
            EXPECT_EQ(view.rowHeight(), QFontMetrics(font, view.viewport()).height());
        }
    };

    TEST_F(ViewFontTest, WithoutASavedFontTheBookUsesArialOrItsMetricTwin)
    {
        CTrnFrame* frameView = openBook(makeDatabase("home.trn"));
        ASSERT_NE(frameView, nullptr);
        ASSERT_TRUE(frameView->view()->rowFont().has_value());
        const QFont font = *frameView->view()->rowFont();
        EXPECT_EQ(font.pixelSize(), 12);
        // Liberation Sans has the same character widths as Arial and takes its place where Arial
        // is not installed.
        const QString expected = QFontDatabase::hasFamily("Arial") ? "Arial" : "Liberation Sans";
        expectRowsFollow(*frameView->view(), expected);
    }

    TEST_F(ViewFontTest, TheChosenFontReachesTheRowsTheirHeightThePaneAndThePrintedHeaderAndStays)
    {
        // Without this family Qt would quietly pick another face, and the family checks below
        // would fail for a reason that has nothing to do with the book.
        ASSERT_TRUE(QFontDatabase::hasFamily("DejaVu Serif"));
        const std::string path = makeDatabase("home.trn");
        CTrnFrame* first = openBook(path);
        ASSERT_NE(first, nullptr);
        // Taken while the 12 pixel start font is in use. The 15 point font chosen next is 20
        // pixels at 96 dpi (15 * 96 / 72), so the rows must grow.
        const int before = first->view()->rowHeight();
        chooseFont(QFont("DejaVu Serif", 15));
        expectRowsFollow(*first->view(), "DejaVu Serif");
        EXPECT_GT(first->view()->rowHeight(), before);
        EXPECT_EQ(QFontInfo(first->pane()->font()).family(), "DejaVu Serif");
        // Three lines of the font at least, and the whole page however it wraps.
        EXPECT_GE(first->splitter()->sizes().front(), CTrnTopPane::preferredHeight(*first->view()->rowFont()));
        // The document's height is fractional and the viewport's is a whole number, hence the one
        // pixel of tolerance.
        EXPECT_LE(first->pane()->document()->size().height(), first->pane()->viewport()->height() + 1);

        // The printed account header is in the view's face.
        const QString pdf = QString::fromStdString(dir.file("book.pdf"));
        // Printing to a PDF file needs no printer and leaves a result whose font names can be read
        // back.
        app->printer().setOutputFormat(QPrinter::PdfFormat);
        app->printer().setOutputFileName(pdf);
        whenModal<QPrintDialog>([](QPrintDialog* dialog) { dialog->accept(); });
        QAction* print = openMenuItem(frame(), cmd::FilePrint);
        ASSERT_NE(print, nullptr);
        print->trigger();
        EXPECT_TRUE(pdfFonts(pdf).contains("DejaVuSerif-Bold")) << pdfFonts(pdf).toStdString();

        // The next start shows the book in the same font.
        app.reset();
        // The window behind first went away with the app, so the book has to be fetched anew.
        CTrnFrame* again = openBook(path);
        ASSERT_NE(again, nullptr);
        expectRowsFollow(*again->view(), "DejaVu Serif");
    }

    /// The table views measure and draw with the view font: its face, and rows as high as its lines.
    void expectTableFollows(CRowView& view, const QString& family)
    {
        ASSERT_TRUE(view.rowFont().has_value());
        const QFont font = *view.rowFont();
        EXPECT_EQ(QFontInfo(font).family(), family);
        // A grid adds one pixel to each row, and the header is three pixels higher than the font
        // line either way: a 14 pixel line gives rows of 15 with a grid and a header of 17.
        EXPECT_EQ(view.rowHeight(), QFontMetrics(font, view.viewport()).height() + (view.grid() ? 1 : 0));
        EXPECT_EQ(view.headerHeight(), QFontMetrics(font, view.viewport()).height() + 3);
    }

    TEST_F(ViewFontTest, TheChosenFontReachesTheAccountSummariesAndTheSearchResultsAndStays)
    {
        ASSERT_TRUE(QFontDatabase::hasFamily("DejaVu Serif"));
        const std::string path = makeDatabase("home.trn");
        ASSERT_NE(openBook(path), nullptr);
        auto tableOf = [this](ChildKind kind) -> CRowView* {
            CPersistentFrame* child = frame().child(kind);
            return child ? qobject_cast<CRowView*>(child->view()) : nullptr;
        };
        whenModal<CSearchDialog>([](CSearchDialog* dialog) {
            dialog->itemField()->setText("Interest");
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QTest::keyClick(&frame(), Qt::Key_S, Qt::ControlModifier);
        auto* sums = qobject_cast<CAccSumView*>(tableOf(ChildKind::AccountSummaries));
        auto* results = qobject_cast<CRptView*>(tableOf(ChildKind::SearchResults));
        ASSERT_NE(sums, nullptr);
        ASSERT_NE(results, nullptr);
        const QString start = QFontDatabase::hasFamily("Arial") ? "Arial" : "Liberation Sans";
        expectTableFollows(*sums, start);
        expectTableFollows(*results, start);
        // Kept as plain numbers, because the same view objects change their height when the font
        // is chosen.
        const int sumsRows = sums->rowHeight();
        const int resultRows = results->rowHeight();

        chooseFont(QFont("DejaVu Serif", 15));
        expectTableFollows(*sums, "DejaVu Serif");
        expectTableFollows(*results, "DejaVu Serif");
        EXPECT_GT(sums->rowHeight(), sumsRows);
        EXPECT_GT(results->rowHeight(), resultRows);

        // The next start shows the summaries in the same font.
        app.reset();
        ASSERT_NE(openBook(path), nullptr);
        auto* again = qobject_cast<CAccSumView*>(tableOf(ChildKind::AccountSummaries));
        ASSERT_NE(again, nullptr);
        expectTableFollows(*again, "DejaVu Serif");
    }

    TEST_F(ViewFontTest, InANarrowWindowTheFiguresOfThePaneNeitherWrapNorVanish)
    {
        CTrnFrame* frameView = openBook(makeDatabase("home.trn"));
        ASSERT_NE(frameView, nullptr);
        CPersistentFrame* child = frame().child(ChildKind::AccountBook);
        // A maximized child fills its area whatever size it is given, so it is restored before the
        // resize.
        child->showNormal();
        child->resize(650, 420);
        QTest::qWait(50);
        CTrnTopPane* pane = frameView->pane();
        pane->fill();
        QTest::qWait(50);
        // Matches a block that is nothing but an amount, such as 1,234.56 or -50.00, and passes
        // over labels and n/a.
        const QRegularExpression figure("^-?[0-9][0-9,]*\\.[0-9][0-9]$");
        int figures = 0;
        for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
            if (!figure.match(block.text()).hasMatch())
                continue;
            ++figures;
            EXPECT_EQ(block.layout()->lineCount(), 1) << block.text().toStdString();
        }
        // Keeps the loop from passing merely because no block looked like an amount.
        EXPECT_GE(figures, 4);
        // Everything of the page is inside the pane or reachable by scrolling sideways.
        const QSizeF page = pane->document()->size();
        EXPECT_LE(page.height(), pane->viewport()->height() + 1);
        EXPECT_TRUE(page.width() <= pane->viewport()->width() + 1 || pane->horizontalScrollBar()->maximum() > 0);
        for (const char* label : { "Debit:", "Credit:", "End Bal:" })
            EXPECT_TRUE(pane->toPlainText().contains(label)) << label;
    }

} // namespace
} // namespace kestrava::test
