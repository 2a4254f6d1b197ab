// The demo database looks like a household that keeps its budget, at every size: the pay covers the
// budget, the envelopes hover around zero, the card is paid off every month, checking and savings
// never go below zero; and it has exactly the number of transactions asked for.
#include "setup/DemoDatabase.h"

#include "core/Clock.h"
#include "core/Database.h"
#include "core/Formats.h"
#include "core/Hint.h"
#include "core/Ledger.h"
#include "core/LocaleFacilities.h"
#include "core/TextUtil.h"
#include "tests/support/FakeUserInterface.h"
#include "tests/support/MemoryRecordStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

using namespace kestrava;

namespace {

/// One demo household built in memory.
struct DemoHousehold
{
    explicit DemoHousehold(const DemoOptions& options) { built = buildDemoDatabase(ledger, store, ui, options); }

    AccountRecord& account(const char* name) { return *db.accounts.byName(name); }

    /// The account's running balances in date order, as its account book shows them.
    std::vector<std::pair<const TransactionRecord*, double>> book(const char* name)
    {
        AccountRecord& a = account(name);
        ledger.rehomeList(a);
        ledger.sortList(a.trns, 1, false);
        ledger.runningBalances(a, 0);
        std::vector<std::pair<const TransactionRecord*, double>> rows;
        for (const TransactionRecord* t : a.trns)
            rows.emplace_back(t, t->running_bal);
        return rows;
    }

    test::FakeUserInterface ui;
    test::MemoryRecordStore store;
    NullViewObserver views;
    StaticLocale locale = StaticLocale::enUS();
    FixedClock clock { secondsFromCivil(2024, 6, 30, 12) };
    Formats formats { ui, locale, clock };
    Database db;
    Ledger ledger { db, ui, store, views, formats, clock };
    bool built = false;
};

DemoOptions options(long long transactions, int years, std::uint32_t seed)
{
    DemoOptions o;
    o.transactions = transactions;
    o.years = years;
    o.seed = seed;
    o.today = DateValue(secondsFromCivil(2024, 6, 30, 12));
    return o;
}

const char* const kEnvelopes[] = { "Groceries",  "Rent",     "Utilities", "Phone", "Car Fuel",      "Car Insurance",
                                   "Dining Out", "Clothing", "Medical",   "Gifts", "Entertainment", "Household" };

} // namespace

TEST(DemoDatabase, LooksLikeAHouseholdThatKeepsItsBudgetAtEverySize)
{
    struct Case
    {
        long long transactions;
        int years;
        std::uint32_t seed;
    };
    // From the bare monthly routine to many purchases a day, short and long histories.
    for (const Case& c :
         { Case { 0, 2, 1 }, Case { 1500, 2, 1 }, Case { 5000, 2, 7 }, Case { 20000, 10, 3 }, Case { 60000, 2, 5 } }) {
        SCOPED_TRACE(std::to_string(c.transactions) + " transactions over " + std::to_string(c.years) + " years");
        DemoHousehold demo(options(c.transactions, c.years, c.seed));
        ASSERT_TRUE(demo.built);
        EXPECT_TRUE(demo.ui.messages.empty());
        if (c.transactions > 0) {
            EXPECT_EQ(static_cast<long long>(demo.db.transactions.records().size()), c.transactions);
        }

        double budgeted = 0;
        for (const char* name : kEnvelopes) {
            const double budget = demo.account(name).budget_amt;
            budgeted += demo.account(name).range_budget;
            for (const auto& [t, balance] : demo.book(name)) {
                // At most a little overspent, and never more than what is left plus the new month.
                EXPECT_GE(balance, -0.2 * budget) << name << " on transaction " << t->trn_no;
                EXPECT_LE(balance, 1.5 * budget) << name << " on transaction " << t->trn_no;
            }
        }
        EXPECT_GE(demo.account("Salary").balance, budgeted);

        for (const char* name : { "Checking", "Savings" })
            for (const auto& [t, balance] : demo.book(name))
                EXPECT_GT(balance, 0) << name << " on transaction " << t->trn_no;

        // Every month the card's whole balance is paid, and it never builds up beyond a month's use.
        int payments = 0;
        for (const auto& [t, balance] : demo.book("Visa")) {
            EXPECT_LT(balance, 3000) << "Visa on transaction " << t->trn_no;
            EXPECT_GE(balance, -0.005) << "Visa on transaction " << t->trn_no;
            if (fieldText(t->item) == "Visa payment") {
                EXPECT_NEAR(balance, 0, 0.001) << "after payment " << t->trn_no;
                ++payments;
            }
        }
        EXPECT_GE(payments, c.years * 12);
    }
}

TEST(DemoDatabase, TheSameOptionsGiveTheSameDatabase)
{
    DemoHousehold first(options(3000, 3, 11));
    DemoHousehold second(options(3000, 3, 11));
    DemoHousehold other(options(3000, 3, 12));
    ASSERT_TRUE(first.built && second.built && other.built);
    ASSERT_EQ(first.store.transactions.size(), second.store.transactions.size());
    bool differs = false;
    for (const auto& [number, record] : first.store.transactions) {
        EXPECT_EQ(std::memcmp(&record, &second.store.transactions.at(number), sizeof record), 0) << number;
        const auto there = other.store.transactions.find(number);
        differs = differs || there == other.store.transactions.end()
            || std::memcmp(&record, &there->second, sizeof record) != 0;
    }
    EXPECT_TRUE(differs);
}
