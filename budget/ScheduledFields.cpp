/*
 * Turns a scheduled record into editable texts and values, and back. Account numbers become names
 * on the way out and are looked up by name on the way in. A caller runs the checks before storing,
 * because the store step itself reports nothing. Dates are cut to the start of the day both for
 * the check and for storing, so the day checked is the day stored.
 */
#include "ScheduledFields.h"

#include "core/AccountTable.h"
#include "core/NumberReading.h"
#include "core/ScheduledRecord.h"
#include "core/TextUtil.h"
#include "core/TransactionRules.h"

#include <cstdlib>

namespace kestrava {

namespace {

    constexpr std::int64_t kDay = 86400;

    // Rounds down to a multiple of 86400, for negative values too: 90000 gives 86400, and -1 has
    // the adjusted remainder 86399, which gives -86400.
    DateValue startOfDay(DateValue value)
    {
        const std::int64_t seconds = value;
        return DateValue(seconds - ((seconds % kDay) + kDay) % kDay);
    }

} // namespace

ScheduledFields scheduledFieldsOf(AccountTable& accounts, const ScheduledRecord& record)
{
    ScheduledFields fields;
    fields.account = accounts.nameOf(record.acc);
    fields.source = accounts.nameOf(record.src_acc);
    // A number above 32767 is held as a negative 16-bit value; -25536 shows as 40000 again.
    fields.check_no = std::uint16_t(record.check_no);
    fields.debit = record.debit;
    fields.credit = record.credit;
    fields.unit = record.unit[0] == 'D' ? 'D' : 'M';
    fields.every = record.every;
    fields.item = shownText(record.item);
    fields.sub_cat = shownText(record.sub_cat);
    fields.next_date = record.next_date;
    fields.confirm = record.confirm == 1;
    fields.remaining = record.remaining == -1 ? std::string() : std::to_string(record.remaining);
    return fields;
}

int remainingOf(const std::string& text)
{
    return text.empty() ? -1 : std::atoi(text.c_str());
}

std::string scheduledFieldsProblem(AccountTable& accounts, const ScheduledFields& fields)
{
    if (fields.every < ScheduledFields::kEveryMin || fields.every > ScheduledFields::kEveryMax)
        return wholeNumberMessage(ScheduledFields::kEveryMin, ScheduledFields::kEveryMax);
    // Checked while still 32 bits wide, since storing keeps the low 16: 65537 would become 1.
    if (fields.check_no > std::uint32_t(kLargestCheckNumber))
        return checkNumberMessage();
    const AccountRecord* account = accounts.byName(fields.account);
    const AccountRecord* source = accounts.byName(fields.source);
    if (!account || !source)
        return "You must specify both originating and source accounts";
    const DateValue date = startOfDay(fields.next_date);
    // Date 0 means disabled, so no account range applies to it.
    if (fields.next_date != 0
        && (!TransactionRules::activeOn(date, account) || !TransactionRules::activeOn(date, source)))
        return "Transaction date out of Range for this account";
    if (account == source)
        return "Both owner account, and source account must not be the same";
    return {};
}

void applyScheduledFields(AccountTable& accounts, const ScheduledFields& fields, ScheduledRecord& record)
{
    // A name that finds no account leaves the old number in place.
    if (const AccountRecord* account = accounts.byName(fields.account))
        record.acc = account->acc_no;
    if (const AccountRecord* source = accounts.byName(fields.source))
        record.src_acc = source->acc_no;
    record.check_no = std::int16_t(std::uint16_t(fields.check_no));
    record.credit = fields.credit;
    record.debit = fields.debit;
    record.unit[0] = fields.unit;
    record.unit[1] = '\0';
    record.every = std::int16_t(fields.every);
    record.confirm = fields.confirm ? 1 : 0;
    storeShownText(record.sub_cat, fields.sub_cat);
    storeShownText(record.item, fields.item);
    record.next_date = startOfDay(fields.next_date);
    record.remaining = std::int16_t(remainingOf(fields.remaining));
    // Comes after the date is stored, which would otherwise put a date back on a disabled record.
    if (record.remaining == 0)
        record.next_date = 0;
}

} // namespace kestrava
