/*
 * Finds a stored transfer that repeats a record being read, through a hash index over date and
 * item. The first find after construction or invalidate builds the index from the list, and add
 * extends it from then on. Equal keys only propose candidates; repeats compares the fields
 * themselves.
 */
#include "TransferDuplicates.h"

#include "core/AccountRecord.h"
#include "core/TextUtil.h"
#include "core/TransactionList.h"

#include <functional>
#include <string>
#include <string_view>

namespace kestrava {

namespace {

    bool repeats(const TransactionRecord& t, const TransactionRecord& r, DateValue wanted, bool sameSide)
    {
        if (t.trn_no == 0 || t.date != wanted)
            return false;
        const bool mirrored = t.src_acc == r.acc && t.acc == r.src_acc;
        if (!mirrored && !(t.src_acc == r.src_acc && t.acc == r.acc))
            return false;
        // The same letters, also when an older file holds them in Windows-1252.
        std::string older;
        std::string newer;
        if (shownText(t.item, older) != shownText(r.item, newer))
            return false;
        // Seen from the other account, and with real_funds equal on both, the sides swap: a debit
        // of 50 in r must be a credit of 50 in t. Otherwise debit matches debit.
        if (t.acc == r.src_acc && sameSide)
            return r.debit == t.credit && r.credit == t.debit;
        return r.debit == t.debit && r.credit == t.credit;
    }

} // namespace

TransferDuplicates::TransferDuplicates(const TransactionList& list)
    : m_list(list)
{
}

std::uint64_t TransferDuplicates::key(DateValue date, const TransactionRecord& t)
{
    std::string buffer;
    // Hashes the shown text, as repeats compares it, so an item held in either encoding gets the
    // same key.
    const std::uint64_t itemHash = std::hash<std::string_view> {}(shownText(t.item, buffer));
    return (itemHash * 0x9E3779B97F4A7C15ULL) ^ std::uint64_t(std::uint32_t(date));
}

void TransferDuplicates::build()
{
    m_index.clear();
    m_index.reserve(std::size_t(m_list.size()) + 1024);
    for (TransactionRecord* t : m_list.records())
        if (t->trn_no != 0)
            m_index.emplace(key(t->date, *t), t);
    m_built = true;
}

void TransferDuplicates::add(TransactionRecord& t)
{
    // Before the index is built there is nothing to extend, as build reads the whole list.
    if (m_built && t.trn_no != 0)
        m_index.emplace(key(t.date, t), &t);
}

const TransactionRecord* TransferDuplicates::find(const TransactionRecord& r, const AccountRecord& a,
                                                  const AccountRecord& k)
{
    if (!m_built)
        build();
    // Moves the date from a's number to k's: 1000003 with accounts 3 and 7 looks for exactly
    // 1000007.
    const DateValue wanted = DateValue(std::int64_t(r.date) - a.acc_no + k.acc_no);
    const bool sameSide = a.real_funds == k.real_funds;
    const auto [first, last] = m_index.equal_range(key(wanted, r));
    for (auto it = first; it != last; ++it)
        if (it->second != &r && repeats(*it->second, r, wanted, sameSide))
            return it->second;
    return nullptr;
}

} // namespace kestrava
