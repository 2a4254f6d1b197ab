#include "Ledger.h"

#include "AccountTable.h"
#include "Clock.h"
#include "Database.h"
#include "Formats.h"

namespace kestrava {

namespace {

    constexpr std::int64_t kWeek = 604800;

} // namespace

double Ledger::budgetAverage(AccountRecord& account, int weeksPerPeriod, int years, bool sinceFirstActivity)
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

    const int number = account.acc_no;
    double sum = 0;
    std::int64_t first = 0;
    const auto lowerFirst = [&first](std::int64_t date) {
        if (first == 0 || date < first)
            first = date;
    };
    for (const auto& record : m_db.transactions.records()) {
        const TransactionRecord& t = *record;
        if (t.date <= start || t.date > end || (t.acc != number && t.src_acc != number))
            continue;
        if (t.acc == kBudgetAccount || t.src_acc == kBudgetAccount) {
            lowerFirst(t.date);
            continue;
        }
        const int otherNo = t.acc == number ? t.src_acc : t.acc;
        const AccountRecord* other = m_db.accounts.byNumberStrict(otherNo);
        if (!other)
            continue;
        lowerFirst(t.date);
        if (t.isSplitMember() && t.split_acc == number)
            continue;
        const double d = t.debit - t.credit;
        if (t.src_acc == number && sameSide(account, *other))
            sum -= d;
        else
            sum += d;
    }

    double divisor = 0;
    if (first != 0) {
        if (monthly) {
            if (sinceFirstActivity) {
                int n = 1;
                while (n < 60 && m_formats.monthStart(DateValue(end), n) > first)
                    ++n;
                divisor = n + 1;
            } else {
                divisor = 12 * (years + 1);
            }
        } else {
            const std::int64_t weeks = sinceFirstActivity ? (end - first + kWeek) / kWeek : 52 * (years + 1);
            const std::int64_t periods = weeks / weeksPerPeriod;
            if (!(sinceFirstActivity && weeks < 2) && periods >= 1)
                divisor = double(periods);
        }
    }
    account.budget_avg = divisor > 0 ? sum / divisor : 0;
    return account.budget_avg;
}

} // namespace kestrava
