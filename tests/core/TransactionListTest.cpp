/*
 * Checks how the list stores its records: pointers handed out stay valid while it grows, reserved
 * records are adjacent in memory, and a removed record's place is used again. Records enter
 * through adopt or newTransaction, and the tests compare addresses as well as numbers.
 */
#include "core/TransactionList.h"
#include "tests/support/FakeUserInterface.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrava::test {

namespace {

    TransactionRecord numbered(int trnNo)
    {
        TransactionRecord t;
        t.trn_no = trnNo;
        t.date = 1000 + trnNo;
        return t;
    }

    TEST(TransactionListTest, AddressesStayWhileTheListGrowsPastManyBlocks)
    {
        FakeUserInterface ui;
        TransactionList list;
        std::vector<TransactionRecord*> kept;
        // Five growth steps force several enlargements; a list that moved its records would leave
        // the earlier pointers in kept dangling.
        for (int i = 1; i <= 5 * TransactionList::kGrowStep; ++i)
            kept.push_back(list.adopt(ui, numbered(i)));
        ASSERT_EQ(list.size(), 5 * TransactionList::kGrowStep);
        for (int i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list.at(i), kept[std::size_t(i)]);
            EXPECT_EQ(kept[std::size_t(i)]->trn_no, i + 1);
        }
        EXPECT_TRUE(ui.messages.empty());
    }

    TEST(TransactionListTest, ReservedRecordsLieSideBySide)
    {
        FakeUserInterface ui;
        TransactionList list;
        ASSERT_TRUE(list.reserve(3000));
        for (int i = 1; i <= 3000; ++i)
            list.adopt(ui, numbered(i));
        // Pointer plus one means the next record in memory, so this holds only if all 3000 lie in
        // one run.
        for (int i = 1; i < list.size(); ++i)
            EXPECT_EQ(list.at(i), list.at(i - 1) + 1);
    }

    TEST(TransactionListTest, ARemovedRecordsPlaceGoesToTheNextNewOne)
    {
        FakeUserInterface ui;
        TransactionList list;
        for (int i = 1; i <= 4; ++i)
            list.adopt(ui, numbered(i));
        TransactionRecord* second = list.at(1);
        list.removeAt(1);
        ASSERT_EQ(list.size(), 3);
        EXPECT_EQ(list.at(1)->trn_no, 3);
        EXPECT_EQ(list.findQuiet(2), nullptr);
        TransactionRecord* fresh = list.newTransaction(ui, 77);
        // Memory place and list position are separate: the new record takes the address of number
        // 2 but stands last, at position 3, with its old number cleared.
        EXPECT_EQ(fresh, second);
        EXPECT_EQ(fresh->trn_no, 0);
        EXPECT_EQ(fresh->date, 77);
        EXPECT_EQ(list.at(3), fresh);
        list.removeLast();
        list.clear();
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(list.adopt(ui, numbered(9))->trn_no, 9);
    }

} // namespace

} // namespace kestrava::test
