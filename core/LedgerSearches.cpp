#include "Ledger.h"

#include "AccountTable.h"
#include "Database.h"
#include "TextUtil.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>

namespace kestrava {

namespace {

    /// The day a date falls on, counted from 1 January 1970 (also for dates before it).
    long long dayOf(DateValue date)
    {
        constexpr long long kSecondsPerDay = 86400;
        return date >= 0 ? date / kSecondsPerDay : (date - kSecondsPerDay + 1) / kSecondsPerDay;
    }

} // namespace

TransactionRecord* Ledger::findCounterpartTransfer(const TransactionRecord& t, const AccountRecord& a,
                                                   const AccountRecord& b)
{
    // An imported transfer carries its account's number in seconds on the date (see the QIF import).
    const DateValue date = t.date - a.acc_no + b.acc_no;
    const bool same = sameSide(a, b);
    const auto& records = m_db.transactions.records();
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        TransactionRecord& c = **it;
        if (c.trn_no == 0 || c.date != date)
            continue;
        const bool sameAccounts
            = (c.acc == t.acc && c.src_acc == t.src_acc) || (c.acc == t.src_acc && c.src_acc == t.acc);
        if (!sameAccounts || std::strncmp(c.item, t.item, sizeof c.item) != 0)
            continue;
        const bool swapped = c.acc == t.src_acc && same;
        const bool amountsMatch
            = swapped ? (c.credit == t.debit && c.debit == t.credit) : (c.debit == t.debit && c.credit == t.credit);
        if (amountsMatch)
            return &c;
    }
    return nullptr;
}

namespace {

    // An item is compared in full, then on its first 25, 15, 10 and 7 characters.
    constexpr std::size_t kLevels = 5;
    using Lengths = std::array<std::size_t, kLevels>;

    Lengths similarityLengths(std::size_t full)
    {
        return { full, 25, 15, 10, 7 };
    }

    /// Bit i set when the row may serve as a model at length i: another stored row whose item
    /// agrees with t's on that many characters.
    unsigned agreement(const TransactionRecord& p, const TransactionRecord& t, const Lengths& lengths)
    {
        if (p.trn_no == 0 || p.trn_no == t.trn_no)
            return 0;
        unsigned bits = 0;
        for (std::size_t i = 0; i < kLevels; ++i) {
            if (std::strncmp(p.item, t.item, lengths[i]) == 0)
                bits |= 1u << i;
        }
        return bits;
    }

} // namespace

TransactionRecord* Ledger::similarItemByWalk(AccountRecord& account, const TransactionRecord& t)
{
    const Lengths lengths = similarityLengths(fieldText(t.item).size());
    // One walk from the end remembers the latest row of each length.
    TransactionRecord* latest[kLevels] = {};
    for (auto it = account.trns.rbegin(); it != account.trns.rend() && !latest[0]; ++it) {
        const unsigned bits = agreement(**it, t, lengths);
        for (std::size_t i = 0; i < kLevels; ++i) {
            if ((bits >> i & 1u) && !latest[i])
                latest[i] = *it;
        }
    }
    for (TransactionRecord* p : latest) {
        if (p)
            return p;
    }
    return nullptr;
}

namespace {

    bool mayServe(const TransactionRecord& p, const TransactionRecord& t)
    {
        return p.trn_no != 0 && p.trn_no != t.trn_no;
    }

    /// The last row of the filed list that may serve and agrees with t on `length` characters
    /// (the lists are filed by hashes, so each row is compared).
    TransactionRecord* lastAgreeing(const ItemIndex::Rows* rows, const TransactionRecord& t, std::size_t length)
    {
        if (!rows)
            return nullptr;
        for (auto it = rows->rbegin(); it != rows->rend(); ++it) {
            if (mayServe(**it, t) && std::strncmp((*it)->item, t.item, length) == 0)
                return *it;
        }
        return nullptr;
    }

    /// The search over an index whose lists follow the account's list, for an item of at least
    /// seven characters: the latest row of a list is the last one filed in it.
    TransactionRecord* similarInOrder(const ItemIndex& index, const TransactionRecord& t, std::string_view item)
    {
        const std::vector<const ItemIndex::Rows*> seven = index.candidates(item);
        if (seven.empty())
            return nullptr; // no row shares even the first seven characters
        const auto filed = [&](std::size_t length) {
            return length == ItemIndex::kKeyLength ? seven.front() : index.sharing(item, length);
        };
        std::size_t longest = ItemIndex::kKeyLength;
        for (const std::size_t length : ItemIndex::kLongerLengths)
            if (item.size() >= length)
                longest = length;

        // In full: rows whose items begin with the whole of t's. The same item is the usual answer;
        // a longer item beginning with it wins when it came later. Both are filed under `longest`.
        TransactionRecord* same = nullptr;
        if (const ItemIndex::Rows* rows = index.sharing(item, ItemIndex::kWholeItem)) {
            for (auto it = rows->rbegin(); it != rows->rend() && !same; ++it)
                if (mayServe(**it, t) && fieldText((*it)->item) == item)
                    same = *it;
        }
        if (const ItemIndex::Rows* rows = filed(longest)) {
            for (auto it = rows->rbegin(); it != rows->rend() && *it != same; ++it)
                if (mayServe(**it, t) && std::strncmp((*it)->item, t.item, item.size()) == 0)
                    return *it;
        }
        if (same)
            return same;
        // The shorter lengths. A length beyond the item's asks for the same item, which was not found.
        for (const std::size_t length : { std::size_t(25), std::size_t(15), std::size_t(10), ItemIndex::kKeyLength }) {
            if (length <= item.size())
                if (TransactionRecord* found = lastAgreeing(filed(length), t, length))
                    return found;
        }
        return nullptr;
    }

} // namespace

