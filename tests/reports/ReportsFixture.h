#pragma once

#include "tests/core/LedgerFixture.h"

namespace kestrava::test {

/// A household in 2005: a checking and a savings account, wages, two envelopes (one overspent),
/// a credit card and a car, with a few transactions of each kind, recalculated.
class ReportsFixture : public LedgerFixture
{
protected:
    ReportsFixture()
        : checking(addAccount("Checking", 'C'))
        , savings(addAccount("Savings", 'B'))
        , wages(addAccount("Wages", 'I'))
        , food(addAccount("Food", 'E'))
        , fun(addAccount("Fun", 'E'))
        , visa(addAccount("Visa", 'V'))
        , car(addAccount("Car & <Boat>", 'A'))
    {
        db.accounts.rebuildRange(db.range);
        load(checking, wages.acc_no, day(2005, 1, 5), 0, 1000, "Pay January");
        load(food, kBudgetAccount, day(2005, 1, 6), 0, 300, "Budget Allocation");
        load(fun, kBudgetAccount, day(2005, 1, 6), 0, 40, "Budget Allocation");
        load(checking, food.acc_no, day(2005, 1, 10), 120.5, 0, "Grocer");
        load(checking, fun.acc_no, day(2005, 1, 12), 90, 0, "Cinema");
        load(checking, savings.acc_no, day(2005, 1, 15), 200, 0, "To savings");
        load(visa, food.acc_no, day(2005, 1, 20), 50, 0, "Market");
        load(car, kAssetAccount, day(2005, 1, 2), 0, 4000, "Car value");
        ledger.recalculate(true);
    }

    AccountRecord& checking;
    AccountRecord& savings;
    AccountRecord& wages;
    AccountRecord& food;
    AccountRecord& fun;
    AccountRecord& visa;
    AccountRecord& car;
};

} // namespace kestrava::test
