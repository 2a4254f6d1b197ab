/*
 * Tests the table that holds the accounts in memory: finding them by name or number, choosing
 * those active in a date range, sorting, totals and each account's list of transactions. The
 * fixture joins the table to a fake user interface that collects messages and a store that only
 * hands out numbers. Its add() creates, fills and writes an account but does not refresh the
 * range, so tests call rebuildRange before they use name lookups, range() or the totals. Number
 * lookups remember their last answer, so a test that changes a number directly must call
 * forgetLookups to see the change.
 */
#include "core/AccountTable.h"
#include "core/RecordStore.h"
#include "core/TextUtil.h"
#include "core/TransactionRecord.h"
#include "tests/support/FakeUserInterface.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace kestrava;

namespace {

// Stands in for the files: it numbers accounts from 1 upward, notes the name at each account write
// and reports success for everything.
class CountingStore : public RecordStore
{
public:
    bool writeAccount(AccountRecord& account) override
    {
        // Zero means not written yet. An account that has a number keeps it when written again,
        // and counting before use means 0 is not the first number given.
        if (account.acc_no == 0)
            account.acc_no = std::int16_t(++m_next);
        written.push_back(std::string(fieldText(account.name)));
        return true;
    }
    bool writeTransaction(TransactionRecord&) override { return true; }
    std::vector<std::string> written;

private:
    int m_next = 0;
};

class AccountTableTest : public ::testing::Test
{
protected:
    // Returns the table's own record, so a test can change fields afterwards and compare addresses
    // with what a lookup returns. The write comes last because it logs the name and assigns the
    // number. By default the account opens at second 1 and, with a close date of 0, never closes.
    AccountRecord& add(const char* name, AccountType type = 'E', DateValue open = 1, DateValue close = 0)
    {
        AccountRecord* a = table.createAccount(ui);
        setField(a->name, name);
        a->type = type;
        a->real_funds = realFundsOf(type);
        a->open_date = open;
        a->close_date = close;
        store.writeAccount(*a);
        return *a;
    }
    std::vector<std::string> names(const std::vector<AccountRecord*>& list)
    {
        std::vector<std::string> out;
        for (auto* a : list)
            out.emplace_back(fieldText(a->name));
        return out;
    }

    test::FakeUserInterface ui;
    CountingStore store;
    AccountTable table;
};

} // namespace

// The three special accounts are there in a fresh table without being created, and all() does not
// list them. Their negative numbers cannot meet those of the store, which start at 1.
TEST_F(AccountTableTest, SpecialAccountsExistOutsideTheLists)
{
    EXPECT_EQ(table.split().acc_no, -1);
    EXPECT_EQ(table.split().type, 'B');
    EXPECT_EQ(table.budget().acc_no, -2);
    EXPECT_EQ(table.budget().type, 'E');
    EXPECT_EQ(table.asset().acc_no, -3);
    EXPECT_EQ(table.asset().type, 'I');
    EXPECT_EQ(table.asset().close_date, kLatestDate);
    EXPECT_TRUE(table.all().empty());
}

TEST_F(AccountTableTest, NameLookupCompletesUniquePrefixes)
{
    add("Car");
    add("Car Insurance");
    add("Car Loan");
    add("Splitwise");
    add("Assets Fund");
    table.rebuildRange({});
    struct Case
    {
        const char* text;
        const char* expected; // nullptr = none
    };
    // A full match wins over longer names, so "car" gives Car although three names begin with it,
    // while "ca" fits all three and gives none. "car i" fits one only. Case is ignored. SPLIT
    // comes before "Splitwise", but ASSET gives way to "Assets Fund".
    const Case cases[] = {
        { "car", "Car" },       { "car i", "Car Insurance" }, { "ca", nullptr }, { "CAR LOAN", "Car Loan" },
        { "split", "SPLIT" },   { "Budget", "BUDGET" },       { "", nullptr },   { "asset", "Assets Fund" },
        { "Nothing", nullptr },
    };
    for (const Case& c : cases) {
        AccountRecord* found = table.byName(c.text);
        if (!c.expected) {
            EXPECT_EQ(found, nullptr) << c.text;
            continue;
        }
        // ASSERT rather than EXPECT, because the next line dereferences the result.
        ASSERT_NE(found, nullptr) << c.text;
        EXPECT_EQ(fieldText(found->name), c.expected) << c.text;
    }
}

