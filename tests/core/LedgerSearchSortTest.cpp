/*
 * Checks how the ledger finds a transaction like a given one, and how it sorts, either a list of
 * pointers by a chosen key or the whole transaction table by date. The searches and the table of
 * keys use a few records made by hand. The two larger sort tests build thousands of records from a
 * fixed seed and take std::stable_sort on the same input as the measure, so records that compare
 * equal must also keep their order. Results are compared as pointers, which shows that the very
 * same records come back.
 */
#include "LedgerFixture.h"

#include <random>

namespace kestrava::test {

namespace {

    class LedgerSearchSortTest : public LedgerFixture
    {
    protected:
        void SetUp() override
        {
            checking = &addAccount("Checking", 'C');
            bank = &addAccount("Savings", 'B');
            groceries = &addAccount("Groceries", 'E');
        }
        AccountRecord* checking = nullptr;
        AccountRecord* bank = nullptr;
        AccountRecord* groceries = nullptr;
    };

    TEST_F(LedgerSearchSortTest, SimilarItemTriesShorterPrefixes)
    {
        TransactionRecord& a = load(*checking, groceries->acc_no, day(2005, 3, 1), 1, 0, "SUPERMARKET 0042 DOWNTOWN");
        load(*checking, bank->acc_no, day(2005, 3, 2), 1, 0, "Rent");
        ledger.recalculate(true);

        TransactionRecord probe;
        // Shares "SUPERMARKET 0042 " with the stored item and differs only after that, so the full
        // text fails and a shorter prefix has to match.
        setField(probe.item, "SUPERMARKET 0042 UPTOWN");
        EXPECT_EQ(ledger.findSimilarItem(*checking, probe), &a); // found on 15 characters
        setField(probe.item, "SUPERMAR");
        EXPECT_EQ(ledger.findSimilarItem(*checking, probe), &a); // a prefix of the item
        // The eighth character differs from that of the stored item, which leaves "SUPERMA" as the
        // common part.
        setField(probe.item, "SUPERMAX");
        EXPECT_EQ(ledger.findSimilarItem(*checking, probe), &a); // first 7 characters
        setField(probe.item, "supermarket");
        EXPECT_EQ(ledger.findSimilarItem(*checking, probe), nullptr); // case counts
        // An empty text is a prefix of every item, but it must not match any.
        setField(probe.item, "");
        EXPECT_EQ(ledger.findSimilarItem(*checking, probe), nullptr);
        // The probe is a copy at another address, so the search must know the record by its fields
        // and not by its pointer.
        probe = a;
        EXPECT_EQ(ledger.findSimilarItem(*checking, probe), nullptr); // never itself
    }

    // The two records describe one transfer seen from either side: accounts swapped, and 75 as a
    // credit in one and as a debit in the other.
    TEST_F(LedgerSearchSortTest, CounterpartTransferMatchesEitherOrientation)
    {
        TransactionRecord& c = load(*bank, checking->acc_no, day(2005, 3, 1) + bank->acc_no, 0, 75, "Transfer");
        TransactionRecord t;
        t.acc = checking->acc_no;
        t.src_acc = bank->acc_no;
        // Each date is the same moment plus the number of the record's own account, so the two
        // dates are not equal and must match all the same.
        t.date = day(2005, 3, 1) + checking->acc_no;
        t.debit = 75;
        setField(t.item, "Transfer");
        EXPECT_EQ(ledger.findCounterpartTransfer(t, *checking, *bank), &c);
        // With 70 against 75 the amounts no longer agree, and nothing is found.
        t.debit = 70;
        EXPECT_EQ(ledger.findCounterpartTransfer(t, *checking, *bank), nullptr);
    }

    // The two spellings of bread tie, since case does not count here. Among ties the earlier date
    // comes first even in descending order, so reversing an ascending result would be wrong.
    TEST_F(LedgerSearchSortTest, DescendingItemKeepsAscendingDatesForTies)
    {
        TransactionRecord& late = load(*checking, groceries->acc_no, day(2005, 3, 9), 1, 0, "bread");
        TransactionRecord& early = load(*checking, groceries->acc_no, day(2005, 3, 1), 1, 0, "Bread");
        TransactionRecord& apple = load(*checking, groceries->acc_no, day(2005, 3, 5), 1, 0, "apples");
        // The later record stands before the earlier one, so keeping the input order would not
        // give the expected result.
        std::vector<TransactionRecord*> list { &apple, &late, &early };
        ASSERT_TRUE(ledger.sortList(list, int(TransactionSortKey::Item), true));
        EXPECT_EQ(list, (std::vector<TransactionRecord*> { &early, &late, &apple }));
        EXPECT_TRUE(db.sort_descending);
        EXPECT_EQ(ui.statuses.front(), "Sorting...");
        // 11 is not a sort key, and the call says so by returning false.
        EXPECT_FALSE(ledger.sortList(list, 11, false));
    }

