#include "SplitCheck.h"

#include "core/TextUtil.h"
#include "core/TransactionRecord.h"

#include <cmath>
#include <map>
#include <set>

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
    };
    std::map<int, Sums> members;
    for (const TransactionRecord* t : transactions)
        if (t->split_owner != 0) {
            Sums& s = members[t->split_owner];
            ++s.count;
            // Members may be stored from the owner's account or from their category's side.
            const bool sameOrientation = t->acc == t->split_acc;
            s.debit += sameOrientation ? t->debit : t->credit;
            s.credit += sameOrientation ? t->credit : t->debit;
        }
    std::vector<std::string> problems;
    std::set<int> owners;
    for (const TransactionRecord* t : transactions) {
        if (!t->is_split)
            continue;
        owners.insert(t->trn_no);
        const auto found = members.find(t->trn_no);
        const Sums s = found == members.end() ? Sums {} : found->second;
        if (s.count != t->split_count)
            problems.push_back("split " + describe(*t) + " counts " + std::to_string(t->split_count)
                               + " members but has " + std::to_string(s.count));
        else if (s.count > 0 && !sameCents(s.debit - s.credit, t->debit - t->credit))
            problems.push_back("split " + describe(*t) + ": its members do not add up to the owner's amount");
    }
    for (const auto& [owner, sums] : members)
        if (!owners.count(owner))
            problems.push_back(std::to_string(sums.count) + " split member(s) of a missing owner "
                               + std::to_string(owner));
    return problems;
}

} // namespace kestrava
