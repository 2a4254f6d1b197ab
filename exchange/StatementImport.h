#pragma once

#include "ImportAccountChooser.h"
#include "StatementLookups.h"
#include "StatementTransaction.h"

#include "core/AccountRecord.h"
#include "core/DateValue.h"
#include "core/TransactionRules.h"

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace kestrava {

class Clock;
class Formats;
class Ledger;
class UserInterface;

/// The statement account remembered for the whole program run: a second statement of the same bank
/// account goes to the same database account without asking. The account is kept by number, so a
/// deleted account is simply no longer found.
struct RememberedStatementAccount
{
    std::string acct_id; ///< at most 127 characters
    int account_no = 0;
    int shown = 0; ///< records of that account shown so far

    void clear() { *this = RememberedStatementAccount(); }
};

/// What the "Confirm Transaction Import" dialog shows for the current record.
struct StatementForm
{
    std::string target_name; ///< "Importing to Account:"
    std::string date_text;
    DateValue date = 0;
    std::string item;
    std::string account_name; ///< the entry selected in the Account box ("" for none)
    std::string source_name; ///< the entry selected in the Source box ("" for none)
    std::string sub_cat;
    std::string check_num;
    double debit = 0;
    double credit = 0;
    std::string fitid;
    std::string message;
    bool message_bold = false;
    bool warning = false; ///< a similar transaction exists
    int similar_no = 0; ///< its trn_no
    DateValue similar_date = 0;
    std::string position_text; ///< "%d of %d Transactions."
};

/// The statement import over a statement list: shows one record at a time as a proposed transaction,
/// skips records already imported (by their FITID), warns about similar transactions within five
/// days, and stores what the user confirms. The dialog, the command-line tool and the tests drive it
/// through open(), ok(), skip(), back() and cancel().
class StatementImport
{
public:
    /// A record passed over without being shown, and why.
    struct Passed
    {
        enum class Why
        {
            AlreadyImported, ///< a transaction of the account carries its FITID
            Refused, ///< the transaction rules refuse its date (reason says how)
        };
        std::size_t record;
        std::string fitid;
        Why why = Why::AlreadyImported;
        std::string reason;
    };

    /// What became of each record by the end of the import.
    enum class Outcome
    {
        Open, ///< not reached, or shown and left
        Imported,
        AlreadyImported,
        Skipped,
        SkippedSimilar, ///< skipped while a similar transaction was shown
        Refused,
        Unreadable, ///< its amount or date cannot be stored as the file gives it
    };
    struct Counts
    {
        int imported = 0;
        int alreadyImported = 0;
        int similar = 0;
        int skipped = 0;
        int refused = 0;
        int unreadable = 0;
        int cut = 0; ///< imported with a text cut to its field's width
        /// The lines that say why records were not imported or were changed; "" when there are none.
        std::string reasons() const;
    };

    StatementImport(Ledger& ledger, const Formats& formats, UserInterface& ui, const Clock& clock,
                    ImportAccountChooser& chooser, RememberedStatementAccount& remembered, StatementList& list);

    /// Opening the dialog; false when it closes at once (empty list, chooser cancelled, nothing new).
    bool open();
    /// OK >> with the dialog's values.
    void ok(const StatementForm& values);
    void skip();
    void back();
    /// Asks whether to stop; true when the import closed.
    bool cancel();

    bool closed() const { return m_closed; }
    const StatementForm& form() const { return m_form; }
    std::size_t current() const { return m_index; }
    int importedCount() const { return m_imported; }
    /// The records' outcomes counted.
    Counts counts() const;
    const StatementList& list() const { return m_list; }

    /// The Account box: accounts in range of type C, B, A or V, sorted.
    const std::vector<std::string>& accountChoices() const { return m_accountChoices; }
    /// The Source box: "ASSET", every account in range and "BUDGET", sorted.
    const std::vector<std::string>& sourceChoices() const { return m_sourceChoices; }
    /// The sub-category list of the current record's target account, gathered when first asked
    /// for (the dialog asks; the command line never needs it).
    const std::vector<std::string>& subCategories();

    /// Told about each record passed over as already imported.
    void onAlreadyImported(std::function<void(const Passed&)> listener) { m_passedListener = std::move(listener); }

    /// A record passed over because its amount or date cannot be stored as the file gives it.
    struct Refused
    {
        std::size_t record; ///< 0-based
        std::string reason;
    };
    /// Told of each refused record as it is passed over; the end message lists them too.
    void onRefused(std::function<void(const Refused&)> listener) { m_refusedListener = std::move(listener); }
    /// Where the import's messages go (the window's own refusals too).
    UserInterface& ui() { return m_ui; }
    /// Why a record cannot be imported as the file gives it (amount or date), or "".
    static std::string recordProblem(const StatementTransaction& record);

    /// The proposed description of a record.
    static std::string describe(const StatementTransaction& record);
    /// The record's amount as debit and credit by its sign and the statement's kind.
    static void amounts(const StatementTransaction& record, double& debit, double& credit);
    /// The first entry that begins with the text (letter case ignored); "" for none or an empty text.
    static std::string firstBeginningWith(const std::vector<std::string>& entries, const std::string& text);

private:
    void showForwards();
    void showBack();
    /// Passes over the current record, noting why.
    void refuse(const std::string& reason);
    bool chooseTarget(StatementTransaction& record);
    /// The chosen account is offered in the Account and Source boxes, also when it was just created.
    void offer(const AccountRecord& account);
    bool alreadyImported(const StatementTransaction& record, const AccountRecord& target);
    /// Passes over a record that cannot be imported; true when it was passed over.
    bool passOver(const StatementTransaction& record, const AccountRecord& target);
    void propose(StatementTransaction& record, AccountRecord& target);
    void fillFromImported(StatementTransaction& record, AccountRecord& target);
    void finishShowing(StatementTransaction& record, AccountRecord& target);
    void end();
    void close() { m_closed = true; }
    AccountRecord* rememberedAccount();
    void discard(StatementTransaction& record);

    Ledger& m_ledger;
    const Formats& m_formats;
    UserInterface& m_ui;
    const Clock& m_clock;
    TransactionRules m_rules;
    ImportAccountChooser& m_chooser;
    RememberedStatementAccount& m_remembered;
    StatementList& m_list;
    std::function<void(const Passed&)> m_passedListener;
    std::function<void(const Refused&)> m_refusedListener;
    std::vector<std::string> m_refusals;
    StatementLookups m_lookups;

    std::vector<Outcome> m_outcomes;
    /// The transactions this import stored: never taken for an earlier import of a record.
    std::unordered_set<const TransactionRecord*> m_storedHere;
    std::vector<bool> m_cut;
    std::size_t m_index = 0;
    int m_imported = 0;
    bool m_closed = false;
    StatementForm m_form;
    std::vector<std::string> m_accountChoices;
    std::vector<std::string> m_sourceChoices;
    std::vector<std::string> m_noSubCategories;
};

} // namespace kestrava
