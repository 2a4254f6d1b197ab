/*
 * Covers the account choice made before an import: which names are offered, which entry is
 * preselected, what the account number line and type buttons show, and how an account is found,
 * checked and created. Accounts go into the fixture's database through addAccount, and the choice
 * object under test works on that same database. Refusals come back as messages in the fixture's
 * ui, so several tests compare the complete message list as well as the return values.
 */
#include "exchange/ImportAccountChoice.h"

#include "ExchangeFixture.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

class ImportAccountChoiceTest : public ::testing::Test, protected ExchangeDatabase
{
protected:
    // The ExchangeDatabase base is constructed before this member, so db, ui and store exist when
    // they are passed in.
    ImportAccountChoice choice { db.accounts, ui, store };
};

TEST_F(ImportAccountChoiceTest, OffersOpenBankCheckingCardAndAssetAccountsByName)
{
    // The lower-case name tests the order: by plain byte value "savings" would come after "Visa",
    // but it is expected before it.
    addAccount("savings", 'B');
    addAccount("House Checking", 'C');
    addAccount("Visa", 'V');
    addAccount("Car", 'A');
    addAccount("Groceries", 'E');
    addAccount("Salary", 'I');
    AccountRecord& closed = addAccount("Old Bank", 'B');
    closed.close_date = exchangeDay(2030, 1, 1);
    EXPECT_EQ(choice.names(), (std::vector<std::string> { "Car", "House Checking", "savings", "Visa" }));
}

TEST_F(ImportAccountChoiceTest, StartsAtTheFirstEntryBeginningWithTheName)
{
    // Matching ignores case and the first hit wins: "house check" begins entries 1 and 2 and gives
    // 1. With its trailing blank, "House Checking " begins entry 2 only.
    const std::vector<std::string> names { "Car", "House Checking", "House Checking 2", "Visa" };
    EXPECT_EQ(ImportAccountChoice::preselect(names, "house check"), 1);
    // The export cuts names to 15 characters.
    EXPECT_EQ(ImportAccountChoice::preselect(names, "House Checking "), 2);
    // An empty name begins every entry, so it gives 0, while -1 means that no entry matched.
    EXPECT_EQ(ImportAccountChoice::preselect(names, ""), 0);
    EXPECT_EQ(ImportAccountChoice::preselect(names, "Bank"), -1);
}

TEST_F(ImportAccountChoiceTest, AccountNumberTextAndTypeButtons)
{
    EXPECT_EQ(ImportAccountChoice::accountNumberText(std::string("12-345")), "Account Number: 12-345");
    EXPECT_EQ(ImportAccountChoice::accountNumberText(std::nullopt), "");
    EXPECT_EQ(ImportAccountChoice::buttonOfType('B'), 0);
    EXPECT_EQ(ImportAccountChoice::buttonOfType('C'), 1);
    EXPECT_EQ(ImportAccountChoice::buttonOfType('V'), 2);
    EXPECT_EQ(ImportAccountChoice::buttonOfType('A'), 3);
    EXPECT_EQ(ImportAccountChoice::buttonOfType('E'), -1);
    EXPECT_EQ(ImportAccountChoice::buttonOfType(0), -1);
}

TEST_F(ImportAccountChoiceTest, SelectFindsTheAccountOrSaysSo)
{
    AccountRecord& checking = addAccount("House Checking", 'C');
    EXPECT_EQ(choice.select("House Checking"), &checking);
    EXPECT_EQ(choice.select(""), nullptr);
    // One message in all: the successful lookup leaves none, the failed one reports itself besides
    // returning null.
    EXPECT_EQ(ui.takeMessages(), (std::vector<std::string> { "Error locating account" }));
}

TEST_F(ImportAccountChoiceTest, NewAccountChecks)
{
    addAccount("House Checking", 'C');
    using Check = ImportAccountChoice::NewAccountCheck;
    // An empty name is neither accepted nor refused and adds no message, so the list below holds
    // three messages for the three refusals.
    EXPECT_EQ(choice.checkNewAccount("", 'B'), Check::Stay);
    EXPECT_EQ(choice.checkNewAccount("house checking", 'B'), Check::Refused);
    EXPECT_EQ(choice.checkNewAccount("Budget", 'B'), Check::Refused);
    EXPECT_EQ(choice.checkNewAccount("Savings", 0), Check::Refused);
    EXPECT_EQ(choice.checkNewAccount("Savings", 'V'), Check::Accepted);
    EXPECT_EQ(
        ui.takeMessages(),
        (std::vector<std::string> { "An account with that name already exists",
                                    "An account with that name already exists", "You Must select an Account Type" }));
}

TEST_F(ImportAccountChoiceTest, CreateMakesAReconciledAccountOfTheType)
{
    AccountRecord* made = choice.create("Joint Savings Account With A Long Name", 'V');
    ASSERT_NE(made, nullptr);
    // The name is cut to its first 25 characters.
    EXPECT_EQ(std::string(made->name), "Joint Savings Account Wit");
    EXPECT_EQ(made->type, 'V');
    EXPECT_EQ(made->reconcile, 'Y');
    EXPECT_EQ(made->start_bal, 0);
    EXPECT_EQ(made->open_date, exchangeDay(1971, 1, 1));
    EXPECT_GT(made->acc_no, 0);
    // A name that finds an account by a unique prefix gives that account.
    EXPECT_EQ(choice.create("Joint", 'B'), made);
}

} // namespace