TEST_F(AccountTableTest, AssetByNameOnlyWhenNoAccountBeginsWithIt)
{
    table.rebuildRange({});
    EXPECT_EQ(table.byName("asset"), &table.asset());
    add("Asset Account", 'A');
    // The range has to be rebuilt for the new account to count, since add() leaves it as it was.
    table.rebuildRange({});
    EXPECT_EQ(fieldText(table.byName("asset")->name), "Asset Account");
}

// The end of the range is exclusive and an account must close after the start: with 1000 to 2000,
// closing at 1000 is out and at 1001 in, opening at 2000 is out and at 1999 in. A close date of 0
// means still open, and a range end of 0 means no end.
TEST_F(AccountTableTest, RangeMembershipFollowsOpenAndCloseDates)
{
    const DateRange range { 1000, 2000 };
    AccountRecord closedAtFrom = add("ClosedAtFrom", 'E', 1, 1000);
    struct Case
    {
        DateValue open, close;
        DateRange range;
        bool active;
    };
    const Case cases[] = {
        { 1, 1000, range, false }, // closed exactly on the range's start
        { 1, 1001, range, true }, // closed a second later
        { 2000, 0, range, false }, // opens on the range's end
        { 1999, 0, range, true },  { 5000, 0, { 1000, 0 }, true }, // no end admits every open date
        { 1, 0, range, true },
    };
    for (const Case& c : cases) {
        AccountRecord a;
        a.open_date = c.open;
        a.close_date = c.close;
        EXPECT_EQ(AccountTable::activeIn(a, c.range), c.active) << c.open << " " << c.close;
    }
    add("Open");
    table.rebuildRange(range);
    // "ClosedAtFrom" is in the table too, but closed exactly at 1000, so the rebuilt range leaves
    // it out.
    EXPECT_EQ(names(table.range()), std::vector<std::string> { "Open" });
}

// The message appears only with the first creation past the limit, which returns null and adds
// nothing. The special accounts do not use up places, as all() reaches the full count without
// them.
TEST_F(AccountTableTest, CreationStopsAt199Accounts)
{
    for (int i = 0; i < AccountTable::kMaxAccounts; ++i)
        ASSERT_NE(table.createAccount(ui), nullptr) << i;
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(table.createAccount(ui), nullptr);
    EXPECT_EQ(ui.messages, std::vector<std::string> { "Too Many Accounts" });
    EXPECT_EQ(int(table.all().size()), AccountTable::kMaxAccounts);
}

TEST_F(AccountTableTest, NewAccountsAreBlankExpenseAccounts)
{
    AccountRecord* a = table.createAccount(ui);
    EXPECT_EQ(a->type, 'E');
    EXPECT_EQ(a->reconcile, 'N');
    EXPECT_EQ(a->acc_no, 0);
    // Creating an account does not put it in the range; that takes a rebuild.
    EXPECT_TRUE(table.range().empty());
}

// byNumber returns a reference and so must always have an account to give: an unknown number falls
// back to BUDGET silently, and 0 does so with an error message. byNumberStrict returns null
// instead. nameOf tells the two cases apart as well, with "?" for an unknown number and an empty
// text for 0.
TEST_F(AccountTableTest, NumberLookups)
{
    AccountRecord& car = add("Car");
    EXPECT_EQ(&table.byNumber(ui, car.acc_no), &car);
    EXPECT_EQ(&table.byNumber(ui, -1), &table.split());
    EXPECT_EQ(&table.byNumber(ui, -3), &table.asset());
    EXPECT_EQ(&table.byNumber(ui, 99), &table.budget());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(&table.byNumber(ui, 0), &table.budget());
    EXPECT_EQ(ui.messages, std::vector<std::string> { "Internal Error: Asked for NULL account" });

    EXPECT_EQ(table.byNumberStrict(99), nullptr);
    EXPECT_EQ(table.nameOf(99), "?");
    EXPECT_EQ(table.nameOf(0), "");
    EXPECT_EQ(table.nameOf(car.acc_no), "Car");
    EXPECT_EQ(table.byNumberStrict(-3, AccountTable::Cache::Owner), &table.asset());
}

