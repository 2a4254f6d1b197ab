// The account book's commands reached with the editor open, through their keys and menu actions:
// each must complete the pending entry first, so that what is shown, what the balances hold and
// what the file holds stay one and the same.
#include "book/AccountsTree.h"
#include "book/BookCommandIds.h"
#include "book/BookCommands.h"
#include "book/ui/AutoCompleteCombo.h"
#include "book/ui/BookCommandActions.h"
#include "book/ui/CAccountsBar.h"
#include "book/ui/CModifySel.h"
#include "book/ui/CMoveDialog.h"
#include "book/ui/CTrnView.h"
#include "book/ui/EntryBar.h"
#include "book/ui/QtCommandDialogs.h"
#include "tests/book/BookFixture.h"
#include "tests/book/BookInvariants.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace kestrava::test {
namespace {

    // Gives each test a book on Checking, three accounts to pay into, and a real window driven by
    // key events. A test loads its records with pay(), calls openFrame(), acts while a field is
    // open, and ends in expectInStep().
    class BookPendingEntryTest : public ::testing::Test, protected BookDatabase
    {
    protected:
        // The BookDatabase base is complete before these members are initialised, so addAccount()
        // and the objects handed to invariants are ready for use here.
        BookPendingEntryTest()
            : checking(addAccount("Checking", 'C'))
            , savings(addAccount("Savings", 'B'))
            , groceries(addAccount("Groceries", 'E'))
            , rent(addAccount("Rent", 'E'))
            , invariants(db, store, formats, clock)
        {
            checking.start_bal = 1000;
            checking.reconcile = 'Y';
            document.attachLedger(ledger);
        }

        // The reference returned is the loaded record itself, so a test can set further fields
        // such as reconciled or check_no. That has to happen before openFrame(), which copies the
        // records to the store.
        TransactionRecord& pay(AccountRecord& source, int day, double debit, const std::string& item)
        {
            return load(checking, source.acc_no, bookDay(2005, 6, day), debit, 0, item);
        }

        void openFrame()
        {
            // The records as the tests arranged them are what the file holds.
            for (const auto& t : db.transactions.records())
                store.transactions[t->trn_no] = *t;
            // Tests may have changed fields by hand since loading, so the balances are worked out
            // from the final records before a view reads them.
            ledger.recalculate(true);
            frame = std::make_unique<QMainWindow>();
            view = new CTrnView(ledger, ui, formats, settings, document, true);
            document.attach(ledger, view->book());
            document.forwardTo(view);
            dialogs = std::make_unique<QtCommandDialogs>(frame.get());
            commands = std::make_unique<BookCommands>(view->book(), *dialogs);
            actions = new BookCommandActions(*view, *commands, frame.get());
            // The main window takes ownership of its central widget, so view is a plain pointer
            // that lives as long as frame.
            frame->setCentralWidget(view);
            accountsBar = new CAccountsBar(db.accounts, formats, frame.get());
            accountsBar->restorePlacement(*frame, settings);
            accountsBar->rebuild();
            // Connected before view->start(), so that a selection or refresh announced while the
            // book starts already reaches the bar.
            QObject::connect(view, &CTrnView::accountsBarSelect, accountsBar, &CAccountsBar::selectAccount);
            QObject::connect(view, &CTrnView::accountsBarRebuild, accountsBar, &CAccountsBar::rebuild);
            QObject::connect(view, &CTrnView::accountsBarRefresh, accountsBar, &CAccountsBar::refreshAccount);
            // The book opens on the account named here, so the setting has to be in place before
            // view->start().
            settings.setString("Account Book", "Account", "Checking");
            frame->resize(1000, 420);
            frame->show();
            frame->activateWindow();
            // QApplication::focusWidget() is null while no window of the application is active,
            // and the keys would then miss the editor's fields. A failed ASSERT leaves this helper
            // only; the test body carries on.
            ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
            view->start();
            view->setFocus();
        }

        /// The widget with the keyboard focus, or the book when none has it.
        QWidget* focus()
        {
            QWidget* widget = QApplication::focusWidget();
            return widget ? widget : static_cast<QWidget*>(view);
        }
        // The target is looked up again for each key, because Return, Tab and Escape can move the
        // focus between the book and the editor's fields.
        void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(focus(), k, mods); }
        void typeText(const QString& text) { QTest::keyClicks(focus(), text); }

