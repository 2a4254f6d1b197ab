/*
 * Works out budget_avg, the average net amount of an account per period, over a window counted in
 * months or weeks. One pass over the transactions gathers a sum and an earliest date for the
 * accounts asked for, with signs that follow the balance booking; a second loop divides each sum
 * by a number of periods. Accounts are found through arrays indexed by shifted account number, so
 * the pass needs no search per record. The results are left in the account records.
 */
#include "Ledger.h"

#include "AccountTable.h"
#include "Clock.h"
#include "Database.h"
#include "Formats.h"

#include <algorithm>

namespace kestrava {

namespace {

    constexpr std::int64_t kWeek = 604800;
    /// Account numbers start at the lowest special account (ASSET, -3).
    constexpr int kLowestNumber = -3;

    /// Every account of the database by number, the specials included, for one pass over the list.
    class NumberIndex
    {
    public:
        explicit NumberIndex(AccountTable& accounts)
        {
            int highest = 0;
            for (const AccountRecord* a : accounts.all())
                highest = std::max<int>(highest, a->acc_no);
            m_accounts.assign(std::size_t(highest - kLowestNumber + 1), nullptr);
            // The specials first: a stored account of the same number wins, as in the strict lookup.
            put(&accounts.asset());
            put(&accounts.budget());
            put(&accounts.split());
            for (AccountRecord* a : accounts.all())
                put(a);
        }
        AccountRecord* find(int number) const
        {
            // The shift puts number -3 in slot 0 and number 5 in slot 8. Numbers outside the table
            // give null, as do gaps between accounts.
            const int slot = number - kLowestNumber;
            return slot >= 0 && slot < int(m_accounts.size()) ? m_accounts[std::size_t(slot)] : nullptr;
        }

    private:
        void put(AccountRecord* a)
        {
            if (a->acc_no >= kLowestNumber)
                m_accounts[std::size_t(a->acc_no - kLowestNumber)] = a;
        }
        std::vector<AccountRecord*> m_accounts;
    };

    /// What the window holds for one account: the net amount and the earliest activity.
    struct Activity
    {
        double sum = 0;
        // Zero means no activity so far; such an account ends with an average of 0.
        std::int64_t first = 0;
        void lowerFirst(std::int64_t date)
        {
            if (first == 0 || date < first)
                first = date;
        }
    };

} // namespace

double Ledger::budgetAverage(AccountRecord& account, int weeksPerPeriod, int years, bool sinceFirstActivity)
{
    budgetAverages({ &account }, weeksPerPeriod, years, sinceFirstActivity);
    return account.budget_avg;
}

// A weeksPerPeriod of 0 selects months. If an account is listed twice, its later position collects
// the activity and is also written last, so the real figure stands.
void Ledger::budgetAverages(const std::vector<AccountRecord*>& accounts, int weeksPerPeriod, int years,
                            bool sinceFirstActivity)
{
    const bool monthly = weeksPerPeriod == 0;
    const DateValue to = m_db.range.to;
    std::int64_t end = 0;
    std::int64_t start = 0;
    if (monthly) {
        end = std::int64_t(m_formats.monthStart(to, 0)) - 1;
        start = m_formats.monthStart(DateValue(end), 12 * years + 11);
    } else {
        end = to != 0 ? to : m_clock.now();
        start = end - std::int64_t(years + 1) * 52 * kWeek;
    }

    // One walk over the transactions serves every account asked for.
    const NumberIndex index(m_db.accounts);
    int highest = 0;
    for (const AccountRecord* a : accounts)
        highest = std::max<int>(highest, a->acc_no);
    std::vector<int> wanted(std::size_t(highest - kLowestNumber + 1), -1);
    for (std::size_t i = 0; i < accounts.size(); ++i)
        if (accounts[i]->acc_no >= kLowestNumber)
            wanted[std::size_t(accounts[i]->acc_no - kLowestNumber)] = int(i);
    const auto slotOf = [&wanted](int number) {
        const int slot = number - kLowestNumber;
        return slot >= 0 && slot < int(wanted.size()) ? wanted[std::size_t(slot)] : -1;
    };

    std::vector<Activity> activity(accounts.size());
    const auto take = [&](const TransactionRecord& t, int slot, int number) {
        Activity& act = activity[std::size_t(slot)];
        // Budget transactions are not part of the sum, but they do count as activity and can
        // lengthen the time averaged over.
        if (t.acc == kBudgetAccount || t.src_acc == kBudgetAccount) {
            act.lowerFirst(t.date);
            return;
        }
        const int otherNo = t.acc == number ? t.src_acc : t.acc;
        const AccountRecord* other = index.find(otherNo);
        if (!other)
            return;
        act.lowerFirst(t.date);
        // The split owner's record already carries this amount for the account, so adding the
        // member would count it twice.
        if (t.isSplitMember() && t.split_acc == number)
            return;
        const double d = t.debit - t.credit;
        // With a debit of 30 and no credit, the owner gains 30; a source on the same side loses
        // 30, and one on the other side gains 30.
        if (t.src_acc == number && sameSide(*accounts[std::size_t(slot)], *other))
            act.sum -= d;
        else
            act.sum += d;
    };
    for (const auto& record : m_db.transactions.records()) {
        const TransactionRecord& t = *record;
        if (t.date <= start || t.date > end)
            continue;
        const int ownerSlot = slotOf(t.acc);
        if (ownerSlot >= 0)
            take(t, ownerSlot, t.acc);
        const int sourceSlot = slotOf(t.src_acc);
        // A record with the same account on both sides is taken once only.
        if (sourceSlot >= 0 && sourceSlot != ownerSlot)
            take(t, sourceSlot, t.src_acc);
    }

    for (std::size_t i = 0; i < accounts.size(); ++i) {
        const Activity& act = activity[i];
        double divisor = 0;
        if (act.first != 0) {
            if (monthly) {
                if (sinceFirstActivity) {
                    // Counts back until a month start is no later than the first activity, and the
                    // divisor includes the end month: stopping at n = 3 divides by 4. The limit of
                    // 60 keeps the divisor at 61 or less.
                    int n = 1;
                    while (n < 60 && m_formats.monthStart(DateValue(end), n) > act.first)
                        ++n;
                    divisor = n + 1;
                } else {
                    divisor = 12 * (years + 1);
                }
            } else {
                // A started week counts as a week: activity 10 days before the end gives (10 + 7)
                // / 7 = 2 weeks. Whole periods only are kept, so 52 weeks at 4 per period make 13.
                const std::int64_t weeks = sinceFirstActivity ? (end - act.first + kWeek) / kWeek : 52 * (years + 1);
                const std::int64_t periods = weeks / weeksPerPeriod;
                // Less than two weeks of history, or less than one full period, leaves the divisor
                // at 0 and so the average at 0.
                if (!(sinceFirstActivity && weeks < 2) && periods >= 1)
                    divisor = double(periods);
            }
        }
        accounts[i]->budget_avg = divisor > 0 ? act.sum / divisor : 0;
    }
}

} // namespace kestrava
