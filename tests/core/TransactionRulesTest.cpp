/*
 * Checks the rules applied while a transaction or account is being typed: which source account a
 * text selects, when a transaction may become or stop being split, which dates are accepted, which
 * check number is proposed and which account names are free. The fixture sets up four accounts in
 * a ledger, and the tests pass hand-made transactions to the rules without entering them. A
 * refusal shows in the return value and in one message collected by the fake user interface.
 * takeMessages also empties that collection, so it has to be called between cases.
 */
#include "LedgerFixture.h"

#include "core/TransactionRules.h"

namespace kestrava::test {

namespace {

    const std::string kIncomeExpense
        = "For Income or Asset type accounts, you cannot move funds to/from an Expense type "
          "account. First move them thru a real funds account such as Bank or Checking.";

    // The rules object works on the fixture's own db, ui and formats. These belong to the base
    // class and so exist before rules is constructed.
    class TransactionRulesTest : public LedgerFixture
    {
    protected:
        TransactionRulesTest()
            : rules(db, ui, formats)
        {
        }
        void SetUp() override
        {
            checking = &addAccount("Checking", 'C');
            salary = &addAccount("Salary", 'I');
            // The only account here given explicit opening and closing dates: active from 1
            // February 2005 up to, but not including, 1 September 2005. The date tests below rest
            // on these two limits, and the default date of inAccount, 1 March, lies between them.
            groceries = &addAccount("Groceries", 'E', 'N', day(2005, 2, 1, 0), day(2005, 9, 1, 0));
            // Salary and Savings share their first letter, which makes the text "S" ambiguous in
            // the tests.
            savings = &addAccount("Savings", 'B');
            ledger.recalculate(true);
        }
        // Builds a loose record that belongs to the account but has no source yet; it is not
        // entered in the ledger, so no balance changes.
        TransactionRecord inAccount(const AccountRecord& account, DateValue date = day(2005, 3, 1))
        {
            TransactionRecord t;
            t.acc = account.acc_no;
            t.date = date;
            return t;
        }

        TransactionRules rules;
        AccountRecord* checking = nullptr;
        AccountRecord* salary = nullptr;
        AccountRecord* groceries = nullptr;
        AccountRecord* savings = nullptr;
    };

    TEST_F(TransactionRulesTest, ChooseSourceAccountRefusals)
    {
        struct Case
        {
            const char* text;
            bool income; // entered in the Income account instead of Checking
            std::string message;
        };
        // "Groc" is enough because one account alone begins with it. "S" fits more than one and
        // gets the same refusal as "Nowhere", which fits none.
        const Case cases[] = {
            { "Groc", false, "" },
            { "Groceries", true, kIncomeExpense },
            { "Checking", false, "Can't use current account as source for transaction" },
            { "S", false, "Invalid or Ambiguous Account name" },
            { "Nowhere", false, "Invalid or Ambiguous Account name" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            AccountRecord& current = c.income ? *salary : *checking;
            TransactionRecord t = inAccount(current);
            // The last argument is the transaction as it was before the edit; null stands for one
            // without an earlier state.
            AccountRecord* chosen = rules.chooseSourceAccount(c.text, current, t, nullptr);
            const std::vector<std::string> messages = ui.takeMessages();
            if (c.message.empty()) {
                EXPECT_EQ(chosen, groceries);
                EXPECT_EQ(t.src_acc, groceries->acc_no);
                EXPECT_TRUE(messages.empty());
            } else {
                EXPECT_EQ(chosen, nullptr);
                // A refused choice must leave the source unset, not half changed.
                EXPECT_EQ(t.src_acc, 0);
                EXPECT_EQ(messages, std::vector<std::string> { c.message });
            }
        }
    }

    TEST_F(TransactionRulesTest, SplitTransitions)
    {
        TransactionRecord budget = inAccount(*groceries);
        budget.src_acc = kBudgetAccount;
        TransactionRecord t = budget;
        // The word split is recognized in any mix of case. The earlier state, passed last, has the
        // budget account as its source, and that rules out splitting.
        EXPECT_EQ(rules.chooseSourceAccount("split", *groceries, t, &budget), nullptr);
        EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "Cannot split this transaction" });