void Ledger::fileItemsInOrder(AccountRecord& account)
{
    ItemIndex& index = account.items;
    if (index.built() && !index.ordered())
        index.build(account.trns);
}

TransactionRecord* Ledger::findSimilarItem(AccountRecord& account, const TransactionRecord& t)
{
    if (TransactionRecord* found = findSimilarBytes(account, t))
        return found;
    // Rows of an older file hold their letters in Windows-1252: a typed or imported item finds
    // them in that form, compared character for character as the older program did.
    const std::string_view item = fieldText(t.item);
    const std::optional<std::string> older = utf8ToWindows1252(item);
    if (!older || *older == item)
        return nullptr;
    TransactionRecord probe = t;
    std::memset(probe.item, 0, sizeof probe.item);
    std::memcpy(probe.item, older->data(), std::min(older->size(), sizeof probe.item - 1));
    return findSimilarBytes(account, probe);
}

TransactionRecord* Ledger::findSimilarBytes(AccountRecord& account, const TransactionRecord& t)
{
    const std::string_view item = fieldText(t.item);
    if (item.empty())
        return nullptr;
    const Lengths lengths = similarityLengths(item.size());
    // Any row that agrees with t on one of the lengths shares its first seven characters (all of a
    // shorter item): the index names those rows, so an item never typed before reads no row at all.
    ItemIndex& index = account.items;
    if (!index.built() || index.size() != account.trns.size())
        index.build(account.trns);
    if (index.ordered() && item.size() >= ItemIndex::kKeyLength) {
        TransactionRecord* found = similarInOrder(index, t, item);
        if (found)
            rehome(account, *found);
        return found;
    }
    const std::vector<const ItemIndex::Rows*> lists = index.candidates(item);
    std::size_t count = 0;
    for (const ItemIndex::Rows* rows : lists)
        count += rows->size();
    if (count == 0)
        return nullptr;

    // The answer is the latest row of the list at the first length any row agrees on; which row is
    // the latest only the list's order tells. An item typed before usually agrees in full with one of
    // the last rows: read as many rows from the end as there are candidates, as the walk would.
    const auto& rows = account.trns;
    TransactionRecord* latest[kLevels] = {};
    auto it = rows.rbegin();
    for (std::size_t read = 0; it != rows.rend() && read < count && !latest[0]; ++it, ++read) {
        const unsigned bits = agreement(**it, t, lengths);
        for (std::size_t i = 0; i < kLevels; ++i) {
            if ((bits >> i & 1u) && !latest[i])
                latest[i] = *it;
        }
    }
    const auto firstRead = std::find_if(std::begin(latest), std::end(latest), [](auto* p) { return p != nullptr; });
    TransactionRecord* found = firstRead == std::end(latest) ? nullptr : *firstRead;
    if (!latest[0] && it != rows.rend()) {
        unsigned best = kLevels;
        for (const ItemIndex::Rows* candidates : lists) {
            for (const TransactionRecord* p : *candidates) {
                if (const unsigned bits = agreement(*p, t, lengths))
                    best = std::min(best, unsigned(std::countr_zero(bits)));
            }
        }
        const unsigned firstLevel = unsigned(firstRead - std::begin(latest)); // kLevels: none read
        if (best == kLevels && firstLevel == kLevels)
            return nullptr;
        // A row read above that agrees better than every candidate was not filed: found stays none.
        found = firstLevel >= best && best < kLevels ? latest[best] : nullptr;
        if (!found && firstLevel >= best && best < kLevels) {
            // Older than the rows read: the first of the wanted rows met further back, found by
            // address without reading any other row.
            std::vector<const TransactionRecord*> wanted;
            for (const ItemIndex::Rows* candidates : lists) {
                for (const TransactionRecord* p : *candidates) {
                    if (agreement(*p, t, lengths) >> best & 1u)
                        wanted.push_back(p);
                }
            }
            std::sort(wanted.begin(), wanted.end());
            for (; it != rows.rend() && !found; ++it) {
                if (std::binary_search(wanted.begin(), wanted.end(), *it))
                    found = *it;
            }
        }
        if (!found) {
            // The index did not follow the list (a change it was not told of): the walk answers,
            // and the next search files the rows afresh.
            index.clear();
            found = similarItemByWalk(account, t);
        }
    }
    if (found)
        rehome(account, *found);
    return found;
}

const TransactionRecord* Ledger::findIdentical(const AccountRecord& account, const TransactionRecord& t,
                                               const std::function<bool(const TransactionRecord&)>& passOver) const
{
    const auto& records = m_db.transactions.records();
    const auto cents = [](double value) { return std::llround(value * 100); };
    const long long day = dayOf(t.date);
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        const TransactionRecord& other = **it;
        if (&other == &t || other.trn_no == 0 || other.acc != account.acc_no || other.isSplitMember())
            continue;
        if (dayOf(other.date) != day || cents(other.debit) != cents(t.debit) || cents(other.credit) != cents(t.credit)
            || fieldText(other.item) != fieldText(t.item))
            continue;
        if (passOver && passOver(other))
            continue;
        return &other;
    }
    return nullptr;
}

} // namespace kestrava
