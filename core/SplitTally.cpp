#include "SplitTally.h"

#include "TextUtil.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kestrava {

namespace {

    std::string describe(const TransactionRecord& t)
    {
        return "transaction " + std::to_string(t.trn_no) + " (" + shownText(t.item) + ")";
    }

    bool sameCents(double a, double b)
    {
        return std::llround(a * 100) == std::llround(b * 100);
    }

} // namespace

SplitTally::SplitTally(std::size_t records)
{
    m_owners.reserve(records);
    m_members.reserve(records);
}

void SplitTally::note(const TransactionRecord& t)
{
    if (t.is_split)
        m_owners.push_back({ &t, t.debit - t.credit, t.trn_no, t.split_count });
    if (t.split_owner != 0) {
        // Members may be stored from the owner's account or from their category's side.
        const bool sameOrientation = t.acc == t.split_acc;
        m_members.push_back(
            { t.split_owner, sameOrientation ? t.debit : t.credit, sameOrientation ? t.credit : t.debit });
    }
}

std::vector<std::string> SplitTally::problems() const
{
    struct Sums
    {
        int count = 0;
        double debit = 0, credit = 0;
    };
    // The owners' numbers sorted, with the members' sums beside them: a flat search instead of a
    // hash table of a hundred thousand nodes.
    std::vector<int> numbers;
    numbers.reserve(m_owners.size());
    for (const Owner& o : m_owners)
        numbers.push_back(o.number);
    // Owners are numbered as they are entered, so a list in date order mostly holds them in order.
    if (!std::is_sorted(numbers.begin(), numbers.end()))
        std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    auto position = [&](int number) -> std::size_t {
        const auto it = std::lower_bound(numbers.begin(), numbers.end(), number);
        return it != numbers.end() && *it == number ? std::size_t(it - numbers.begin()) : numbers.size();
    };

    std::vector<Sums> sums(numbers.size());
    std::map<int, int> orphans; // owner number, members
    int lastOwner = 0;
    std::size_t last = numbers.size();
    for (const Member& m : m_members) {
        // A group's members mostly come one after another.
        if (m.owner != lastOwner || last == numbers.size()) {
            lastOwner = m.owner;
            last = position(m.owner);
        }
        if (last == numbers.size()) {
            ++orphans[m.owner];
            continue;
        }
        Sums& s = sums[last];
        ++s.count;
        s.debit += m.debit;
        s.credit += m.credit;
    }

    std::vector<std::string> problems;
    for (std::size_t i = 0; i < m_owners.size(); ++i) {
        const Owner& o = m_owners[i];
        // Owners in order of their numbers each sit at their own place: no search for them.
        const Sums& s = sums[i < numbers.size() && numbers[i] == o.number ? i : position(o.number)];
        if (s.count != o.count)
            problems.push_back("split " + describe(*o.record) + " counts " + std::to_string(o.count)
                               + " members but has " + std::to_string(s.count));
        else if (s.count > 0 && !sameCents(s.debit - s.credit, o.net))
            problems.push_back("split " + describe(*o.record) + ": its members do not add up to the owner's amount");
    }
    for (const auto& [owner, count] : orphans)
        problems.push_back(std::to_string(count) + " split member(s) of a missing owner " + std::to_string(owner));
    return problems;
}

} // namespace kestrava
