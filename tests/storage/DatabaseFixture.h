/*
 * Sets up a database in a temporary directory together with the objects needed to open it. A test
 * calls makeDatabase to write the files through a separate DatabaseFiles, then works on them
 * through context, which ties the members together. The clock is fixed and messages go to a fake
 * interface, so results depend on neither the date nor a user.
 */
#pragma once

#include "StorageTestSupport.h"

#include "core/Clock.h"
#include "core/Database.h"
#include "core/Formats.h"
#include "core/Hint.h"
#include "core/Ledger.h"
#include "core/LocaleFacilities.h"
#include "core/ScheduleTable.h"
#include "storage/DatabaseFiles.h"
#include "storage/DatabaseOpener.h"
#include "storage/PasswordVerifier.h"
#include "tests/support/FakeUserInterface.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kestrava::test {

inline DateValue gmt(int year, int month, int day, int hour = 0)
{
    return DateValue(secondsFromCivil(year, month, day, hour));
}

/// A database on disk and everything needed to open it, on 10 June 2005.
class DatabaseFixture : public ::testing::Test
{
protected:
    explicit DatabaseFixture(FileSystem& fileSystem = systemFileSystem())
        : files(ui, fileSystem)
        , locale(StaticLocale::enUS())
        , clock(gmt(2005, 6, 10, 12))
        , formats(ui, locale, clock)
        , ledger(db, ui, files, views, formats, clock)
        , verifier(Argon2Parameters { 1, 64, 1 })
        , context { files, ledger, schedule, formats, verifier }
    {
    }

    std::string path() const { return dir.file("home.trn"); }

    /// Writes a database with the accounts Food (1), Bank (2), Rent (3) and the given transactions.
    void makeDatabase(const std::vector<TransactionRecord>& transactions,
                      const std::function<void(AccountFileHeader&)>& setHeader = {})
    {
        FakeUserInterface quiet;
        DatabaseFiles maker(quiet);
        ASSERT_TRUE(maker.createDatabase(path()));
        for (const char* name : { "Food", "Bank", "Rent" }) {
            // Number 0 makes writeAccount give out the next number, so the order of the names
            // fixes the numbers.
            AccountRecord a = account(0, name, std::string(name) == "Bank" ? 'B' : 'E');
            ASSERT_TRUE(maker.writeAccount(a));
        }
        // Copied because writeTransaction fills in the number and file position of the record it
        // is given.
        for (TransactionRecord t : transactions)
            ASSERT_TRUE(maker.writeTransaction(t));
        if (setHeader) {
            setHeader(maker.header());
            ASSERT_TRUE(maker.writeHeader());
        }
        ASSERT_TRUE(quiet.messages.empty());
    }

    // Members are built in this order, so whatever a constructor takes must stand above it: ui
    // before files, clock before formats, context last.
    TempDir dir;
    FakeUserInterface ui;
    DatabaseFiles files;
    Database db;
    NullViewObserver views;
    StaticLocale locale;
    FixedClock clock;
    Formats formats;
    Ledger ledger;
    ScheduleTable schedule;
    PasswordVerifier verifier;
    OpenContext context;
};

} // namespace kestrava::test