        /// Enter on the book opens the editor over the current row's Date; Tab walks to the column.
        void openEditorAt(int row, int columnId)
        {
            view->book().selectRow(row, false, 0);
            view->setFocus();
            key(Qt::Key_Return);
            ASSERT_TRUE(view->book().editing());
            // The loop ends only on columnId, so it must be a column where Tab stops. The ASSERT
            // above keeps the loop from running with no editor open.
            while (view->book().editColumnId() != columnId)
                key(Qt::Key_Tab);
        }

        /// Runs `step` on the dialog that opens next.
        template <typename Dialog> void onNextDialog(std::function<void(Dialog&)> step)
        {
            // The command blocks in the dialog's own event loop, so the step is queued beforehand
            // and runs once that loop turns. It is captured by value because this function has
            // returned by then.
            QTimer::singleShot(0, [step] {
                // The cast gives null when no modal window is up or it is of another type, so the
                // step never runs on the wrong dialog.
                auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
                ASSERT_NE(dialog, nullptr);
                step(*dialog);
            });
        }

        // Called after a command to check that the entry is closed and that no two places
        // disagree. Each finding is reported as a failure of its own, so one run shows them all.
        void expectInStep()
        {
            EXPECT_EQ(view->book().entryMode(), EntryMode::Idle);
            EXPECT_FALSE(view->book().editing());
            for (const std::string& finding : invariants.figures())
                ADD_FAILURE() << finding;
            for (const std::string& finding : invariants.records())
                ADD_FAILURE() << finding;
            // This check gets the book alone and judges its rows as they stand, while the two
            // above work with the database and store given to invariants at construction.
            for (const std::string& finding : BookInvariants::runningBalances(view->book()))
                ADD_FAILURE() << finding;
        }

        // The account must have an item in the bar, as the result of itemOf() is used unchecked.
        std::string barText(const AccountRecord& account) const
        {
            return accountsBar->itemOf(account.acc_no)->text(0).toStdString();
        }

