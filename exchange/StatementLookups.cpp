/*
 * Answers a statement import's questions from four tables, each filled on first use: transactions
 * by account and id, those without an id by account and day, an account's rows by date, and its
 * sub-categories. stored and forget keep the tables in step: forget has to run while a transaction
 * still has its old values, stored once the new ones are in place and a new row has joined its
 * accounts' lists.
 */
#include "StatementLookups.h"

#include "core/AccountTable.h"
#include "core/Database.h"
#include "core/Ledger.h"
#include "core/ReadAhead.h"
#include "core/TextUtil.h"
#include "core/TransactionRecord.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace kestrava {

namespace {

    constexpr std::int64_t kDay = 86400;
    constexpr std::int64_t kWindow = 5 * kDay;

    std::int64_t dayOf(std::int64_t date)
    {
        // Rounds down, so a negative date does not share day 0: -1 gives -86400 / 86400 = -1,
        // where plain division would give 0.
        return date >= 0 ? date / kDay : (date - kDay + 1) / kDay;
    }

} // namespace

StatementLookups::StatementLookups(Ledger& ledger)
    : m_ledger(ledger)
{
}

std::string StatementLookups::idKey(int accountNo, std::string_view storedId)
{
    // The number's bytes have a fixed length, so account and id cannot run together: account 1
    // with "23" and account 12 with "3" get different keys.
    std::string key(reinterpret_cast<const char*>(&accountNo), sizeof accountNo);
    key += storedId;
    return key;
}

std::uint64_t StatementLookups::dayKey(int accountNo, DateValue date)
{
    // Going through uint32_t keeps a negative day from spreading its sign bits over the account
    // number in the upper half.
    return (std::uint64_t(std::uint32_t(accountNo)) << 32) | std::uint32_t(dayOf(date));
}

void StatementLookups::fileId(TransactionRecord& t)
{
    const std::string_view id = fieldText(t.fitid);
    // Nothing is filed before the table is gathered, since gather will meet the transaction
    // itself; filing it here too would list it twice.
    if (id.empty() ? !m_untaggedGathered : !m_idsGathered)
        return;
    // Both accounts of a transfer hold it; rehoming swaps the two, never changes the pair.
    for (const int accountNo : { int(t.acc), int(t.src_acc) }) {
        if (id.empty())
            m_untagged[dayKey(accountNo, t.date)].push_back(&t);
        else
            m_ids[idKey(accountNo, id)].push_back(&t);
        if (t.acc == t.src_acc)
            break;
    }
}

// Works out the keys from the transaction's present accounts, id and date; once one of them has
// changed, the old entry would not be found and would stay behind.
void StatementLookups::unfileId(const TransactionRecord& t)
{
    const std::string_view id = fieldText(t.fitid);
    const auto drop = [&](auto& lists, const auto& key) {
        const auto found = lists.find(key);
        if (found == lists.end())
            return;
        Filed& filed = found->second;
        filed.erase(std::remove(filed.begin(), filed.end(), &t), filed.end());
        if (filed.empty())
            lists.erase(found);
    };
    for (const int accountNo : { int(t.acc), int(t.src_acc) }) {
        if (id.empty())
            drop(m_untagged, dayKey(accountNo, t.date));
        else
            drop(m_ids, idKey(accountNo, id));
    }
}

void StatementLookups::gather(bool untagged)
{
    bool& gathered = untagged ? m_untaggedGathered : m_idsGathered;
    if (gathered)
        return;
    // Set before the loop because fileId files nothing while the flag is false.
    gathered = true;
    const auto& records = m_ledger.database().transactions.records();
    for (std::size_t i = 0; i < records.size(); ++i) {
        readAhead(records, i, offsetof(TransactionRecord, fitid));
        if ((records[i]->fitid[0] == 0) == untagged)
            fileId(*records[i]);
    }
}

const TransactionRecord* StatementLookups::findStatementId(const AccountRecord& account, std::string_view id,
                                                           DateValue day,
                                                           const std::function<bool(const TransactionRecord&)>& accept)
{
    // Compared on what the field would store of the statement's id: a longer id is held cut.
    TransactionRecord probe;
    copyToField(probe.fitid, sizeof probe.fitid, id);
    const std::string_view stored = fieldText(probe.fitid);
    gather(stored.empty());
    const Filed* filed = nullptr;
    if (stored.empty()) {
        const auto found = m_untagged.find(dayKey(account.acc_no, day));
        filed = found == m_untagged.end() ? nullptr : &found->second;
    } else {
        const auto found = m_ids.find(idKey(account.acc_no, stored));
        filed = found == m_ids.end() ? nullptr : &found->second;
    }
    if (!filed)
        return nullptr;
    for (const TransactionRecord* t : *filed)
        if (!accept || accept(*t))
            return t;
    return nullptr;
}