TEST_F(AccountTableTest, DeletingForgetsCachedLookups)
{
    AccountRecord& car = add("Car");
    const int number = car.acc_no;
    // Both caches are filled with the account first, so that a pointer left behind in either would
    // show up after the deletion.
    ASSERT_EQ(table.byNumberStrict(number), &car);
    ASSERT_EQ(table.byNumberStrict(number, AccountTable::Cache::Owner), &car);
    EXPECT_TRUE(table.deleteAccount(store, car));
    EXPECT_EQ(store.written.back(), "Car");
    EXPECT_EQ(table.byNumberStrict(number), nullptr);
    EXPECT_EQ(table.byNumberStrict(number, AccountTable::Cache::Owner), nullptr);
    // A record that is not in the table is refused, whatever its number.
    AccountRecord stranger;
    stranger.acc_no = 42;
    EXPECT_FALSE(table.deleteAccount(store, stranger));
}

TEST_F(AccountTableTest, NumberLookupFollowsEveryChangeOfTheTable)
{
    // After each step every number finds what a walk over all() finds: the first account with it,
    // SPLIT and BUDGET before any account, ASSET after them all.
    auto walk = [&](int number) -> AccountRecord* {
        // A plain search that serves as the yardstick for the table's own lookup. The order of the
        // checks is the rule itself: an account numbered like ASSET is found in the loop before
        // the special account is considered.
        if (number == kSplitAccount)
            return &table.split();
        if (number == kBudgetAccount)
            return &table.budget();
        for (AccountRecord* a : table.all())
            if (a->acc_no == number)
                return a;
        return number == kAssetAccount ? &table.asset() : nullptr;
    };
    // Brings in an account that already has its number, as opposed to add(), which gets one from
    // the store.
    auto load = [&](const char* name, int number) {
        AccountRecord loaded;
        setField(loaded.name, name);
        loaded.acc_no = std::int16_t(number);
        table.adopt(loaded);
    };
    AccountRecord& car = add("Car");
    AccountRecord& food = add("Food");
    add("Rent");
    std::vector<AccountRecord*> earlier;
    struct Step
    {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on each other and cannot be reordered freely. Car, Food and Rent start as 1,
    // 2 and 3; the created account is found under 0 until its write makes it 4. Food's deletion
    // frees 2, and Car goes from 1 to 9 and then takes 2.
    const Step steps[] = {
        { "as written", [] {} },
        { "created, not yet written", [&] { table.createAccount(ui); } },
        { "numbered by its first write", [&] { store.writeAccount(*table.all().back()); } },
        { "deleted", [&] { table.deleteAccount(store, food); } },
        { "loaded with a high number", [&] { load("Loaded", 40); } },
        { "renumbered", [&] { car.acc_no = 9; } },
        { "number freed and taken", [&] { car.acc_no = 2; } },
        { "a number held twice",
          [&] {
              // Number 20 belongs to whichever twin the table lists first, so the sort in the next
              // step may change the answer and the lookup has to follow.
              load("Twin B", 20);
              load("Twin A", 20);
          } },
        { "sorted by name", [&] { table.sortAllByName(); } },
        { "an account numbered ASSET",
          [&] {
              // Saved before "Odd" is added, so that the restore in the next step drops it and -3
              // leads to ASSET again.
              earlier = table.all();
              load("Odd", kAssetAccount);
          } },
        { "restored to before it", [&] { table.restore(earlier); } },
        { "cleared", [&] { table.clear(); } },
        { "loaded again", [&] { load("Again", 3); } },
    };
    for (const Step& step : steps) {
        step.change();
        // Runs from one below the special numbers to beyond 40, the highest in use, so numbers
        // nobody holds are asked for too.
        for (int number = -4; number <= 45; ++number) {
            // Without this a cache could answer from before the step: the renumbering steps write
            // to the record directly, and the table is not told.
            table.forgetLookups();
            EXPECT_EQ(table.byNumberStrict(number), walk(number)) << step.what << ": " << number;
            EXPECT_EQ(table.byNumberStrict(number, AccountTable::Cache::Owner), walk(number))
                << step.what << ": " << number;
        }
    }
}

// The default cache is left holding Car and the Owner cache Food. After Car's number changes, the
// default one still returns Car for the old number, while the Owner one has to search and finds
// nothing, which shows that they are separate.
TEST_F(AccountTableTest, EachLookupCacheKeepsItsLastAnswerUntilForgotten)
{
    AccountRecord& car = add("Car");
    AccountRecord& food = add("Food");
    const int carNumber = car.acc_no;
    ASSERT_EQ(table.byNumberStrict(carNumber), &car);
    ASSERT_EQ(table.byNumberStrict(food.acc_no, AccountTable::Cache::Owner), &food);
    car.acc_no = 77;
    EXPECT_EQ(table.byNumberStrict(carNumber), &car);
    EXPECT_EQ(table.byNumberStrict(carNumber, AccountTable::Cache::Owner), nullptr);
    table.forgetLookups();
    EXPECT_EQ(table.byNumberStrict(carNumber), nullptr);
    EXPECT_EQ(table.byNumberStrict(77), &car);
}

TEST_F(AccountTableTest, FindOrCreateReturnsExistingOrWritesNew)
{
    add("Groceries");
    table.rebuildRange({});
    // The match ignores case, and the type asked for does not touch the existing account: it stays
    // 'E' although 'C' was passed.
    AccountRecord* same = table.findOrCreate(ui, store, "groceries", 'C');
    EXPECT_EQ(fieldText(same->name), "Groceries");
    EXPECT_EQ(same->type, 'E');

    AccountRecord* made = table.findOrCreate(ui, store, "Savings", 'B', 12.5, true, 5000);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->type, 'B');
    EXPECT_EQ(made->real_funds, 1);
    EXPECT_EQ(made->reconcile, 'Y');
    EXPECT_EQ(made->start_bal, 12.5);
    EXPECT_EQ(made->open_date, 5000);
    EXPECT_NE(made->acc_no, 0);
    // A prefix finds the new account although the test has not called rebuildRange since it was
    // made.
    EXPECT_EQ(table.byName("Sav"), made);

    AccountRecord* imported = table.findOrCreate(ui, store, ".Missing1", 'E');
    // The open date used when none is passed: 365 days of 86400 seconds.
    EXPECT_EQ(imported->open_date, 31536000); // 1 January 1971
    EXPECT_EQ(imported->reconcile, 'N');
}

