// The check of split groups that runs at every open and in `kestrava-cli check`.
#include "storage/SplitCheck.h"

#include "core/TextUtil.h"
#include "core/TransactionRecord.h"

#include <gtest/gtest.h>

#include <deque>

using namespace kestrava;

namespace {

// Builds transactions in memory and passes them to the check without any database. owner() and
// member() return references, so a test can change a record after it was added and before it calls
// problems().
class SplitGroups
{
public:
    // The member count is what the owner claims, independent of how many member() calls follow, so
    // a test can make the two disagree. It is stored in eight bits and must stay within 127.
    TransactionRecord& owner(int number, double debit, int members)
    {
        TransactionRecord& t = add(number, debit);
        t.is_split = 1;
        t.split_count = static_cast<std::int8_t>(members);
        return t;
    }

    TransactionRecord& member(int number, int ownerNumber, double debit)
    {
        TransactionRecord& t = add(number, debit);
        t.split_owner = ownerNumber;
        // Equal account and split_acc put the member on its owner's side, where its debit counts
        // as it stands.
        t.split_acc = t.acc;
        return t;
    }

    std::vector<std::string> problems() const
    {
        std::vector<const TransactionRecord*> all;
        for (const TransactionRecord& t : m_records)
            all.push_back(&t);
        return unbalancedSplits(all);
    }

private:
    TransactionRecord& add(int number, double debit)
    {
        TransactionRecord& t = m_records.emplace_back();
        t.trn_no = number;
        t.acc = 1;
        t.debit = debit;
        setField(t.item, "Shop");
        return t;
    }

    // A deque keeps references to its elements valid when more are added at the end; a vector
    // could move them and leave the references handed out by owner() and member() dangling.
    std::deque<TransactionRecord> m_records;
};

} // namespace

TEST(SplitCheck, BalancedGroupsFromEitherSideAreFine)
{
    SplitGroups groups;
    groups.owner(1, 30, 2);
    groups.member(2, 1, 10);
    // A member stored from its category's side carries the amount on the other side.
    TransactionRecord& other = groups.member(3, 1, 0);
    // Only acc changes, so split_acc still names account 1 and the two differ. The credit of 20
    // then counts towards the owner: 10 + 20 = 30, its debit.
    other.acc = 7;
    other.credit = 20;
    EXPECT_TRUE(groups.problems().empty());
}

TEST(SplitCheck, ReportsCountsAmountsAndOrphansInOwnerOrder)
{
    SplitGroups groups;
    // Group 1 has the right amount, 30, but one member instead of three, so it gets the message
    // about the count alone. Group 4 has the right count and is one cent short, which is enough to
    // be reported.
    groups.owner(1, 30, 3);
    groups.member(2, 1, 30);
    groups.owner(4, 30, 1);
    groups.member(5, 4, 29.99);
    // Members of owners that are gone, the higher number stored first.
    groups.member(9, 80, 5);
    groups.member(10, 80, 5);
    // Owner 60 is added last and still expected before owner 80: orphans are grouped by the
    // missing owner and sorted by its number, not by their place in the list.
    groups.member(11, 60, 5);
    EXPECT_EQ(groups.problems(),
              (std::vector<std::string> { "split transaction 1 (Shop) counts 3 members but has 1",
                                          "split transaction 4 (Shop): its members do not add up to the owner's amount",
                                          "1 split member(s) of a missing owner 60",
                                          "2 split member(s) of a missing owner 80" }));
}