StatementLookups::Days& StatementLookups::daysOf(AccountRecord& account)
{
    const auto found = m_days.find(account.acc_no);
    if (found != m_days.end())
        return found->second;
    Days& days = m_days[account.acc_no];
    days.account = &account;
    const std::vector<TransactionRecord*>& list = account.trns;
    std::size_t i = 0;
    // Counts the leading rows that do not step back in date. With days 1, 3, 5, 4, 6 it stops at
    // 3, and the rows of days 4 and 6 are filed by day with places 3 and 4.
    while (i < list.size() && (i == 0 || list[i - 1]->date <= list[i]->date)) {
        readAhead(list, i, offsetof(TransactionRecord, date));
        ++i;
    }
    days.sorted = i;
    days.next = i;
    for (; i < list.size(); ++i)
        days.rows[dayOf(list[i]->date)].emplace_back(days.next++, list[i]);
    return days;
}

TransactionRecord* StatementLookups::likelyDuplicate(AccountRecord& account, double credit, double debit,
                                                     DateValue date, int excludedNo)
{
    Days& days = daysOf(account);
    TransactionRecord* latest = nullptr;
    std::uint64_t latestPlace = 0;
    // Filed rows arrive by day, not by list position, so the place decides which match is the
    // latest.
    const auto consider = [&](std::uint64_t place, TransactionRecord* row) {
        if ((latest && place < latestPlace) || (excludedNo != 0 && row->trn_no == excludedNo))
            return;
        const std::int64_t distance = std::int64_t(row->date) - std::int64_t(date);
        if (distance >= kWindow || distance <= -kWindow)
            return;
        // Debit and credit can be compared only once the row is seen from this account; nothing
        // here turns it back afterwards.
        m_ledger.rehome(account, *row);
        if (row->debit == debit && row->credit == credit) {
            latest = row;
            latestPlace = place;
        }
    };
    // The rows in date order: those within the window lie together.
    const auto sortedEnd = account.trns.begin() + std::ptrdiff_t(days.sorted);
    // Finds the first row less than five days before the date, which relies on the first `sorted`
    // rows being in date order.
    auto it = std::partition_point(account.trns.begin(), sortedEnd, [&](const TransactionRecord* row) {
        return std::int64_t(row->date) - std::int64_t(date) <= -kWindow;
    });
    for (; it != sortedEnd && std::int64_t((*it)->date) - std::int64_t(date) < kWindow; ++it)
        consider(std::uint64_t(it - account.trns.begin()), *it);
    // Whole days are visited, both ends included: for noon on day 100 these are days 95 to 105,
    // and consider then refuses a row from 11:00 on day 95.
    for (std::int64_t day = dayOf(std::int64_t(date) - kWindow); day <= dayOf(std::int64_t(date) + kWindow); ++day) {
        const auto filed = days.rows.find(day);
        if (filed != days.rows.end())
            for (const auto& [place, row] : filed->second)
                consider(place, row);
    }
    return latest;
}

void StatementLookups::addSubCategory(std::vector<std::string>& names, std::string_view text)
{
    if (text.empty())
        return;
    // Order matters: after "Food:Dining" a "food" is left out, but "food" followed by
    // "Food:Dining" keeps both.
    const bool covered = std::any_of(names.begin(), names.end(),
                                     [&](const std::string& entry) { return startsWithNoCase(entry, text); });
    if (!covered)
        names.emplace_back(text);
}

const std::vector<std::string>& StatementLookups::subCategories(const AccountRecord& account)
{
    const auto found = m_subCategories.find(account.acc_no);
    if (found != m_subCategories.end())
        return found->second;
    std::vector<std::string>& names = m_subCategories[account.acc_no];
    for (std::size_t i = 0; i < account.trns.size(); ++i) {
        readAhead(account.trns, i, offsetof(TransactionRecord, sub_cat));
        addSubCategory(names, shownText(account.trns[i]->sub_cat));
    }
    return names;
}

void StatementLookups::forgetAccount(int accountNo)
{
    m_days.erase(accountNo);
    m_subCategories.erase(accountNo);
}

void StatementLookups::stored(TransactionRecord& t, bool isNew)
{
    fileId(t);
    for (const int accountNo : { int(t.acc), int(t.src_acc) }) {
        AccountRecord* account = m_ledger.database().accounts.byNumberStrict(accountNo);
        // A new row joins the end of its accounts' lists; anything else is gathered again.
        const bool appended = isNew && account && !account->trns.empty() && account->trns.back() == &t;
        if (!appended) {
            forgetAccount(accountNo);
            continue;
        }
        // Only tables already gathered are extended; one gathered later finds the row in the list.
        // The row is filed by day even if its date would continue the sorted part, whose length
        // stays fixed.
        if (const auto days = m_days.find(accountNo); days != m_days.end())
            days->second.rows[dayOf(t.date)].emplace_back(days->second.next++, &t);
        if (const auto names = m_subCategories.find(accountNo); names != m_subCategories.end())
            addSubCategory(names->second, shownText(t.sub_cat));
    }
}

void StatementLookups::forget(const TransactionRecord& t)
{
    unfileId(t);
    // Dropped, not mended: removing a row shifts the places after it, and a changed date could
    // break the sorted part.
    forgetAccount(t.acc);
    forgetAccount(t.src_acc);
}

} // namespace kestrava
