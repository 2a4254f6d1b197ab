// The account book with one account of 100,000 transactions: how long switching to it takes, and
// (with the windows built) how long one screen of rows takes to paint.
// Measured on the shared two-core build machine (RelWithDebInfo, offscreen platform): switching
// about 12 ms wall (5 ms CPU), one screen of 48 rows about 7 ms wall (3 ms CPU).
#include "book/AccountBook.h"
#include "book/BookDocument.h"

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

#include <benchmark/benchmark.h>

#ifdef KESTRAVA_BENCH_GUI
#include "book/ui/CTrnView.h"
#include <QApplication>
#include <QImage>
#endif

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace kestrava {
namespace {

    constexpr int kTransactions = 100000;

    // Stands in as both document and observer. The current account is its only state; update calls
    // are dropped, so no other view's work gets into the timings.
    class BenchDocument : public BookDocument, public ViewObserver
    {
    public:
        TransactionRecord* newTransactionAt(AccountRecord&, int) override { return nullptr; }
        void removeTransaction(AccountRecord&, TransactionRecord&, int) override { }
        int currentAccount() const override { return current; }
        void setCurrentAccount(int accountNo) override { current = accountNo; }
        void updateOtherViews(int, int, unsigned) override { }
        bool canChange() override { return true; }
        void updateViews(const CKvHint&) override { }
        int current = 0;
    };

    /// A database with a large Checking account paying four Expense accounts, and a small Bank account.
    struct LargeBook
    {
        LargeBook()
            : locale(StaticLocale::enUS())
            , clock(std::int64_t(secondsFromCivil(2005, 6, 10)))
            , formats(ui, locale, clock)
            , ledger(db, ui, store, document, formats, clock)
            , book(ledger, ui, formats, settings, document)
        {
            AccountRecord& checking = account("Checking", 'C');
            small = &account("Bank", 'B');
            AccountRecord* expenses[]
                = { &account("Groceries", 'E'), &account("Rent", 'E'), &account("Fuel", 'E'), &account("Fun", 'E') };
            const char* subCats[] = { "food", "home", "car", "out", "" };
            DateValue date = DateValue(secondsFromCivil(1995, 1, 1));
            // Four expense accounts against five sub-categories repeat every 20 rows: i = 7 pays
            // Fun, sub-category "car", debit 8, item "Payment 7", and every fifth row has an empty
            // sub-category.
            for (int i = 0; i < kTransactions; ++i) {
                TransactionRecord record;
                record.acc = checking.acc_no;
                record.src_acc = expenses[i % 4]->acc_no;
                // Rows lie 50 minutes apart, so the last one is 299,997,000 seconds after the
                // start, in July 2004 and before the fixed clock's June 2005. With a 32-bit int
                // the product overflows beyond about 715,000 rows.
                record.date = date + i * 3000;
                record.debit = 1 + i % 97;
                record.reconciled = 1;
                setField(record.item, "Payment " + std::to_string(i % 500));
                setField(record.sub_cat, subCats[i % 5]);
                store.writeTransaction(record);
                db.transactions.adopt(ui, record);
            }
            large = &checking;
            // The loop fills the store and the table without going through the ledger, so one
            // recalculation follows once all rows are in.
            ledger.recalculate(true);
        }

        // Callers keep the returned reference while creating further accounts (checking is held
        // across five more calls), so records must stay where they are as the table grows.
        AccountRecord& account(const char* name, AccountType type)
        {
            AccountRecord* a = db.accounts.createAccount(ui);
            setField(a->name, name);
            a->type = type;
            a->real_funds = realFundsOf(type);
            a->open_date = 1;
            store.writeAccount(*a);
            return *a;
        }

        // Sets the document's current account before sending the hint, so both name the same
        // account if the book asks the document.
        void show(const AccountRecord& account)
        {
            document.current = account.acc_no;
            book.onUpdate(CKvHint { CKvHint::hintAccountSwitched, -1, account.acc_no });
        }

        // Declaration order is construction order: ledger is built from the members above it and
        // book from ledger, so those two must stay below what they use.
        Database db;
        test::FakeUserInterface ui;
        test::MemoryRecordStore store;
        MemorySettingsStore settings;
        StaticLocale locale;
        FixedClock clock;
        Formats formats;
        BenchDocument document;
        Ledger ledger;
        AccountBook book;
        AccountRecord* large = nullptr;
        AccountRecord* small = nullptr;
    };

    // Built on the first call and then kept, so the 100,000 rows are filled in once, outside the
    // timed loops, however often the library reruns a benchmark.
    LargeBook& largeBook()
    {
        static LargeBook instance;
        return instance;
    }

    void BM_SwitchToLargeAccount(benchmark::State& state)
    {
        LargeBook& data = largeBook();
        for (auto _ : state) {
            // Going back to the small account is untimed. Without this step, every pass after the
            // first would switch from the large account to itself.
            state.PauseTiming();
            data.show(*data.small);
            state.ResumeTiming();
            data.show(*data.large);
            benchmark::DoNotOptimize(data.book.rowCount());
        }
        state.counters["rows"] = data.book.rowCount();
    }
    BENCHMARK(BM_SwitchToLargeAccount)->Unit(benchmark::kMillisecond);

#ifdef KESTRAVA_BENCH_GUI
    void BM_RepaintOneScreen(benchmark::State& state)
    {
        LargeBook& data = largeBook();
        data.document.current = data.large->acc_no;
        CTrnView view(data.ledger, data.ui, data.formats, data.settings, data.document, true);
        view.resize(1000, 700);
        view.start();
        view.selectRow(kTransactions / 2, false, 0);
        // Created after the resize so that it matches the viewport, and outside the loop so that
        // its allocation is not timed.
        QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        for (auto _ : state) {
            view.viewport()->render(&image);
            benchmark::DoNotOptimize(image.bits());
        }
        state.counters["visibleRows"] = view.visibleRowCount();
    }
    BENCHMARK(BM_RepaintOneScreen)->Unit(benchmark::kMillisecond);
#endif

} // namespace
} // namespace kestrava

int main(int argc, char** argv)
{
#ifdef KESTRAVA_BENCH_GUI
    // Qt picks its platform while QApplication is constructed, so the variable must be set first;
    // a value already in the environment wins. The application object must also exist before a
    // benchmark creates a widget.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
