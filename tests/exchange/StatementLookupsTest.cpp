/*
 * Compares the lookups behind the statement import with plain walks over the database that spell
 * out the same rules. Two tests question StatementLookups directly at the edges of those rules.
 * The last one runs a long random import and compares its answers with duplicateRule,
 * alreadyImportedRule and subCategoryRule, evaluated on the data as it stands at that moment. A
 * deliberate change to one of the rules therefore has to be made in the matching walk as well.
 */
#include "exchange/StatementLookups.h"
#include "exchange/StatementImport.h"

#include "ExchangeFixture.h"
#include "tests/support/ScriptedChooser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace kestrava;
using namespace kestrava::test;

namespace {

class StatementLookupsTest : public ::testing::Test, protected ExchangeDatabase
{
protected:
    StatementLookupsTest()
    {
        checking = &addAccount("Checking", 'C');
        savings = &addAccount("Savings", 'B');
        food = &addAccount("Food", 'E');
    }

    // Stores a transaction through the ledger. The item is the same for all of them, so rows
    // differ by account, date, amount, id and sub-category.
    TransactionRecord& store(AccountRecord& account, AccountRecord& source, DateValue date, double debit,
                             const std::string& fitid = "", const std::string& subCat = "")
    {
        TransactionRecord* t = ledger.newTransaction();
        const TransactionRecord blank = *t;
        t->acc = account.acc_no;
        t->src_acc = source.acc_no;
        t->date = date;
        t->debit = debit;
        setField(t->item, "Shop");
        setField(t->fitid, fitid);
        setField(t->sub_cat, subCat);
        ledger.rebalance(account, *t, blank, FlagNew | FlagActiveBook);
        return *t;
    }

    // The rules as they read, each a walk over the database or the account.

    const TransactionRecord* duplicateRule(AccountRecord& account, double credit, double debit, DateValue date,
                                           int excluded)
    {
        // Walks from the end, so among several matches the last in the account's order is
        // returned. The random test compares the number of the transaction found, so the direction
        // matters.
        for (auto it = account.trns.rbegin(); it != account.trns.rend(); ++it) {
            TransactionRecord& row = **it;
            // Zero means that nothing is excluded. Otherwise the row with this number is passed
            // over, which keeps a stored record from being its own duplicate.
            if (excluded != 0 && row.trn_no == excluded)
                continue;
            ledger.rehome(account, row);
            // Widened before subtracting, so the difference of two dates far apart cannot
            // overflow.
            const std::int64_t distance = std::int64_t(row.date) - std::int64_t(date);
            // 432000 seconds are five days of 86400, and both comparisons are strict: a row
            // exactly five days away does not match.
            if (row.debit == debit && row.credit == credit && distance < 432000 && distance > -432000)
                return &row;
        }
        return nullptr;
    }

    /// A transaction of the account holds the record's id as its field stores it, with the same
    /// amounts (either way round) and, without an id, the same day; none stored by this import.
    bool alreadyImportedRule(const AccountRecord& account, const StatementTransaction& record,
                             const StatementList& list)
    {
        TransactionRecord probe;
        // The id goes through a real field, so it is cut exactly as a stored one was and the two
        // can be compared.
        setField(probe.fitid, record.fit_id);
        double debit = 0;
        double credit = 0;
        StatementImport::amounts(record, debit, credit);
        const DateValue date = formats.parseDate(record.dt_posted, "yyyymmdd", TimeOfDay::StartOfDay);
        // Amounts are compared in whole cents, so a tiny rounding difference between two doubles
        // does not hide a match.
        const auto cents = [](double value) { return std::llround(value * 100); };
        return std::any_of(db.transactions.records().begin(), db.transactions.records().end(), [&](const auto& t) {
            // Transactions stored by this import do not count, so a statement that repeats an id
            // does not have its later record passed over because of the earlier one.
            const bool here = std::any_of(list.begin(), list.end(),
                                          [&](const StatementTransaction& r) { return r.imported_trn == t; });
            // The account may be either side of the transaction, and what is a debit on one side
            // is a credit on the other.
            const bool sameAmounts = (cents(t->debit) == cents(debit) && cents(t->credit) == cents(credit))
                || (cents(t->debit) == cents(credit) && cents(t->credit) == cents(debit));
            return (t->acc == account.acc_no || t->src_acc == account.acc_no)
                && fieldText(t->fitid) == fieldText(probe.fitid) && sameAmounts && !here
                && (!record.fit_id.empty() || t->date / 86400 == date / 86400);
        });
    }

