/*
 * Walks through a list of statement records and turns those the user confirms into ledger
 * transactions. open() fills the account choices and shows the first record that needs a decision;
 * once ok() has stored it or skip() has left it, showForwards() moves on, until end() reports the
 * result. Records that are unreadable, already imported or older than the purge date are passed
 * over on the way. m_index is the shared position, also into m_outcomes and m_cut. A record keeps
 * its target_account and imported_trn, so a later visit through back() changes the earlier
 * transaction instead of adding another.
 */
#include "StatementImport.h"

#include "StatementText.h"

#include "core/AccountTable.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Formats.h"
#include "core/Ledger.h"
#include "core/TextUtil.h"
#include "core/TransactionRecord.h"
#include "core/UserInterface.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace kestrava {

namespace {

    constexpr std::size_t kRememberedIdChars = 127;

    std::string name(const AccountRecord& account)
    {
        return shownText(account.name);
    }

    void sortNoCase(std::vector<std::string>& names)
    {
        std::stable_sort(names.begin(), names.end(),
                         [](const std::string& a, const std::string& b) { return compareNoCase(a, b) < 0; });
    }

    /// The check number text read as an integer; 0 when it does not fit the record's field.
    std::int16_t checkNumber(std::string_view text)
    {
        text = skipSpaces(text);
        // from_chars leaves the 0 in place when the text does not start with a number or overflows
        // a long, and it stops at the first foreign character: "1042" gives 1042, "12a" gives 12,
        // and "40000" is above 32767 and gives 0.
        long value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        if (value < 0 || value > std::numeric_limits<std::int16_t>::max())
            return 0;
        return std::int16_t(value);
    }

} // namespace

StatementImport::StatementImport(Ledger& ledger, const Formats& formats, UserInterface& ui, const Clock& clock,
                                 ImportAccountChooser& chooser, RememberedStatementAccount& remembered,
                                 StatementList& list)
    : m_ledger(ledger)
    , m_formats(formats)
    , m_ui(ui)
    , m_clock(clock)
    , m_rules(ledger.database(), ui, formats)
    , m_chooser(chooser)
    , m_remembered(remembered)
    , m_list(list)
    , m_lookups(ledger)
{
}

bool StatementImport::open()
{
    if (m_list.empty()) {
        m_ui.showMessage("Emtpy Transaction List");
        close();
        return false;
    }
    for (const AccountRecord* account : m_ledger.database().accounts.range()) {
        const AccountType type = account->type;
        if (type == 'C' || type == 'B' || type == 'A' || type == 'V')
            m_accountChoices.push_back(name(*account));
        m_sourceChoices.push_back(name(*account));
    }
    m_sourceChoices.push_back("ASSET");
    m_sourceChoices.push_back("BUDGET");
    sortNoCase(m_accountChoices);
    sortNoCase(m_sourceChoices);
    // Both vectors run parallel to m_list, so the list must keep its size while the import is
    // open.
    m_outcomes.assign(m_list.size(), Outcome::Open);
    m_cut.assign(m_list.size(), false);
    m_index = 0;
    // Records may already be passed over here, so a listener set after open() misses them. The
    // import can also close at once, when the chooser is cancelled or no record is left to show.
    showForwards();
    return !m_closed;
}

AccountRecord* StatementImport::rememberedAccount()
{
    if (m_remembered.account_no == 0)
        return nullptr;
    return m_ledger.database().accounts.byNumberStrict(m_remembered.account_no);
}

