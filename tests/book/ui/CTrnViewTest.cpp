/*
 * Drives the account book window with real key presses and mouse clicks, then checks the widgets,
 * the records behind them and the account balances. The fixture sets up a small database,
 * openView() puts the window over it, and input goes to whichever widget holds the focus, so the
 * number of Tab presses decides which cell receives the text. Tests load their records before
 * openView(), because the balances are worked out there. Several tests end by comparing the
 * running balances with a full recalculation.
 */
#include "book/ui/CTrnView.h"
#include "book/ui/AutoCompleteCombo.h"
#include "book/ui/DatePicker.h"
#include "book/ui/EntryBar.h"
#include "tests/book/BookFixture.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>

namespace kestrava::test {
namespace {

    /// A small database with the account book window over it, shown and active.
    class CTrnViewTest : public ::testing::Test, protected BookDatabase
    {
    protected:
        // Creation order matters: the completion test steps through Groceries, Gas and Gifts,
        // which is the order here and not the alphabetical one.
        CTrnViewTest()
            : checking(addAccount("Checking", 'C'))
            , groceries(addAccount("Groceries", 'E'))
            , gas(addAccount("Gas", 'E'))
            , gifts(addAccount("Gifts", 'E'))
            , rent(addAccount("Rent", 'E'))
        {
            // The next payment from Checking is expected to get number 1041.
            checking.last_check_no = 1040;
            checking.start_bal = 1000;
            document.attachLedger(ledger);
        }

        // Passes a credit of 0, so a record loaded this way is a payment out of the owner: once
        // recalculated, 12.5 takes Checking from 1000 to 987.5.
        TransactionRecord& load(const AccountRecord& owner, int source, DateValue date, double debit,
                                const std::string& item)
        {
            return BookDatabase::load(owner, source, date, debit, 0, item);
        }

        // Brings the window up in order: balances, view, the document's links to it, then the
        // saved account name so that start() shows Checking. start() waits until the window is
        // active, since key presses need a focused widget. A failed ASSERT returns from this
        // helper only, not from the calling test.
        void openView()
        {
            ledger.recalculate(true);
            view = std::make_unique<CTrnView>(ledger, ui, formats, settings, document, true);
            document.attach(ledger, view->book());
            document.forwardTo(view.get());
            settings.setString("Account Book", "Account", "Checking");
            view->resize(900, 360);
            view->show();
            view->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
            view->start();
        }

        EntryBar& bar() { return view->entryBar(); }
        // Null while no widget of the application has the focus, so key() and typeText() need an
        // active window.
        QWidget* focus() { return QApplication::focusWidget(); }
        /// The keyboard focus is on the widget or inside it.
        bool focusIn(QWidget* widget) { return focus() && (focus() == widget || widget->isAncestorOf(focus())); }
        void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(focus(), k, mods); }
        void typeText(const QString& text) { QTest::keyClicks(focus(), text); }

        // Call this only with no entry open; the ASSERT ends the check early otherwise.
        void expectBalancesConsistent()
        {
            ASSERT_EQ(view->book().entryMode(), EntryMode::Idle);
            // Recalculating overwrites the balances in the accounts, so the running values are
            // copied out first.
            std::vector<double> before;
            for (const AccountRecord* a : db.accounts.all())
                before.push_back(a->balance);
            ledger.recalculate(true);
            for (std::size_t i = 0; i < before.size(); ++i)
                EXPECT_NEAR(before[i], db.accounts.all()[i]->balance, 0.001);
        }

        void saveShot(const char* name)
        {
            // Pictures are written only when the variable names a folder; an ordinary run leaves
            // none behind.
            const QByteArray dir = qgetenv("KESTRAVA_SHOT_DIR");
            if (!dir.isEmpty())
                view->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
        }

        // References to the database's own records, so checking.balance shows the value after the
        // latest entry.
        AccountRecord &checking, &groceries, &gas, &gifts, &rent;
        // Destroyed before the BookDatabase base, whose ledger and settings the view was given.
        std::unique_ptr<CTrnView> view;
    };

