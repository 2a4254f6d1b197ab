#include "Ledger.h"

#include "AccountTable.h"
#include "Database.h"
#include "TextUtil.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace kestrava {

namespace {

    // Statement ids are compared up to this many characters; a longer id was never stored.
    constexpr std::size_t kFitidLength = 40;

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

TransactionRecord* Ledger::findLikelyDuplicate(AccountRecord& account, double credit, double debit, DateValue date,
                                               int excludedNo)
{
    constexpr std::int64_t kWindow = 432000; // five days
    for (auto it = account.trns.rbegin(); it != account.trns.rend(); ++it) {
        TransactionRecord& row = **it;
        if (excludedNo != 0 && row.trn_no == excludedNo)
            continue;
        rehome(account, row);
        const std::int64_t distance = std::int64_t(row.date) - std::int64_t(date);
        if (row.debit == debit && row.credit == credit && distance < kWindow && distance > -kWindow)
            return &row;
    }
    return nullptr;
}

TransactionRecord* Ledger::findSimilarItem(AccountRecord& account, const TransactionRecord& t)
{
    const std::size_t full = fieldText(t.item).size();
    if (full == 0)
        return nullptr;
    // The latest row matching the whole item, else the first 25, 15, 10 or 7 characters: found in
    // one walk from the end that remembers the latest row of each length, instead of one walk per
    // length (five walks over the whole account for an item never typed before).
    const std::size_t lengths[] = { full, 25, 15, 10, 7 };
    TransactionRecord* latest[std::size(lengths)] = {};
    for (auto it = account.trns.rbegin(); it != account.trns.rend() && !latest[0]; ++it) {
        TransactionRecord& p = **it;
        if (p.trn_no == 0 || p.trn_no == t.trn_no)
            continue;
        for (std::size_t i = 0; i < std::size(lengths); ++i) {
            if (!latest[i] && std::strncmp(p.item, t.item, lengths[i]) == 0)
                latest[i] = &p;
        }
    }
    for (TransactionRecord* p : latest) {
        if (p) {
            rehome(account, *p);
            return p;
        }
    }
    return nullptr;
}

bool Ledger::statementIdKnown(const AccountRecord& account, const std::string& id) const
{
    if (id.size() > kFitidLength)
        return false;
    const int number = account.acc_no;
    return std::any_of(m_db.transactions.records().begin(), m_db.transactions.records().end(), [&](const auto& t) {
        return (t->acc == number || t->src_acc == number) && fieldText(t->fitid) == id;
    });
}

} // namespace kestrava
