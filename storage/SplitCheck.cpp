#include "SplitCheck.h"

#include "core/TextUtil.h"
#include "core/TransactionRecord.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace kestrava {

namespace {

    std::string describe(const TransactionRecord& t)
    {
        return "transaction " + std::to_string(t.trn_no) + " (" + std::string(fieldText(t.item)) + ")";
    }

    bool sameCents(double a, double b)
    {
        return std::llround(a * 100) == std::llround(b * 100);
    }

} // namespace

std::vector<std::string> unbalancedSplits(const std::vector<const TransactionRecord*>& transactions)
{
    struct Sums
    {
        int count = 0;
        double debit = 0, credit = 0;
        bool owned = false;
    };
    // One pass over the records, hashed rather than ordered: this runs at every open, over a
    // million records that no longer sit in the processor's caches.
    std::unordered_map<int, Sums> members;
    std::vector<const TransactionRecord*> owners;
    for (const TransactionRecord* t : transactions) {
        if (t->is_split)
            owners.push_back(t);
        if (t->split_owner != 0) {
            Sums& s = members[t->split_owner];
            ++s.count;
            // Members may be stored from the owner's account or from their category's side.
            const bool sameOrientation = t->acc == t->split_acc;
            s.debit += sameOrientation ? t->debit : t->credit;
            s.credit += sameOrientation ? t->credit : t->debit;
        }
    }
    std::vector<std::string> problems;
    for (const TransactionRecord* t : owners) {
        Sums s;
        if (const auto found = members.find(t->trn_no); found != members.end()) {
            found->second.owned = true;
            s = found->second;
        }
        if (s.count != t->split_count)
            problems.push_back("split " + describe(*t) + " counts " + std::to_string(t->split_count)
                               + " members but has " + std::to_string(s.count));
        else if (s.count > 0 && !sameCents(s.debit - s.credit, t->debit - t->credit))
            problems.push_back("split " + describe(*t) + ": its members do not add up to the owner's amount");
    }
    std::vector<std::pair<int, int>> orphans; // owner number, members
    for (const auto& [owner, sums] : members)
        if (!sums.owned)
            orphans.emplace_back(owner, sums.count);
    std::sort(orphans.begin(), orphans.end());
    for (const auto& [owner, count] : orphans)
        problems.push_back(std::to_string(count) + " split member(s) of a missing owner " + std::to_string(owner));
    return problems;
}

} // namespace kestrava