bool StatementImport::chooseTarget(StatementTransaction& record)
{
    AccountTable& accounts = m_ledger.database().accounts;
    // A record that has its target (the user came back to it) keeps it: nobody is asked again.
    if (record.target_account) {
        m_remembered.acct_id = record.acct_id.substr(0, kRememberedIdChars);
        m_remembered.account_no = record.target_account->acc_no;
        return true;
    }
    AccountRecord* remembered = rememberedAccount();
    // Without a remembered account (first import, or its account was deleted) the user is asked,
    // also for a statement without an account number.
    if (record.acct_id != m_remembered.acct_id || !remembered) {
        // The statement turns to another account. If no record of the previous one was shown, the
        // user hears of it before being asked about the next.
        if (remembered && m_remembered.shown == 0)
            m_ui.showMessage("No new transactions to import for Account " + name(*remembered) + "\n");
        m_remembered.shown = 0;
        const std::string proposed = accounts.statementAccountName(record.acct_type, record.acct_id);
        const AccountType type = record.acct_type == "CC" ? 'V' : 'B';
        AccountRecord* chosen = m_chooser.chooseAccount(proposed, type, record.acct_id);
        // The record stays without a target, and showForwards() then closes the whole import; what
        // was stored before remains.
        if (!chosen)
            return false;
        record.target_account = chosen;
        m_remembered.acct_id = std::string(utf8Fit(record.acct_id, kRememberedIdChars));
        offer(*chosen);
    } else {
        record.target_account = remembered;
    }
    m_remembered.account_no = record.target_account->acc_no;
    return true;
}

void StatementImport::offer(const AccountRecord& account)
{
    const std::string entry = name(account);
    const auto listed = [&](const std::vector<std::string>& entries) {
        return std::any_of(entries.begin(), entries.end(),
                           [&](const std::string& e) { return equalsNoCase(e, entry); });
    };
    // open() built the lists before the chooser could create an account, so a new name is added
    // here. An account whose type open() left out of the Account box is listed too once it is
    // chosen. The lists stay sorted because firstBeginningWith() takes the first match.
    if (!listed(m_accountChoices)) {
        m_accountChoices.push_back(entry);
        sortNoCase(m_accountChoices);
    }
    if (!listed(m_sourceChoices)) {
        m_sourceChoices.push_back(entry);
        sortNoCase(m_sourceChoices);
    }
}

bool StatementImport::alreadyImported(const StatementTransaction& record, const AccountRecord& target)
{
    // The same FITID alone is not enough: banks reuse ids within a statement, and a long id was stored
    // cut. A transaction counts as this record when its amounts agree too and this import did not
    // store it; a record without a FITID needs its day to agree as well.
    double debit = 0;
    double credit = 0;
    amounts(record, debit, credit);
    const DateValue date = statementDate(record.dt_posted).value_or(0);
    // Whole cents are compared because doubles are not exact: 19.99 * 100 comes out just below
    // 1999, and llround makes it 1999.
    const auto cents = [](double value) { return std::llround(value * 100); };
    const auto same = [&](const TransactionRecord& found) {
        // Seen from its other account a transaction may hold the amounts the other way round.
        const bool sameAmounts = (cents(found.debit) == cents(debit) && cents(found.credit) == cents(credit))
            || (cents(found.debit) == cents(credit) && cents(found.credit) == cents(debit));
        // Dates count seconds, and dividing by 86400 drops the time of day: 90000 and 172799 both
        // give day 1. A date of 0 stands for one that did not read and matches no day.
        const bool sameDay = date != 0 && found.date / 86400 == date / 86400;
        return sameAmounts && (!record.fit_id.empty() || sameDay) && m_storedHere.count(&found) == 0;
    };
    return m_lookups.findStatementId(target, record.fit_id, date, same) != nullptr;
}

// Notes the outcome and tells the listener, but leaves moving m_index to the caller, unlike
// refuse(). The check for an earlier import comes first, so a record that is also older than the
// purge date is reported as already imported.
bool StatementImport::passOver(const StatementTransaction& record, const AccountRecord& target)
{
    Passed passed { m_index, record.fit_id, Passed::Why::AlreadyImported, {} };
    if (alreadyImported(record, target)) {
        m_outcomes[m_index] = Outcome::AlreadyImported;
        passed.reason = "already imported, FITID " + record.fit_id;
    } else {
        const DateValue date = statementDate(record.dt_posted).value_or(0);
        if (date == 0 || date >= m_ledger.database().purged_before)
            return false;
        // The period was moved into a history database: the rules refuse every date in it.
        m_outcomes[m_index] = Outcome::Refused;
        passed.why = Passed::Why::Refused;
        passed.reason = "Transactions for that date have already been purged";
    }
    if (m_passedListener)
        m_passedListener(passed);
    return true;
}

