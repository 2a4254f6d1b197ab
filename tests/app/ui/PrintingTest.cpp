#include "AppUiFixture.h"
#include "MenuDoors.h"

#include "app/ui/MainToolBar.h"
#include "book/ui/CTrnFrame.h"
#include "book/ui/CTrnTopPane.h"
#include "book/ui/CTrnView.h"
#include "core/AccountRecord.h"
#include "core/TextUtil.h"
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
        CTrnFrame* openBook()
        {
            startApp({ QString::fromStdString(makeDatabase("home.trn")), {} });
            frame().show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&frame()));
            CPersistentFrame* child = frame().child(ChildKind::AccountBook);
            return child ? qobject_cast<CTrnFrame*>(child->view()) : nullptr;
        }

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

        bool printDialogShown = false;
    };

    TEST_F(PrintingTest, FilePrintPrintsTheAccountBookOnThePrinterOfPrintSetup)
    {
        CTrnFrame* book = openBook();
        ASSERT_NE(book, nullptr);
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
        EXPECT_FALSE(text.contains("Page 1")) << text.toStdString();
    }

    TEST_F(PrintingTest, PrintPreviewShowsTheBooksPages)
    {
        CTrnFrame* book = openBook();
        ASSERT_NE(book, nullptr);
        QAction* preview = openMenuItem(frame(), cmd::FilePrintPreview);
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(preview->isEnabled());
        int pages = -1;
        whenModal<QPrintPreviewDialog>([&pages](QPrintPreviewDialog* dialog) {
            if (auto* widget = dialog->findChild<QPrintPreviewWidget*>())
                pages = widget->pageCount();
            dialog->reject();
        });
        preview->trigger();
        EXPECT_GE(pages, 1);
    }

    TEST_F(PrintingTest, PrintIsOffWithoutADatabase)
    {
        startApp();
        EXPECT_FALSE(frame().commandState(cmd::FilePrint).enabled);
        EXPECT_FALSE(frame().commandState(cmd::FilePrintPreview).enabled);
    }

} // namespace
} // namespace kestrava::test
