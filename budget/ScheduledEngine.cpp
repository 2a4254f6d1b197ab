/*
 * Turns scheduled records that have come due into transactions. runDueScheduled() walks the table
 * and repeats each record while isScheduledDue() holds, letting the user alter or skip an
 * occurrence where confirmation is wanted. executeScheduled() wraps createOccurrence() in a file
 * batch and takes the memory changes back when it fails. Each success moves next_date on or sets
 * it to 0, which marks a finished record.
 */
#include "ScheduledEngine.h"

#include "core/DateCalendar.h"
#include "core/TextUtil.h"
#include "core/TransactionConfirmer.h"
#include "core/TransactionRules.h"
#include "core/UserInterface.h"
#include "storage/DatabaseSession.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace kestrava {

namespace {

    // Where createOccurrence() ends the record's item text, leaving at most 55 characters ahead of
    // the "  (A)" mark.
    constexpr int kItemCut = 55;

    // The lower bound is 1 because a next_date of 0 would read as a finished schedule.
    DateValue clampDate(std::int64_t seconds)
    {
        return DateValue(std::clamp<std::int64_t>(seconds, 1, kLatestDate));
    }

    // The format must hold exactly one %s. A longer result is cut to 255 characters.
    std::string fixedText(const char* format, const std::string& value)
    {
        char text[256];
        std::snprintf(text, sizeof text, format, value.c_str());
        return text;
    }

} // namespace

ScheduledEngine::ScheduledEngine(DatabaseSession& session)
    : m_session(session)
{
}

ScheduledRecord* ScheduledEngine::newScheduledRecord()
{
    ScheduleTable& table = m_session.schedule();
    if (table.full()) {
        m_session.ui().showMessage("Exceeded maximum scheduled Transactions.");
        return nullptr;
    }
    ScheduledRecord blank;
    // -1 means no limit on the number of occurrences; createOccurrence() does not count it down.
    blank.remaining = -1;
    blank.unit[0] = 'M';
    blank.every = 1;
    const Formats& formats = m_session.formats();
    blank.next_date = formats.monthStart(formats.localNow(), 0);
    ScheduledRecord* record = table.add(blank);
    if (!record)
        m_session.ui().showMessage("Out of memory creating scheduled transactions.");
    return record;
}

bool ScheduledEngine::isScheduledDue(const ScheduledRecord& record) const
{
    return record.next_date != 0 && m_session.formats().localNow() >= record.next_date;
}

// Counts records, not occurrences: one that is three months behind still counts once.
int ScheduledEngine::countDueScheduled() const
{
    const ScheduleTable& table = m_session.schedule();
    int due = 0;
    for (int i = 0; i < table.count(); ++i)
        due += isScheduledDue(table.at(i)) ? 1 : 0;
    return due;
}

void ScheduledEngine::stepNextDate(ScheduledRecord& record)
{
    // A step of 0 or less would leave the date standing or move it back, so it becomes 1 and is
    // kept that way in the record.
    if (record.every <= 0)
        record.every = 1;
    if (record.unit[0] == 'M') {
        const CivilDateTime at = calendar::fromSeconds(record.next_date);
        // Months are shifted to count from 0 for the division: November plus 3 is 14, so 13 / 12
        // adds one year and 13 % 12 + 1 gives month 2.
        int month = at.month + record.every;
        const int year = at.year + (month - 1) / 12;
        month = (month - 1) % 12 + 1;
        // A day the month does not have rolls over into the next month.
        record.next_date = clampDate(calendar::secondsFromDate(year, month, at.day));
    } else {
        // Widened before multiplying: 30000 days are 2592000000 seconds, more than a 32-bit int
        // holds.
        record.next_date = clampDate(std::int64_t(record.next_date) + std::int64_t(record.every) * 86400);
    }
}

bool ScheduledEngine::executeScheduled(ScheduledRecord& record)
{
    // The occurrence's transaction and the record's step are one change of the files: a failure
    // or a crash between them leaves neither, and the occurrence stays due.
    DatabaseFiles& files = m_session.files();
    const int listed = m_session.db().transactions.size();
    // Taken before createOccurrence(), which cuts the item, raises the check number and steps the
    // date; a failure puts all of that back.
    const ScheduledRecord before = record;
    if (!files.beginBatch())
        return false;
    if (createOccurrence(record) && files.endBatch(true))
        return true;
    files.endBatch(false);
    record = before;
    // The size is compared because createOccurrence() may already have removed its transaction
    // when an account was not valid.
    if (m_session.db().transactions.size() > listed)
        m_session.ledger().dropNewSince(listed);
    return false;
}