        TransactionRecord member = inAccount(*checking);
        member.src_acc = groceries->acc_no;
        member.split_owner = 7;
        // The member is edited from its owner's own account, so the refusal comes from its
        // membership and not from where it is edited.
        member.split_acc = checking->acc_no;
        t = member;
        EXPECT_EQ(rules.chooseSourceAccount("SPLIT", *checking, t, &member), nullptr);
        EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "This transaction is already part of a split group" });

        TransactionRecord plain = inAccount(*checking);
        plain.src_acc = groceries->acc_no;
        t = plain;
        // Success returns the special split account instead of a named one, and marks t as split
        // with that account as its source.
        EXPECT_EQ(rules.chooseSourceAccount("Split", *checking, t, &plain), &db.accounts.split());
        EXPECT_EQ(t.is_split, 1);
        EXPECT_EQ(t.src_acc, kSplitAccount);

        TransactionRecord owner = t;
        // From here t stays split and only the member count of the earlier state differs between
        // the two calls. With 2 members the change back to a plain source is refused; with 0 it
        // goes through and clears is_split.
        owner.split_count = 2;
        EXPECT_EQ(rules.chooseSourceAccount("Savings", *checking, t, &owner), nullptr);
        EXPECT_EQ(ui.takeMessages(),
                  std::vector<std::string> { "Can't UNSPLIT, first delete the split members of this transaction" });
        owner.split_count = 0;
        EXPECT_EQ(rules.chooseSourceAccount("Savings", *checking, t, &owner), savings);
        EXPECT_EQ(t.is_split, 0);
    }

    TEST_F(TransactionRulesTest, MemberSourceChangesOnlyFromTheOwnersAccount)
    {
        TransactionRecord member = inAccount(*savings);
        member.src_acc = groceries->acc_no;
        member.split_owner = 7;
        // The owner sits in Checking while the edit is made from Savings; this mismatch triggers
        // the refusal, although Salary is a valid account name.
        member.split_acc = checking->acc_no;
        TransactionRecord t = member;
        EXPECT_EQ(rules.chooseSourceAccount("Salary", *savings, t, &member), nullptr);
        EXPECT_EQ(ui.takeMessages(),
                  std::vector<std::string> {
                      "You cannot change source account of split transaction member from this account" });
    }

    TEST_F(TransactionRulesTest, SourceMustBeActiveOnTheDate)
    {
        struct Case
        {
            DateValue date;
            bool accepted;
        };
        // Tests one second on either side of each limit: the opening moment itself is accepted,
        // the closing moment is already refused.
        const Case cases[] = {
            { day(2005, 2, 1, 0) - 1, false },
            { day(2005, 2, 1, 0), true },
            { day(2005, 9, 1, 0) - 1, true },
            { day(2005, 9, 1, 0), false },
        };
        for (const Case& c : cases) {
            TransactionRecord t = inAccount(*checking, c.date);
            EXPECT_EQ(rules.chooseSourceAccount("Groceries", *checking, t, nullptr) != nullptr, c.accepted);
            const std::vector<std::string> expected = c.accepted
                ? std::vector<std::string> {}
                : std::vector<std::string> { "That source account is not valid for transaction DATE specified" };
            EXPECT_EQ(ui.takeMessages(), expected);
        }
    }

    TEST_F(TransactionRulesTest, CheckTypedDate)
    {
        // These two settings bound the typed dates: nothing before 2004, which is purged, and
        // nothing after 31 December 2005, the end of the range.
        db.purged_before = day(2004, 1, 1, 0);
        db.range.to = day(2005, 12, 31, 23);
        TransactionRecord t = inAccount(*checking);
        t.src_acc = groceries->acc_no;
        struct Case
        {
            DateValue date;
            bool checkSource;
            std::string message;
        };
        // 15 January 2005 lies inside those bounds but before Groceries opens on 1 February, so it
        // is refused only when checkSource asks for the accounts to be examined.
        const Case cases[] = {
            { day(2005, 3, 2), true, "" },
            { day(2003, 12, 31), true, "Transactions for that date have already been purged" },
            { day(2005, 1, 15), true, "Either this Account or Source Account was not active during Transaction date." },
            { day(2005, 1, 15), false, "" },
            { day(2006, 1, 1), false,
              "That date is greater than the current Range 'To:' Setting.\nChange the Range To: setting first and then "
              "try "
              "again." },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.message);
            EXPECT_EQ(rules.checkTypedDate(c.date, *checking, t, c.checkSource), c.message.empty());
            EXPECT_EQ(ui.takeMessages(), c.message.empty() ? std::vector<std::string> {} : std::vector { c.message });
        }

        // As a split member, t may no longer change its day. 2 March passed in the first case
        // above and is refused now, while one hour later on 1 March is still accepted.
        t.split_owner = 4;
        EXPECT_TRUE(rules.checkTypedDate(t.date + 3600, *checking, t, true)); // same day shown
        EXPECT_FALSE(rules.checkTypedDate(day(2005, 3, 2), *checking, t, true));
        EXPECT_EQ(ui.takeMessages(),
                  std::vector<std::string> { "Any Date changes for a member of a split transaction\n"
                                             "must be performed against the original transaction." });
    }

    TEST_F(TransactionRulesTest, ProposeCheckNumber)
    {
        checking->last_check_no = 120;
        TransactionRecord t = inAccount(*checking);
        t.src_acc = groceries->acc_no;
        rules.proposeCheckNumber(*checking, t);
        EXPECT_EQ(t.check_no, 121);

        // Checking is now the source instead of the owner, and its counter is still the one used.
        TransactionRecord fromSavings = inAccount(*savings);
        fromSavings.src_acc = checking->acc_no;
        rules.proposeCheckNumber(*savings, fromSavings);
        // Again 121 and not 122: proposing a number does not advance last_check_no.
        EXPECT_EQ(fromSavings.check_no, 121);

        TransactionRecord member = t;
        // The copy already carries 121 from the first proposal, so it is cleared to show that a
        // member gets none.
        member.check_no = 0;
        member.split_owner = 3;
        rules.proposeCheckNumber(*checking, member);
        EXPECT_EQ(member.check_no, 0);
    }

    TEST_F(TransactionRulesTest, CheckAccountName)
    {
        struct Case
        {
            std::string name;
            int counted;
            std::string message;
        };
        // With counted at 1, one account already bearing the name is enough to refuse it; with 0
        // that same match is tolerated. Case, outer spaces and line ends do not make a name
        // different, but a longer name that merely begins with "Checking" is free.
        const Case cases[] = {
            { "  \r\n", 0, "You must enter an Account name" },
            { "savings", 1, "Duplicate account name, please change the Name" },
            { "savings", 0, "" },
            { "  Savings \r\n", 1, "Duplicate account name, please change the Name" },
            { "Checking Account For Bills", 1, "" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(rules.CheckAccountName(c.name, c.counted), c.message.empty());
            EXPECT_EQ(ui.takeMessages(), c.message.empty() ? std::vector<std::string> {} : std::vector { c.message });
        }
        // Only the first 25 characters count.
        addAccount("Household Appliances Fund", 'E');
        // The account just added has exactly 25 characters, so the trailing " 2005" is cut off and
        // the two names collide.
        EXPECT_FALSE(rules.CheckAccountName("Household Appliances Fund 2005", 1));
        EXPECT_EQ(TransactionRules::cleanAccountName("Household Appliances Fund 2005"), "Household Appliances Fund");
    }

    TEST_F(TransactionRulesTest, ArchivedGuard)
    {
        EXPECT_TRUE(rules.archivedGuard());
        db.archived = 1;
        EXPECT_FALSE(rules.archivedGuard());
        // The list holds a single message after both calls, so the permitted first call was
        // silent.
        EXPECT_EQ(ui.messages, std::vector<std::string> { "Operation not allowed on Archived budget files" });
    }

    TEST_F(TransactionRulesTest, ActiveOn)
    {
        // With no account to check, any date counts as active.
        EXPECT_TRUE(TransactionRules::activeOn(5, nullptr));
        EXPECT_TRUE(TransactionRules::activeOn(day(2005, 2, 1, 0), groceries));
        EXPECT_FALSE(TransactionRules::activeOn(day(2005, 9, 1, 0), groceries));
        EXPECT_TRUE(TransactionRules::activeOn(day(2030, 1, 1), checking));
    }

} // namespace

} // namespace kestrava::test