        AccountRecord &checking, &savings, &groceries, &rent;
        BookInvariants invariants;
        // Members are destroyed in reverse order: commands first, then the dialogs it refers to,
        // then the frame with the view it owns. The database in the base class outlives them.
        std::unique_ptr<QMainWindow> frame;
        CTrnView* view = nullptr;
        std::unique_ptr<QtCommandDialogs> dialogs;
        std::unique_ptr<BookCommands> commands;
        BookCommandActions* actions = nullptr;
        CAccountsBar* accountsBar = nullptr;
    };

    // Bread is changed from 40 to 60 and moved with Ctrl+M while the amount is still in the field.
    // The 60 has to be stored before the row leaves Checking, or the old amount would move
    // instead.
    TEST_F(BookPendingEntryTest, MoveWithTheEditorOpenStoresTheEditThenMovesIt)
    {
        pay(groceries, 1, 40, "bread");
        pay(rent, 2, 30, "rent");
        pay(groceries, 3, 20, "milk");
        openFrame();
        openEditorAt(0, BookColumns::Debit);
        typeText("60");
        onNextDialog<CMoveDialog>([](CMoveDialog& d) {
            d.combo()->setEditText("Savings");
            d.accept();
        });
        key(Qt::Key_M, Qt::ControlModifier);
        // An editor left open must not store anything into another row.
        if (view->entryBar().isVisible())
            key(Qt::Key_Return);
        expectInStep();
        // With bread gone, rent and milk move up to rows 0 and 1. An edit still tied to row 0
        // would now land in rent.
        const std::vector<std::string> items { view->book().cellText(0, BookColumns::Item),
                                               view->book().cellText(1, BookColumns::Item) };
        EXPECT_EQ(items, (std::vector<std::string> { "rent", "milk" }));
        // Groceries is still the other side of the moved payment, so it keeps both bread and milk.
        // The ASSERT also guards the index on the next line.
        ASSERT_EQ(groceries.trn_count(), 2);
        const TransactionRecord* bread = groceries.trns[0];
        EXPECT_STREQ(bread->item, "bread");
        // The sum gives the amount whichever of the two fields carries it after the move.
        EXPECT_EQ(bread->debit + bread->credit, 60);
        // Bread no longer counts against Checking, which leaves 950. Groceries below takes the
        // edited 60 and not the old 40, so it stands at -80.
        EXPECT_EQ(checking.balance, 1000 - 30 - 20);
        EXPECT_EQ(rent.balance, -30);
        EXPECT_EQ(groceries.balance, -60 - 20);
    }

    TEST_F(BookPendingEntryTest, ReconcileWithTheEditorOpenCountsTheAmountOnce)
    {
        // Cleared by hand so that bread starts outside the reconciled balance and Ctrl+R has
        // something to change.
        pay(groceries, 1, 10, "bread").reconciled = 0;
        pay(rent, 2, 30, "rent");
        openFrame();
        // Read after openFrame() has recalculated, so whatever the rent row contributes is already
        // included and only the change in bread is measured.
        const double reconciledBefore = checking.reconciled_bal;
        openEditorAt(0, BookColumns::Debit);
        typeText("25");
        key(Qt::Key_R, Qt::ControlModifier);
        expectInStep();
        EXPECT_EQ(view->book().rowAt(0)->reconciled, 1);
        EXPECT_EQ(view->book().rowAt(0)->debit, 25);
        // The edited 25 is counted once. A drop of 10 would mean the old amount was used, and a
        // drop of 35 that both were.
        EXPECT_EQ(checking.reconciled_bal, reconciledBefore - 25);

        // Ctrl+R then Esc: the row shows what the file holds.
        openEditorAt(0, BookColumns::Debit);
        // Ctrl+U takes the mark off again with the editor open, and the Esc after it must not
        // bring it back: the 25 leaves the reconciled balance.
        key(Qt::Key_U, Qt::ControlModifier);
        key(Qt::Key_Escape);
        expectInStep();
        EXPECT_EQ(view->book().rowAt(0)->reconciled, 0);
        EXPECT_EQ(checking.reconciled_bal, reconciledBefore);
    }

    TEST_F(BookPendingEntryTest, HighlightThenEscKeepsWhatTheFileHolds)
    {
        pay(groceries, 1, 10, "bread");
        openFrame();
        openEditorAt(0, BookColumns::Item);
        // Selecting the whole text makes the typing replace "bread" instead of adding to it.
        view->entryBar().itemCombo()->lineEdit()->selectAll();
        typeText("bread and milk");
        key(Qt::Key_Tab);
        key(Qt::Key_H, Qt::ControlModifier);
        key(Qt::Key_Escape);
        expectInStep();
        // Ctrl+H stored the entry together with the highlight, so Esc has neither of them left to
        // cancel.
        EXPECT_EQ(view->book().rowAt(0)->highlight, 1);
        EXPECT_EQ(view->book().cellText(0, BookColumns::Item), "bread and milk");
    }

    TEST_F(BookPendingEntryTest, FlagFieldWithACellOpenStoresTheCellAsTyped)
    {
        pay(groceries, 1, 10, "bread");
        openFrame();
        // The test needs the flag column hidden at the start, since the command is expected to
        // turn hideFlag from 1 to 0.
        ASSERT_EQ(view->book().hideFlag(), 1);
        openEditorAt(0, BookColumns::Debit);
        typeText("25");
        actions->action(bookcmd::FlagField)->trigger();
        expectInStep();
        EXPECT_EQ(view->book().hideFlag(), 0);
        // A column's visible position depends on hideFlag. Were the cell stored after the switch
        // by its old position, the 25 could end up in a neighbouring field, so both debit and flag
        // are checked.
        EXPECT_EQ(view->book().rowAt(0)->debit, 25);
        EXPECT_EQ(view->book().rowAt(0)->flag, 0);
    }

    TEST_F(BookPendingEntryTest, ModifySelectedRefusesTheCurrentAccountAndChangesNothing)
    {
        pay(groceries, 1, 10, "bread");
        pay(rent, 2, 30, "rent");
        openFrame();
        view->markAll();
        onNextDialog<CModifySel>([](CModifySel& d) {
            d.accountCombo()->setCurrentText("Checking");
            // A valid flag goes along with the refused account, to show that a refusal leaves out
            // the whole change and not just the account.
            d.flagEdit()->setText("Q");
            d.accept();
        });
        ui.expectOkCancel(
            "Are you sure you want to modify the selected Transactions?\n\nThis operation cannot be undone.", true);
        // A disabled QAction ignores trigger(), so the states are refreshed after marking. The
        // second trigger below relies on the action still being enabled and the rows still being
        // marked.
        actions->updateStates();
        actions->action(bookcmd::ModifySelected)->trigger();
        EXPECT_EQ(ui.takeMessages(),
                  std::vector<std::string> { "Can't use current account as source for transaction" });
        expectInStep();
        EXPECT_EQ(view->book().rowCount(), 2);
        for (int row = 0; row < 2; ++row) {
            EXPECT_NE(view->book().rowAt(row)->src_acc, checking.acc_no);
            EXPECT_EQ(view->book().rowAt(row)->flag, 0);
        }

        // An account the rules accept is taken by every marked transaction.
        onNextDialog<CModifySel>([](CModifySel& d) {
            d.accountCombo()->setCurrentText("Savings");
            d.accept();
        });
        ui.expectOkCancel(
            "Are you sure you want to modify the selected Transactions?\n\nThis operation cannot be undone.", true);
        actions->action(bookcmd::ModifySelected)->trigger();
        EXPECT_TRUE(ui.takeMessages().empty());
        expectInStep();
        EXPECT_EQ(savings.trn_count(), 2);
        // Bread's 10 and rent's 30 now go from Checking into Savings, which gains 40.
        EXPECT_EQ(savings.balance, 40);
    }

    TEST_F(BookPendingEntryTest, DeletingASplitRefreshesTheMembersEnvelopesInTheAccountsBar)
    {
        TransactionRecord& owner = pay(groceries, 2, 90, "market");
        // pay() makes plain payments, so the split is linked by hand: the owner points to
        // kSplitAccount, and each member names its owner and the paying account. The members' 60
        // and 30 add up to the owner's 90.
        owner.src_acc = kSplitAccount;
        owner.is_split = 1;
        owner.split_count = 2;
        for (auto [category, amount] : { std::pair { &groceries, 60.0 }, std::pair { &rent, 30.0 } }) {
            TransactionRecord& member = pay(*category, 2, amount, "part");
            member.split_owner = owner.trn_no;
            member.split_acc = checking.acc_no;
        }
        openFrame();
        EXPECT_EQ(barText(groceries), AccountsTree::itemText(groceries, formats));
        // Makes sure the bar starts with a figure other than zero; otherwise the last check would
        // pass without any refresh.
        EXPECT_NE(barText(groceries), "Groceries  $0");
        view->book().selectRow(0, false, 0);
        ui.expectOkCancel("Delete Transaction?", true);
        QTest::keyClick(view, Qt::Key_Delete);
        expectInStep();
        EXPECT_EQ(view->book().rowCount(), 0);
        // Comparing with text built from the records shows that the bar was refreshed; the literal
        // below shows that the records themselves went back to zero.
        for (const AccountRecord* account : { &checking, &groceries, &rent })
            EXPECT_EQ(barText(*account), AccountsTree::itemText(*account, formats)) << account->name;
        EXPECT_EQ(barText(groceries), "Groceries  $0");
    }

    TEST_F(BookPendingEntryTest, UndoOfADeletedCheckDoesNotProposeUsedNumbersAgain)
    {
        pay(groceries, 1, 10, "bread").check_no = 1041;
        pay(rent, 2, 30, "rent").check_no = 1042;
        // Set by hand to the higher of the two loaded numbers. Bringing back check 1041 must not
        // pull it down, or 1042 would be proposed a second time.
        checking.last_check_no = 1042;
        openFrame();
        view->book().selectRow(0, false, 0);
        ui.expectOkCancel("Delete Transaction?", true);
        QTest::keyClick(view, Qt::Key_Delete);
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        expectInStep();
        EXPECT_EQ(view->book().rowCount(), 2);
        EXPECT_EQ(checking.last_check_no, 1042);

        // The next payment is proposed the next number, not one already written.
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_Tab);
        typeText("gas");
        key(Qt::Key_Tab);
        typeText("Groceries");
        key(Qt::Key_Tab);
        // Read while the entry is still pending, after Tab has left the account field. The Esc
        // that follows drops the entry.
        EXPECT_EQ(view->book().currentTransaction()->check_no, 1043);
        key(Qt::Key_Escape);
        EXPECT_TRUE(ui.scriptDone());
    }

} // namespace
} // namespace kestrava::test
