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
        return std::string(fieldText(field));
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
        amount(value);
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
        splitAmount(value);
        break;
    case '^':
        endOfRecord();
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

void QifReader::amount(std::string_view value)
{
    if (TransactionRecord* t = pending())
        t->debit = qifAmount(value);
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
    if (m_headerSeen && m_section != 'A')
        m_switch = true;
    QifName named = qifName(code, value);
    m_name = accountName(named.name);
    m_nameType = named.type;
    m_subCategory = std::move(named.subCategory);
    if (m_switch) {
        if (!m_account) {
            m_account = m_context.chooser.chooseAccount(m_name, m_nameType, std::nullopt);
            if (!m_account) {
                m_abort = true;
                m_endedAtOnce = true;
                return;
            }
        }
        // The line named the section's account, not a category.
        m_name.clear();
    }
    if (TransactionRecord* t = pending())
        setField(t->sub_cat, m_subCategory);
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
        setField(m_member->item, value.substr(0, kItemLength));
}

void QifReader::splitAmount(std::string_view value)
{
    // Read like a T line: "1,040.00" as 1040 and not 1, or the members would not add up to the owner.
    if (m_member && m_account)
        placeAmount(*m_member, qifAmount(value), m_account->type);
}

void QifReader::endOfRecord()
{
    if (!m_account) {
        m_account = m_context.chooser.chooseAccount("", 0, std::nullopt);
        if (!m_account) {
            m_abort = true;
            return;
        }
    }
    TransactionRecord* t = pending();
    if (!t)
        return;
    t->acc = m_account->acc_no;
    const double held = t->debit;
    t->debit = 0;
    placeAmount(*t, held, m_account->type);

    if (!m_category && !m_switch && !resolveCategory())
        return;
    if (m_category && t->src_acc == 0)
        t->src_acc = m_category->acc_no;

    if (m_switch && equalsNoCase(fieldText(t->item), "Opening Balance")) {
        m_account->start_bal = t->credit - t->debit;
        m_context.store.writeAccount(*m_account);
        discardPending();
    } else if (t->src_acc != 0) {
        storeRecord();
    } else {
        discardPending();
    }
    clearRecordState();
}

bool QifReader::resolveCategory()
{
    if (m_name.empty())
        return confirmUncategorized();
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
    values.item = std::string(fieldText(t.item));
    values.debit = t.debit;
    values.credit = t.credit;
    switch (m_context.confirmer.confirm(values)) {
    case ConfirmAnswer::Ok:
        break;
    case ConfirmAnswer::Skip:
        discardPending();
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
    const TransactionRecord* similar = m_context.ledger.findSimilarItem(*m_account, *m_record);
    if (!similar)
        return 0;
    return similar->acc == m_account->acc_no ? similar->src_acc : similar->acc;
}

void QifReader::storeRecord()
{
    TransactionRecord& t = *m_record;
    t.acc = m_account->acc_no;
    if (m_options.preventDuplicates && !m_ownerStored && m_category && m_duplicates.find(t, *m_account, *m_category)) {
        discardPending();
        return;
    }
    if (!write(t))
        return;
    ++m_imported;
    if (m_member)
        write(*m_member);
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
