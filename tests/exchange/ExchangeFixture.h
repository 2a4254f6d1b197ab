/*
 * Provides an empty ledger in memory for the exchange tests, with a fixed clock and with a user
 * interface, store and observer that tests can inspect. Fixtures derive from it or create one as a
 * second, independent database, and fill it through addAccount().
 */
#pragma once

#include "core/AccountTable.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Formats.h"
#include "core/Ledger.h"
#include "core/LocaleFacilities.h"
#include "core/TextUtil.h"
#include "core/TransactionRecord.h"
#include "tests/support/FakeUserInterface.h"
#include "tests/support/MemoryRecordStore.h"
#include "tests/support/RecordingObserver.h"

#include <string>

namespace kestrava::test {

inline DateValue exchangeDay(int year, int month, int d, int second = 0)
{
    return DateValue(secondsFromCivil(year, month, d, 0, 0, second));
}

/// An empty database in memory with a ledger over it, dated 10 June 2005.
class ExchangeDatabase
{
public:
    // Members are built in the order they are declared in, not in the order of this list. locale
    // and clock must therefore stay above formats, and formats above ledger, which are built from
    // them. The clock stands at noon.
    ExchangeDatabase()
        : locale(StaticLocale::enUS())
        , clock(exchangeDay(2005, 6, 10) + 12 * 3600)
        , formats(ui, locale, clock)
        , ledger(db, ui, store, views, formats, clock)
    {
    }

    // The fields are filled in before the account is written and the ledger recalculated, so both
    // see the finished account. The reference returned is to the record in db, and changes made
    // through it later are not written here.
    AccountRecord& addAccount(const std::string& name, AccountType type, double startBalance = 0)
    {
        AccountRecord* account = db.accounts.createAccount(ui);
        setField(account->name, name);
        account->type = type;
        account->real_funds = realFundsOf(type);
        account->open_date = exchangeDay(1971, 1, 1);
        account->start_bal = startBalance;
        store.writeAccount(*account);
        ledger.recalculate(true);
        return *account;
    }
    AccountRecord* account(const std::string& name) { return db.accounts.byExactName(name); }

    Database db;
    FakeUserInterface ui;
    MemoryRecordStore store;
    RecordingObserver views;
    StaticLocale locale;
    FixedClock clock;
    Formats formats;
    Ledger ledger;
};

} // namespace kestrava::test
