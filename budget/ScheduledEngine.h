#pragma once

#include "core/ScheduledRecord.h"

namespace kestrava {

class DatabaseSession;
class TransactionConfirmer;

/// The scheduled transactions list while it is open: a run shows the record it works on.
class ScheduledSelection
{
public:
    virtual ~ScheduledSelection() = default;
    virtual void selectScheduled(const ScheduledRecord& record) = 0;
    virtual void selectFirstScheduled() = 0;
};

/// Decides when a scheduled transaction is due, creates its occurrences and steps it to its next
/// date. Works on the schedule table, the ledger and the files of the open database.
class ScheduledEngine
{
public:
    explicit ScheduledEngine(DatabaseSession& session);

    /// A default record at the end of the table (not written yet); none after telling the user.
    ScheduledRecord* newScheduledRecord();
    /// Due from 00:00 local time on its date; a disabled record (date 0) never is.
    bool isScheduledDue(const ScheduledRecord& record) const;
    int countDueScheduled() const;
    /// Creates one occurrence and steps the record, as one change of the files; false leaves the
    /// record due and the files and tables as they were.
    bool executeScheduled(ScheduledRecord& record);
    /// Creates every due occurrence, asking the confirmer where the record or confirmAll says so,
    /// and reports the count. Stops at the first occurrence that cannot be stored. Returns the
    /// number created.
    int runDueScheduled(bool confirmAll, TransactionConfirmer& confirmer, ScheduledSelection* list = nullptr);
    /// Occurrences of the last run that could not be created (they stay due).
    int lastRunFailures() const { return m_failures; }

    /// Moves next_date on by the record's step ("M": months with day roll-over, else days).
    static void stepNextDate(ScheduledRecord& record);

private:
    /// The transaction of the occurrence and the record stepped, written; false at the first failure.
    bool createOccurrence(ScheduledRecord& record);
    bool confirmOccurrence(ScheduledRecord& record, TransactionConfirmer& confirmer, bool& cancelled);

    DatabaseSession& m_session;
    int m_failures = 0;
};

} // namespace kestrava