// A known account number decides first, so "4111-22" gives Visa even for CHECKING. Without a match
// the type text decides, and the kinds other than CHECKING and CC tried here lead to Savings.
TEST_F(AccountTableTest, StatementAccountName)
{
    AccountRecord& bank = add("Savings", 'B');
    add("Everyday", 'C');
    AccountRecord& card = add("Visa", 'V');
    setField(card.acc_number, "4111-22");
    table.rebuildRange({});
    (void)bank;
    EXPECT_EQ(table.statementAccountName("CHECKING", ""), "Everyday");
    EXPECT_EQ(table.statementAccountName("CREDITLINE", ""), "Savings");
    EXPECT_EQ(table.statementAccountName("CC", ""), "Visa");
    EXPECT_EQ(table.statementAccountName("checking", ""), "Savings"); // the type text compares with case
    EXPECT_EQ(table.statementAccountName("CHECKING", "4111-22"), "Visa");
    EXPECT_EQ(table.statementAccountName("MONEYMRKT", "nope"), "Savings");
}

TEST_F(AccountTableTest, SortsRememberTheirDirection)
{
    add("bravo", 'C').balance = 5;
    add("Alpha", 'E').balance = 7;
    add("charlie", 'B').balance = -1;
    // A copy of the list of pointers: sorting it leaves the order of table.all() alone, while the
    // accounts are the same.
    std::vector<AccountRecord*> list = table.all();
    table.sort(list, AccountTable::SortKey::TypeName, false);
    EXPECT_EQ(names(list), (std::vector<std::string> { "charlie", "bravo", "Alpha" }));
    table.sort(list, AccountTable::SortKey::Balance, true);
    EXPECT_EQ(names(list), (std::vector<std::string> { "Alpha", "bravo", "charlie" }));
    // Takes no direction and uses a remembered one: descending at this point, ascending once a
    // sort by Name has been run with false.
    table.sortAllByName();
    EXPECT_EQ(names(table.all()), (std::vector<std::string> { "charlie", "bravo", "Alpha" }));
    table.sort(list, AccountTable::SortKey::Name, false);
    table.sortAllByName();
    EXPECT_EQ(names(table.all()), (std::vector<std::string> { "Alpha", "bravo", "charlie" }));
}