bool ScheduledEngine::createOccurrence(ScheduledRecord& record)
{
    Ledger& ledger = m_session.ledger();
    AccountTable& accounts = m_session.db().accounts;
    UserInterface& ui = m_session.ui();

    TransactionRecord* t = ledger.newTransaction();
    if (!t)
        return false;
    // The state before any field is filled, which rebalance() receives as the old side of the
    // change.
    const TransactionRecord previous = *t;
    t->date = record.next_date;
    record.item[kItemCut] = '\0';
    const std::string item = shownText(record.item) + "  (A)";
    setField(t->item, item);
    t->acc = record.acc;
    t->src_acc = record.src_acc;
    std::memcpy(t->sub_cat, record.sub_cat, sizeof t->sub_cat);
    // The copy takes the field's full size and may bring no terminator, so one is set.
    t->sub_cat[sizeof t->sub_cat - 1] = '\0';

    AccountRecord* source = accounts.byNumberStrict(t->src_acc, AccountTable::Cache::Source);
    AccountRecord* owner = accounts.byNumberStrict(t->acc, AccountTable::Cache::Owner);
    if (!source || !TransactionRules::activeOn(t->date, source) || !owner
        || !TransactionRules::activeOn(t->date, owner)) {
        ui.showMessage("Scheduled Transaction Failed, Account not valid");
        m_session.db().transactions.removeLast();
        return false;
    }
    t->check_no = record.check_no;
    t->debit = record.debit;
    t->credit = record.credit;

    const double ownerBefore = owner->balance;
    const double sourceBefore = source->balance;
    // On failure the new transaction is left in the list; executeScheduled() drops it.
    if (!ledger.rebalance(*owner, *t, previous, FlagNew | FlagActiveBook))
        return false;
    for (const auto& [account, before] : { std::pair { owner, ownerBefore }, std::pair { source, sourceBefore } }) {
        // Warns only when this transaction takes the account below zero: 50 to -10 warns, -10 to
        // -60 does not.
        if (before >= 0 && account->balance < 0)
            ui.showMessage(fixedText("Warning: Scheduled Transaction caused account %s to be overdrawn",
                                     shownText(account->name)));
    }

    if (record.check_no != 0)
        record.check_no = std::int16_t(record.check_no + 1);
    // The last occurrence takes remaining from 1 to 0, and the zero date below then keeps
    // isScheduledDue() from choosing the record again.
    if (record.remaining != -1)
        --record.remaining;
    if (record.remaining == 0)
        record.next_date = 0;
    else
        stepNextDate(record);
    // Written inside the caller's batch, so the stepped record and its transaction are stored
    // together.
    return m_session.files().writeScheduled(record);
}

bool ScheduledEngine::confirmOccurrence(ScheduledRecord& record, TransactionConfirmer& confirmer, bool& cancelled)
{
    ConfirmValues values;
    values.date = record.next_date;
    values.acc = record.acc;
    values.src_acc = record.src_acc;
    // Passed on as unsigned and cast back below: a stored -25536 appears as 40000 and returns as
    // -25536.
    values.check_no = std::uint16_t(record.check_no);
    values.item = shownText(record.item);
    values.debit = record.debit;
    values.credit = record.credit;
    const ConfirmAnswer answer = confirmer.confirm(values);
    if (answer == ConfirmAnswer::Cancel)
        cancelled = true;
    // An answer other than Ok or Cancel skips only this record: it stays due, and the run goes on
    // to the next.
    if (answer != ConfirmAnswer::Ok)
        return false;
    AccountTable& accounts = m_session.db().accounts;
    // The answers go into the record itself, so later occurrences start from the changed amounts,
    // accounts and item.
    record.credit = values.credit;
    record.debit = values.debit;
    // A number that names no account leaves the record's number as it was.
    if (accounts.byNumberStrict(values.acc, AccountTable::Cache::Owner))
        record.acc = values.acc;
    if (accounts.byNumberStrict(values.src_acc))
        record.src_acc = values.src_acc;
    record.check_no = std::int16_t(std::uint16_t(values.check_no));
    setField(record.item, values.item);
    return true;
}

int ScheduledEngine::runDueScheduled(bool confirmAll, TransactionConfirmer& confirmer, ScheduledSelection* list)
{
    ScheduleTable& table = m_session.schedule();
    // The run asks as it goes; nothing else changes the accounts it pays from meanwhile.
    OperationScope operation(m_session.ui());
    int created = 0;
    bool anyDue = false;
    bool cancelled = false;
    bool stopped = false;
    // Counts the failed occurrences of this run only; skipped and cancelled ones are not included.
    m_failures = 0;
    for (int i = 0; i < table.count() && !cancelled && !stopped; ++i) {
        ScheduledRecord& record = table.at(i);
        // A record that is behind catches up here: a monthly one due since 1 March and run on 15
        // May yields three transactions.
        while (isScheduledDue(record)) {
            anyDue = true;
            // A Cancel stops the run between occurrences, as Cancel in the confirmation does.
            if (m_session.ui().cancelRequested()) {
                cancelled = true;
                break;
            }
            if (list)
                list->selectScheduled(record);
            if ((confirmAll || record.confirm == 1) && !confirmOccurrence(record, confirmer, cancelled))
                break;
            const DateValue stepped = record.next_date;
            // Remembered to tell the causes of a failure apart: if the count is unchanged, as with
            // an invalid account, only this record is given up.
            const int writeFailures = m_session.files().writeFailures();
            if (!executeScheduled(record)) {
                ++m_failures;
                // Where the files could not take an occurrence (a full disk) the others would fail too.
                stopped = m_session.files().writeFailures() != writeFailures;
                break;
            }
            ++created;
            // At the end of the dates a record can hold its date stops moving; it must not repeat forever.
            if (record.next_date != 0 && record.next_date <= stepped)
                break;
        }
    }
    // With nothing due, the run is silent unless confirmAll is set.
    if (anyDue) {
        if (list)
            list->selectFirstScheduled();
        m_session.ui().showNotice(std::to_string(created) + " Scheduled Transactions were created");
    } else if (confirmAll) {
        m_session.ui().showNotice("No Scheduled Transactions were due.");
    }
    return created;
}

} // namespace kestrava
