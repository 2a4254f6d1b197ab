#include "setup/AccountWizard.h"

#include "core/AccountTable.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Formats.h"
#include "core/Ledger.h"
#include "core/LocaleFacilities.h"
#include "core/TextUtil.h"
#include "core/TransactionRules.h"
#include "tests/support/FakeUserInterface.h"
#include "tests/support/FieldWidthTexts.h"
#include "tests/support/MemoryRecordStore.h"
#include "tests/support/RecordingObserver.h"

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

class AccountWizardTest : public ::testing::Test
{
protected:
    // Goes through the wizard itself, so the account has the number and position a real run would
    // give it. The duplicate and name-beginning tests depend on this "Checking". EXPECT is used
    // because ASSERT cannot return from a constructor.
    AccountWizardTest()
    {
        AccountWizardValues checking = wizard.startRun();
        checking.name = "Checking";
        checking.type = 'C';
        EXPECT_NE(wizard.finish(checking), nullptr);
    }

    AccountRecord* account(const char* name)
    {
        // Compares whole names with case respected, unlike the wizard's own lookup.
        for (AccountRecord* a : db.accounts.all()) {
            if (fieldText(a->name) == name)
                return a;
        }
        return nullptr;
    }

    // Members are built in the order of their declaration, so an object has to stand below those
    // passed to it: formats after ui, locale and clock, the wizard last.
    test::FakeUserInterface ui;
    test::MemoryRecordStore store;
    test::RecordingObserver views;
    StaticLocale locale = StaticLocale::enUS();
    FixedClock clock { secondsFromCivil(2005, 6, 10, 12) };
    Formats formats { ui, locale, clock };
    Database db;
    Ledger ledger { db, ui, store, views, formats, clock };
    TransactionRules rules { db, ui, formats };
    AccountWizard wizard { ledger, store, rules, ui, formats, views };
};

TEST_F(AccountWizardTest, NamePageRefusesEmptyNamesAndDuplicatesInAnyCase)
{
    EXPECT_FALSE(wizard.checkName("   "));
    EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "You must enter an account name" });
    EXPECT_FALSE(wizard.checkName("CHECKING"));
    EXPECT_EQ(ui.takeMessages().size(), 1u);
    EXPECT_TRUE(wizard.checkName("Groceries"));
    EXPECT_TRUE(ui.takeMessages().empty());
}

TEST_F(AccountWizardTest, TypePageWantsOneOfTheSixTypes)
{
    EXPECT_FALSE(wizard.checkType(0));
    EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "You Must select an Account Type" });
    for (AccountType type : { 'V', 'B', 'C', 'E', 'I', 'A' })
        EXPECT_TRUE(wizard.checkType(type)) << type;
}

TEST_F(AccountWizardTest, FinishCreatesTheAccountAsCollected)
{
    AccountWizardValues values = wizard.startRun();
    EXPECT_EQ(values.type, 'E');
    EXPECT_EQ(values.startBalance, "0");
    values.name = "Visa";
    values.type = 'V';
    // Sign and thousands separator are accepted in the US locale and read as -1250.75.
    values.startBalance = "-1,250.75";
    values.reconcile = true;
    values.openDate = DateValue(secondsFromCivil(2004, 3, 1));
    AccountRecord* visa = wizard.finish(values);
    ASSERT_NE(visa, nullptr);
    EXPECT_EQ(fieldText(visa->name), "Visa");
    EXPECT_EQ(visa->type, 'V');
    EXPECT_DOUBLE_EQ(visa->start_bal, -1250.75);
    EXPECT_EQ(visa->reconcile, 'Y');
    EXPECT_EQ(visa->open_date, values.openDate);
    EXPECT_GT(visa->acc_no, 0);
    // The next run proposes the open date of this one.
    EXPECT_EQ(wizard.startRun().openDate, values.openDate);
}

TEST_F(AccountWizardTest, ABeginningOfOneNameFindsThatAccountUnchanged)
{
    const int before = int(db.accounts.all().size());
    AccountWizardValues values = wizard.startRun();
    values.name = "Check";
    values.startBalance = "500";
    // "Check" is not the full name of an account, so the name page lets it pass. It is finish that
    // matches it to "Checking".
    ASSERT_TRUE(wizard.checkName(values.name));
    EXPECT_EQ(wizard.finish(values), account("Checking"));
    EXPECT_EQ(int(db.accounts.all().size()), before);
    // The 500 typed in is ignored, since finding an account must not change it.
    EXPECT_DOUBLE_EQ(account("Checking")->start_bal, 0);
}

TEST_F(AccountWizardTest, ABalanceThatIsNoNumberIsRefusedNotOpenedAtZero)
{
    AccountWizardValues values = wizard.startRun();
    values.name = "Savings";
    values.type = 'B';
    // A word, the text for not-a-number, an exponent form, a figure ending in the letter O instead
    // of a zero, and a figure far too long.
    for (const char* text : { "lots", "nan", "1e308", "12.5O", "99999999999999999999.99" }) {
        EXPECT_FALSE(wizard.checkBalance(text)) << text;
        values.startBalance = text;
        EXPECT_EQ(wizard.finish(values), nullptr) << text;
    }
    // Five texts, each refused once by checkBalance and once by finish, make ten messages.
    EXPECT_EQ(ui.takeMessages(), std::vector<std::string>(10, "Please enter a number."));
    EXPECT_EQ(account("Savings"), nullptr);
    // An empty balance is not an error and counts as zero.
    values.startBalance = "";
    AccountRecord* savings = wizard.finish(values);
    ASSERT_NE(savings, nullptr);
    EXPECT_DOUBLE_EQ(savings->start_bal, 0);
}

TEST_F(AccountWizardTest, DoneSortsByNameAndReloadsEveryView)
{
    for (const char* name : { "Zoo", "Apples" }) {
        AccountWizardValues values = wizard.startRun();
        values.name = name;
        wizard.finish(values);
    }
    // Drops the hints from adding the accounts, so that the last one checked below must come from
    // done.
    views.hints.clear();
    wizard.done();
    ASSERT_GE(db.accounts.all().size(), 3u);
    // The accounts were created as Checking, Zoo, Apples, so Apples comes first only after
    // sorting.
    EXPECT_EQ(fieldText(db.accounts.all()[0]->name), "Apples");
    ASSERT_FALSE(views.hints.empty());
    EXPECT_TRUE(views.hints.back().flags & CKvHint::hintReload);
}

} // namespace

TEST_F(AccountWizardTest, NamesOfEveryCharacterWidthAreCutAtACharacterBoundary)
{
    for (const test::FieldWidthText& c : test::fieldWidthTexts(25)) {
        SCOPED_TRACE(c.label);
        AccountWizardValues values = wizard.startRun();
        values.name = c.text;
        // The one-past text, cut, is the name the text at the width gave an account just before.
        const bool past = c.label.find("past") != std::string::npos;
        // The past text therefore counts as a duplicate here, while the others are new names. This
        // relies on the past text following directly after the one that just fits.
        EXPECT_EQ(wizard.checkName(values.name), !past);
        // Empties the duplicate message, so that it does not carry over into the next round.
        ui.takeMessages();
        AccountRecord* created = wizard.finish(values);
        // Even the name the page refused must yield an account from finish, whose name then fits
        // the field.
        ASSERT_NE(created, nullptr);
        test::expectFitted(std::string(fieldText(created->name)), c.text, 25);
    }
}