void StatementImport::showForwards()
{
    while (!m_closed) {
        if (m_index >= m_list.size()) {
            end();
            return;
        }
        StatementTransaction& record = m_list[m_index];
        // The target has to be known first, since the duplicate check and the proposal both look
        // into that account.
        if (!chooseTarget(record)) {
            close();
            return;
        }
        AccountRecord& target = *record.target_account;
        const std::string problem = record.imported_trn ? std::string() : recordProblem(record);
        if (record.imported_trn) {
            fillFromImported(record, target);
        } else if (!problem.empty()) {
            refuse(problem);
            continue;
        } else if (passOver(record, target)) {
            ++m_index;
            continue;
        } else {
            propose(record, target);
        }
        finishShowing(record, target);
        return;
    }
}

void StatementImport::refuse(const std::string& reason)
{
    m_outcomes[m_index] = Outcome::Unreadable;
    // m_index counts from 0, so the record at index 4 is reported as Transaction 5, as in
    // position_text.
    const std::string line = "Transaction " + std::to_string(m_index + 1) + " not imported: " + reason;
    // Passed over again after Back: told once.
    if (std::find(m_refusals.begin(), m_refusals.end(), line) == m_refusals.end()) {
        m_refusals.push_back(line);
        if (m_refusedListener)
            m_refusedListener({ m_index, reason });
    }
    ++m_index;
}

std::string StatementImport::recordProblem(const StatementTransaction& record)
{
    if (!statementAmount(record.trn_amt))
        return "the amount '" + record.trn_amt + "' is not a number that can be stored";
    if (!statementDate(record.dt_posted))
        return "the date '" + record.dt_posted + "' is not a date between 01-Jan-70 and 18-Jan-38";
    return {};
}

void StatementImport::showBack()
{
    StatementTransaction& record = m_list[m_index];
    if (!record.target_account) {
        showForwards();
        return;
    }
    AccountRecord& target = *record.target_account;
    m_remembered.account_no = target.acc_no;
    if (record.imported_trn) {
        fillFromImported(record, target);
    } else if (passOver(record, target)) {
        ++m_index;
        showForwards();
        return;
    } else {
        propose(record, target);
    }
    finishShowing(record, target);
}

std::string StatementImport::describe(const StatementTransaction& record)
{
    std::string item;
    // CREDIT and DEBIT add nothing to the side the amount is on, so only other types lead the
    // text: type POS, payee Shop and memo Card 12 give "POS: Shop - Card 12".
    if (record.trn_type != "CREDIT" && record.trn_type != "DEBIT")
        item = record.trn_type;
    if (!item.empty())
        item += ": ";
    // A memo that starts with the payee already names it: payee Shop and memo Shop 12 give "Shop
    // 12". The test for an empty payee is needed because any text starts with an empty one.
    if (!record.payee_name.empty() && record.memo.starts_with(record.payee_name)) {
        item += record.memo;
    } else {
        item += record.payee_name;
        if (!item.empty() && !record.memo.empty())
            item += " - ";
        item += record.memo;
    }
    return item;
}

void StatementImport::amounts(const StatementTransaction& record, double& debit, double& credit)
{
    debit = 0;
    credit = 0;
    // A card statement is booked the other way round: -25.00 gives a credit of 25 for CC and a
    // debit of 25 otherwise. The other side stays 0, and neither is negative.
    const bool card = equalsNoCase(record.acct_type, "CC");
    const double value = statementAmount(record.trn_amt).value_or(0);
    if (std::signbit(value))
        (card ? credit : debit) = -value;
    else
        (card ? debit : credit) = value;
}

