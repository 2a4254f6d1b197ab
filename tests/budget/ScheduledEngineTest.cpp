/*
 * Checks how scheduled records become transactions: when a record is due, how its date steps on,
 * and what a run does on failure, confirmation, skip or cancel. Most tests add records through the
 * fixture, set the clock or the scripted answers, call runDueScheduled, and then look at the
 * record, the ledger and the messages. Where it matters that a change was stored, the schedule is
 * read again from its file. The last tests go through scheduledAtStartup, which reminds, executes
 * or does nothing according to the option.
 */
#include "ScheduleFixture.h"

#include "budget/ScheduledStartup.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace kestrava::test {
namespace {

    class ScheduledEngineTest : public testing::Test, public ScheduleFixture
    {
    };

    TEST_F(ScheduledEngineTest, NewRecordStartsMonthlyIndefiniteOnTheFirstOfThisMonth)
    {
        ScheduledRecord* record = engine.newScheduledRecord();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->remaining, -1);
        EXPECT_EQ(record->unit[0], 'M');
        EXPECT_EQ(record->every, 1);
        // The clock stands at noon on the 10th, so both the day and the hour are set back.
        EXPECT_EQ(record->next_date, day(2005, 6, 1));
        EXPECT_EQ(record->file_pos, 0);
        EXPECT_EQ(session.schedule().count(), 1);
    }

    TEST_F(ScheduledEngineTest, NoMoreThan99Records)
    {
        for (int i = 0; i < ScheduleTable::kCapacity; ++i)
            ASSERT_NE(engine.newScheduledRecord(), nullptr);
        // A full table gives a null pointer and one message and stays at 99 records, so callers
        // must check the result.
        EXPECT_EQ(engine.newScheduledRecord(), nullptr);
        EXPECT_THAT(ui.messages, ElementsAre("Exceeded maximum scheduled Transactions."));
        EXPECT_EQ(session.schedule().count(), 99);
    }

    TEST_F(ScheduledEngineTest, DueFromMidnightLocalTime)
    {
        ScheduledRecord& record = addScheduled(checking, rent, day(2005, 6, 11), 10, 0);
        EXPECT_FALSE(engine.isScheduledDue(record));
        // Two hours east of GMT, 23:00 GMT on the 10th is already the 11th.
        locale.values().biasMinutes = -120;
        clock.set(day(2005, 6, 10, 23));
        EXPECT_TRUE(engine.isScheduledDue(record));
        // 21:00 GMT is 23:00 local time, still the 10th.
        clock.set(day(2005, 6, 10, 21));
        EXPECT_FALSE(engine.isScheduledDue(record));
        // A date of 0 means no next date, so the record is not due however late the clock stands.
        record.next_date = 0;
        clock.set(day(2030, 1, 1));
        EXPECT_FALSE(engine.isScheduledDue(record));
        EXPECT_EQ(engine.countDueScheduled(), 0);
    }

    // The record starts on 1 May and is monthly, so 1 June would be due as well. The remaining
    // count of 1 is used up by the May transaction, and clearing the date ends the catching up
    // there.
    TEST_F(ScheduledEngineTest, RemainingOneCreatesOneTransactionThenDisables)
    {
        ScheduledRecord& record = addScheduled(checking, rent, day(2005, 5, 1), 50, 0, "Rent");
        record.remaining = 1;
        const int before = transactionCount();
        EXPECT_EQ(engine.runDueScheduled(false, confirmer), 1);
        EXPECT_EQ(transactionCount(), before + 1);
        EXPECT_EQ(record.remaining, 0);
        EXPECT_EQ(record.next_date, 0);
        EXPECT_FALSE(engine.isScheduledDue(record));
        EXPECT_THAT(ui.messages, ElementsAre("1 Scheduled Transactions were created"));
        const TransactionRecord& t = lastTransaction();
        // The transaction carries the date it was scheduled for, not the day of the run.
        EXPECT_EQ(t.date, day(2005, 5, 1));
        EXPECT_STREQ(t.item, "Rent  (A)");
        EXPECT_DOUBLE_EQ(t.debit, 50);
        // The debit leaves 100 - 50 in Checking.
        EXPECT_DOUBLE_EQ(account(checking).balance, 50);
        // Reading the file again shows that the disabled state was stored; otherwise the record
        // would come back to life at the next open.
        ScheduleTable saved = reloaded();
        ASSERT_EQ(saved.count(), 1);
        EXPECT_EQ(saved.at(0).remaining, 0);
        EXPECT_EQ(saved.at(0).next_date, 0);
    }

    TEST_F(ScheduledEngineTest, EverySevenDaysThreeWeeksLateCatchesUpToToday)
    {
        ScheduledRecord& record = addScheduled(checking, food, day(2005, 5, 20), 5, 0, "Groceries");
        record.unit[0] = 'D';
        record.every = 7;
        EXPECT_EQ(engine.runDueScheduled(false, confirmer), 4); // 20 May, 27 May, 3 June, 10 June
        // 10 June is itself due, since the clock is past its midnight. The step after it, 17 June,
        // lies ahead and ends the loop.
        EXPECT_EQ(record.next_date, day(2005, 6, 17));
        EXPECT_EQ(lastTransaction().date, day(2005, 6, 10));
        // An indefinite record keeps -1; it is not counted down.
        EXPECT_EQ(record.remaining, -1);
        EXPECT_EQ(engine.countDueScheduled(), 0);
    }

    TEST_F(ScheduledEngineTest, CheckNumbersCountUpAndTheNextOneIsKept)
    {
        // Monthly from 1 April, the record is due on 1 April, 1 May and 1 June, which takes three
        // check numbers.
        ScheduledRecord& record = addScheduled(checking, rent, day(2005, 4, 1), 1, 0);
        record.check_no = 100;
        EXPECT_EQ(engine.runDueScheduled(false, confirmer), 3);
        std::vector<int> checks;
        // The run appends its transactions in date order, so the last three are the ones it
        // created.
        for (int i = transactionCount() - 3; i < transactionCount(); ++i)
            checks.push_back(session.db().transactions.at(i)->check_no);
        EXPECT_THAT(checks, ElementsAre(100, 101, 102));
        EXPECT_EQ(record.check_no, 103);
        EXPECT_EQ(reloaded().at(0).check_no, 103);
    }

    // One step of the schedule: the date, unit and interval before it, and the date expected after
    // it.
    struct StepCase
    {
        DateValue from;
        char unit;
        int every;
        DateValue expected;
    };

    // A month step keeps the day number and lets the excess run into the following month. 31
    // January 2005 becomes 31 February, three days past the 28th, hence 3 March; in the leap year
    // 2004 it is two days past the 29th, hence 2 March. The last row shows that an unknown unit
    // counts as days and a negative interval as 1.
    TEST(ScheduledStepTest, MonthsRollOverShortMonthsAndDaysAdd)
    {
        const StepCase cases[] = {
            { day(2005, 1, 31), 'M', 1, day(2005, 3, 3) },   { day(2004, 1, 31), 'M', 1, day(2004, 3, 2) },
            { day(2005, 3, 3), 'M', 1, day(2005, 4, 3) }, // onward from the rolled date
            { day(2005, 11, 15), 'M', 3, day(2006, 2, 15) }, { day(2005, 12, 1), 'M', 12, day(2006, 12, 1) },
            { day(2005, 5, 1), 'M', 0, day(2005, 6, 1) }, // 0 steps as 1
            { day(2005, 5, 1), 'D', 7, day(2005, 5, 8) },    { day(2005, 5, 1), 'X', -3, day(2005, 5, 2) },
        };
        for (const StepCase& c : cases) {
            ScheduledRecord record;
            record.next_date = c.from;
            record.unit[0] = c.unit;
            record.every = std::int16_t(c.every);
            // The step is static and works on the record alone, so this test needs neither
            // database nor clock.
            ScheduledEngine::stepNextDate(record);
            EXPECT_EQ(record.next_date, c.expected) << c.from << ' ' << c.unit << ' ' << c.every;
        }
    }

    TEST_F(ScheduledEngineTest, MonthlyFromThe31stStepsThroughFebruaryIntoMarch)
    {
        // With the clock on 10 March, the roll to 3 March is due and the next step is not. That
        // step gives 3 April: the record does not remember that it began on the 31st.
        clock.set(day(2005, 3, 10, 12));
        ScheduledRecord& record = addScheduled(checking, rent, day(2005, 1, 31), 1, 0);
        EXPECT_EQ(engine.runDueScheduled(false, confirmer), 2); // 31 January, 3 March
        EXPECT_EQ(record.next_date, day(2005, 4, 3));
    }

    // A failed record keeps its date, so that it is tried again at the next run, and it does not
    // stop the records after it.
    TEST_F(ScheduledEngineTest, ClosedSourceAccountFailsAndStaysDue)
    {
        // The account closes before the scheduled 15 May, which makes it invalid for that date.
        account(food).close_date = day(2005, 5, 1);
        ScheduledRecord& record = addScheduled(checking, food, day(2005, 5, 15), 20, 0);
        ScheduledRecord& other = addScheduled(checking, rent, day(2005, 6, 1), 30, 0);
        const int before = transactionCount();
        EXPECT_EQ(engine.runDueScheduled(false, confirmer), 1);
        EXPECT_THAT(
            ui.takeMessages(),
            ElementsAre("Scheduled Transaction Failed, Account not valid", "1 Scheduled Transactions were created"));
        EXPECT_EQ(transactionCount(), before + 1); // only the other record's
        EXPECT_EQ(record.next_date, day(2005, 5, 15));
        EXPECT_TRUE(engine.isScheduledDue(record));
        EXPECT_FALSE(engine.isScheduledDue(other));
        // The second run meets only the failing record. It still reports a count of 0, because
        // something was due; a run with nothing due behaves differently.
        EXPECT_EQ(engine.runDueScheduled(false, confirmer), 0);
        EXPECT_THAT(
            ui.takeMessages(),
            ElementsAre("Scheduled Transaction Failed, Account not valid", "0 Scheduled Transactions were created"));
    }

    // The first transaction moves the date from the day before kLatestDate to kLatestDate, and the
    // second uses that date. No later date can be stored, so the run has to end there; without
    // that stop the same day would stay due forever.
    TEST_F(ScheduledEngineTest, AtTheLastDateARecordStopsInsteadOfRepeating)
    {
        // One day past the last date, so that both dates are due. The sum is made in 64 bits
        // because it goes beyond kLatestDate.
        clock.set(std::int64_t(kLatestDate) + 86400);
        ScheduledRecord& record = addScheduled(checking, rent, kLatestDate - 86400, 1, 0);
        record.unit[0] = 'D';
        EXPECT_EQ(engine.runDueScheduled(false, confirmer), 2);
        EXPECT_EQ(record.next_date, kLatestDate);
    }

    TEST_F(ScheduledEngineTest, UnknownAccountFails)
    {
        // No account of the fixture has number 77.
        ScheduledRecord& record = addScheduled(77, rent, day(2005, 6, 1), 20, 0);
        const int before = transactionCount();
        EXPECT_FALSE(engine.executeScheduled(record));
        EXPECT_EQ(transactionCount(), before);
        EXPECT_THAT(ui.messages, ElementsAre("Scheduled Transaction Failed, Account not valid"));
    }

    TEST_F(ScheduledEngineTest, LongItemIsCutTo55AndMarked)
    {
        const std::string item(58, 'x');
        ScheduledRecord& record = addScheduled(checking, rent, day(2005, 6, 1), 1, 0, item);
        EXPECT_TRUE(engine.executeScheduled(record));
        // 55 characters and the five of the mark make 60.
        EXPECT_EQ(std::string(lastTransaction().item), std::string(55, 'x') + "  (A)");
        EXPECT_EQ(std::string(record.item), std::string(55, 'x'));
    }

    TEST_F(ScheduledEngineTest, OverdrawnAccountsAreWarnedAboutOwnerFirst)
    {
        ScheduledRecord& record = addScheduled(checking, rent, day(2005, 6, 1), 1200, 0);
        EXPECT_TRUE(engine.executeScheduled(record));
        EXPECT_THAT(ui.messages,
                    ElementsAre("Warning: Scheduled Transaction caused account Checking to be overdrawn",
                                "Warning: Scheduled Transaction caused account Rent to be overdrawn"));
        // The debit lowers both accounts by 1200: Checking goes from 100 to -1100, Rent from 1000
        // to -200. Each falls below zero and gets its own warning.
        EXPECT_DOUBLE_EQ(account(checking).balance, -1100);
        EXPECT_DOUBLE_EQ(account(rent).balance, -200);
    }

    TEST_F(ScheduledEngineTest, SkipLeavesItDueAndGoesOn)
    {
        ScheduledRecord& asked = addScheduled(checking, rent, day(2005, 6, 1), 10, 0, "Asked");
        // With the first argument of the run false, only records with this flag are put to the
        // confirmer.
        asked.confirm = 1;
        ScheduledRecord& plain = addScheduled(checking, food, day(2005, 6, 1), 20, 0, "Plain");
        confirmer.expect(ConfirmAnswer::Skip);
        EXPECT_EQ(engine.runDueScheduled(false, confirmer), 1);
        // The single scripted answer was used, so the second record ran without a question.
        EXPECT_TRUE(confirmer.scriptDone());
        EXPECT_TRUE(engine.isScheduledDue(asked));
        EXPECT_FALSE(engine.isScheduledDue(plain));
        EXPECT_THAT(ui.messages, ElementsAre("1 Scheduled Transactions were created"));
    }

    // The first argument true asks about records without the confirm flag too. The first record is
    // brought up to date before the second is looked at, so the two answers go to its May and June
    // dates. Cancel ends the whole run, and the second record is never offered.
    TEST_F(ScheduledEngineTest, CancelStopsTheRunAndStillReportsTheCount)
    {
        ScheduledRecord& first = addScheduled(checking, rent, day(2005, 5, 1), 10, 0, "First");
        ScheduledRecord& second = addScheduled(checking, food, day(2005, 6, 1), 20, 0, "Second");
        confirmer.expect(ConfirmAnswer::Ok);
        confirmer.expect(ConfirmAnswer::Cancel);
        EXPECT_EQ(engine.runDueScheduled(true, confirmer), 1);
        EXPECT_TRUE(confirmer.scriptDone());
        EXPECT_EQ(first.next_date, day(2005, 6, 1)); // May done, June cancelled
        EXPECT_TRUE(engine.isScheduledDue(second));
        EXPECT_THAT(ui.messages, ElementsAre("1 Scheduled Transactions were created"));
    }

    TEST_F(ScheduledEngineTest, ConfirmedChangesStayInTheSchedule)
    {
        ScheduledRecord& record = addScheduled(checking, rent, day(2005, 6, 1), 10, 0, "Rent");
        record.confirm = 1;
        record.check_no = 7;
        // The callback plays the user editing the values before pressing OK. The edits go into the
        // record itself, not just into this one transaction.
        confirmer.expect(ConfirmAnswer::Ok, [this](ConfirmValues& v) {
            v.src_acc = std::int16_t(food);
            v.debit = 12.5;
            v.item = "Food instead";
            v.check_no = 65537; // cut to 16 bits
        });
        EXPECT_EQ(engine.runDueScheduled(false, confirmer), 1);
        // The confirmer was offered the record's values as they stood before the edits.
        ASSERT_EQ(confirmer.shown.size(), 1u);
        EXPECT_EQ(confirmer.shown[0].date, day(2005, 6, 1));
        EXPECT_EQ(confirmer.shown[0].acc, checking);
        EXPECT_EQ(confirmer.shown[0].src_acc, rent);
        EXPECT_EQ(confirmer.shown[0].check_no, 7u);
        EXPECT_EQ(confirmer.shown[0].item, "Rent");
        EXPECT_EQ(record.src_acc, food);
        EXPECT_DOUBLE_EQ(record.debit, 12.5);
        EXPECT_STREQ(record.item, "Food instead");
        // 65537 is 65536 + 1, so 16 bits keep 1, and the record goes on with 2.
        EXPECT_EQ(lastTransaction().check_no, 1);
        EXPECT_EQ(record.check_no, 2);
        EXPECT_EQ(lastTransaction().src_acc, food);
        EXPECT_EQ(reloaded().at(0).src_acc, food);
    }

    // A run that asks about everything was started by hand as far as its messages go: it answers
    // even when nothing is due, while the plain run stays quiet.
    TEST_F(ScheduledEngineTest, NothingDueIsSilentUnlessConfirmAll)
    {
        addScheduled(checking, rent, day(2005, 7, 1), 10, 0);
        EXPECT_EQ(engine.runDueScheduled(false, confirmer), 0);
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(engine.runDueScheduled(true, confirmer), 0);
        EXPECT_THAT(ui.messages, ElementsAre("No Scheduled Transactions were due."));
    }

    TEST_F(ScheduledEngineTest, StartupRemindsWithSingularAndPluralText)
    {
        addScheduled(checking, rent, day(2005, 6, 1), 10, 0);
        ui.expectOkCancel("You have 1 Scheduled Transaction due. Press OK to open the Scheduled Transaction dialog or "
                          "Cancel to continue.",
                          true);
        // True tells the caller to open the dialog. The reminder itself creates nothing, so the
        // record stays due and is counted again below.
        EXPECT_TRUE(scheduledAtStartup(engine, StartupRemind, ui, confirmer));
        addScheduled(checking, food, day(2005, 6, 2), 10, 0);
        ui.expectOkCancel("You have 2 Scheduled Transactions due. Press OK to open the Scheduled Transaction dialog or "
                          "Cancel to continue.",
                          false);
        EXPECT_FALSE(scheduledAtStartup(engine, StartupRemind, ui, confirmer));
        EXPECT_TRUE(ui.scriptDone());
        // With this option no question is scripted and none is asked, although two records are
        // due.
        EXPECT_FALSE(scheduledAtStartup(engine, StartupNothing, ui, confirmer));
        EXPECT_EQ(engine.countDueScheduled(), 2);
    }

    TEST_F(ScheduledEngineTest, StartupExecutesWhenTheOptionSaysSo)
    {
        addScheduled(checking, rent, day(2005, 6, 1), 10, 0);
        // The result is false even though a transaction was created, because there is no dialog to
        // open afterwards.
        EXPECT_FALSE(scheduledAtStartup(engine, StartupExecute, ui, confirmer));
        EXPECT_EQ(engine.countDueScheduled(), 0);
        EXPECT_THAT(ui.messages, ElementsAre("1 Scheduled Transactions were created"));
    }

} // namespace
} // namespace kestrava::test