    std::vector<std::string> subCategoryRule(const AccountRecord& account)
    {
        std::vector<std::string> names;
        for (const TransactionRecord* t : account.trns) {
            const std::string_view text = fieldText(t->sub_cat);
            // A name is left out when an entry already listed starts with it, whatever the case.
            // After "Bread", "Br" is dropped while "bread and milk" is still added, so the result
            // depends on the order of the rows.
            if (!text.empty() && std::none_of(names.begin(), names.end(), [&](const std::string& entry) {
                    return startsWithNoCase(entry, text);
                }))
                names.emplace_back(text);
        }
        return names;
    }

    AccountRecord* checking = nullptr;
    AccountRecord* savings = nullptr;
    AccountRecord* food = nullptr;
};

TEST_F(StatementLookupsTest, DuplicateLiesStrictlyWithinFiveDays)
{
    const DateValue when = exchangeDay(2005, 3, 10);
    store(*checking, *food, when, 20);
    struct Case
    {
        std::int64_t offset;
        double debit;
        int excluded;
        bool found;
    };
    // Four days and 23 hours match in both directions, five full days in neither. The last case
    // would match, but it excludes number 1, the only transaction stored here.
    const Case cases[] = {
        { 4 * 86400 + 23 * 3600, 20, 0, true },
        { -(4 * 86400 + 23 * 3600), 20, 0, true },
        { 5 * 86400, 20, 0, false },
        { -5 * 86400, 20, 0, false },
        { 0, 21, 0, false },
        { 0, 20, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        // New for each case, so no answer can come from something kept from the case before.
        StatementLookups lookups(ledger);
        EXPECT_EQ(lookups.likelyDuplicate(*checking, 0, c.debit, DateValue(when + c.offset), c.excluded) != nullptr,
                  c.found);
    }
}

TEST_F(StatementLookupsTest, StatementIdsOfEitherSideComparedOnWhatTheFieldHolds)
{
    const DateValue day = exchangeDay(2005, 3, 1);
    store(*checking, *food, day, 1, "20050301-7");
    // Fifty characters are more than the field holds, so the stored id is shorter than the one
    // asked for later.
    const std::string longId = std::string(50, '9');
    store(*savings, *food, day, 1, longId); // held cut to its field
    store(*savings, *food, day + 3600, 2); // no id
    StatementLookups lookups(ledger);
    // The day defaults to zero because with an id it plays no part; the empty last argument sets
    // no further condition.
    const auto known = [&](const AccountRecord& account, const std::string& id, DateValue on = 0) {
        return lookups.findStatementId(account, id, on, {}) != nullptr;
    };
    EXPECT_TRUE(known(*checking, "20050301-7"));
    // The transaction was stored for Checking with Food as its source, and it is known from both
    // sides.
    EXPECT_TRUE(known(*food, "20050301-7"));
    EXPECT_FALSE(known(*savings, "20050301-7"));
    EXPECT_FALSE(known(*checking, std::string(41, '7')));
    // A statement's id longer than the field is the same id when imported again.
    EXPECT_TRUE(known(*savings, longId));
    // Without an id, the transactions without one of that day.
    EXPECT_TRUE(known(*savings, "", day));
    EXPECT_FALSE(known(*savings, "", day + 86400));
    // The one transaction Checking has on that day carries an id, so it does not answer for a
    // record without one.
    EXPECT_FALSE(known(*checking, "", day));
    const auto debitOf = [](double debit) { return [debit](const TransactionRecord& t) { return t.debit == debit; }; };
    // Id and account match, but the stored debit is 1 and the condition asks for 5, so the
    // transaction is not returned.
    EXPECT_FALSE(lookups.findStatementId(*checking, "20050301-7", 0, debitOf(5)));
}

// A statement with repeated ids, amounts and dates imported into an account that holds rows like
// them, with OK, Skip and Back in random order: at every record shown, the warning, the similar
// transaction named, the sub-categories and whether the record was passed as already imported are
// what the walks over the database give at that moment.
TEST_F(StatementLookupsTest, EveryAnswerOfARandomImportIsWhatTheWalksGive)
{
    // The fixed seed keeps the sequence of random numbers the same from run to run, so a failing
    // step can be met again.
    std::mt19937 random(7);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // Chosen to overlap in their beginnings and in case, which is where the rule for listing
    // sub-categories is delicate.
    const std::vector<std::string> subCats { "", "Bread", "bread and milk", "Fuel", "Br" };
    const auto anyDate = [&] { return exchangeDay(2005, 5, 1) + pick(30) * 86400 + pick(3) * 3600; };
    for (int i = 0; i < 80; ++i) {
        AccountRecord& other = pick(3) == 0 ? *savings : *food;
        // Debits of 1 to 4 spread over 30 days make similar transactions frequent, and about a
        // third of the rows get an id from F0 to F29.
        store(*checking, other, anyDate(), 1 + pick(4), pick(3) == 0 ? "F" + std::to_string(pick(30)) : "",
              subCats[std::size_t(pick(int(subCats.size())))]);
    }
    StatementList list;
    for (int i = 0; i < 120; ++i) {
        StatementTransaction t;
        t.acct_type = "CHECKING";
        t.acct_id = "111";
        t.trn_type = "DEBIT";
        // Days 10 to 28, which are always two digits and valid in May.
        t.dt_posted = "200505" + std::to_string(10 + pick(19));
        t.trn_amt = "-" + std::to_string(1 + pick(4));
        // About one record in five has no id. The others draw from F0 to F59, of which the lower
        // half can also occur among the stored rows.
        t.fit_id = pick(5) == 0 ? "" : "F" + std::to_string(pick(60));
        t.payee_name = "Shop";
        list.push_back(t);
    }
    ScriptedChooser chooser;
    chooser.answers = { checking };
    RememberedStatementAccount remembered;
    StatementImport import(ledger, formats, ui, clock, chooser, remembered, list);
    int passed = 0;
    const auto onPassed = [&](const StatementImport::Passed& p) {
        ++passed;
        // Evaluated inside the callback, while the database and the list are as they were when the
        // record was passed over.
        EXPECT_TRUE(alreadyImportedRule(*checking, list[p.record], list)) << p.fitid;
    };
    import.onAlreadyImported(onPassed);
    import.open();
    // The limit ends the test even if Back keeps undoing progress.
    for (int step = 0; step < 400 && !import.closed(); ++step) {
        SCOPED_TRACE(step);
        const StatementTransaction& shown = list[import.current()];
        const StatementForm& form = import.form();
        // A record that Back returned to is already stored, so whether it is known from before is
        // asked just for the others.
        if (!shown.imported_trn) {
            EXPECT_FALSE(alreadyImportedRule(*checking, shown, list)) << shown.fit_id;
        }
        // The record's own transaction is excluded, as it would otherwise be found as similar to
        // itself.
        const int own = shown.imported_trn ? shown.imported_trn->trn_no : 0;
        const TransactionRecord* expected = duplicateRule(*checking, form.credit, form.debit, form.date, own);
        EXPECT_EQ(form.warning, expected != nullptr);
        EXPECT_EQ(form.similar_no, expected ? expected->trn_no : 0);
        EXPECT_EQ(import.subCategories(), subCategoryRule(*checking));
        // Stops at the first difference, since later steps build on the same state and would
        // repeat it. A failure inside the callback ends the run here too.
        if (HasFailure())
            return;
        StatementForm values = form;
        values.source_name = "Food";
        values.sub_cat = subCats[std::size_t(pick(int(subCats.size())))];
        // OK has six chances in ten, Skip two and Back two, so the import moves forward on the
        // whole.
        const int choice = pick(10);
        if (choice < 6)
            import.ok(values);
        else if (choice < 8)
            import.skip();
        else
            import.back();
    }
    // Without a record passed over, the check in the callback would not have run at all.
    EXPECT_GT(passed, 0);
}

} // namespace
