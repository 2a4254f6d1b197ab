/*
 * Holds the open database's accounts in three layers: m_owned has the records, while m_all and
 * m_range are lists of raw pointers into it, and the three specials stand apart from all of them.
 * Accounts enter through adopt() or createAccount(), and rebuildRange() picks the active ones.
 * Whatever adds to, removes from or reorders m_all marks the number index stale, and whatever
 * frees records also empties the lookup caches, because both keep raw pointers. Pointers therefore
 * leave m_range before the record they point to is released.
 */
#include "AccountTable.h"

#include "Clock.h"
#include "RecordStore.h"
#include "TextUtil.h"
#include "TransactionRecord.h"
#include "UserInterface.h"

#include <algorithm>

namespace kestrava {

namespace {

    std::unique_ptr<AccountRecord> makeSpecial(const char* name, std::int16_t number, AccountType type)
    {
        auto account = std::make_unique<AccountRecord>();
        setField(account->name, name);
        account->acc_no = number;
        account->type = type;
        // Stays 0 even for SPLIT, whose type 'B' would give 1 through realFundsOf().
        account->real_funds = 0;
        account->close_date = kLatestDate;
        return account;
    }

    // 1 January 1971, the open date of accounts created by imports and repairs.
    const DateValue kDefaultOpenDate = DateValue(secondsFromCivil(1971, 1, 1));

} // namespace

AccountTable::AccountTable()
    : m_split(makeSpecial("SPLIT", kSplitAccount, 'B'))
    , m_budget(makeSpecial("BUDGET", kBudgetAccount, 'E'))
    , m_asset(makeSpecial("ASSET", kAssetAccount, 'I'))
{
    // Room for 200 pointers, one more than createAccount() allows, so the lists normally never
    // reallocate.
    m_all.reserve(kListCapacity);
    m_range.reserve(kListCapacity);
}

AccountTable::~AccountTable() = default;

// The new account has number 0 and is neither in range() nor written yet; findOrCreate() does both
// after filling it in. The limit counts all() only, so the three specials take no place.
AccountRecord* AccountTable::createAccount(UserInterface& ui)
{
    if (int(m_all.size()) >= kMaxAccounts) {
        ui.showMessage("Too Many Accounts");
        return nullptr;
    }
    m_owned.push_back(std::make_unique<AccountRecord>());
    m_all.push_back(m_owned.back().get());
    m_byNumberStale = true;
    return m_all.back();
}

// The search is byName(), so a unique prefix is enough: with "Groceries" as the only match in
// range, "Gro" returns it and the other arguments are ignored. An ambiguous prefix finds nothing
// and leads to a new account.
AccountRecord* AccountTable::findOrCreate(UserInterface& ui, RecordStore& store, std::string_view name,
                                          AccountType type, double startBalance, bool reconcile, DateValue openDate)
{
    if (AccountRecord* found = byName(name))
        return found;
    AccountRecord* account = createAccount(ui);
    if (!account)
        return nullptr;
    account->open_date = openDate;
    account->reconcile = reconcile ? 'Y' : 'N';
    account->type = type;
    account->real_funds = realFundsOf(type);
    setField(account->name, name);
    account->start_bal = startBalance;
    // Added without asking activeIn(); the next rebuildRange() decides by the dates whether it
    // stays.
    m_range.push_back(account);
    // Written last, when the fields are filled; the first write also gives the account its number.
    store.writeAccount(*account);
    return account;
}

AccountRecord* AccountTable::findOrCreate(UserInterface& ui, RecordStore& store, std::string_view name,
                                          AccountType type)
{
    return findOrCreate(ui, store, name, type, 0.0, false, kDefaultOpenDate);
}

// The account is matched by number from the end of all(), not by address. After success the record
// is freed, so the caller's reference may dangle. False means no account has the number and
// nothing was written.
bool AccountTable::deleteAccount(RecordStore& store, AccountRecord& account)
{
    auto it = std::find_if(m_all.rbegin(), m_all.rend(),
                           [&](const AccountRecord* a) { return a->acc_no == account.acc_no; });
    if (it == m_all.rend())
        return false;
    AccountRecord* target = *it;
    target->deleted = 1;
    // The deleted mark has to reach the file while the record still exists; it is released below.
    store.writeAccount(*target);
    // A reverse iterator's base() points one element further on, so stepping once first yields the
    // forward iterator of the same element.
    m_all.erase(std::next(it).base());
    m_range.erase(std::remove(m_range.begin(), m_range.end(), target), m_range.end());
    m_owned.erase(std::find_if(m_owned.begin(), m_owned.end(), [&](const auto& p) { return p.get() == target; }));
    m_byNumberStale = true;
    forgetLookups();
    return true;
}

// Works on a copy, so the caller must go on with the returned reference and not with `loaded`. The
// account is not put into range(); rebuildRange() does that.
AccountRecord& AccountTable::adopt(const AccountRecord& loaded)
{
    m_owned.push_back(std::make_unique<AccountRecord>(loaded));
    m_owned.back()->trns.clear();
    m_all.push_back(m_owned.back().get());
    m_byNumberStale = true;
    return *m_all.back();
}

// An account counts as added when its address is missing from `earlier`, so that list must hold
// pointers taken from all() before the additions. Only memory is put back; nothing is written to
// the store.
void AccountTable::restore(const std::vector<AccountRecord*>& earlier)
{
    auto added = [&](const AccountRecord* account) {
        return std::find(earlier.begin(), earlier.end(), account) == earlier.end();
    };
    // Must come before the release below, or range() would keep pointers to freed records.
    m_range.erase(std::remove_if(m_range.begin(), m_range.end(), added), m_range.end());
    m_owned.erase(std::remove_if(m_owned.begin(), m_owned.end(), [&](const auto& p) { return added(p.get()); }),
                  m_owned.end());
    m_all = earlier;
    m_byNumberStale = true;
    forgetLookups();
}

// Searches from the end, so the last account with a number wins, while byNumberStrict() takes the
// first. An unknown number silently yields BUDGET; only 0 shows the message.
AccountRecord& AccountTable::byNumber(UserInterface& ui, int number)
{
    if (number == 0) {
        ui.showMessage("Internal Error: Asked for NULL account");
        return *m_budget;
    }
    if (number == kSplitAccount)
        return *m_split;
    if (number == kBudgetAccount)
        return *m_budget;
    for (auto it = m_all.rbegin(); it != m_all.rend(); ++it)
        if ((*it)->acc_no == number)
            return **it;
    // ASSET is tried after the scan, so a stored account with the same number takes precedence
    // over the special one.
    return number == kAssetAccount ? *m_asset : *m_budget;
}

// The numbers of BUDGET and SPLIT always mean the specials, whereas ASSET only steps in when no
// account of all() has its number.
AccountRecord* AccountTable::lookUp(int number, CacheEntry& entry)
{
    AccountRecord* found = nullptr;
    if (number == kBudgetAccount)
        found = m_budget.get();
    else if (number == kSplitAccount)
        found = m_split.get();
    else if (!(found = firstWithNumber(number)) && number == kAssetAccount)
        found = m_asset.get();
    // A miss is not remembered, so an account that receives this number later is still found.
    if (found)
        entry = { number, found };
    return found;
}

AccountRecord* AccountTable::firstWithNumber(int number)
{
    if (m_byNumberStale)
        indexNumbers();
    if (number > 0 && std::size_t(number) < m_byNumber.size()) {
        AccountRecord* indexed = m_byNumber[std::size_t(number)];
        // The index may be older than the account's present number, so a hit counts only if the
        // account still carries it.
        if (indexed && indexed->acc_no == number)
            return indexed;
    }
    // Not indexed: zero and negative numbers, or an account numbered (or renumbered) since.
    auto it = std::find_if(m_all.begin(), m_all.end(), [&](const AccountRecord* a) { return a->acc_no == number; });
    if (it == m_all.end())
        return nullptr;
    // The scan found what the index lacks, typically an account numbered since it was built;
    // marking it stale lets the next lookup index it.
    if (number > 0)
        m_byNumberStale = true;
    return *it;
}

void AccountTable::indexNumbers()
{
    m_byNumber.clear();
    for (AccountRecord* account : m_all) {
        const int number = account->acc_no;
        if (number <= 0)
            continue;
        // The number is used directly as the position: number 7 needs a size of 8, and unused
        // numbers in between stay null.
        if (std::size_t(number) >= m_byNumber.size())
            m_byNumber.resize(std::size_t(number) + 1, nullptr);
        // Keeps the first account for a number, so the index and the scan in firstWithNumber()
        // give the same answer.
        if (!m_byNumber[std::size_t(number)])
            m_byNumber[std::size_t(number)] = account;
    }
    m_byNumberStale = false;
}

// Looks up through the Source cache, so a name found here replaces the entry kept there.
std::string AccountTable::nameOf(int number)
{
    if (number == 0)
        return {};
    const AccountRecord* account = byNumberStrict(number);
    return account ? shownText(account->name) : std::string("?");
}

AccountRecord* AccountTable::byName(std::string_view text)
{
    if (equalsNoCase(text, "SPLIT"))
        return m_split.get();
    if (equalsNoCase(text, "BUDGET"))
        return m_budget.get();
    // Empty text would be a prefix of every name, so it skips the search and ends with no account.
    if (!text.empty()) {
        AccountRecord* candidate = nullptr;
        int candidates = 0;
        std::string buffer;
        for (AccountRecord* account : m_range) {
            const std::string_view name = shownText(account->name, buffer);
            if (!startsWithNoCase(name, text))
                continue;
            // A prefix of equal length is the whole name, so it wins at once: "Car" finds "Car"
            // even if "Car Loan" was counted before it.
            if (name.size() == text.size())
                return account;
            candidate = account;
            ++candidates;
        }
        if (candidates == 1)
            return candidate;
        if (candidates > 1)
            return nullptr;
    }
    // Reached only when no name in range begins with the text, so an account called "Assets" is
    // preferred to the special one.
    return equalsNoCase(text, "ASSET") ? m_asset.get() : nullptr;
}

// Unlike byName(), this neither accepts prefixes nor knows the specials.
AccountRecord* AccountTable::byExactName(std::string_view text)
{
    auto it = std::find_if(m_range.begin(), m_range.end(),
                           [&](const AccountRecord* a) { return equalsNoCase(shownText(a->name), text); });
    return it == m_range.end() ? nullptr : *it;
}

// A matching bank number decides; otherwise the first account of the type in the current order of
// range() is taken, so sorting that list can change the answer.
std::string AccountTable::statementAccountName(std::string_view typeText, std::string_view bankNumber) const
{
    if (!bankNumber.empty()) {
        for (const AccountRecord* account : m_range)
            if (equalsNoCase(shownText(account->acc_number), bankNumber))
                return shownText(account->name);
    }
    // 'B' also serves type texts that match none of the prefixes. The comparison is
    // case-sensitive.
    AccountType type = 'B';
    if (typeText.substr(0, 4) == "CHEC")
        type = 'C';
    else if (typeText.substr(0, 3) == "SAV")
        type = 'B';
    else if (typeText.substr(0, 2) == "CC")
        type = 'V';
    for (const AccountRecord* account : m_range)
        if (account->type == type)
            return shownText(account->name);
    return {};
}

int AccountTable::rangePosition(int number) const
{
    for (int i = int(m_range.size()) - 1; i >= 0; --i)
        if (m_range[std::size_t(i)]->acc_no == number)
            return i;
    return -1;
}

void AccountTable::forgetLookups()
{
    m_cache[0] = {};
    m_cache[1] = {};
}

// Both limits are exclusive and 0 leaves a side open. For a range from 100 to 200, an account
// opened at 200 or closed at 100 is out, while one opened at 199 or closed at 101 is in.
bool AccountTable::activeIn(const AccountRecord& account, const DateRange& range)
{
    const bool opensInTime = range.to == 0 || account.open_date < range.to;
    const bool openAtStart = range.from == 0 || account.close_date == 0 || account.close_date > range.from;
    return opensInTime && openAtStart;
}

// The result follows the order of all(), so an earlier sort of range() is lost.
void AccountTable::rebuildRange(const DateRange& range)
{
    m_range.clear();
    for (AccountRecord* account : m_all)
        if (activeIn(*account, range))
            m_range.push_back(account);
}

void AccountTable::sort(std::vector<AccountRecord*>& list, SortKey key, bool descending)
{
    m_descending = descending;
    auto compare = [key](const AccountRecord* a, const AccountRecord* b) -> int {
        auto cmp = [](double x, double y) { return x < y ? -1 : (x > y ? 1 : 0); };
        switch (key) {
        case SortKey::Name:
            return compareNoCase(fieldText(a->name), fieldText(b->name));
        // Accounts of one type are ordered by name; a descending sort reverses both levels.
        case SortKey::TypeName:
            if (int c = compareNoCase(typeName(a->type), typeName(b->type)))
                return c;
            return compareNoCase(fieldText(a->name), fieldText(b->name));
        case SortKey::RangeBudget:
            return cmp(a->range_budget, b->range_budget);
        case SortKey::RangeCredits:
            return cmp(a->range_credits, b->range_credits);
        case SortKey::RangeDebits:
            return cmp(a->range_debits, b->range_debits);
        case SortKey::Balance:
            return cmp(a->balance, b->balance);
        case SortKey::BudgetAmount:
            return cmp(a->budget_amt, b->budget_amt);
        }
        return 0;
    };
    // Equal accounts compare false in both directions, so the stable sort keeps their previous
    // order, descending too.
    std::stable_sort(list.begin(), list.end(), [&](const AccountRecord* a, const AccountRecord* b) {
        const int c = compare(a, b);
        return descending ? c > 0 : c < 0;
    });
}

// Takes its direction from the last sort() call, whichever list and key that was for.
void AccountTable::sortAllByName()
{
    const bool descending = m_descending;
    std::stable_sort(m_all.begin(), m_all.end(), [descending](const AccountRecord* a, const AccountRecord* b) {
        const int c = compareNoCase(fieldText(a->name), fieldText(b->name));
        return descending ? c > 0 : c < 0;
    });
    m_byNumberStale = true;
}

// Asset accounts are left out, although realFundsOf() counts them as real money.
double AccountTable::bankBalanceTotal() const
{
    double total = 0;
    for (const AccountRecord* account : m_range)
        if (account->type == 'B' || account->type == 'C')
            total += account->balance;
    return total;
}

double AccountTable::budgetAmountTotal() const
{
    double total = 0;
    for (const AccountRecord* account : m_range)
        if (account->type == 'E')
            total += account->budget_amt;
    return total;
}

bool AccountTable::append(AccountRecord& account, TransactionRecord* transaction)
{
    auto& list = account.trns;
    // Grow before the list would fill up: first 400 entries, then doubling, so that building a list of
    // a million entries stays linear.
    if (list.size() + 1 >= list.capacity())
        list.reserve(std::max(list.capacity() + kTrnStep, list.capacity() * 2));
    // A null transaction only makes room; a real one goes into both trns and items, which must
    // list the same rows.
    if (transaction) {
        list.push_back(transaction);
        account.items.add(*transaction);
    }
    return true;
}

void AccountTable::insert(AccountRecord& account, TransactionRecord* transaction, int position)
{
    append(account, transaction);
    auto& list = account.trns;
    if (position < 0 || std::size_t(position) + 1 >= list.size())
        return;
    // Moves the appended row into place: A B C X with position 1 becomes A X B C. A negative
    // position, or one at or past the end, has already returned and leaves the row last.
    std::rotate(list.begin() + position, list.end() - 1, list.end());
    account.items.markUnordered();
}

int AccountTable::positionOf(const AccountRecord& account, const TransactionRecord& transaction)
{
    const auto& list = account.trns;
    // The record itself is found by its address without reading any record: in a list of half a
    // million rows, reading each one's number on the way costs a cache miss per row.
    const auto found = std::find(list.rbegin(), list.rend(), &transaction);
    // Turns the reverse iterator into an index: in five rows a match at index 3 is four steps from
    // rend(), less one is 3.
    if (found != list.rend())
        return int(list.rend() - found) - 1;
    // A different object with the same transaction number, such as a copy, is still found here.
    for (int i = int(list.size()) - 1; i >= 0; --i)
        if (list[std::size_t(i)]->trn_no == transaction.trn_no)
            return i;
    return -1;
}

void AccountTable::remove(AccountRecord& account, const TransactionRecord& transaction)
{
    const int position = positionOf(account, transaction);
    if (position >= 0) {
        account.trns.erase(account.trns.begin() + position);
        account.items.remove(transaction);
    }
}

void AccountTable::clear()
{
    m_all.clear();
    m_range.clear();
    m_owned.clear();
    m_byNumberStale = true;
    // The specials outlive the clearing, so their lists must be emptied or they would keep
    // pointers to the old transactions.
    for (AccountRecord* special : { m_split.get(), m_budget.get(), m_asset.get() }) {
        special->trns.clear();
        special->items.clear();
    }
    forgetLookups();
}

} // namespace kestrava
