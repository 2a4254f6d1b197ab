/*
 * Builds a database on disk and a schedule engine on top of it, so that tests drive the engine
 * against a live session, ledger and files. The constructor creates the database, adds the
 * accounts and recalculates before a test body runs. Tests then put records in with addScheduled,
 * let the engine act, and compare the accounts and transactions in memory with what reloaded reads
 * back from the schedule file.
 */
#pragma once

#include "budget/ScheduledEngine.h"

#include "core/Clock.h"
#include "core/Hint.h"
#include "core/LocaleFacilities.h"
#include "core/TextUtil.h"
#include "storage/DatabaseSession.h"
#include "tests/support/FakeUserInterface.h"
#include "tests/support/ScriptedConfirmer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrava::test {

inline DateValue day(int year, int month, int d, int hour = 0)
{
    return DateValue(secondsFromCivil(year, month, d, hour));
}

/// A database on disk with a checking account, a salary income account and two expense accounts holding 1000 each,
/// all open since 2000; the clock stands at noon on 10 June 2005 GMT.
class ScheduleFixture
{
public:
    ScheduleFixture()
        : clock(day(2005, 6, 10, 12))
        , locale(StaticLocale::enUS())
        , session(ui, locale, clock, views, Argon2Parameters { 1, 64, 1 })
        , engine(session)
    {
        session.formats().setFixedMode(true);
        // ASSERT macros return from their function and cannot be used in a constructor, so the
        // failure is only recorded.
        if (!session.create(dir.file("home.acc")))
            ADD_FAILURE() << "cannot create the database";
        checking = addAccount("Checking", 'C', 100);
        salary = addAccount("Salary", 'I', 0);
        rent = addAccount("Rent", 'E', 1000);
        food = addAccount("Food", 'E', 1000);
        session.ledger().recalculate(true);
        ui.statuses.clear();
    }

    int addAccount(const std::string& name, char type, double start)
    {
        AccountRecord* account = session.db().accounts.findOrCreate(ui, session.files(), name, AccountType(type), start,
                                                                    false, day(2000, 1, 1));
        // 0 stands for an account that could not be created.
        return account ? account->acc_no : 0;
    }

    // The number must belong to an account, because the result is dereferenced unchecked.
    AccountRecord& account(int number) { return *session.db().accounts.byNumberStrict(number); }

    /// A written record of the table.
    ScheduledRecord& addScheduled(int acc, int src, DateValue next, double debit, double credit,
                                  const std::string& item = "Payment")
    {
        ScheduledRecord* record = engine.newScheduledRecord();
        record->acc = std::int16_t(acc);
        record->src_acc = std::int16_t(src);
        record->next_date = next;
        record->debit = debit;
        record->credit = credit;
        setField(record->item, item);
        session.files().writeScheduled(*record);
        // Changes a test makes through this reference are not in the file until the record is
        // written again.
        return *record;
    }

    int transactionCount() { return int(session.db().transactions.size()); }
    TransactionRecord& lastTransaction() { return *session.db().transactions.at(transactionCount() - 1); }

    /// The schedule as the next open of the database reads it.
    ScheduleTable reloaded()
    {
        ScheduleTable table;
        // A separate interface keeps messages from loading out of ui.
        FakeUserInterface quiet;
        ScheduleFile file(session.files().fileSystem(), quiet);
        file.setPath(session.files().paths().schedule);
        file.load(table);
        return table;
    }

    // Declaration order matters: session is built from ui, locale, clock and views, and engine
    // from session. Destruction runs backwards, so the folder outlives the session using it.
    TempDir dir;
    FakeUserInterface ui;
    FixedClock clock;
    StaticLocale locale;
    NullViewObserver views;
    DatabaseSession session;
    ScheduledEngine engine;
    ScriptedConfirmer confirmer;
    int checking = 0, salary = 0, rent = 0, food = 0;
};

} // namespace kestrava::test
