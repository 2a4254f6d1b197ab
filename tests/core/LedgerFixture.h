/*
 * Gives ledger tests a database in memory, with the ledger wired to a fake user interface, a
 * memory store, a recording observer and a clock stopped at noon on 10 June 2005. Accounts come
 * first, as the transaction helpers need their numbers. Transactions then enter in one of two
 * ways: load hands over a finished record and leaves balances to a later recalculate, while enter
 * and enterSplit go through the ledger and rebalance at once.
 */
#pragma once

#include "core/AccountTable.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Formats.h"
#include "core/Hint.h"
#include "core/Ledger.h"
#include "core/LocaleFacilities.h"
#include "core/TextUtil.h"
#include "core/TransactionRecord.h"
#include "tests/support/FakeUserInterface.h"
#include "tests/support/MemoryRecordStore.h"
#include "tests/support/RecordingObserver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrava::test {

// Noon is the default, so a plain date lies clear of limits set at midnight; pass hour 0 for such
// a limit.
inline DateValue day(int year, int month, int d, int hour = 12)
{
    return DateValue(secondsFromCivil(year, month, d, hour));
}

/// A small database in memory with a ledger over it, dated in 2005.
class LedgerFixture : public ::testing::Test
{
protected:
    LedgerFixture()
        : locale(StaticLocale::enUS())
        , clock(day(2005, 6, 10))
        , formats(ui, locale, clock)
        , ledger(db, ui, store, observer, formats, clock)
    {
    }

    AccountRecord& addAccount(const std::string& name, AccountType type, char reconcile = 'N', DateValue open = 0,
                              DateValue close = 0)
    {
        AccountRecord* account = db.accounts.createAccount(ui);
        setField(account->name, name);
        account->type = type;
        account->real_funds = realFundsOf(type);
        account->reconcile = reconcile;
        // An open date of 0 stands for the start of 1971, early enough that recalculation does not
        // move transactions dated in 2005.
        account->open_date = open == 0 ? day(1971, 1, 1, 0) : open;
        account->close_date = close;
        // Written last, so the stored copy has all the fields set above.
        store.writeAccount(*account);
        return *account;
    }

    /// A transaction as the loader would hand it over: numbered and already in the file.
    TransactionRecord& load(const AccountRecord& owner, int source, DateValue date, double debit, double credit,
                            const std::string& item = "")
    {
        TransactionRecord record;
        record.acc = owner.acc_no;
        // Takes an int so that account numbers and the special source constants can both be
        // passed; the value has to fit in 16 bits.
        record.src_acc = std::int16_t(source);
        record.date = date;
        record.debit = debit;
        record.credit = credit;
        record.reconciled = 1;
        setField(record.item, item);
        store.writeTransaction(record);
        // Returns the record held by the database, not the local one, so a test can change it and
        // see what recalculation does to it.
        return *db.transactions.adopt(ui, record);
    }

    /// A new transaction entered in the owner's book and rebalanced.
    TransactionRecord& enter(AccountRecord& owner, int source, DateValue date, double debit, double credit,
                             const std::string& item = "")
    {
        TransactionRecord* t = ledger.newTransaction();
        // Copied before the fields are filled: rebalance gets the state before and after, and a
        // blank start makes the whole amount count as new.
        const TransactionRecord blank = *t;
        AccountTable::append(owner, t);
        t->acc = owner.acc_no;
        t->src_acc = std::int16_t(source);
        t->date = date;
        t->debit = debit;
        t->credit = credit;
        setField(t->item, item);
        EXPECT_TRUE(ledger.rebalance(owner, *t, blank, FlagNew));
        return *t;
    }

    /// A split owner of the total in the account with one member per part, all rebalanced.
    TransactionRecord& enterSplit(AccountRecord& owner, DateValue date, double total,
                                  const std::vector<std::pair<int, double>>& parts)
    {
        TransactionRecord& head = enter(owner, kSplitAccount, date, total, 0, "split");
        // The head first went in as an ordinary transaction for the full total; this copy is the
        // earlier state for the change into a split.
        TransactionRecord before = head;
        head.is_split = 1;
        ledger.rebalance(owner, head, before, FlagModified);
        for (const auto& [source, amount] : parts) {
            TransactionRecord* t = ledger.newTransaction();
            const TransactionRecord blank = *t;
            AccountTable::append(owner, t);
            t->acc = owner.acc_no;
            t->src_acc = std::int16_t(source);
            t->date = date;
            t->debit = amount;
            // Ties the part to the head by number, so the head has to be entered before its parts.
            t->split_owner = head.trn_no;
            t->split_acc = owner.acc_no;
            EXPECT_TRUE(ledger.rebalance(owner, *t, blank, FlagNew));
        }
        return head;
    }

    // Members are built in this order, whatever the constructor lists. Formats takes the user
    // interface, locale and clock, and the ledger takes formats and the others, so these two must
    // stay last.
    Database db;
    FakeUserInterface ui;
    MemoryRecordStore store;
    RecordingObserver observer;
    StaticLocale locale;
    FixedClock clock;
    Formats formats;
    Ledger ledger;
};

} // namespace kestrava::test
