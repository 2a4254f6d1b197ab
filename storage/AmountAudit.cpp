/*
 * Collects a line of text for each stored amount that fails isHoldableAmount. The note() overloads
 * name the record an amount belongs to and pass its two amounts to check(), which adds to
 * m_problems on failure. openWarning() condenses that list into one message, so it covers only the
 * records noted before it is called.
 */
#include "AmountAudit.h"

#include "core/AccountRecord.h"
#include "core/AmountReading.h"
#include "core/ScheduledRecord.h"
#include "core/TextUtil.h"
#include "core/TransactionRecord.h"

#include <cmath>
#include <cstdio>

namespace kestrava {

namespace {

    // NaN and the infinities are told apart first, so the last branch sees finite values only:
    // 1e308 gives "1e+308, outside the currency range".
    std::string valueText(double value)
    {
        if (std::isnan(value))
            return "not a number";
        if (std::isinf(value))
            return value < 0 ? "-infinite" : "infinite";
        char text[64];
        std::snprintf(text, sizeof text, "%.6g, outside the currency range", value);
        return text;
    }

} // namespace

void AmountAudit::check(double value, const std::string& owner, const char* field)
{
    if (!isHoldableAmount(value))
        m_problems.push_back(owner + " has a " + field + " that is " + valueText(value));
}

void AmountAudit::note(const TransactionRecord& t)
{
    // Named only when something is wrong: an open shows every record of a large file to the audit.
    if (isHoldableAmount(t.debit) && isHoldableAmount(t.credit))
        return;
    const std::string owner = "transaction " + std::to_string(t.trn_no) + " (" + std::string(fieldText(t.item)) + ")";
    check(t.debit, owner, "debit");
    check(t.credit, owner, "credit");
}

void AmountAudit::note(const AccountRecord& account)
{
    if (isHoldableAmount(account.start_bal) && isHoldableAmount(account.budget_amt))
        return;
    const std::string owner = "account '" + std::string(fieldText(account.name)) + "'";
    check(account.start_bal, owner, "starting balance");
    check(account.budget_amt, owner, "budget amount");
}

// The index counts from zero and the text from one, so index 0 is reported as "scheduled
// transaction 1".
void AmountAudit::note(const ScheduledRecord& record, int index)
{
    const std::string owner
        = "scheduled transaction " + std::to_string(index + 1) + " (" + std::string(fieldText(record.item)) + ")";
    check(record.debit, owner, "debit");
    check(record.credit, owner, "credit");
}

// The count is of amounts, not records: a transaction with both debit and credit unusable adds
// two. front() needs the empty check before it.
std::string AmountAudit::openWarning() const
{
    if (m_problems.empty())
        return {};
    return "WARNING: " + std::to_string(m_problems.size())
        + " amounts in this database are not numbers the program can use, for example:\n" + m_problems.front()
        + "\nCorrect them before relying on the balances; kestrava-cli check lists them all.";
}

} // namespace kestrava
