#include "DemoDatabase.h"

#include "core/AccountTable.h"
#include "core/Database.h"
#include "core/Formats.h"
#include "core/Ledger.h"
#include "core/RecordStore.h"
#include "core/TextUtil.h"
#include "core/TransactionRecord.h"
#include "core/UserInterface.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <random>
#include <string>
#include <vector>

namespace kestrava {

namespace {

constexpr DateValue kDay = 86400;

struct Envelope
{
    const char* name;
    double budget;
};

constexpr std::array<Envelope, 12> kEnvelopes{{
    {"Groceries", 800},
    {"Rent", 1250},
    {"Utilities", 180},
    {"Phone", 60},
    {"Car Fuel", 160},
    {"Car Insurance", 95},
    {"Dining Out", 150},
    {"Clothing", 80},
    {"Medical", 150},
    {"Gifts", 50},
    {"Entertainment", 90},
    {"Household", 120},
}};

constexpr std::array<const char*, 8> kStores{"Fresh Market", "Corner Grocer", "Save-A-Lot", "Farmers Market",
                                             "Green Valley Foods", "City Bakery", "Deli Express", "Wholesale Club"};
constexpr std::array<const char*, 6> kRestaurants{"Luigi's Trattoria", "Golden Dragon", "Taco Town", "The Diner",
                                                  "Sushi Place", "Burger Barn"};

/// Small deterministic random helpers (the standard distributions differ between libraries).
class Dice
{
public:
    explicit Dice(std::uint32_t seed)
        : m_engine(seed)
    {
    }
    int below(int n) { return int(m_engine() % std::uint32_t(n)); }
    double cents(double low, double high)
    {
        const int span = int((high - low) * 100);
        return low + double(below(span + 1)) / 100.0;
    }

private:
    std::mt19937 m_engine;
};

struct Calendar
{
    int year, month, day;
};

Calendar civil(DateValue value)
{
    using namespace std::chrono;
    const year_month_day ymd{sys_days{days{value / kDay}}};
    return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day()))};
}

DateValue dateOf(int year, int month, int day, int hour = 12)
{
    using namespace std::chrono;
    const sys_days d = year_month_day{std::chrono::year{year}, std::chrono::month{unsigned(month)},
                                      std::chrono::day{unsigned(day)}};
    return DateValue(d.time_since_epoch().count() * kDay + hour * 3600);
}

class DemoBuilder
{
public:
    DemoBuilder(Ledger& ledger, RecordStore& store, UserInterface& ui, const DemoOptions& options)
        : m_ledger(ledger)
        , m_db(ledger.database())
        , m_store(store)
        , m_ui(ui)
        , m_options(options)
        , m_dice(options.seed)
    {
    }

    bool build();

private:
    AccountRecord* account(const char* name, AccountType type, double start, bool reconcile, DateValue open);
    bool post(AccountRecord& owner, AccountRecord& source, DateValue date, const std::string& item, double debit,
              double credit, int checkNo = 0, const char* subCat = "");
    bool split(AccountRecord& owner, DateValue date, const std::string& item,
               const std::vector<std::pair<AccountRecord*, double>>& parts);
    bool month(int year, int month, int extra);
    bool randomPurchase(DateValue date);
    bool markRecentUnreconciled();

    Ledger& m_ledger;
    Database& m_db;
    RecordStore& m_store;
    UserInterface& m_ui;
    DemoOptions m_options;
    Dice m_dice;
    DateValue m_first = 0;
    AccountRecord *m_checking = nullptr, *m_savings = nullptr, *m_visa = nullptr, *m_salary = nullptr,
                  *m_interest = nullptr, *m_house = nullptr;
    std::vector<AccountRecord*> m_envelopes;
    int m_checkNo = 1000;
    long long m_made = 0;
};

AccountRecord* DemoBuilder::account(const char* name, AccountType type, double start, bool reconcile,
                                    DateValue open)
{
    AccountRecord* a = m_db.accounts.createAccount(m_ui);
    if (!a)
        return nullptr;
    setField(a->name, name);
    a->type = type;
    a->real_funds = realFundsOf(type);
    a->reconcile = reconcile ? 'Y' : 'N';
    a->start_bal = start;
    a->open_date = open;
    return m_store.writeAccount(*a) ? a : nullptr;
}

