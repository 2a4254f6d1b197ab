#include "DatabaseOpener.h"

#include "AmountAudit.h"
#include "DatabaseFiles.h"
#include "DatabaseRewrite.h"
#include "PasswordVerifier.h"
#include "TransactionFile.h"
#include "core/Database.h"
#include "core/Formats.h"
#include "core/Ledger.h"
#include "core/ScheduleTable.h"
#include "core/SplitTally.h"
#include "core/UserInterface.h"

#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace kestrava {

namespace {

    /// Loads the files; `inOrder` tells whether the transactions came in (date, trn_no) order, seen
    /// as each arrives, so that the sort after the load need not walk them all again to know it.
    bool loadFiles(OpenContext& c, bool& inOrder, AmountAudit& amounts)
    {
        Database& db = c.ledger.database();
        UserInterface& ui = c.files.ui();
        // One block for every record the file can hold; without that much memory the list grows as it goes.
        db.transactions.reserve(std::size_t(c.files.transactionFile().recordCapacity()));
        inOrder = true;
        std::pair<DateValue, std::int32_t> last { std::numeric_limits<DateValue>::min(),
                                                  std::numeric_limits<std::int32_t>::min() };
        bool loaded = c.files.loadTransactions([&](const TransactionRecord& t) {
            const std::pair<DateValue, std::int32_t> key { t.date, t.trn_no };
            inOrder = inOrder && !(key < last);
            last = key;
            amounts.note(t);
            return db.transactions.adopt(ui, t) != nullptr;
        }) && c.files.loadAccounts([&](const AccountRecord& a) {
            amounts.note(a);
            db.accounts.adopt(a);
            return true;
        });
        if (!loaded)
            return false;
        c.files.loadSchedule(c.schedule);
        for (int i = 0; i < c.schedule.count(); ++i)
            amounts.note(c.schedule.at(i), i);
        const AccountFileHeader& header = c.files.header();
        db.purged_before = header.purged_before;
        db.archived = header.archived;
        c.formats.setFixedMode(Formats::isFixedModeByte(header.date_mode));
        return true;
    }

    bool passwordAccepted(OpenContext& c)
    {
        return kestrava::passwordAccepted(c.files.ui(), c.verifier, c.files.header());
    }

    bool rewrite(OpenContext& c)
    {
        Database& db = c.ledger.database();
        c.ledger.sortTransactionList();
        return rewriteDatabase(c.files, db.transactions.records(), db.accounts.all(), c.schedule);
    }

    /// A split entry cut short between its writes leaves a group that does not add up.
    void warnUnbalancedSplits(OpenContext& c, const SplitTally& splits)
    {
        const std::vector<std::string> problems = splits.problems();
        if (!problems.empty())
            c.files.ui().showMessage("WARNING: " + std::to_string(problems.size())
                                     + " split transactions do not add up to their members, for example:\n"
                                     + problems.front() + "\nCorrect them in the account book.");
    }

} // namespace

bool passwordAccepted(UserInterface& ui, const PasswordVerifier& verifier, const AccountFileHeader& header)
{
    if (!PasswordVerifier::hasPassword(header.password))
        return true;
    for (;;) {
        std::optional<std::string> typed = ui.askPassword(kPasswordPrompt);
        if (!typed) {
            ui.showMessage("File not loaded, Password Verification failed");
            return false;
        }
        if (verifier.matches(*typed, header.password))
            return true;
        ui.showMessage("Incorrect password, try again.");
    }
}

bool openDatabase(const std::string& path, OpenContext& c, bool readOnly)
{
    UserInterface& ui = c.files.ui();
    Database& db = c.ledger.database();
    c.files.setNames(path);
    if (!c.files.openAndLock(readOnly))
        return false;
    WaitCursor wait(ui);
    db.clear();
    c.schedule.clear();
    // The password comes before the conversion, so that nobody rewrites files they may not open.
    bool inOrder = false;
    AmountAudit amounts;
    bool opened = loadFiles(c, inOrder, amounts) && passwordAccepted(c);
    if (opened && c.files.needsConversion() && !readOnly)
        opened = ui.askOkCancel(kConvertQuestion) && rewrite(c);
    if (!opened) {
        closeDatabase(c);
        ui.resetStatus();
        return false;
    }
    setDefaultRange(c);
    c.ledger.sortTransactionList(inOrder);
    db.accounts.sortAllByName();
    // The split groups are checked in the recalculation's pass over the records (the same check as
    // unbalancedSplits(), without a walk of its own through a million records).
    SplitTally splits(db.transactions.records().size());
    c.ledger.recalculate(false, &splits);
    if (db.orphan_count > 0)
        ui.showMessage("WARNING: " + std::to_string(db.orphan_count)
                       + " Transactions were found containing references to accounts not contained in the account "
                         "file. These transactions have been placed under the .Missing1 and .Missing2 accounts. "
                         "You must choose Optimize to save these changes.");
    warnUnbalancedSplits(c, splits);
    if (const std::string warning = amounts.openWarning(); !warning.empty())
        ui.showMessage(warning);
    c.files.setModified(false);
    ui.resetStatus();
    return true;
}

bool optimizeDatabase(OpenContext& c)
{
    return rewrite(c);
}

void closeDatabase(OpenContext& c)
{
    c.files.close();
    c.ledger.database().clear();
    c.schedule.clear();
}

void setDefaultRange(OpenContext& c)
{
    Database& db = c.ledger.database();
    const AccountFileHeader& header = c.files.header();
    if (header.archived != 0) {
        db.range = { header.purged_before, header.archive_to };
        return;
    }
    db.range.to = 0;
    db.range.from = header.default_range_months > 0 ? c.formats.monthStart(0, header.default_range_months - 1) : 0;
}

} // namespace kestrava
