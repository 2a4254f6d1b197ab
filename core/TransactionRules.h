#pragma once

#include "DateValue.h"

#include <string>
#include <string_view>

namespace kestrava {

class Formats;
class UserInterface;
struct AccountRecord;
struct Database;
struct TransactionRecord;

/// The rules a typed or imported transaction passes before it reaches the ledger. Every rule that
/// fails shows its one message and answers no; nothing is written.
class TransactionRules
{
public:
    TransactionRules(Database& db, UserInterface& ui, const Formats& formats);

    /// True without an account, else when the date is on or after open_date and before a nonzero close_date.
    static bool activeOn(DateValue date, const AccountRecord* account);

    /// Finds the source account named by the text for t entered in the current account; sets
    /// t.src_acc and returns it, or none after one message. The split status of t follows the text.
    AccountRecord* chooseSourceAccount(std::string_view text, const AccountRecord& current, TransactionRecord& t,
                                       const TransactionRecord* previous);
    /// True when the typed date may be stored in t.date.
    bool checkTypedDate(DateValue date, const AccountRecord& current, const TransactionRecord& t, bool checkSource);
    /// Proposes the next check number when a Checking account is involved.
    void proposeCheckNumber(const AccountRecord& current, TransactionRecord& t);
    /// The account-name rule; counted is 1 when the account is not in the table yet.
    bool CheckAccountName(std::string_view name, int counted);
    /// The name as the rule reads it: at most 25 characters, without surrounding blanks.
    static std::string cleanAccountName(std::string_view name);
    /// False in an archived database, after telling the user.
    bool archivedGuard();

private:
    Database& m_db;
    UserInterface& m_ui;
    const Formats& m_formats;
};

} // namespace kestrava