bool DemoBuilder::post(AccountRecord& owner, AccountRecord& source, DateValue date, const std::string& item,
                       double debit, double credit, int checkNo, const char* subCat)
{
    TransactionRecord* t = m_ledger.newTransaction();
    if (!t)
        return false;
    const TransactionRecord fresh = *t;
    t->acc = owner.acc_no;
    t->src_acc = source.acc_no;
    t->debit = debit;
    t->credit = credit;
    t->check_no = std::int16_t(checkNo);
    setField(t->item, item);
    setField(t->sub_cat, subCat);
    t->date = date;
    if (!m_ledger.rebalance(owner, *t, fresh, FlagNew | FlagActiveBook))
        return false;
    ++m_made;
    return true;
}

// The accounts are built without reconciling, so everything starts reconciled; then the statement
// accounts are switched to reconciling and the last six weeks become the unreconciled entries.
bool DemoBuilder::markRecentUnreconciled()
{
    for (AccountRecord* a : {m_checking, m_savings, m_visa}) {
        a->reconcile = 'Y';
        if (!m_store.writeAccount(*a))
            return false;
    }
    const DateValue recent = m_options.today - 42 * kDay;
    auto reconciles = [&](int number) {
        return number == m_checking->acc_no || number == m_savings->acc_no || number == m_visa->acc_no;
    };
    for (const auto& record : m_db.transactions.records()) {
        TransactionRecord& t = *record;
        if (t.date < recent || t.isSplitMember() || !(reconciles(t.acc) || reconciles(t.src_acc)))
            continue;
        AccountRecord* owner = m_db.accounts.byNumberStrict(t.acc, AccountTable::Cache::Owner);
        if (owner && !m_ledger.setReconciled(*owner, t, false))
            return false;
    }
    return true;
}

bool DemoBuilder::split(AccountRecord& owner, DateValue date, const std::string& item,
                        const std::vector<std::pair<AccountRecord*, double>>& parts)
{
    double total = 0;
    for (const auto& part : parts)
        total += part.second;
    TransactionRecord* o = m_ledger.newTransaction();
    if (!o)
        return false;
    TransactionRecord fresh = *o;
    o->acc = owner.acc_no;
    o->src_acc = kSplitAccount;
    o->is_split = 1;
    o->debit = Formats::roundToCents(total);
    o->date = date;
    setField(o->item, item);
    if (!m_ledger.rebalance(owner, *o, fresh, FlagNew | FlagActiveBook))
        return false;
    const int ownerNo = o->trn_no;
    for (const auto& [category, amount] : parts) {
        TransactionRecord* m = m_ledger.newTransaction();
        if (!m)
            return false;
        fresh = *m;
        m->acc = owner.acc_no;
        m->src_acc = category->acc_no;
        m->split_owner = ownerNo;
        m->split_acc = owner.acc_no;
        m->debit = amount;
        m->date = date;
        setField(m->item, item);
        if (!m_ledger.rebalance(owner, *m, fresh, FlagNew | FlagActiveBook))
            return false;
        ++m_made;
    }
    ++m_made;
    return true;
}

bool DemoBuilder::randomPurchase(DateValue date)
{
    const int kind = m_dice.below(20);
    AccountRecord& food = *m_envelopes[0];
    if (kind < 8) {
        const char* store = kStores[std::size_t(m_dice.below(int(kStores.size())))];
        // Purchases on the card raise what is owed on it (a credit in the card's own book).
        if (m_dice.below(3) == 0)
            return post(*m_visa, food, date, store, 0, m_dice.cents(15, 60), 0, "Food");
        return post(*m_checking, food, date, store, m_dice.cents(15, 60), 0, 0, "Food");
    }
    if (kind < 10) {
        const char* place = kRestaurants[std::size_t(m_dice.below(int(kRestaurants.size())))];
        return post(*m_visa, *m_envelopes[6], date, place, 0, m_dice.cents(12, 55));
    }
    if (kind < 12)
        return post(*m_checking, *m_envelopes[4], date, "Gas Station", m_dice.cents(25, 50), 0, 0, "Fuel");
    if (kind < 18) {
        const std::size_t e = std::size_t(7 + m_dice.below(5));
        return post(*m_visa, *m_envelopes[e], date, std::string(kEnvelopes[e].name) + " purchase", 0,
                    m_dice.cents(5, 60));
    }
    return split(*m_checking, date, "Pharmacy & Groceries",
                 {{&food, m_dice.cents(20, 90)}, {m_envelopes[8], m_dice.cents(5, 40)}});
}

