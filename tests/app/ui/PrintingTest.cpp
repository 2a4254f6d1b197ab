/*
 * Drives the print and preview commands through menus, a shortcut, the toolbar and a context menu,
 * and judges most printouts by reading the PDF back. A printing test opens the book, points the
 * application's printer at a PDF file, arms a handler for the print dialog, triggers the command,
 * then searches the file's text or measures its word boxes. The handler has to be armed before the
 * trigger, because the modal dialog holds the caller until something closes it.
 */
#include "AppUiFixture.h"
#include "MenuDoor.h"
#include "MenuDoors.h"

#include "app/ui/MainToolBar.h"
#include "book/BookColumns.h"
#include "book/ui/CTrnFrame.h"
#include "book/ui/CTrnTopPane.h"
#include "book/ui/CTrnView.h"
#include "core/AccountRecord.h"
#include "core/Ledger.h"
#include "core/TextUtil.h"
#include "core/TransactionRecord.h"
#include "resources/CommandIds.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTest>

namespace kestrava::test {
namespace {

    /// File > Print and Print Preview of the account book and its summary pane, on the printer that
    /// Print Setup keeps, printed into a PDF file.
    class PrintingTest : public AppUiFixture
    {
    protected:
        // Null when the account book child is missing or its view has another type, so callers
        // assert on the result before using it.
        CTrnFrame* openBook()
        {
            startApp({ QString::fromStdString(makeDatabase("home.trn")), {} });
            frame().show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&frame()));
            CPersistentFrame* child = frame().child(ChildKind::AccountBook);
            return child ? qobject_cast<CTrnFrame*>(child->view()) : nullptr;
        }

        // Changes the application's own printer, so it must run before the print command. Nothing
        // is printed here; the returned path is for reading the file afterwards.
        QString printToPdf(const std::string& name)
        {
            const QString path = QString::fromStdString(dir.file(name));
            QPrinter& printer = app->printer();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            return path;
        }

        /// Accepts the print dialog as it comes up, and notes that it came.
        void acceptPrintDialog()
        {
            // The zero timer fires in the dialog's own event loop and looks once. If no print
            // dialog is up by then, the flag stays false and nothing is accepted.
            whenModal<QPrintDialog>([this](QPrintDialog* dialog) {
                printDialogShown = true;
                dialog->accept();
            });
        }

        std::string currentAccountName(CTrnFrame& book)
        {
            const AccountRecord* account = book.view()->book().currentAccount();
            return account ? std::string(fieldText(account->name)) : std::string();
        }