std::string StatementImport::firstBeginningWith(const std::vector<std::string>& entries, const std::string& text)
{
    // An empty proposal selects nothing: the user picks the account.
    if (text.empty())
        return {};
    for (const std::string& entry : entries)
        if (startsWithNoCase(entry, text))
            return entry;
    return {};
}

void StatementImport::propose(StatementTransaction& record, AccountRecord& target)
{
    AccountTable& accounts = m_ledger.database().accounts;
    m_form = StatementForm();
    m_form.account_name = name(target);
    m_form.fitid = record.fit_id;
    // Records whose date does not read were passed over before they were shown.
    const DateValue date = statementDate(record.dt_posted).value_or(DateValue(m_clock.now()));
    m_form.date = date;
    m_form.date_text = m_formats.formatDate(date);
    m_form.item = describe(record);
    m_form.check_num = record.check_num;
    amounts(record, m_form.debit, m_form.credit);

    // The probe holds the description cut to the field's width, so it is compared in the form in
    // which an earlier import stored it.
    TransactionRecord probe;
    copyToField(probe.item, 60, m_form.item);
    m_ledger.fileItemsInOrder(target);
    if (TransactionRecord* earlier = m_ledger.findSimilarItem(target, probe)) {
        // The earlier transaction may be filed from its other side. Then src_acc is the target
        // itself and the counterpart is in acc: with target Checking, src_acc Checking and acc
        // Food, Food is proposed.
        std::string source = accounts.nameOf(earlier->src_acc);
        if (equalsNoCase(source, name(target)))
            source = accounts.nameOf(earlier->acc);
        m_form.source_name = source;
        m_form.sub_cat = shownText(earlier->sub_cat);
    }
}

void StatementImport::fillFromImported(StatementTransaction& record, AccountRecord& target)
{
    TransactionRecord& t = *record.imported_trn;
    AccountTable& accounts = m_ledger.database().accounts;
    m_ledger.rehome(target, t);
    m_form = StatementForm();
    m_form.date = t.date;
    m_form.date_text = m_formats.formatDate(t.date);
    m_form.item = shownText(t.item);
    m_form.check_num = std::to_string(t.check_no);
    m_form.debit = t.debit;
    m_form.credit = t.credit;
    m_form.fitid = shownText(t.fitid);
    m_form.sub_cat = shownText(t.sub_cat);
    m_form.account_name = accounts.nameOf(t.acc);
    m_form.source_name = accounts.nameOf(t.src_acc);
}

void StatementImport::finishShowing(StatementTransaction& record, AccountRecord& target)
{
    ++m_remembered.shown;
    m_form.target_name = name(target);
    // The names are replaced by entries of the boxes, or by an empty text when none fits; ok()
    // does not accept an empty one.
    m_form.account_name = firstBeginningWith(m_accountChoices, m_form.account_name);
    m_form.source_name = firstBeginningWith(m_sourceChoices, m_form.source_name);
    m_form.message.clear();
    m_form.message_bold = false;
    m_form.warning = false;

    // The record's own number is passed along so that a transaction it already has does not raise
    // the warning against itself; 0 stands for none.
    const int own = record.imported_trn ? record.imported_trn->trn_no : 0;
    AccountRecord* shown = m_ledger.database().accounts.byExactName(m_form.account_name);
    const TransactionRecord* similar
        = shown ? m_lookups.likelyDuplicate(*shown, m_form.credit, m_form.debit, m_form.date, own) : nullptr;
    if (similar) {
        m_form.warning = true;
        m_form.similar_no = similar->trn_no;
        m_form.similar_date = similar->date;
        m_form.message = "A Similar Transaction (same credit/debit values) already exists in this account within a "
                         "week of this transaction: ["
            + shownText(similar->item) + "]\nPress SKIP if you wish to not import this transaction.";
        m_form.message_bold = true;
    } else if (!record.imported_trn) {
        m_form.message = "Ensure the Source Account is set to the correct account and press OK";
    }
    m_form.position_text = std::to_string(m_index + 1) + " of " + std::to_string(m_list.size()) + " Transactions.";
}