bool DemoBuilder::month(int year, int mon, int extra)
{
    auto inRange = [&](DateValue d) { return d >= m_first && d <= m_options.today; };
    const DateValue first = dateOf(year, mon, 1, 9);
    if (inRange(first)) {
        for (AccountRecord* envelope : m_envelopes) {
            if (!m_ledger.budgetAllocation(first, *envelope))
                return false;
            ++m_made;
        }
    }
    struct Routine
    {
        int day;
        int what;
    };
    static constexpr Routine routines[] = {{1, 0}, {3, 1}, {5, 2}, {12, 3}, {15, 0}, {18, 4}, {20, 5}, {25, 6},
                                           {28, 7}};
    for (const Routine& r : routines) {
        const DateValue d = dateOf(year, mon, r.day, 10);
        if (!inRange(d))
            continue;
        bool ok = true;
        switch (r.what) {
        case 0:
            ok = post(*m_checking, *m_salary, d, "Acme Corp Payroll", 0, 2450.00, 0, "Salary");
            break;
        case 1:
            ok = post(*m_checking, *m_envelopes[1], d, "Oak Street Apartments", 1250, 0, ++m_checkNo, "Rent");
            break;
        case 2:
            ok = post(*m_checking, *m_envelopes[2], d, "City Power & Water", m_dice.cents(110, 190), 0, ++m_checkNo);
            break;
        case 3:
            ok = post(*m_visa, *m_envelopes[3], d, "Mobile Phone Co", 0, 59.99);
            break;
        case 4:
            ok = post(*m_checking, *m_savings, d, "Transfer to savings", 300, 0);
            break;
        case 5:
            ok = post(*m_checking, *m_visa, d, "Visa payment", m_dice.cents(350, 700), 0);
            break;
        case 6:
            ok = post(*m_checking, *m_envelopes[5], d, "SafeDrive Insurance", 95, 0, ++m_checkNo);
            break;
        case 7:
            ok = post(*m_savings, *m_interest, d, "Interest", 0, m_dice.cents(1, 6));
            break;
        }
        if (!ok)
            return false;
    }
    for (int i = 0; i < extra; ++i) {
        const DateValue d = dateOf(year, mon, 1 + m_dice.below(28), 8 + m_dice.below(10));
        if (inRange(d) && !randomPurchase(d))
            return false;
    }
    return true;
}

bool DemoBuilder::build()
{
    const Calendar end = civil(m_options.today);
    const int years = std::clamp(m_options.years, 1, 60);
    m_first = dateOf(end.year - years, end.month, 1, 0);
    const DateValue open = m_first - 31 * kDay;
    m_checking = account("Checking", 'C', 1850.00, false, open);
    m_savings = account("Savings", 'B', 5200.00, false, open);
    m_visa = account("Visa", 'V', 0, false, open);
    m_salary = account("Salary", 'I', 0, false, open);
    m_interest = account("Interest", 'I', 0, false, open);
    m_house = account("House", 'A', 185000.00, false, open);
    if (!m_checking || !m_savings || !m_visa || !m_salary || !m_interest || !m_house)
        return false;
    setField(m_checking->acc_number, "001-204587");
    setField(m_savings->acc_number, "001-993012");
    m_store.writeAccount(*m_checking);
    m_store.writeAccount(*m_savings);
    for (const Envelope& e : kEnvelopes) {
        AccountRecord* envelope = account(e.name, 'E', 0, false, open);
        if (!envelope)
            return false;
        envelope->budget_amt = e.budget;
        m_store.writeAccount(*envelope);
        m_envelopes.push_back(envelope);
    }
    m_ledger.recalculate(true);

    const int months = years * 12 + 1;
    const long long routine = 21LL * months;
    // A purchase makes 1.2 transactions on average (one in ten is a split with two members).
    const long long extraTotal = std::max(0LL, m_options.transactions - routine) * 5 / 6;
    m_ui.setStatus("Building the demo database...");
    int year = end.year - years, mon = end.month;
    for (int i = 0; i < months; ++i) {
        const long long extra = extraTotal * (i + 1) / months - extraTotal * i / months;
        if (!month(year, mon, int(extra)))
            return false;
        m_ui.setProgress(i + 1, months);
        if (++mon > 12) {
            mon = 1;
            ++year;
        }
    }
    m_ui.setProgress(0, 0);
    m_ui.resetStatus();
    if (!markRecentUnreconciled())
        return false;
    m_ledger.recalculate(true);
    return true;
}

} // namespace

bool buildDemoDatabase(Ledger& ledger, RecordStore& store, UserInterface& ui, const DemoOptions& options)
{
    return DemoBuilder(ledger, store, ui, options).build();
}

} // namespace kestrava