    // One payment from start to finish: Tab leads through Date, Item, Account, Sub Cat., Num and
    // the amount, and Return stores it. Checking goes 1000 - 12.5 - 25 = 962.5 and Groceries,
    // which takes both payments, goes to -37.5.
    TEST_F(CTrnViewTest, APaymentTypedWithKeysIsStoredWithCheckNumberAndCompletedAccount)
    {
        load(checking, groceries.acc_no, bookDay(2005, 6, 1), 12.5, "Bakery");
        openView();
        ASSERT_TRUE(view->addTransaction());
        // Typed in one go, as a user would: the separators move on to the next part of the date.
        typeText("15-Jun-05");
        EXPECT_EQ(bar().dateEditor()->text(), "15-Jun-05");
        key(Qt::Key_Tab);
        ASSERT_TRUE(focusIn(bar().itemCombo()));
        typeText("Corner shop");
        key(Qt::Key_Tab);

        QLineEdit* account = bar().accountCombo()->lineEdit();
        ASSERT_TRUE(focusIn(bar().accountCombo()));
        // Completion adds the rest of the matching name as a selection and keeps the letters as
        // typed, hence "groceries" with a small g.
        typeText("gro");
        EXPECT_EQ(account->text(), "groceries");
        EXPECT_EQ(account->selectedText(), "ceries");
        saveShot("book-adding-completion.png");
        // Backspace removes just the selected rest and must not complete again at once, or the
        // text could never be shortened.
        key(Qt::Key_Backspace);
        EXPECT_EQ(account->text(), "gro");
        EXPECT_FALSE(account->hasSelectedText());
        typeText("c");
        EXPECT_EQ(account->text(), "groceries");
        key(Qt::Key_Tab);

        // Leaving the cell has turned the lower-case text into the number of Groceries and given
        // the payment check number 1040 + 1.
        TransactionRecord* t = view->book().currentTransaction();
        EXPECT_EQ(t->src_acc, groceries.acc_no);
        EXPECT_EQ(t->check_no, 1041);
        key(Qt::Key_Tab); // Sub Cat.
        ASSERT_TRUE(focusIn(bar().plainEdit()));
        EXPECT_EQ(bar().plainEdit()->text(), "1041");
        key(Qt::Key_Tab); // Num
        typeText("25.00");
        key(Qt::Key_Return);

        // Storing opens the next blank transaction at once, so there are three rows: Bakery, the
        // new payment and the blank one.
        EXPECT_EQ(view->book().entryMode(), EntryMode::Adding);
        EXPECT_EQ(view->book().rowCount(), 3);
        const TransactionRecord* stored = view->book().rowAt(1);
        EXPECT_EQ(stored->date, bookDay(2005, 6, 15));
        EXPECT_EQ(std::string(fieldText(stored->item)), "Corner shop");
        EXPECT_EQ(stored->check_no, 1041);
        EXPECT_NEAR(checking.balance, 962.5, 0.001);
        EXPECT_NEAR(groceries.balance, -37.5, 0.001);
        EXPECT_EQ(checking.last_check_no, 1041);

        // Escape drops the blank row and leaves the stored payment alone.
        key(Qt::Key_Escape);
        EXPECT_EQ(view->book().rowCount(), 2);
        EXPECT_FALSE(bar().isVisible());
        saveShot("book-idle.png");
        expectBalancesConsistent();
    }

    TEST_F(CTrnViewTest, ANarrowBookScrollsSidewaysAndTheEntryBarStaysOnItsCell)
    {
        load(checking, groceries.acc_no, bookDay(2005, 6, 1), 20, "Market");
        openView();
        view->resize(420, 300);
        // Lets the resize reach the layout, which sets the range of the scroll bar checked next.
        QApplication::processEvents();
        QScrollBar* sideways = view->horizontalScrollBar();
        ASSERT_TRUE(sideways->isVisible());
        ASSERT_GT(sideways->maximum(), 0);
        // setValue() clamps to the maximum, so the window must be narrow enough to leave 60 pixels
        // of travel.
        sideways->setValue(60);
        view->addTransaction();
        ASSERT_TRUE(bar().isVisible());
        // The bar sits over its cell as the rows are drawn: content x minus the sideways scroll.
        EXPECT_EQ(bar().geometry().x(), view->columns()[0].x - 60);
        key(Qt::Key_Escape);
    }

    // The arrow keys look for accounts that begin with the typed part, not with the completed
    // text. Only the G counts, so Down can go from Groceries to Gas and Gifts.
    TEST_F(CTrnViewTest, CompletionKeysLeftUpAndDown)
    {
        openView();
        view->addTransaction();
        // Two Tabs lead from Date over Item to Account.
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        QLineEdit* account = bar().accountCombo()->lineEdit();
        ASSERT_TRUE(focusIn(bar().accountCombo()));
        typeText("G");
        EXPECT_EQ(account->text(), "Groceries"); // the typed capital G is kept
        key(Qt::Key_Down);
        EXPECT_EQ(account->text(), "Gas");
        EXPECT_EQ(account->selectedText(), "as");
        key(Qt::Key_Down);
        EXPECT_EQ(account->text(), "Gifts");
        key(Qt::Key_Down);
        EXPECT_EQ(account->text(), "Groceries"); // searching on from the list start
        // Up does not wrap round as Down does: only Checking comes before Groceries, so the text
        // stays.
        key(Qt::Key_Up);
        EXPECT_EQ(account->text(), "Groceries"); // nothing earlier begins with G
        key(Qt::Key_Down);
        key(Qt::Key_Up);
        EXPECT_EQ(account->text(), "Groceries");
        // Left gives up the completion and puts the cursor behind the one typed letter.
        key(Qt::Key_Left);
        EXPECT_FALSE(account->hasSelectedText());
        EXPECT_EQ(account->cursorPosition(), 1);
        key(Qt::Key_Escape);
        EXPECT_EQ(view->book().entryMode(), EntryMode::Idle);
    }