        // Starts false in each test, since every test gets a new fixture; a test that prints twice
        // must reset it in between.
        bool printDialogShown = false;
    };

    TEST_F(PrintingTest, FilePrintPrintsTheAccountBookOnThePrinterOfPrintSetup)
    {
        CTrnFrame* book = openBook();
        ASSERT_NE(book, nullptr);
        // Row 0 is read below, so the book must have at least one row.
        ASSERT_GT(book->view()->book().rowCount(), 0);
        const QString pdf = printToPdf("book.pdf");
        QAction* print = openMenuItem(frame(), cmd::FilePrint);
        ASSERT_NE(print, nullptr);
        ASSERT_TRUE(print->isEnabled());
        acceptPrintDialog();
        print->trigger();
        EXPECT_TRUE(printDialogShown);
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(QString::fromStdString(currentAccountName(*book)))) << text.toStdString();
        EXPECT_TRUE(text.contains("Start Bal:")) << text.toStdString();
        EXPECT_TRUE(text.contains("Page 1")) << text.toStdString();
        // Ten characters are enough to recognise the item, and a longer text that is cut at its
        // column's edge still matches.
        const QString firstItem = QString::fromStdString(book->view()->book().cellText(0, 1));
        EXPECT_TRUE(text.contains(firstItem.left(10))) << firstItem.toStdString();
    }

    TEST_F(PrintingTest, CtrlPAndTheToolbarButtonReachThePrintCommandToo)
    {
        CTrnFrame* book = openBook();
        ASSERT_NE(book, nullptr);
        book->view()->setFocus();
        const QString pdf = printToPdf("keys.pdf");
        QTest::qWait(400); // the idle update brings the key's item up to date
        acceptPrintDialog();
        QTest::keyClick(book->view(), Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(printDialogShown);
        EXPECT_TRUE(pdfText(pdf).contains("Page 1"));

        // Without this reset the shortcut's dialog would satisfy the check meant for the button.
        printDialogShown = false;
        QAction* button = nullptr;
        for (QAction* action : frame().toolBar()->actions()) {
            if (action->data().toInt() == cmd::FilePrint)
                button = action;
        }
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isEnabled());
        acceptPrintDialog();
        button->trigger();
        EXPECT_TRUE(printDialogShown);
    }

    TEST_F(PrintingTest, ThePanesOwnPrintItemPrintsThePaneNotTheRows)
    {
        CTrnFrame* book = openBook();
        ASSERT_NE(book, nullptr);
        const QString pdf = printToPdf("pane.pdf");
        QAction* print = nullptr;
        for (QAction* action : book->pane()->contextMenu()->actions()) {
            if (action->data().toInt() == cmd::FilePrint)
                print = action;
        }
        ASSERT_NE(print, nullptr);
        acceptPrintDialog();
        print->trigger();
        EXPECT_TRUE(printDialogShown);
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(QString::fromStdString(currentAccountName(*book)))) << text.toStdString();
        EXPECT_TRUE(text.contains("End Bal:")) << text.toStdString();
        // The book's printout carries a page number, as the File > Print test expects, so its
        // absence tells the pane's printout from that of the rows.
        EXPECT_FALSE(text.contains("Page 1")) << text.toStdString();
    }

    /// The printed height of a word of the PDF, in points (0 when the word is not printed).
    double printedHeight(const std::vector<PdfWord>& words, const QString& text)
    {
        // A missing word comes back with top and bottom both 0, so its height is 0 and fails the
        // callers' lower bounds.
        return pdfWord(words, text).height();
    }

    TEST_F(PrintingTest, NetWorthPrintsAtTheSizeItHasOnScreen)
    {
        ASSERT_NE(openBook(), nullptr);
        // The print command is expected to follow the active child, so the switch comes first and
        // is checked before printing.
        frame().activateChild(ChildKind::NetWorth);
        ASSERT_EQ(frame().activeChild(), frame().child(ChildKind::NetWorth));
        // A fine resolution exposes unscaled drawing: 12 pixels taken as 12 printer dots would be
        // 12 / 1200 * 72 = 0.72 points, far below the lower bound of 6.
        app->printer().setResolution(1200);
        const QString pdf = printToPdf("worth.pdf");
        acceptPrintDialog();
        ASSERT_TRUE(chooseMenu(frame(), cmd::FilePrint));
        EXPECT_TRUE(printDialogShown);
        const std::vector<PdfWord> words = pdfWords(pdf);
        ASSERT_FALSE(words.empty());
        // 12 pixels on a 96 dpi screen are 9 points, and the heading keeps its size beside them.
        const double cell = printedHeight(words, "Checking");
        const double heading = printedHeight(words, "Summary");
        EXPECT_GT(cell, 6.0);
        EXPECT_LT(cell, 16.0);
        // The heading is measured against the cell, not in points: with a cell 10 points high it
        // must lie between 9 and 30.
        EXPECT_GT(heading, cell * 0.9);
        EXPECT_LT(heading, cell * 3.0);
    }

    TEST_F(PrintingTest, TheSummaryPanePrintsAtTheSizeItHasOnScreen)
    {
        CTrnFrame* book = openBook();
        ASSERT_NE(book, nullptr);
        app->printer().setResolution(1200);
        const QString pdf = printToPdf("pane-size.pdf");
        QAction* print = nullptr;
        for (QAction* action : book->pane()->contextMenu()->actions()) {
            if (action->data().toInt() == cmd::FilePrint)
                print = action;
        }
        ASSERT_NE(print, nullptr);
        acceptPrintDialog();
        print->trigger();
        const std::vector<PdfWord> words = pdfWords(pdf);
        // Words are split at spaces, so a label such as "Start Bal:" gives "Bal:" as a word of its
        // own; the first one found is measured.
        const double label = printedHeight(words, "Bal:");
        EXPECT_GT(label, 6.0);
        EXPECT_LT(label, 20.0);
    }

    TEST_F(PrintingTest, TheBooksPrintedItemsStayInTheirColumn)
    {
        CTrnFrame* book = openBook();
        ASSERT_NE(book, nullptr);
        // The first row gets an item far wider than its printed column.
        AccountRecord* account = book->view()->book().currentAccount();
        TransactionRecord* t = const_cast<TransactionRecord*>(book->view()->book().rowAt(0));
        ASSERT_TRUE(account && t);
        // The copy must be taken before the item changes, because rebalance is given both the old
        // and the new state of the row.
        const TransactionRecord before = *t;
        setField(t->item, "Household allocation for the whole month of June, every envelope");
        ASSERT_TRUE(app->doc().ledger().rebalance(*account, *t, before, FlagModified));
        const QString accountText = QString::fromStdString(book->view()->book().cellText(0, BookColumns::Account));
        ASSERT_FALSE(accountText.isEmpty());

        const QString pdf = printToPdf("columns.pdf");
        acceptPrintDialog();
        ASSERT_TRUE(chooseMenu(frame(), cmd::FilePrint));
        const std::vector<PdfWord> words = pdfWords(pdf);
        const PdfWord first = pdfWord(words, "Household");
        // A word that was not found has a right edge of 0, so this also proves the long item was
        // printed.
        ASSERT_GT(first.right, 0.0);
        PdfWord accountWord;
        for (const PdfWord& w : words) {
            // Looks for the start of the account's name on the item's own line, to the right of
            // it. For an account "Main Checking" the word "Main" matches and "Checking" does not.
            // The page is compared too, because the same top can occur on several pages.
            if (w.page == first.page && w.top == first.top && accountText.startsWith(w.text) && w.left > first.left)
                accountWord = w;
        }
        ASSERT_GT(accountWord.left, 0.0) << accountText.toStdString();
        for (const PdfWord& w : words) {
            // Takes the words from the item's start up to the account. With the account at 250, a
            // word from 200 to 245 passes and one from 200 to 260 fails.
            if (w.page == first.page && w.top == first.top && w.left >= first.left && w.left < accountWord.left) {
                EXPECT_LT(w.right, accountWord.left) << w.text.toStdString() << " runs into the Account column";
            }
        }
    }

    TEST_F(PrintingTest, PrintPreviewShowsTheBooksPages)
    {
        CTrnFrame* book = openBook();
        ASSERT_NE(book, nullptr);
        QAction* preview = openMenuItem(frame(), cmd::FilePrintPreview);
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(preview->isEnabled());
        // Stays -1 when the dialog or its preview widget never appears, which fails the final
        // check just as an empty preview would.
        int pages = -1;
        whenModal<QPrintPreviewDialog>([&pages](QPrintPreviewDialog* dialog) {
            if (auto* widget = dialog->findChild<QPrintPreviewWidget*>())
                pages = widget->pageCount();
            // Closes the dialog even when no preview widget was found; otherwise the trigger below
            // would not return.
            dialog->reject();
        });
        preview->trigger();
        EXPECT_GE(pages, 1);
    }

    TEST_F(PrintingTest, PrintIsOffWithoutADatabase)
    {
        startApp();
        // The state is asked of the frame directly, so no window has to be shown and no menu
        // opened.
        EXPECT_FALSE(frame().commandState(cmd::FilePrint).enabled);
        EXPECT_FALSE(frame().commandState(cmd::FilePrintPreview).enabled);
    }

} // namespace
} // namespace kestrava::test
