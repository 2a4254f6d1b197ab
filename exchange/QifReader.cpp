#include "QifReader.h"

#include "ImportAccountChooser.h"
#include "QifText.h"

#include "core/AccountTable.h"
#include "core/Database.h"
#include "core/Formats.h"
#include "core/Ledger.h"
#include "core/NumberReading.h"
#include "core/RecordStore.h"
#include "core/TextUtil.h"
#include "core/TransactionConfirmer.h"
#include "core/TransactionRecord.h"
#include "core/UserInterface.h"

#include <algorithm>
#include <cstdio>

namespace kestrava {

namespace {

    constexpr std::size_t kItemLength = sizeof TransactionRecord::item - 1;

    /// Credit cards hold what is owed: a positive amount raises the debt. Every other account holds
    /// money: a positive amount comes in.
    void placeAmount(TransactionRecord& t, double value, AccountType type)
    {
        const bool positive = value >= 0;
        const double size = positive ? value : -value;
        const bool toDebit = type == 'V' ? positive : !positive;
        t.debit = toDebit ? size : 0;
        t.credit = toDebit ? 0 : size;
    }

    /// An account name as the account table holds it: at most 25 characters.
    std::string accountName(std::string_view name)
    {
        char field[sizeof AccountRecord::name] = {};
        setField(field, name);
        return shownText(field);
    }

    std::string lineMessage(const char* format, int number)
    {
        char text[160];
        std::snprintf(text, sizeof text, format, number);
        return text;
    }

} // namespace

QifReader::QifReader(QifContext& context, const QifImportOptions& options)
    : m_context(context)
    , m_accounts(context.ledger.database().accounts)
    , m_options(options)
    , m_duplicates(context.ledger.database().transactions)
{
}

void QifReader::readLine(std::string_view line, int number)
{
    if (line.empty() || line.front() < '!' || line.front() > '^')
        return;
    const std::string_view value = line.substr(1);
    if (m_listSection && line.front() != '!')
        return;
    switch (const char code = line.front()) {
    case '!':
        header(value);
        break;
    case 'D':
        date(value, number);
        break;
    case 'T':
        amount(value, number);
        break;
    case 'C':
        cleared(value);
        break;
    case 'P':
    case 'M':
    case 'N':
    case 'A':
    case 'I':
    case 'O':
    case 'Q':
        description(code, value);
        break;
    case 'L':
    case 'Y':
        category(code, value);
        break;
    case 'S':
        split(value);
        break;
    case 'E':
        splitMemo(value);
        break;
    case '$':
        splitAmount(value, number);
        break;
    case '^':
        endOfRecord(number);
        break;
    default:
        break;
    }
}

void QifReader::header(std::string_view value)
{
    m_headerSeen = true;
    m_account = nullptr;
    // Lists of accounts, categories, classes, payees, securities, prices and memorized transactions
    // hold no transactions: their D lines are descriptions, their T lines account types.
    if (startsWithNoCase(value, "Account")) {
        m_listSection = true;
        return;
    }
    if (!startsWithNoCase(value, "Type:"))
        return;
    const std::string_view type = value.substr(5);
    m_listSection = false;
    for (std::string_view list : { "Cat", "Class", "Memorized", "Security", "Prices", "Payee" })
        if (startsWithNoCase(type, list))
            m_listSection = true;
    if (startsWithNoCase(type, "Bank") || startsWithNoCase(type, "Cash"))
        m_section = 'B';
    else if (startsWithNoCase(type, "CCard"))
        m_section = 'V';
    else if (startsWithNoCase(type, "Invst"))
        m_section = 'A';
}

void QifReader::date(std::string_view value, int number)
{
    TransactionRecord* t = pending();
    if (!t)
        return;
    DateValue parsed = m_context.formats.parseDate(value, m_options.dateFormat, TimeOfDay::StartOfDay);
    if (parsed == kNoDate) {
        m_context.ui.showMessage(
            lineMessage("Invalid date found on line %d, check date format setting. Import aborted.", number));
        m_abort = true;
        return;
    }
    // The account number as seconds keeps the two copies of a transfer apart (see TransferDuplicates).
    if (m_account)
        parsed += m_account->acc_no;
    t->date = parsed;
}

namespace {