    TEST_F(CTrnViewTest, ClickingAnotherRowWhileAddingAsksToAbort)
    {
        load(checking, groceries.acc_no, bookDay(2005, 6, 1), 12.5, "Bakery");
        openView();
        view->addTransaction();
        key(Qt::Key_Tab);
        typeText("half typed");
        // Half a row down from its top, in viewport coordinates, because the click is sent to the
        // viewport.
        const QPoint row0(40, view->rowTop(0) + view->rowHeight() / 2);
        // The scripted answer is Cancel, so the entry must survive the click.
        ui.expectOkCancel("Abort Current Transaction", false);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row0);
        EXPECT_EQ(view->book().entryMode(), EntryMode::Adding);
        // With OK the new row goes, Bakery alone is left, and the clicked row becomes the current
        // one.
        ui.expectOkCancel("Abort Current Transaction", true);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row0);
        EXPECT_EQ(view->book().entryMode(), EntryMode::Idle);
        EXPECT_EQ(view->book().rowCount(), 1);
        EXPECT_EQ(view->book().currentRow(), 0);
        // Both scripted questions must have been used up; a click that did not ask would leave one
        // over.
        EXPECT_TRUE(ui.scriptDone());
        expectBalancesConsistent();
    }

    // Unlike a new transaction, an edit of a stored one ends in Idle after Return, with no blank
    // row following.
    TEST_F(CTrnViewTest, EnterEditsAndStoresEscRestores)
    {
        TransactionRecord& t = load(checking, groceries.acc_no, bookDay(2005, 6, 1), 12.5, "Bakery");
        openView();
        // Return opens the editor only if the view itself gets the key.
        view->setFocus();
        key(Qt::Key_Return); // opens the editor on the Date cell
        ASSERT_TRUE(bar().isVisible());
        key(Qt::Key_Tab);
        ASSERT_TRUE(focusIn(bar().itemCombo()));
        // With the old text selected, typing replaces it instead of adding to it.
        bar().itemCombo()->lineEdit()->selectAll();
        typeText("Baker's");
        key(Qt::Key_Return);
        EXPECT_EQ(view->book().entryMode(), EntryMode::Idle);
        // Looks at the stored copy; the check after Escape looks at the record in memory.
        EXPECT_EQ(std::string(fieldText(store.transactions[t.trn_no].item)), "Baker's");

        view->setFocus();
        key(Qt::Key_Return);
        key(Qt::Key_Tab);
        bar().itemCombo()->lineEdit()->selectAll();
        typeText("dropped");
        key(Qt::Key_Escape);
        EXPECT_EQ(std::string(fieldText(t.item)), "Baker's");
        expectBalancesConsistent();
    }

    // A payment of 50 to SPLIT asks for parts until nothing is left: 50 - 30 = 20, then 20 - 20 =
    // 0. Checking falls once by the whole amount, to 950, while Groceries and Rent take 30 and 20.
    TEST_F(CTrnViewTest, ANewSplitIsEnteredWithKeysUntilItBalances)
    {
        openView();
        view->addTransaction();
        key(Qt::Key_Tab);
        typeText("Market");
        key(Qt::Key_Tab);
        typeText("SPLIT");
        // Three Tabs go from Account over Sub Cat. and Num to the amount.
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        typeText("50");
        key(Qt::Key_Return);
        ASSERT_EQ(view->book().entryMode(), EntryMode::SplitEntry);
        ASSERT_TRUE(focusIn(bar().itemCombo()));
        typeText("vegetables");
        key(Qt::Key_Tab);
        typeText("Groceries");
        // A part has no stop at Num, so two Tabs are enough here.
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        ASSERT_TRUE(focusIn(bar().plainEdit()));
        typeText("30");
        saveShot("book-split-entry.png");
        key(Qt::Key_Return);
        ASSERT_EQ(view->book().entryMode(), EntryMode::SplitEntry);
        // The next part already holds the rest that is still to be shared out.
        EXPECT_EQ(view->book().currentTransaction()->debit, 20.0);
        ASSERT_TRUE(focusIn(bar().itemCombo()));
        typeText("rent share");
        key(Qt::Key_Tab);
        typeText("Rent");
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        typeText("20");
        key(Qt::Key_Return);
        // A rest of 0 ends the split and opens the next blank transaction, which Escape then
        // drops.
        EXPECT_EQ(view->book().entryMode(), EntryMode::Adding);
        key(Qt::Key_Escape);
        EXPECT_NEAR(checking.balance, 950, 0.001);
        EXPECT_NEAR(groceries.balance, -30, 0.001);
        EXPECT_NEAR(rent.balance, -20, 0.001);
        expectBalancesConsistent();
    }

    // The year 03 must become 2003, although the cell held a date in 1998 before.
    TEST_F(CTrnViewTest, ATwoDigitYearTypedOverAnOldDateTakesTheProgramsCentury)
    {
        TransactionRecord& t = load(checking, groceries.acc_no, bookDay(1998, 3, 2), 12.5, "Old");
        openView();
        view->setFocus();
        key(Qt::Key_Return);
        ASSERT_TRUE(focusIn(bar().dateEditor()));
        typeText("15-Jun-03");
        key(Qt::Key_Return);
        EXPECT_EQ(view->book().entryMode(), EntryMode::Idle);
        // Integer division cuts off the time of day, so the result compares with midnight whatever
        // hour was stored.
        EXPECT_EQ(DateValue(t.date / 86400 * 86400), bookDay(2003, 6, 15, 0));
        expectBalancesConsistent();
    }

    // The rows come out as Bakery 0, Market 1, its two parts 2 and 3, Rent share 4 and Too wide 5.
    TEST_F(CTrnViewTest, RowKindsColoursAndWideAmounts)
    {
        checking.start_bal = 100;
        load(checking, groceries.acc_no, bookDay(2005, 6, 1), 12.5, "Bakery");
        // The owner of a split points at kSplitAccount and counts its parts; a part names the
        // owner by transaction number. The parts, 90 + 60, make up its 150.
        TransactionRecord& owner = load(checking, kSplitAccount, bookDay(2005, 6, 2), 150, "Market");
        owner.is_split = 1;
        owner.split_count = 2;
        for (auto [account, amount] : { std::pair { &groceries, 90.0 }, { &gas, 60.0 } }) {
            TransactionRecord& m = load(checking, account->acc_no, bookDay(2005, 6, 2), amount, "part");
            m.split_owner = owner.trn_no;
            m.split_acc = checking.acc_no;
        }
        load(checking, rent.acc_no, bookDay(2005, 6, 3), 25, "Rent share").highlight = 1;
        load(checking, gifts.acc_no, bookDay(2005, 6, 4), 123456789012.0, "Too wide");
        openView();
        ASSERT_EQ(view->book().rowCount(), 6);
        // A part shows no balance, as its amount is already in the owner's. Row 1 stands at 100 -
        // 12.5 - 150 = -62.50.
        EXPECT_EQ(view->book().cellText(2, BookColumns::Balance), "");
        EXPECT_EQ(view->book().cellText(1, BookColumns::Balance), "-62.50");
        QImage image(view->viewport()->size(), QImage::Format_ARGB32);
        view->viewport()->render(&image);
        // The highlighted row keeps its soft yellow when not selected.
        EXPECT_EQ(image.pixelColor(2, view->rowTop(4) + 1), QColor(247, 240, 208));
        saveShot("book-rows.png");
        view->selectRow(3, true, 0);
        saveShot("book-date-editor.png");
        key(Qt::Key_Escape);
    }

    // An item is remembered once its cell is left, even though Escape then drops the transaction.
    TEST_F(CTrnViewTest, RemembersItemsAcrossViews)
    {
        openView();
        view->addTransaction();
        key(Qt::Key_Tab);
        typeText("Corner shop");
        key(Qt::Key_Tab);
        key(Qt::Key_Escape);
        // The view has to be gone before the settings are read: by then the list must be written.
        view.reset();
        EXPECT_EQ(settings.getString("SavedItems", "Item1", ""), "Corner shop");
        EXPECT_EQ(settings.getString("Account Book", "Account", ""), "Checking");
    }

    TEST_F(CTrnViewTest, PrintsTheAccountHeaderToPdf)
    {
        load(checking, groceries.acc_no, bookDay(2005, 6, 1), 12.5, "Bakery");
        openView();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QByteArray shots = qgetenv("KESTRAVA_SHOT_DIR");
        // Without a picture folder the PDF goes to the temporary folder.
        const QString path = shots.isEmpty() ? QDir::temp().filePath("kestrava-book-print.pdf")
                                             : QDir(QString::fromLocal8Bit(shots)).filePath("book-print.pdf");
        printer.setOutputFileName(path);
        ASSERT_TRUE(view->print(printer));
        EXPECT_EQ(view->lastPageCount(), 1);
        EXPECT_TRUE(QFile::exists(path));
    }

} // namespace
} // namespace kestrava::test