// The bank total takes types 'C' and 'B', 10 + 5, and leaves out the 1000 of the income account.
// The budget total adds 100 and 50.
TEST_F(AccountTableTest, TotalsOverAccountsInRange)
{
    add("Check", 'C').balance = 10;
    add("Bank", 'B').balance = 5;
    add("Food", 'E').budget_amt = 100;
    add("Fun", 'E').budget_amt = 50;
    add("Salary", 'I').balance = 1000;
    table.rebuildRange({});
    EXPECT_DOUBLE_EQ(table.bankBalanceTotal(), 15);
    EXPECT_DOUBLE_EQ(table.budgetAmountTotal(), 150);
}

TEST_F(AccountTableTest, TransactionListGrowsInStepsOf400)
{
    AccountRecord& a = add("Busy");
    // Sized once and never grown, because the account's list holds pointers to these records.
    std::vector<TransactionRecord> records(40000);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].trn_no = int(i + 1);
    // Appending null sets up the first 400 places without adding an entry: the final count equals
    // the number of records.
    AccountTable::append(a, nullptr);
    EXPECT_EQ(a.trns.capacity(), 400u);
    for (int i = 0; i < 399; ++i)
        AccountTable::append(a, &records[std::size_t(i)]);
    EXPECT_EQ(a.trns.capacity(), 400u);
    AccountTable::append(a, &records[399]); // the 400th append finds count + 1 at the capacity
    EXPECT_EQ(a.trns.capacity(), 800u);
    for (std::size_t i = 400; i < records.size(); ++i)
        AccountTable::append(a, &records[i]);
    EXPECT_EQ(a.trn_count(), 40000); // well past the old 16-bit limit

    AccountRecord small;
    TransactionRecord t1, t2, t3;
    t1.trn_no = 1;
    t2.trn_no = 2;
    t3.trn_no = 3;
    AccountTable::append(small, &t1);
    AccountTable::append(small, &t3);
    // Position 1 puts t2 between the two, giving t1, t2, t3; removing t1 then moves the others up
    // by one.
    AccountTable::insert(small, &t2, 1);
    EXPECT_EQ(AccountTable::positionOf(small, t2), 1);
    EXPECT_EQ(AccountTable::positionOf(small, t3), 2);
    AccountTable::remove(small, t1);
    EXPECT_EQ(AccountTable::positionOf(small, t1), -1);
    EXPECT_EQ(small.trn_count(), 2);
    AccountTable::remove(small, t1); // not there: nothing changes
    EXPECT_EQ(small.trn_count(), 2);
}
