#pragma once

#include "core/DateValue.h"

#include <cstdint>
#include <string>

namespace kestrava {

class AccountTable;
struct ScheduledRecord;

/// One scheduled transaction as the Scheduled Transaction dialog (and the command-line tool) edits it.
struct ScheduledFields
{
    std::string account; ///< name of the receiving account
    std::string item;
    std::string source; ///< name of the source account
    std::string sub_cat;
    double debit = 0;
    double credit = 0;
    DateValue next_date = 0; ///< the picked day
    int every = 1;
    char unit = 'M'; ///< 'M' months, 'D' days
    std::string remaining; ///< "" = indefinitely; 0 disables
    std::uint32_t check_no = 0;
    bool confirm = false;

    static constexpr int kEveryMin = 1;
    static constexpr int kEveryMax = 1000;
    static constexpr int kItemLength = 60;
    static constexpr int kSubCatLength = 24;
    static constexpr int kRemainingLength = 4;
};

/// The record's values as the dialog shows them ("" for account 0, "?" for an unknown number).
ScheduledFields scheduledFieldsOf(AccountTable& accounts, const ScheduledRecord& record);
/// The number of the remaining text: -1 for an empty text.
int remainingOf(const std::string& text);
/// The OK checks in their order: "Occur Every" in range, both names find accounts, both accounts
/// active on the picked date, the two differ. The message of the first that fails, or "".
std::string scheduledFieldsProblem(AccountTable& accounts, const ScheduledFields& fields);
/// Stores checked fields into the record; a remaining count of 0 disables it (next_date 0).
void applyScheduledFields(AccountTable& accounts, const ScheduledFields& fields, ScheduledRecord& record);

} // namespace kestrava
