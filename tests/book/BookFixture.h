/*
 * Builds a ledger over in-memory records with the clock fixed at 10 June 2005, puts an account
 * book on it and lets a test drive the book cell by cell. Row changes the book asks for go through
 * the document to the ledger, and the ledger's hints come back through updateViews, which logs
 * them and passes them on. On the display side, the text the book puts into an editor and the text
 * a test types share one map, keyed by column id. Tests add accounts and transactions first and
 * then call open(), which calculates the figures and points the book at an account.
 */
#pragma once

#include "book/AccountBook.h"
#include "book/BookColumns.h"
#include "book/BookDocument.h"
#include "book/BookSurface.h"

#include "core/AccountTable.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Formats.h"
#include "core/Hint.h"
#include "core/Ledger.h"
#include "core/LocaleFacilities.h"
#include "core/SettingsStore.h"
#include "core/TextUtil.h"
#include "tests/support/FakeUserInterface.h"
#include "tests/support/MemoryRecordStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace kestrava::test {

// The hour defaults to noon, so two calls for the same day compare equal. addAccount passes 0
// where it needs the start of the day.
inline DateValue bookDay(int year, int month, int d, int hour = 12)
{
    return DateValue(secondsFromCivil(year, month, d, hour));
}

/// The document around the book: creates and removes rows like the real one and hands every
/// ledger hint back to the book.
class TestBookDocument : public BookDocument, public ViewObserver
{
public:
    void attachLedger(Ledger& ledger) { m_ledger = &ledger; }
    void attach(Ledger& ledger, AccountBook& book)
    {
        m_ledger = &ledger;
        m_book = &book;
    }
    /// Hints go to this view instead of straight to the book (window tests).
    void forwardTo(ViewObserver* view) { m_forward = view; }

    TransactionRecord* newTransactionAt(AccountRecord& account, int row) override
    {
        return m_ledger->newTransactionAt(account, row);
    }
    void removeTransaction(AccountRecord& account, TransactionRecord& t, int row) override
    {
        m_ledger->deleteTransaction(&account, t);
        // The ledger drops the transaction before the hint goes out, so whoever receives it finds
        // the account already without that row.
        updateViews(CKvHint { CKvHint::hintAccountChanged, row, account.acc_no });
    }
    int currentAccount() const override { return m_current; }
    void setCurrentAccount(int accountNo) override
    {
        m_current = accountNo;
        // The ledger must know the shown account too. No hint is sent from here, so a caller that
        // wants the book to switch sends hintAccountSwitched itself, as open() does.
        m_ledger->setActiveBookAccount(accountNo);
    }
    void updateOtherViews(int accountNo, int row, unsigned flags) override
    {
        // Only recorded, not delivered: these hints are meant for views other than the book, and
        // tests read them from here.
        others.push_back(CKvHint { flags, row, std::int16_t(accountNo) });
    }
    bool canChange() override
    {
        ++canChangeAsked;
        // Agrees while no book is attached; otherwise the change may go ahead only if the book can
        // complete the entry in progress.
        return !m_book || m_book->completePendingEntry();
    }
    void updateViews(const CKvHint& hint) override
    {
        // Logged before delivery, so if handling a hint raises further ones, the log still has
        // them in the order they were sent.
        hints.push_back(hint);
        // A forward view replaces the direct call rather than adding to it, so the book does not
        // get the same hint from both. With neither set, the hint is only logged.
        if (m_forward)
            m_forward->updateViews(hint);
        else if (m_book)
            m_book->onUpdate(hint);
    }

    std::vector<CKvHint> hints;
    std::vector<CKvHint> others;
    int canChangeAsked = 0;

private:
    // None of the three pointers is owned. The ledger is used without a null check, so
    // attachLedger() or attach() must come before any call that creates, removes or selects.
    Ledger* m_ledger = nullptr;
    AccountBook* m_book = nullptr;
    ViewObserver* m_forward = nullptr;
    int m_current = 0;
};

/// Plays the entry bar: the editor shown holds the cell text until the test types over it.
class ScriptedSurface : public BookSurface
{
public:
    // A column that has not been shown or typed into yet reads as an empty string.
    std::string editorText(int columnId) override { return editor[columnId]; }
    void rememberItem(const std::string& text) override { remembered.push_back(text); }
    void showEditor(const EditorFill& fill) override
    {
        // Replaces whatever the test typed for this column, so typing has to come after the book
        // has opened the cell.
        editor[fill.columnId] = fill.text;
        shown = fill;
        visible = true;
    }
    void focusEditor() override { ++focusReturns; }
    void hideEntryBar() override { visible = false; }
    void updateRow(int) override { }
    void redrawRow(int) override { }
    void redrawFrom(int) override { }
    void repaint() override { }
    void rowInserted(int row) override { inserted.push_back(row); }
    void rowDeleted(int row) override { deleted.push_back(row); }
    void rowsReset() override { }
    int markedCount() const override { return marked; }
    void clearMarks() override { marked = 0; }
    void fillAccountList(const std::vector<std::string>& names) override { accounts = names; }
    void fillSubCategoryList(const std::vector<std::string>& names) override { subCategories = names; }