    // For the source name, c comes first with an empty text, then b with Checking and a with
    // Groceries. For the account name, a and c tie on Checking, and the date puts a, of 2 March,
    // before c, of 3 March.
    TEST_F(LedgerSearchSortTest, SortKeysTable)
    {
        TransactionRecord& a = load(*checking, groceries->acc_no, day(2005, 3, 2), 5, 0, "b");
        TransactionRecord& b = load(*bank, checking->acc_no, day(2005, 3, 1), 0, 9, "a");
        TransactionRecord& c = load(*checking, 99, day(2005, 3, 3), 7, 0, "c"); // unknown source sorts as ""
        a.check_no = 3;
        b.check_no = 1;
        c.check_no = 2;
        using L = std::vector<TransactionRecord*>;
        const std::pair<TransactionSortKey, L> cases[] = {
            { TransactionSortKey::Date, L { &b, &a, &c } },  { TransactionSortKey::SourceName, L { &c, &b, &a } },
            { TransactionSortKey::Debit, L { &b, &a, &c } }, { TransactionSortKey::CheckNo, L { &b, &c, &a } },
            { TransactionSortKey::Item, L { &b, &a, &c } },  { TransactionSortKey::AccountName, L { &a, &c, &b } },
        };
        for (const auto& [key, expected] : cases) {
            SCOPED_TRACE(int(key));
            // This order matches none of the expected ones, so a sort that leaves the list alone
            // fails every case.
            L list { &c, &a, &b };
            ASSERT_TRUE(ledger.sortList(list, int(key), false));
            EXPECT_EQ(list, expected);
        }
    }

    TEST_F(LedgerSearchSortTest, DateSortOfAListEqualsAStableSortEitherWay)
    {
        // Repeated and negative numbers, equal dates and dates before 1970, mostly in order.
        std::mt19937 random(20050611);
        std::vector<TransactionRecord*> shuffled;
        for (int i = 0; i < 3000; ++i) {
            TransactionRecord record;
            record.trn_no = random() % 40 == 0 ? -int(random() % 3) : i + 1;
            // Dividing by 4 gives runs of up to four equal dates, while one record in eight gets a
            // date from anywhere in a span of 1000 seconds.
            record.date = DateValue(-300 + (random() % 8 == 0 ? int(random() % 1000) : i / 4));
            shuffled.push_back(db.transactions.adopt(ui, record));
        }
        for (const bool descending : { false, true }) {
            SCOPED_TRACE(descending);
            // Both directions start from the same input, so the second does not profit from the
            // first.
            std::vector<TransactionRecord*> expected = shuffled;
            std::stable_sort(expected.begin(), expected.end(),
                             [&](const TransactionRecord* a, const TransactionRecord* b) {
                                 const auto ka = std::make_pair(a->date, a->trn_no);
                                 const auto kb = std::make_pair(b->date, b->trn_no);
                                 // Descending swaps the operands and does not reverse the result:
                                 // records equal in date and number stay in input order both ways.
                                 return descending ? kb < ka : ka < kb;
                             });
            std::vector<TransactionRecord*> list = shuffled;
            ASSERT_TRUE(ledger.sortList(list, int(TransactionSortKey::Date), descending));
            EXPECT_EQ(list, expected);
        }
    }

    TEST_F(LedgerSearchSortTest, WindowedSortEqualsOneStableSort)
    {
        std::mt19937 random(20050610);
        // Takes in the empty table, a single record and the counts on both sides of 200; 70000 is
        // more than a 16-bit index can hold.
        for (int count : { 0, 1, 199, 200, 201, 381, 2017, 70000 }) {
            SCOPED_TRACE(count);
            db.transactions.clear();
            for (int i = 0; i < count; ++i) {
                TransactionRecord record;
                // A few repeated and negative numbers, as a damaged file has them: records with the
                // same date and number keep their order.
                record.trn_no = random() % 50 == 0 ? -int(random() % 3) : i + 1;
                // Mostly in order, with stray records, many equal dates and dates before 1970.
                const int base = i / 3;
                record.date = DateValue(-500 + (random() % 10 == 0 ? int(random() % 1000) : base));
                db.transactions.adopt(ui, record);
            }
            // Collected before the call, because the sort reorders the table itself.
            std::vector<TransactionRecord*> expected;
            for (const auto& t : db.transactions.records())
                expected.push_back(t);
            std::stable_sort(expected.begin(), expected.end(),
                             [](const TransactionRecord* x, const TransactionRecord* y) {
                                 return x->date != y->date ? x->date < y->date : x->trn_no < y->trn_no;
                             });
            const int events = ui.eventsProcessed;
            ledger.sortTransactionList();
            std::vector<TransactionRecord*> sorted;
            for (const auto& t : db.transactions.records())
                sorted.push_back(t);
            EXPECT_EQ(sorted, expected);
            // The user interface must get a turn during every sort, even with no records at all.
            EXPECT_GT(ui.eventsProcessed, events);
        }
        EXPECT_FALSE(db.sort_descending);
    }

} // namespace

} // namespace kestrava::test