const std::vector<std::string>& StatementImport::subCategories()
{
    const AccountRecord* target = m_index < m_list.size() ? m_list[m_index].target_account : nullptr;
    // A reference is returned, so the empty list has to be a member that outlives the call.
    return target ? m_lookups.subCategories(*target) : m_noSubCategories;
}

void StatementImport::discard(StatementTransaction& record)
{
    TransactionRecord* t = record.imported_trn;
    record.imported_trn = nullptr;
    if (!t)
        return;
    // A number other than 0 marks a transaction that was counted as imported, so the count goes
    // down again; ok() tests the same number before it counts.
    if (t->trn_no != 0)
        --m_imported;
    if (record.target_account)
        m_ledger.rehome(*record.target_account, *t);
    // The lookups let go before the deletion, while the transaction can still be read.
    m_lookups.forget(*t);
    m_ledger.deleteTransaction(nullptr, *t);
}

// A check that fails returns with m_index unchanged, so the same record stays current and OK can
// be pressed again with corrected values. Up to the date checks nothing has been changed; after
// them, an earlier transaction of the record may already have been discarded for a new one.
void StatementImport::ok(const StatementForm& values)
{
    if (m_closed || m_index >= m_list.size())
        return;
    StatementTransaction& record = m_list[m_index];
    if (values.source_name.empty()) {
        m_ui.showMessage("You must provide a Source account for this transaction");
        return;
    }
    AccountRecord* account
        = values.account_name.empty() ? nullptr : m_ledger.database().accounts.byName(values.account_name);
    if (!account || account->acc_no <= 0) {
        m_ui.showMessage("Error locating account");
        return;
    }
    const DateValue date = m_formats.parseUserDate(values.date_text, TimeOfDay::KeepTime);
    if (date == 0)
        return; // the date parser told the user
    // The account is active from open_date up to, but not including, close_date; a close_date of 0
    // sets no end.
    if ((account->close_date != 0 && date >= account->close_date) || date < account->open_date) {
        m_ui.showMessage("This Account was not active during Transaction date.");
        return;
    }

    TransactionRecord* t = record.imported_trn;
    if (t) {
        m_ledger.rehome(*record.target_account, *t);
        // Moved to another account: the stored transaction is replaced by a new one.
        if (t->acc != account->acc_no) {
            discard(record);
            t = nullptr;
        }
    }
    const bool isNew = t == nullptr;
    if (isNew) {
        t = m_ledger.newTransaction();
        if (!t)
            return;
        record.imported_trn = t;
    }
    // The lookups must drop the transaction while it still has its old values. From here on, each
    // way out hands an existing transaction back through stored().
    if (!isNew)
        m_lookups.forget(*t);
    const TransactionRecord previous = *t;
    t->acc = account->acc_no;
    t->credit = values.credit;
    t->debit = values.debit;
    t->check_no = checkNumber(values.check_num);
    copyToField(t->item, 60, values.item);
    copyToField(t->sub_cat, 24, values.sub_cat);
    t->date = date;
    copyToField(t->fitid, sizeof t->fitid, values.fitid);

    if (!m_rules.chooseSourceAccount(values.source_name, *account, *t, nullptr)) {
        if (!isNew) {
            *t = previous;
            m_lookups.stored(*t, false);
        }
        discard(record);
        return;
    }
    // Read before rebalance(), which may give the number: a record confirmed for the second time
    // already has one and must not be counted twice.
    const bool counted = t->trn_no == 0;
    const bool stored = isNew ? m_ledger.rebalance(*account, *t, previous, FlagNew | FlagActiveBook)
                              : m_ledger.rebalance(*account, *t, previous, FlagModified);
    if (!stored) {
        if (!isNew)
            m_lookups.stored(*t, false);
        return;
    }
    m_lookups.stored(*t, isNew);
    if (counted)
        ++m_imported;
    // alreadyImported() ignores the transactions in this set, so a later record of the statement
    // with the same FITID and amounts is not passed over because of this one.
    m_storedHere.insert(t);
    m_outcomes[m_index] = Outcome::Imported;
    // One byte of each field is left for the terminator: a description of 59 bytes fits into 60,
    // one of 60 counts as cut.
    m_cut[m_index] = values.item.size() > 59 || values.sub_cat.size() > 23 || values.fitid.size() >= sizeof t->fitid;
    ++m_index;
    showForwards();
}