    std::map<int, std::string> editor;
    EditorFill shown;
    bool visible = false;
    int focusReturns = 0;
    int marked = 0;
    std::vector<std::string> remembered, accounts, subCategories;
    std::vector<int> inserted, deleted;
};

/// A small database in memory (June 2005): the ledger and what it works with, without a view.
struct BookDatabase
{
    BookDatabase()
        : locale(StaticLocale::enUS())
        , clock(bookDay(2005, 6, 10))
        , formats(ui, locale, clock)
        , ledger(db, ui, store, document, formats, clock)
    {
    }

    AccountRecord& addAccount(const std::string& name, AccountType type, DateValue open = 0, DateValue close = 0)
    {
        AccountRecord* account = db.accounts.createAccount(ui);
        setField(account->name, name);
        account->type = type;
        account->real_funds = realFundsOf(type);
        // An opening date of 0 stands for "not given" and becomes the start of 1971, well before
        // the June 2005 records.
        account->open_date = open == 0 ? bookDay(1971, 1, 1, 0) : open;
        account->close_date = close;
        // Written last, so the stored image has all the fields set above.
        store.writeAccount(*account);
        return *account;
    }

    /// A reconciled transaction as if read from the file.
    TransactionRecord& load(const AccountRecord& owner, int source, DateValue date, double debit, double credit,
                            const std::string& item = "", const std::string& subCat = "")
    {
        TransactionRecord record;
        record.acc = owner.acc_no;
        record.src_acc = std::int16_t(source);
        record.date = date;
        record.debit = debit;
        record.credit = credit;
        record.reconciled = 1;
        setField(record.item, item);
        setField(record.sub_cat, subCat);
        // Written before it is adopted, so memory receives the record as the write left it.
        store.writeTransaction(record);
        return *db.transactions.adopt(ui, record);
    }

    Database db;
    FakeUserInterface ui;
    MemoryRecordStore store;
    MemorySettingsStore settings;
    StaticLocale locale;
    FixedClock clock;
    Formats formats;
    TestBookDocument document;
    // Declared last because it is constructed from the members above; they exist before it and
    // outlive it.
    Ledger ledger;
};

/// The same database with an account book over it.
class BookFixture : public ::testing::Test, protected BookDatabase
{
protected:
    BookFixture()
        : book(ledger, ui, formats, settings, document)
    {
        document.attach(ledger, book);
        // The surface is declared after the book and does not exist yet when the book is
        // constructed, so it is handed over here in the body.
        book.setSurface(&surface);
    }

    /// Recalculates and shows the account, as opening the database would.
    void open(const AccountRecord& account)
    {
        ledger.recalculate(true);
        document.setCurrentAccount(account.acc_no);
        book.onUpdate(CKvHint { CKvHint::hintAccountSwitched, -1, account.acc_no });
    }

    /// Types into the editor of the current cell and ends it with the key.
    bool type(const std::string& text, FinishKey key, bool shift = false)
    {
        // The column is looked up before finishEntry, which may move on to another cell. The text
        // goes straight into the map that editorText reads.
        surface.editor[book.editColumnId()] = text;
        return book.finishEntry(key, shift);
    }

    /// Every account's figures must equal what a full recalculation gives.
    void expectBalancesConsistent()
    {
        // An open entry would make the comparison meaningless. A failure here leaves only this
        // function; the calling test carries on.
        ASSERT_EQ(book.entryMode(), EntryMode::Idle);
        struct Figures
        {
            double balance, debits, credits, start;
        };
        // Copied out first because recalculate() overwrites the figures in the records themselves.
        // The copies are matched to the accounts by position afterwards.
        std::vector<Figures> before;
        for (const AccountRecord* a : db.accounts.all())
            before.push_back({ a->balance, a->range_debits, a->range_credits, a->range_start_bal });
        ledger.recalculate(true);
        for (std::size_t i = 0; i < before.size(); ++i) {
            const AccountRecord* a = db.accounts.all()[i];
            EXPECT_NEAR(before[i].balance, a->balance, 0.001) << a->name;
            EXPECT_NEAR(before[i].debits, a->range_debits, 0.001) << a->name;
            EXPECT_NEAR(before[i].credits, a->range_credits, 0.001) << a->name;
            EXPECT_NEAR(before[i].start, a->range_start_bal, 0.001) << a->name;
        }
    }

    AccountBook book;
    ScriptedSurface surface;
};

} // namespace kestrava::test
