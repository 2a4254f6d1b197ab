/*
 * Fills a ledger with a made-up household: its accounts, then month by month up to the chosen end
 * date the envelope allocations, routine bills and everyday purchases. For each month the
 * allocations go in first, then a list of dated events is planned, given amounts and posted
 * through the ledger in date order. Beside the ledger the builder keeps its own running figures in
 * cents, and the later card payments, savings transfers, interest and envelope spending are worked
 * out from them. An entry that changes one side without the other therefore makes every following
 * amount drift.
 */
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

    // Date values count seconds, so one day is 86400 of them.
    constexpr DateValue kDay = 86400;

    struct Envelope
    {
        const char* name;
        // Whole currency units a month, not cents: 800 here becomes 80000 once centsOf has
        // converted it.
        double budget;
    };

    // The order is fixed: the position of an entry is its envelope number in the enum below, in
    // kPurchaseWeight, in m_envelopes and in m_inEnvelope. An envelope added or moved here has to
    // be added or moved in those as well.
    constexpr std::array<Envelope, 12> kEnvelopes { {
        { "Groceries", 800 },
        { "Rent", 1250 },
        { "Utilities", 180 },
        { "Phone", 60 },
        { "Car Fuel", 160 },
        { "Car Insurance", 95 },
        { "Dining Out", 150 },
        { "Clothing", 80 },
        { "Medical", 150 },
        { "Gifts", 50 },
        { "Entertainment", 90 },
        { "Household", 120 },
    } };

    constexpr std::array<const char*, 8> kStores { "Fresh Market",   "Corner Grocer",      "Save-A-Lot",
                                                   "Farmers Market", "Green Valley Foods", "City Bakery",
                                                   "Deli Express",   "Wholesale Club" };
    constexpr std::array<const char*, 6> kRestaurants { "Luigi's Trattoria", "Golden Dragon", "Taco Town",
                                                        "The Diner",         "Sushi Place",   "Burger Barn" };

    /// Small deterministic random helpers (the standard distributions differ between libraries).
    class Dice
    {
    public:
        explicit Dice(std::uint32_t seed)
            : m_engine(seed)
        {
        }
        // Gives 0 to n - 1. n must be above zero, because it is the divisor of the remainder.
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

    // The whole division drops the time of day, so each moment of a day gives the same calendar
    // date. No time zone is applied, which matches dateOf.
    Calendar civil(DateValue value)
    {
        using namespace std::chrono;
        const year_month_day ymd { sys_days { days { value / kDay } } };
        return { int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())) };
    }

    // Days since 1970 times kDay plus the hour in seconds: 2 January 1970 at hour 9 gives 86400 +
    // 32400 = 118800. The callers pass days 1 to 28 only, which exist in every month, so no month
    // needs a length check.
    DateValue dateOf(int year, int month, int day, int hour = 12)
    {
        using namespace std::chrono;
        const sys_days d = year_month_day { std::chrono::year { year }, std::chrono::month { unsigned(month) },
                                            std::chrono::day { unsigned(day) } };
        return DateValue(d.time_since_epoch().count() * kDay + hour * 3600);
    }

    /// Amounts are planned in whole cents, as the ledger keeps them, so that the card payment and the
    /// savings transfer come out exact.
    using Cents = long long;

    // Rounds to the nearest cent, halves away from zero. The cast alone would cut off: 0.29 * 100
    // comes out just under 29 in binary floating point and would turn into 28 cents.
    Cents centsOf(double amount)
    {
        return Cents(amount * 100 + (amount < 0 ? -0.5 : 0.5));
    }

    double money(Cents cents)
    {
        return double(cents) / 100.0;
    }

    // Envelope indexes.
    enum : int
    {
        // These numbers index kEnvelopes and the arrays parallel to it. The order also carries
        // meaning in plan, where everything from Clothing on except Medical is bought by card.
        Groceries,
        Rent,
        Utilities,
        Phone,
        CarFuel,
        CarInsurance,
        DiningOut,
        Clothing,
        Medical,
        Gifts,
        Entertainment,
        Household
    };

    /// How often each envelope is spent from, compared with the others.
    constexpr std::array<int, 12> kPurchaseWeight { 30, 0, 0, 0, 10, 0, 10, 4, 4, 3, 6, 8 };

    /// One planned entry of a month; entered in date order so that the running figures are those the
    /// account books will show.
    struct Event
    {
        enum Kind
        {
            Payroll,
            Check,
            Card,
            Purchase,
            Split,
            CardPayment,
            Savings,
            Interest
        };
        DateValue date = 0;
        Kind kind = Purchase;
        int envelope = 0;
        // Filled by planAmounts for purchases and splits only. For the other kinds it stays 0, and
        // enter works out the amount at the moment of posting.
        Cents cents = 0;
        // Read only for groceries and the envelopes without a case of their own in enter; fuel and
        // restaurants have a fixed way of paying there.
        bool byCard = false;
        Cents medicalCents = 0; // the pharmacy part of a split
        // Points to a string literal, so copying an event is cheap and nothing has to be freed. It
        // stays empty for purchases, whose text enter chooses.
        const char* item = "";
    };

    /// The monthly routine: day of the month and what happens.
    struct Routine
    {
        int day;
        Event::Kind kind;
        int envelope;
        const char* item;
    };

    // Every entry is dated at hour 10 of its day. The two entries of day 28 therefore tie, and
    // their order here decides that interest is figured after the transfer to savings. The
    // envelope number matters only for the Check and Card kinds; the 0 of the others is a filler.
    constexpr Routine kRoutine[] = {
        { 1, Event::Payroll, 0, "Acme Corp Payroll" },
        { 3, Event::Check, Rent, "Oak Street Apartments" },
        { 5, Event::Check, Utilities, "City Power & Water" },
        { 12, Event::Card, Phone, "Mobile Phone Co" },
        { 15, Event::Payroll, 0, "Acme Corp Payroll" },
        { 20, Event::Check, CarInsurance, "SafeDrive Insurance" },
        { 22, Event::CardPayment, 0, "Visa payment" },
        { 28, Event::Savings, 0, "Transfer to savings" },
        { 28, Event::Interest, 0, "Interest" },
    };

    // Paid twice a month, so 3750.00 comes in against envelope budgets of 3185.00 altogether. The
    // difference is what lets savings grow over the years.
    constexpr Cents kPaycheck = 187500;
    /// What stays in checking after the monthly transfer to (or from) savings.
    constexpr Cents kCheckingCushion = 200000;

    // Good for one build: the running figures, the check number and the envelope list all start
    // from their initial values and are never reset.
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
        bool post(AccountRecord& owner, AccountRecord& source, DateValue date, const std::string& item, Cents debit,
                  Cents credit, int checkNo = 0, const char* subCat = "");
        bool split(AccountRecord& owner, DateValue date, const std::string& item,
                   const std::vector<std::pair<AccountRecord*, Cents>>& parts);
        // Both ends count. m_options.today is compared with its time of day, so a 10 o'clock entry
        // on the last day is left out when that value lies earlier in the day. m_first has to be
        // set before the first call.
        bool inRange(DateValue d) const { return d >= m_first && d <= m_options.today; }
        // Hour 9 puts the allocation ahead of all spending of the month, which starts at hour 10,
        // so an envelope is filled before it is drawn on.
        DateValue allocationDate(int year, int mon) const { return dateOf(year, mon, 1, 9); }
        long long routineCount(int year, int mon) const;
        std::vector<Event> plan(int year, int mon, long long records);
        void planAmounts(std::vector<Event>& events);
        bool enter(const Event& e);
        bool month(int year, int mon, long long records);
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
        // Raised before use, so the first check is 1001. With three checks a month and at most 721
        // months it stays at or below 3163, which fits the 16-bit field post stores it in.
        int m_checkNo = 1000;
        long long m_made = 0;
        // The running figures of the household.
        Cents m_inChecking = 0, m_inSavings = 0, m_owedOnCard = 0;
        // What each envelope holds by the builder's own count. It may fall below zero, since
        // planAmounts can spend up to 105 percent of the contents.
        std::array<Cents, 12> m_inEnvelope {};
    };

    // Returns null when no record can be created or the write fails, and build gives up on either.
    // Fields that a caller sets on the returned record afterwards need another writeAccount.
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

    // Enters one plain transaction in the book of owner, with source as the other side. Callers
    // give exactly one of debit and credit a value above zero: a bill from checking is a debit,
    // while a paycheck, or a purchase on the card, is a credit.
    bool DemoBuilder::post(AccountRecord& owner, AccountRecord& source, DateValue date, const std::string& item,
                           Cents debit, Cents credit, int checkNo, const char* subCat)
    {
        TransactionRecord* t = m_ledger.newTransaction();
        if (!t)
            return false;
        // Has to be copied before the first field is set, because rebalance receives the untouched
        // record together with the filled one.
        const TransactionRecord fresh = *t;
        t->acc = owner.acc_no;
        t->src_acc = source.acc_no;
        t->debit = money(debit);
        t->credit = money(credit);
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
        for (AccountRecord* a : { m_checking, m_savings, m_visa }) {
            a->reconcile = 'Y';
            if (!m_store.writeAccount(*a))
                return false;
        }
        // Six weeks of 7 days, counted back from the time of day in today.
        const DateValue recent = m_options.today - 42 * kDay;
        auto reconciles = [&](int number) {
            return number == m_checking->acc_no || number == m_savings->acc_no || number == m_visa->acc_no;
        };
        for (const auto& record : m_db.transactions.records()) {
            TransactionRecord& t = *record;
            // Split members are passed over here, while the split owner, whose account is
            // checking, goes through. Either side is enough to qualify, so an entry is taken even
            // if only its source account reconciles.
            if (t.date < recent || t.isSplitMember() || !(reconciles(t.acc) || reconciles(t.src_acc)))
                continue;
            AccountRecord* owner = m_db.accounts.byNumberStrict(t.acc, AccountTable::Cache::Owner);
            if (owner && !m_ledger.setReconciled(*owner, t, false))
                return false;
        }
        return true;
    }

    // Enters one owner record for the total and one member for each part: parts of 4000 and 1500
    // cents give an owner of 55.00 and members of 40.00 and 15.00. With two parts that makes the
    // three records that plan subtracts for a split.
    bool DemoBuilder::split(AccountRecord& owner, DateValue date, const std::string& item,
                            const std::vector<std::pair<AccountRecord*, Cents>>& parts)
    {
        Cents total = 0;
        for (const auto& part : parts)
            total += part.second;
        TransactionRecord* o = m_ledger.newTransaction();
        if (!o)
            return false;
        TransactionRecord fresh = *o;
        o->acc = owner.acc_no;
        // The owner has no single category, so this marker stands in the place of a source
        // account; the real categories are in the members.
        o->src_acc = kSplitAccount;
        o->is_split = 1;
        o->debit = money(total);
        o->date = date;
        setField(o->item, item);
        if (!m_ledger.rebalance(owner, *o, fresh, FlagNew | FlagActiveBook))
            return false;
        // The members refer to the owner by this number, which is why the owner is entered before
        // them.
        const int ownerNo = o->trn_no;
        for (const auto& [category, amount] : parts) {
            TransactionRecord* m = m_ledger.newTransaction();
            if (!m)
                return false;
            // Taken again for each member, since rebalance needs the blank state of this record
            // and not that of the owner.
            fresh = *m;
            m->acc = owner.acc_no;
            m->src_acc = category->acc_no;
            m->split_owner = ownerNo;
            m->split_acc = owner.acc_no;
            m->debit = money(amount);
            m->date = date;
            setField(m->item, item);
            if (!m_ledger.rebalance(owner, *m, fresh, FlagNew | FlagActiveBook))
                return false;
            ++m_made;
        }
        ++m_made;
        return true;
    }

    // Must count what month and plan will enter without being asked for extras, or the total
    // misses the requested number. A full month gives 12 allocations, 9 routine entries and 8
    // purchases, so 29. The envelopes have to exist already, because the allocations are counted
    // from m_envelopes.
    long long DemoBuilder::routineCount(int year, int mon) const
    {
        long long count = inRange(allocationDate(year, mon)) ? static_cast<long long>(m_envelopes.size()) : 0;
        for (const Routine& r : kRoutine)
            count += inRange(dateOf(year, mon, r.day, 10)) ? 1 : 0;
        // One purchase from every envelope that is spent from day by day.
        for (int weight : kPurchaseWeight)
            count += weight > 0 ? 1 : 0;
        return count;
    }

    /// The month's routine and `records` more transactions of everyday spending (a split counts for
    /// its owner and two members), in date order.
    std::vector<Event> DemoBuilder::plan(int year, int mon, long long records)
    {
        std::vector<Event> events;
        for (const Routine& r : kRoutine) {
            Event e;
            e.date = dateOf(year, mon, r.day, 10);
            e.kind = r.kind;
            e.envelope = r.envelope;
            e.item = r.item;
            // Routine entries past the end date are dropped, whereas purchases are moved back to
            // it. That is why routineCount tests the dates of the former and counts the latter in
            // any case.
            if (inRange(e.date))
                events.push_back(e);
        }
        int weightTotal = 0;
        for (int w : kPurchaseWeight)
            weightTotal += w;
        const auto purchase = [&](int envelope) {
            Event e;
            e.date = std::min(dateOf(year, mon, 1 + m_dice.below(28), 10 + m_dice.below(9)), m_options.today);
            e.envelope = envelope;
            // Restaurants and most small shopping go on the card, fuel and two thirds of the food not.
            e.byCard = envelope == DiningOut || (envelope >= Clothing && envelope != Medical)
                || (envelope == Groceries && m_dice.below(3) == 0);
            events.push_back(e);
        };
        // Gives every envelope with a weight at least one purchase, so its monthly allocation has
        // somewhere to go. These are not taken off records, as routineCount has already counted
        // them.
        for (std::size_t envelope = 0; envelope < kPurchaseWeight.size(); ++envelope)
            if (kPurchaseWeight[envelope] > 0)
                purchase(int(envelope));
        while (records > 0) {
            // The test for 3 keeps records from going below zero; with 1 or 2 left only single
            // purchases are made.
            if (records >= 3 && m_dice.below(10) == 0) {
                Event e;
                e.date = std::min(dateOf(year, mon, 1 + m_dice.below(28), 10 + m_dice.below(9)), m_options.today);
                e.kind = Event::Split;
                e.envelope = Groceries;
                e.item = "Pharmacy & Groceries";
                events.push_back(e);
                records -= 3;
                continue;
            }
            int pick = m_dice.below(weightTotal);
            int envelope = 0;
            // Walks the weights until the pick falls inside one. With a total of 75, a pick of 42
            // loses 30 for Groceries and 10 for CarFuel, and the remaining 2 lands in DiningOut. A
            // weight of 0 can never hold the pick, and a pick below the total always stops inside
            // the array.
            while (pick >= kPurchaseWeight[std::size_t(envelope)])
                pick -= kPurchaseWeight[std::size_t(envelope++)];
            purchase(envelope);
            records -= 1;
        }
        // The sort must be stable: savings and interest carry the same date and have to stay in
        // routine order.
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.date < b.date; });
        return events;
    }

    /// Spreads what each envelope holds over its purchases of the month: most of it is spent, a little
    /// more or less than what is there, so that the envelopes hover around zero as in a kept budget.
    void DemoBuilder::planAmounts(std::vector<Event>& events)
    {
        // Holds pointers into events, so the vector must not grow or be reordered until the
        // amounts are written. The weights list of an envelope runs parallel to its shares.
        std::array<std::vector<Cents*>, 12> shares;
        std::array<std::vector<int>, 12> weights;
        for (Event& e : events) {
            if (e.kind == Event::Purchase || e.kind == Event::Split) {
                shares[std::size_t(e.envelope)].push_back(&e.cents);
                weights[std::size_t(e.envelope)].push_back(50 + m_dice.below(101));
            }
            if (e.kind == Event::Split) {
                // A split draws on two envelopes. Its pharmacy part competes with the month's
                // other Medical purchases at about half their weight.
                shares[Medical].push_back(&e.medicalCents);
                weights[Medical].push_back(25 + m_dice.below(51));
            }
        }
        for (std::size_t envelope = 0; envelope < shares.size(); ++envelope) {
            // Envelopes paid only by routine entries have no shares. Skipping them also keeps
            // weightSum above zero for the division below.
            if (shares[envelope].empty())
                continue;
            const Cents available = std::max<Cents>(m_inEnvelope[envelope], 0);
            // Between 85 and 105 percent of the contents. An overdrawn envelope counts as empty,
            // so its target is 0 and each of its purchases costs one cent.
            const Cents target = available * (85 + m_dice.below(21)) / 100;
            long long weightSum = 0;
            for (int w : weights[envelope])
                weightSum += w;
            Cents given = 0;
            for (std::size_t i = 0; i < shares[envelope].size(); ++i) {
                // The last share takes what is left, so cents lost in the divisions are not lost
                // from the target. A target of 9000 with weights 50, 100 and 75 gives 2000, 4000
                // and the remaining 3000.
                Cents share
                    = i + 1 == shares[envelope].size() ? target - given : target * weights[envelope][i] / weightSum;
                // Keeps every entry above zero, even if the shares then add up to slightly more
                // than a very small target.
                share = std::max<Cents>(share, 1);
                *shares[envelope][i] = share;
                given += share;
            }
        }
    }

    // Works out the amount where the event has none, updates the running figures and posts the
    // entry. Events must arrive in date order, since the card payment, transfer and interest
    // depend on everything entered before them.
    bool DemoBuilder::enter(const Event& e)
    {
        AccountRecord& envelope = *m_envelopes[std::size_t(e.envelope)];
        Cents& inEnvelope = m_inEnvelope[std::size_t(e.envelope)];
        switch (e.kind) {
        case Event::Payroll:
            m_inChecking += kPaycheck;
            return post(*m_checking, *m_salary, e.date, e.item, 0, kPaycheck, 0, "Salary");
        case Event::Check: {
            // Rent and insurance are fixed; the utility bill uses most of its envelope.
            const Cents bill = e.envelope == Utilities
                ? std::max<Cents>(inEnvelope * (85 + m_dice.below(16)) / 100, 100)
                : centsOf(kEnvelopes[std::size_t(e.envelope)].budget);
            m_inChecking -= bill;
            inEnvelope -= bill;
            return post(*m_checking, envelope, e.date, e.item, bill, 0, ++m_checkNo, e.envelope == Rent ? "Rent" : "");
        }
        case Event::Card:
            // The phone bill is 59.99 against a budget of 60.00, so that envelope gains one cent a
            // month.
            m_owedOnCard += 5999;
            inEnvelope -= 5999;
            return post(*m_visa, envelope, e.date, e.item, 0, 5999);
        case Event::CardPayment: {
            // The whole balance is paid every month.
            const Cents owed = std::max<Cents>(m_owedOnCard, 1);
            // Leaves nothing owed; card purchases after this day wait for the payment of the next
            // month.
            m_owedOnCard -= owed;
            m_inChecking -= owed;
            return post(*m_checking, *m_visa, e.date, e.item, owed, 0);
        }
        case Event::Savings: {
            // What is above the cushion goes to savings; a shortfall comes back from it.
            Cents move = m_inChecking - kCheckingCushion;
            // An excess is cut to whole units: 2435.67 in checking is 435.67 over the cushion and
            // moves 435.00, with 1.00 as the least. A shortfall is taken to the cent, but never
            // more than savings hold.
            move = move >= 0 ? std::max<Cents>(move / 100 * 100, 100) : std::max(move, -m_inSavings);
            // Reached when checking is short and savings are empty; a small transfer goes in so
            // that no entry has a zero amount.
            if (move == 0)
                move = 100;
            m_inChecking -= move;
            m_inSavings += move;
            // The sign decides the side: money coming back is a credit to checking, with the
            // amount made positive.
            return move > 0 ? post(*m_checking, *m_savings, e.date, e.item, move, 0)
                            : post(*m_checking, *m_savings, e.date, "Transfer from savings", 0, -move);
        }
        case Event::Interest: {
            // A five-hundredth of the savings, or 0.2 percent a month: 5200.00 earns 10.40.
            // Fractions of a cent are dropped.
            const Cents interest = std::max<Cents>(m_inSavings / 500, 1);
            m_inSavings += interest;
            return post(*m_savings, *m_interest, e.date, e.item, 0, interest);
        }
        case Event::Split: {
            m_inChecking -= e.cents + e.medicalCents;
            inEnvelope -= e.cents;
            m_inEnvelope[Medical] -= e.medicalCents;
            return split(*m_checking, e.date, e.item,
                         { { &envelope, e.cents }, { m_envelopes[Medical], e.medicalCents } });
        }
        case Event::Purchase:
            break;
        }
        // Only purchases get this far; every other kind has returned inside the switch.
        inEnvelope -= e.cents;
        const std::size_t pick = std::size_t(m_dice.below(8));
        switch (e.envelope) {
        case Groceries:
            if (e.byCard) {
                m_owedOnCard += e.cents;
                return post(*m_visa, envelope, e.date, kStores[pick], 0, e.cents, 0, "Food");
            }
            m_inChecking -= e.cents;
            return post(*m_checking, envelope, e.date, kStores[pick], e.cents, 0, 0, "Food");
        case CarFuel:
            m_inChecking -= e.cents;
            return post(*m_checking, envelope, e.date, "Gas Station", e.cents, 0, 0, "Fuel");
        case DiningOut:
            m_owedOnCard += e.cents;
            // There are 6 restaurants for 8 picks, so 6 and 7 wrap round and the first two come up
            // twice as often.
            return post(*m_visa, envelope, e.date, kRestaurants[pick % kRestaurants.size()], 0, e.cents);
        default:
            break;
        }
        const std::string item = std::string(kEnvelopes[std::size_t(e.envelope)].name) + " purchase";
        if (e.byCard) {
            m_owedOnCard += e.cents;
            return post(*m_visa, envelope, e.date, item, 0, e.cents);
        }
        m_inChecking -= e.cents;
        return post(*m_checking, envelope, e.date, item, e.cents, 0);
    }

    // The order matters: planAmounts divides what the envelopes hold, so the allocations have to
    // be added to m_inEnvelope first.
    bool DemoBuilder::month(int year, int mon, long long records)
    {
        if (inRange(allocationDate(year, mon))) {
            for (std::size_t i = 0; i < m_envelopes.size(); ++i) {
                if (!m_ledger.budgetAllocation(allocationDate(year, mon), *m_envelopes[i]))
                    return false;
                // Repeats the ledger's allocation in the builder's own figures, from the same
                // budget field.
                m_inEnvelope[i] += centsOf(m_envelopes[i]->budget_amt);
                ++m_made;
            }
        }
        std::vector<Event> events = plan(year, mon, records);
        planAmounts(events);
        for (const Event& e : events)
            if (!enter(e))
                return false;
        return true;
    }

    bool DemoBuilder::build()
    {
        const Calendar end = civil(m_options.today);
        // At least one year and at most 60, whatever was asked for.
        const int years = std::clamp(m_options.years, 1, 60);
        // Midnight on the first of the end month, so many years back. The first allocation, at
        // hour 9 of that day, is therefore in range.
        m_first = dateOf(end.year - years, end.month, 1, 0);
        // Opens the accounts a month before the first entry, so no transaction is older than its
        // account.
        const DateValue open = m_first - 31 * kDay;
        m_checking = account("Checking", 'C', 1850.00, false, open);
        m_savings = account("Savings", 'B', 5200.00, false, open);
        m_visa = account("Visa", 'V', 0, false, open);
        m_salary = account("Salary", 'I', 0, false, open);
        m_interest = account("Interest", 'I', 0, false, open);
        m_house = account("House", 'A', 185000.00, false, open);
        if (!m_checking || !m_savings || !m_visa || !m_salary || !m_interest || !m_house)
            return false;
        // The running figures must start from the opening balances, or the first transfer would be
        // worked out from an empty checking account.
        m_inChecking = centsOf(m_checking->start_bal);
        m_inSavings = centsOf(m_savings->start_bal);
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
            // Appended in the order of kEnvelopes, which makes the enum values valid indexes here.
            m_envelopes.push_back(envelope);
        }
        m_ledger.recalculate(true);

        // The extra month is the end month itself: two years up to a June cover 25 months, from
        // June to June.
        const int months = years * 12 + 1;
        const int firstYear = end.year - years;
        // Counts months from zero and carries into the year. Starting in June, i = 7 gives (5 + 7)
        // / 12 = 1 year on and month 12 % 12 + 1 = 1, the next January.
        auto monthAt = [&](int i) {
            return std::pair { firstYear + (end.month - 1 + i) / 12, (end.month - 1 + i) % 12 + 1 };
        };
        long long routine = 0;
        for (int i = 0; i < months; ++i)
            routine += routineCount(monthAt(i).first, monthAt(i).second);
        // Everyday spending fills up to the number asked for (the routine is there whatever the number).
        const long long extraTotal = std::max(0LL, m_options.transactions - routine);
        m_ui.setStatus("Building the demo database...");
        for (int i = 0; i < months; ++i) {
            // The difference of two running totals spreads the remainder and adds up to exactly
            // extraTotal. For 100 over 13 months the first gets 7 and the second 15 - 7 = 8.
            const long long extra = extraTotal * (i + 1) / months - extraTotal * i / months;
            if (!month(monthAt(i).first, monthAt(i).second, extra))
                return false;
            m_ui.setProgress(i + 1, months);
        }
        m_ui.setProgress(0, 0);
        m_ui.resetStatus();
        if (!markRecentUnreconciled())
            return false;
        // Comes last, because the entries and their reconciled state have changed since the first
        // call.
        m_ledger.recalculate(true);
        return true;
    }

} // namespace

bool buildDemoDatabase(Ledger& ledger, RecordStore& store, UserInterface& ui, const DemoOptions& options)
{
    return DemoBuilder(ledger, store, ui, options).build();
}

} // namespace kestrava