    /// The amount of a T or $ line; none, and the import ends with its line named, when it is not
    /// one the files can hold (never stored as 0 or as some other number).
    std::optional<double> amountOfLine(std::string_view value, int line, UserInterface& ui, bool& abort)
    {
        const std::optional<double> amount = qifAmount(value);
        if (!amount) {
            ui.showMessage(lineMessage("Invalid amount found on line %d. Import aborted.", line));
            abort = true;
        }
        return amount;
    }

} // namespace

void QifReader::amount(std::string_view value, int line)
{
    if (TransactionRecord* t = pending())
        if (const std::optional<double> read = amountOfLine(value, line, m_context.ui, m_abort))
            t->debit = *read;
}

void QifReader::cleared(std::string_view value)
{
    if (m_record && !value.empty() && value.front() == 'X')
        m_record->reconciled = 1;
}

void QifReader::description(char code, std::string_view value)
{
    TransactionRecord* t = pending();
    if (!t)
        return;
    std::string item(fieldText(t->item));
    if (!item.empty() && item.size() <= kItemLength - 2)
        item += ' ';
    item += value;
    m_cut = m_cut || item.size() > kItemLength;
    setField(t->item, item);
    if (code == 'P' && m_account && m_account->type == 'C') {
        // A number the record's field cannot hold (32768 and up) is not stored; the text keeps it.
        const long number = leadingInteger(value);
        if (number > 0 && number <= kLargestCheckNumber)
            t->check_no = std::int16_t(number);
    }
}

void QifReader::category(char code, std::string_view value)
{
    // Whether the name is the section's account or the record's category is decided at "^", when the
    // record's description is known.
    QifName named = qifName(code, value);
    m_name = accountName(named.name);
    m_nameType = named.type;
    m_subCategory = std::move(named.subCategory);
    m_cut = m_cut || m_subCategory.size() >= sizeof TransactionRecord::sub_cat;
    if (TransactionRecord* t = pending())
        setField(t->sub_cat, m_subCategory);
}

bool QifReader::namesSectionAccount()
{
    // Only a bracketed name can be an account; in an investment section it is a transfer.
    if (!m_headerSeen || m_section == 'A' || m_nameType != 'B' || !m_record)
        return false;
    if (equalsNoCase(fieldText(m_record->item), "Opening Balance"))
        return true;
    const AccountRecord* named = m_accounts.byName(m_name);
    return named && named->acc_no > 0
        && (named->type == 'B' || named->type == 'C' || named->type == 'V' || named->type == 'A');
}

bool QifReader::switchAccount()
{
    if (!m_account) {
        m_account = m_context.chooser.chooseAccount(m_name, m_section ? m_section : m_nameType, std::nullopt);
        if (!m_account) {
            m_abort = true;
            m_endedAtOnce = true;
            return false;
        }
    }
    // The user may have taken another account than the one named: then the name is a transfer.
    const bool opening = equalsNoCase(fieldText(m_record->item), "Opening Balance");
    if (!opening && m_accounts.byName(m_name) != m_account)
        return true;
    m_switch = true;
    m_name.clear();
    return true;
}

void QifReader::split(std::string_view value)
{
    if (!m_account || !m_record)
        return;
    TransactionRecord& owner = *m_record;
    owner.is_split = 1;
    ++owner.split_count;
    owner.src_acc = kSplitAccount;
    if (!write(owner))
        return;
    m_ownerStored = true;
    if (m_member && !write(*m_member))
        return;

    TransactionRecord* member = m_context.ledger.newTransaction();
    if (!member) {
        m_abort = true;
        return;
    }
    member->split_owner = owner.trn_no;
    member->split_acc = member->acc = m_account->acc_no;
    member->date = owner.date;
    std::string name;
    std::string subCategory;
    splitSubCategory(value, name, subCategory);
    setField(member->sub_cat, subCategory);
    m_member = member;
    m_members.push_back(member);
    AccountRecord* target = findOrCreate(accountName(name), 'E');
    if (!target) {
        m_abort = true;
        return;
    }
    member->src_acc = target->acc_no;
    m_category = target;
    write(*member);
}

void QifReader::splitMemo(std::string_view value)
{
    if (m_record && m_member)
        setField(m_member->item, value);
}

void QifReader::splitAmount(std::string_view value, int line)
{
    // Read like a T line: "1,040.00" as 1040 and not 1, or the members would not add up to the owner.
    if (m_member && m_account)
        if (const std::optional<double> read = amountOfLine(value, line, m_context.ui, m_abort))
            placeAmount(*m_member, *read, m_account->type);
}

void QifReader::endOfRecord(int line)
{
    if (namesSectionAccount() && !switchAccount())
        return;
    if (!m_account) {
        // A new account takes the section's type: a credit-card file makes a credit card.
        m_account = m_context.chooser.chooseAccount("", m_section, std::nullopt);
        if (!m_account) {
            m_abort = true;
            return;
        }
    }
    TransactionRecord* t = pending();
    if (!t)
        return;
    finishRecord(line);
    // Whatever became of the record (also when it was skipped), the next one starts afresh.
    if (!m_abort)
        clearRecordState();
}

void QifReader::finishRecord(int line)
{
    TransactionRecord* t = m_record;
    t->acc = m_account->acc_no;
    const double held = t->debit;
    t->debit = 0;
    placeAmount(*t, held, m_account->type);

    const bool opening = m_switch && equalsNoCase(fieldText(t->item), "Opening Balance");
    if (m_switch && !opening && t->debit == 0 && t->credit == 0) {
        tell(QifRecordOutcome::Kind::NamesItsAccount, line, 0,
             "left out: names its own account " + std::string(fieldText(m_account->name)) + " and moves no money");
        discardPending();
        return;
    }
    // A record naming its own account with an amount is asked about like one without a category.
    if (!opening && !m_category && !resolveCategory(line))
        return;
    if (m_category && t->src_acc == 0)
        t->src_acc = m_category->acc_no;

    if (opening) {
        m_account->start_bal = t->credit - t->debit;
        m_context.store.writeAccount(*m_account);
        tell(QifRecordOutcome::Kind::OpeningBalance, line, 0,
             "opening balance of " + std::string(fieldText(m_account->name)) + " set");
        discardPending();
    } else if (t->src_acc != 0) {
        storeRecord(line);
    } else {
        discardPending();
    }
}

void QifReader::tell(QifRecordOutcome::Kind kind, int line, int transaction, std::string reason)
{
    if (!m_context.report || !m_record)
        return;
    const TransactionRecord& t = *m_record;
    QifRecordOutcome outcome;
    outcome.kind = kind;
    outcome.line = line;
    outcome.date = t.date;
    outcome.debit = t.debit;
    outcome.credit = t.credit;
    outcome.item = std::string(fieldText(t.item));
    outcome.account = m_account ? std::string(fieldText(m_account->name)) : std::string();
    outcome.transaction = transaction;
    outcome.cut = m_cut && kind == QifRecordOutcome::Kind::Imported;
    outcome.reason = std::move(reason);
    m_context.report(outcome);
}

bool QifReader::resolveCategory(int line)
{
    if (m_name.empty()) {
        if (confirmUncategorized())
            return true;
        if (!m_abort) {
            tell(QifRecordOutcome::Kind::Skipped, line, 0, "skipped when asked for its missing category");
            discardPending();
        }
        return false;
    }
    m_category = m_accounts.byName(m_name);
    if (!m_category) {
        m_context.ui.showMessage("Creating Expense account name '" + m_name + "'");
        m_category = findOrCreate(m_name, m_nameType);
        if (!m_category) {
            m_abort = true;
            return false;
        }
    }
    return true;
}

bool QifReader::confirmUncategorized()
{
    TransactionRecord& t = *m_record;
    ConfirmValues values;
    values.date = t.date;
    values.acc = m_account->acc_no;
    values.src_acc = std::int16_t(suggestedSource());
    values.check_no = std::uint16_t(t.check_no);
    values.item = shownText(t.item);
    values.debit = t.debit;
    values.credit = t.credit;
    switch (m_context.confirmer.confirm(values)) {
    case ConfirmAnswer::Ok:
        break;
    case ConfirmAnswer::Skip:
        return false;
    case ConfirmAnswer::Cancel:
        m_abort = true;
        return false;
    }
    t.debit = values.debit;
    t.credit = values.credit;
    t.check_no = std::int16_t(std::uint16_t(values.check_no));
    setField(t.item, values.item);
    if (AccountRecord* source = m_accounts.byNumberStrict(values.src_acc)) {
        t.src_acc = values.src_acc;
        m_category = source;
    }
    return true;
}

int QifReader::suggestedSource()
{
    if (m_record->src_acc != 0)
        return m_record->src_acc;
    m_context.ledger.fileItemsInOrder(*m_account);
    const TransactionRecord* similar = m_context.ledger.findSimilarItem(*m_account, *m_record);
    if (!similar)
        return 0;
    return similar->acc == m_account->acc_no ? similar->src_acc : similar->acc;
}

void QifReader::storeRecord(int line)
{
    using Kind = QifRecordOutcome::Kind;
    TransactionRecord& t = *m_record;
    t.acc = m_account->acc_no;
    if (m_options.preventDuplicates && !m_ownerStored && m_category && m_duplicates.find(t, *m_account, *m_category)) {
        tell(Kind::DuplicateTransfer, line, 0,
             "left out: the other copy of a transfer to " + std::string(fieldText(m_category->name))
                 + " already imported");
        discardPending();
        return;
    }
    if (m_options.skipIdentical)
        if (const TransactionRecord* same = identicalEarlier(t)) {
            tell(Kind::Identical, line, same->trn_no,
                 "left out: identical to transaction " + std::to_string(same->trn_no)
                     + " (same day, amount and description)");
            discardPending();
            return;
        }
    if (!write(t))
        return;
    ++m_imported;
    if (m_member)
        write(*m_member);
    tell(Kind::Imported, line, t.trn_no,
         "imported as transaction " + std::to_string(t.trn_no)
             + (m_cut ? " (a description or sub-category was cut to its field's width)" : ""));
}

const TransactionRecord* QifReader::identicalEarlier(const TransactionRecord& t)
{
    return m_context.ledger.findIdentical(
        *m_account, t, [this](const TransactionRecord& other) { return m_storedHere.count(&other) != 0; });
}

TransactionRecord* QifReader::pending()
{
    if (!m_record) {
        m_record = m_context.ledger.newTransaction();
        if (!m_record)
            m_abort = true;
    }
    return m_record;
}

bool QifReader::write(TransactionRecord& t)
{
    if (!m_context.store.writeTransaction(t)) {
        m_abort = true;
        return false;
    }
    m_duplicates.add(t);
    m_storedHere.insert(&t);
    return true;
}

void QifReader::discardPending()
{
    if (!m_record)
        return;
    Ledger& ledger = m_context.ledger;
    // Members first, newest first, so that each one is the last of the list when it was never stored.
    for (auto it = m_members.rbegin(); it != m_members.rend(); ++it)
        ledger.deleteTransaction(nullptr, **it);
    if (!m_members.empty() || m_record->file_pos != 0)
        m_duplicates.invalidate();
    ledger.deleteTransaction(nullptr, *m_record);
    m_record = nullptr;
    m_member = nullptr;
    m_members.clear();
}

AccountRecord* QifReader::findOrCreate(const std::string& name, AccountType type)
{
    // A nameless account cannot be found by name again: reuse the one an earlier line made.
    if (name.empty())
        if (AccountRecord* nameless = m_accounts.byExactName(""))
            return nameless;
    return m_accounts.findOrCreate(m_context.ui, m_context.store, name, type);
}

void QifReader::clearRecordState()
{
    // A record without an L line is asked about, not given the category of the record before it.
    m_name.clear();
    m_category = nullptr;
    m_record = nullptr;
    m_member = nullptr;
    m_members.clear();
    m_headerSeen = false;
    m_ownerStored = false;
    m_switch = false;
    m_cut = false;
}

void QifReader::finish()
{
    if (!m_record)
        return;
    // A split owner is stored at its first S line; without its end it would stay half-written.
    if (m_record->file_pos != 0)
        m_context.ui.showMessage("Warning: Uncomplete transaction on import");
    discardPending();
}

} // namespace kestrava