void StatementImport::skip()
{
    if (m_closed || m_index >= m_list.size())
        return;
    // A record that was confirmed earlier and reached again through Back loses its transaction
    // here.
    discard(m_list[m_index]);
    // m_form still describes the record being left, so its warning has to be read before
    // showForwards() fills the form for the next one.
    m_outcomes[m_index] = m_form.warning ? Outcome::SkippedSimilar : Outcome::Skipped;
    m_cut[m_index] = false;
    ++m_index;
    showForwards();
}

void StatementImport::back()
{
    if (m_closed || m_list.empty())
        return;
    // On the first record the index stays at 0, as an unsigned index would wrap below it, and that
    // record is shown again.
    if (m_index > 0)
        --m_index;
    showBack();
}

bool StatementImport::cancel()
{
    if (m_closed)
        return true;
    if (m_ui.askOkCancel("Are you sure you want to cancel importing the remaining transactions.\n\n"
                         + std::to_string(m_imported) + " Transactions have been imported."))
        close();
    // False means that the user wants to go on. Closing undoes nothing: the transactions stored so
    // far stay in the ledger.
    return m_closed;
}

StatementImport::Counts StatementImport::counts() const
{
    Counts counts;
    // Counted from the final outcomes and not along the way, so a record decided again after Back
    // counts once, under its latest outcome.
    for (std::size_t i = 0; i < m_outcomes.size(); ++i) {
        switch (m_outcomes[i]) {
        case Outcome::Open:
            break;
        case Outcome::Imported:
            ++counts.imported;
            counts.cut += m_cut[i] ? 1 : 0;
            break;
        case Outcome::AlreadyImported:
            ++counts.alreadyImported;
            break;
        case Outcome::Skipped:
            ++counts.skipped;
            break;
        case Outcome::SkippedSimilar:
            ++counts.similar;
            break;
        case Outcome::Refused:
            ++counts.refused;
            break;
        case Outcome::Unreadable:
            ++counts.unreadable;
            break;
        }
    }
    return counts;
}

std::string StatementImport::Counts::reasons() const
{
    std::string text;
    const auto line = [&](int count, const char* what) {
        if (count > 0)
            text += "\n" + std::to_string(count) + " " + what;
    };
    line(alreadyImported, "already imported (same FITID)");
    line(similar, "skipped beside a similar transaction");
    line(skipped, "skipped");
    line(refused, "refused: Transactions for that date have already been purged");
    line(unreadable, "not imported: an amount or a date that cannot be stored (below)");
    line(cut, "imported with a description, sub-category or FITID cut to its field's width");
    // Each line starts with its own line break, and the extra one sets the block off from the
    // count in end(): "3 Transactions imported", a blank line, then "1 skipped".
    return text.empty() ? text : "\n" + text;
}

void StatementImport::end()
{
    std::string text = std::to_string(m_imported) + " Transactions imported" + counts().reasons();
    for (const std::string& line : m_refusals)
        text += "\n" + line;
    m_ui.showNotice(text);
    // Once closed, ok(), skip() and back() return without effect and cancel() answers true without
    // asking.
    close();
}

} // namespace kestrava
