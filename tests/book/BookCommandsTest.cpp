/*
 * Runs the account book's commands against a book in memory, with the message boxes, dialogs and
 * row display replaced by scripted or recording objects. A test loads records, opens an account,
 * lays down the answers that the command will ask for, runs it, and then compares the rows, the
 * balances, the stored records and the messages. Answers have to be set before the command, since
 * it asks for them while it runs. Much of the checking is about splits, where an owner record and
 * its members are tied together by number and may be changed only from the owner's account.
 */
#include "BookFixture.h"

#include "book/BookCommandIds.h"
#include "book/BookCommands.h"
#include "book/CommandDialogs.h"

#include <cstring>
#include <deque>

namespace kestrava::test {
namespace {

    /// Answers the command dialogs from scripted texts; each Move answer is offered to the dialog's check.
    class ScriptedDialogs : public CommandDialogs
    {
    public:
        // Works like a dialog that stays open on a refused name: answers are used up in order
        // until accept takes one. When none is left the dialog counts as cancelled. The accepted
        // text is returned as typed, so "Sav" comes back and not "Savings".
        std::optional<std::string> askMoveTarget(const std::vector<std::string>& names,
                                                 const std::function<bool(const std::string&)>& accept) override
        {
            moveNames = names;
            while (!moveAnswers.empty()) {
                const std::string text = moveAnswers.front();
                moveAnswers.pop_front();
                if (accept(text))
                    return text;
            }
            return std::nullopt;
        }
        // Unlike the Move answers, the fields are not used up: modify stays set and answers the
        // next call too, until a test replaces it.
        std::optional<ModifyFields> askModifyFields(int count, const std::vector<std::string>& accounts,
                                                    const std::function<bool(const ModifyFields&)>& accept) override
        {
            modifyCount = count;
            modifyAccounts = accounts;
            // A refused OK leaves the dialog open; the script then cancels it.
            if (modify && !accept(*modify))
                return std::nullopt;
            return modify;
        }
        // Keeps the text the command offers as a preset, so a test can see that the last search is
        // remembered. An unset findAnswer means Cancel.
        std::optional<std::string> askFindText(const std::string& current) override
        {
            findPreset = current;
            return findAnswer;
        }

        std::deque<std::string> moveAnswers;
        std::vector<std::string> moveNames;
        // Left unset, it makes the dialog return as cancelled.
        std::optional<ModifyFields> modify;
        int modifyCount = 0;
        std::vector<std::string> modifyAccounts;
        std::optional<std::string> findAnswer;
        std::string findPreset;
    };

    class BookCommandsTest : public BookFixture
    {
    protected:
        BookCommandsTest()
            : checking(addAccount("Checking", 'C'))
            , savings(addAccount("Savings", 'B'))
            , groceries(addAccount("Groceries", 'E'))
            , rent(addAccount("Rent", 'E'))
            , commands(book, dialogs)
        {
            // The starting amount behind the expected Checking balances, such as 5000 - 10 after
            // one payment of 10.
            checking.start_bal = 5000;
        }

        // Books a debit in Checking against the source account, dated in June 2005. The debit
        // lowers both balances: 700 to Rent takes 700 from Checking and leaves Rent at -700.
        TransactionRecord& payment(AccountRecord& source, int day, double debit, const std::string& item)
        {
            return load(checking, source.acc_no, bookDay(2005, 6, day), debit, 0, item);
        }

        /// A stored split in Checking on 2 June with its members.
        TransactionRecord& storedSplit(double total, const std::vector<std::pair<AccountRecord*, double>>& parts)
        {
            // The owner carries the whole total against the split account, and each part becomes a
            // record of its own. The caller must pass parts that add up to the total, as 30 and 20
            // do for 50, because nothing here checks it.
            TransactionRecord& owner = load(checking, kSplitAccount, bookDay(2005, 6, 2), total, 0, "Market");
            owner.is_split = 1;
            // The count is a signed byte, so a split built here can have at most 127 parts.
            owner.split_count = std::int8_t(parts.size());
            for (auto [account, amount] : parts) {
                TransactionRecord& m = load(checking, account->acc_no, bookDay(2005, 6, 2), amount, 0, "part");
                // A member is tied to its owner by the owner's number, and split_acc names the
                // account in which the split was entered. The commands compare that with the open
                // account to see whether a member may be changed.
                m.split_owner = owner.trn_no;
                m.split_acc = checking.acc_no;
            }
            return owner;
        }

        // Reads the cells as displayed, from the top row down, so one comparison covers both which
        // rows there are and their order.
        std::vector<std::string> items() const
        {
            std::vector<std::string> out;
            for (int row = 0; row < book.rowCount(); ++row)
                out.push_back(book.cellText(row, BookColumns::Item));
            return out;
        }
        // Asks the records in memory; the stored copy is looked at separately through
        // store.transactions, where a deleted record remains with its mark.
        bool live(int trnNo) const { return db.transactions.findQuiet(trnNo) != nullptr; }

        // Members are built in the order they are declared: commands comes last because it is
        // given dialogs. The references stay in use while further accounts are added, so the table
        // must not move its records.
        AccountRecord &checking, &savings, &groceries, &rent;
        ScriptedDialogs dialogs;
        BookCommands commands;
    };

    TEST_F(BookCommandsTest, DeletingThreeMarkedRowsSkipsTheSplitMemberOfAnotherAccountWithoutAMessage)
    {
        load(groceries, checking.acc_no, bookDay(2005, 6, 1), 0, 12, "bread");
        storedSplit(50, { { &groceries, 30 }, { &rent, 20 } });
        load(groceries, checking.acc_no, bookDay(2005, 6, 3), 0, 8, "milk");
        open(groceries);
        ASSERT_EQ(items(), (std::vector<std::string> { "bread", "part", "milk" }));
        // The number of marked rows is kept apart from the row list given to the command, so a
        // test sets both.
        surface.marked = 3;

        ui.expectOkCancel("Are you sure want to delete the selected Transactions?", true);
        commands.deleteCommand({ 0, 1, 2 });
        EXPECT_EQ(items(), std::vector<std::string> { "part" });
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(surface.marked, 0);
        // Row numbers count at the moment of removal. Bread leaves row 0, which moves milk from
        // row 2 to row 1, and milk is then removed there.
        EXPECT_EQ(surface.deleted, (std::vector<int> { 0, 1 }));
        expectBalancesConsistent();

        // Alone, the member is refused with the owner's account named.
        ui.expectOkCancel("Delete Transaction?", true);
        // An empty list stands for the current row, and the question is then the one for a single
        // transaction.
        commands.deleteCommand({});
        EXPECT_EQ(ui.takeMessages(),
                  std::vector<std::string> {
                      "You must be in account 'Checking' in order to delete this split transaction member." });
        EXPECT_EQ(items(), std::vector<std::string> { "part" });
        EXPECT_TRUE(ui.scriptDone());
    }

    TEST_F(BookCommandsTest, DeletingASplitOwnerRemovesItsMemberRowsAndRecordsAndCannotBeUndone)
    {
        payment(groceries, 1, 10, "first");
        TransactionRecord& owner = storedSplit(50, { { &groceries, 30 }, { &rent, 20 } });
        const int ownerNo = owner.trn_no;
        open(checking);
        // The payment, the split owner and its two members each take a row.
        ASSERT_EQ(book.rowCount(), 4);
        book.selectRow(1, false, 0);
        ASSERT_EQ(book.currentTransaction()->trn_no, ownerNo);

        ui.expectOkCancel("Delete Transaction?", true);
        commands.deleteCommand({});
        EXPECT_EQ(items(), std::vector<std::string> { "first" });
        EXPECT_EQ(surface.deleted.size(), 3u);
        EXPECT_FALSE(live(ownerNo));
        // The payment was loaded first and has number 1. The three split records remain in the
        // store, marked as deleted, and are not taken out of it.
        for (const auto& [number, record] : store.transactions)
            EXPECT_EQ(record.deleted, number == 1 ? 0 : 1) << number;
        EXPECT_FALSE(commands.enabled(bookcmd::Undo, 0));
        EXPECT_EQ(commands.menuText(bookcmd::Undo), "&Undo\tCtrl+Z");
        expectBalancesConsistent();
    }

    TEST_F(BookCommandsTest, CancellingTheDeleteQuestionKeepsEverything)
    {
        payment(groceries, 1, 10, "first");
        open(checking);
        ui.expectOkCancel("Delete Transaction?", false);
        commands.deleteCommand({});
        EXPECT_EQ(book.rowCount(), 1);
        EXPECT_FALSE(commands.enabled(bookcmd::Undo, 0));
    }

    TEST_F(BookCommandsTest, UndoOfADeleteBringsTheTransactionBackWithItsNumberOnlyInItsAccount)
    {
        payment(groceries, 1, 10, "first");
        TransactionRecord& second = payment(rent, 2, 700, "rent");
        // Cleared so that the check after the undo can show the mark coming back as it was.
        second.reconciled = 0;
        // Copied now, because second refers to a record that the delete takes out of memory.
        const int number = second.trn_no;
        open(checking);
        book.selectRow(1, false, 0);
        ui.expectOkCancel("Delete Transaction?", true);
        commands.deleteCommand({});
        ASSERT_FALSE(live(number));
        EXPECT_NEAR(checking.balance, 5000 - 10, 0.001);
        EXPECT_EQ(commands.menuText(bookcmd::Undo), "&Undo Delete Transaction\tCtrl+Z");
        EXPECT_TRUE(commands.enabled(bookcmd::Undo, 0));

        // The undo belongs to the account in which the delete was made. It is disabled while
        // another account is open, but stepping away and back does not lose it.
        commands.stepAccount(1);
        EXPECT_EQ(book.currentAccount(), &savings);
        EXPECT_FALSE(commands.enabled(bookcmd::Undo, 0));
        commands.stepAccount(-1);
        ASSERT_EQ(book.currentAccount(), &checking);

        commands.undo();
        ASSERT_EQ(book.rowCount(), 2);
        const TransactionRecord& back = *book.rowAt(1);
        EXPECT_EQ(back.trn_no, number);
        EXPECT_EQ(back.reconciled, 0);
        EXPECT_EQ(std::string(fieldText(back.item)), "rent");
        // The undo takes the deleted mark off the same stored record again, and both accounts get
        // the amount back: 5000 - 10 - 700 is 4290 for Checking.
        EXPECT_EQ(store.transactions[number].deleted, 0);
        EXPECT_NEAR(checking.balance, 5000 - 710, 0.001);
        EXPECT_NEAR(rent.balance, -700, 0.001);
        EXPECT_EQ(commands.menuText(bookcmd::Undo), "&Undo\tCtrl+Z");
        EXPECT_FALSE(commands.enabled(bookcmd::Undo, 0));
        expectBalancesConsistent();
    }

    TEST_F(BookCommandsTest, UndoOfAModifyRestoresTheOldImageAndIsRefusedWhileEditing)
    {
        payment(groceries, 1, 10, "bread");
        open(checking);
        // Editing goes by the position on screen, which depends on whether the flag column is
        // hidden, so the column is translated first.
        const int itemColumn = BookColumns::visibleIndexOf(BookColumns::Item, book.hideFlag());
        ASSERT_EQ(book.selectRow(0, true, itemColumn), 1);
        EXPECT_TRUE(type("cake", FinishKey::Enter));
        EXPECT_EQ(items(), std::vector<std::string> { "cake" });
        EXPECT_EQ(commands.menuText(bookcmd::Undo), "&Undo Modify Transaction\tCtrl+Z");

        // The second argument opens the row for editing, and that is what makes the undo below
        // refuse. The refusal does not use the undo up: after escape the same command succeeds.
        ASSERT_EQ(book.selectRow(0, true, itemColumn), 1);
        commands.undo();
        EXPECT_EQ(ui.takeMessages(),
                  std::vector<std::string> { "Undo operations cannot be completed while editing a transation" });
        book.escape();

        commands.undo();
        EXPECT_EQ(items(), std::vector<std::string> { "bread" });
        EXPECT_EQ(std::string(fieldText(store.transactions.begin()->second.item)), "bread");
        EXPECT_EQ(book.entryMode(), EntryMode::Idle);
        EXPECT_FALSE(commands.enabled(bookcmd::Undo, 0));
        expectBalancesConsistent();
    }

    TEST_F(BookCommandsTest, MovingASplitOwnerTakesItsMembersAlongAndAMemberAloneIsRefused)
    {
        payment(groceries, 1, 10, "first");
        TransactionRecord& owner = storedSplit(50, { { &groceries, 30 }, { &rent, 20 } });
        const int ownerNo = owner.trn_no;
        open(checking);
        book.selectRow(2, false, 0);
        ASSERT_TRUE(book.currentTransaction()->isSplitMember());

        // The command is refused because row 2 is a member. The answers are set again further
        // down, so it does not matter whether this one was taken.
        dialogs.moveAnswers = { "Sav" };
        commands.moveCommand({});
        EXPECT_EQ(ui.takeMessages(),
                  std::vector<std::string> {
                      "You must select the Split owner to move these split transactions to another account" });
        EXPECT_EQ(book.rowCount(), 4);

        book.selectRow(1, false, 0);
        // The first name fits no account, gives the message and leaves the dialog open. The second
        // is enough because only Savings begins with it.
        dialogs.moveAnswers = { "nowhere", "Sav" };
        commands.moveCommand({});
        EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "Invalid or Ambiguous Account name" });
        // The names are offered alphabetically and include the account that is open.
        EXPECT_EQ(dialogs.moveNames, (std::vector<std::string> { "Checking", "Groceries", "Rent", "Savings" }));
        EXPECT_EQ(items(), std::vector<std::string> { "first" });
        EXPECT_NEAR(checking.balance, 5000 - 10, 0.001);

        // The members keep their category accounts and now belong to the Savings split.
        int members = 0;
        for (const auto& t : db.transactions.records()) {
            if (t->split_owner != ownerNo)
                continue;
            ++members;
            EXPECT_EQ(t->split_acc, savings.acc_no);
            // Either side of a record may hold the category account, so both fields are looked at.
            EXPECT_TRUE(t->acc == groceries.acc_no || t->acc == rent.acc_no || t->src_acc == groceries.acc_no
                        || t->src_acc == rent.acc_no);
        }
        EXPECT_EQ(members, 2);
        // The total counts once in Savings, while the members count in their categories: Groceries
        // has 10 from the payment and 30 from its part, thus -40. The three records in Savings are
        // the owner and its two members.
        EXPECT_NEAR(savings.balance, -50, 0.001);
        EXPECT_NEAR(groceries.balance, -40, 0.001);
        EXPECT_EQ(savings.trn_count(), 3);
        expectBalancesConsistent();
    }

    TEST_F(BookCommandsTest, CancellingOrAnEmptyNameMovesNothing)
    {
        payment(groceries, 1, 10, "first");
        open(checking);
        // With no answers scripted the dialog returns as cancelled. The second call gives a name
        // of blanks only, which also ends without a message.
        commands.moveCommand({});
        dialogs.moveAnswers = { "  " };
        commands.moveCommand({});
        EXPECT_EQ(book.rowCount(), 1);
        EXPECT_TRUE(ui.messages.empty());
    }

    TEST_F(BookCommandsTest, FindRewritesLargeAmountsIntoTheShownForm)
    {
        struct Case
        {
            std::string typed;
            bool commas;
            bool decimals;
            std::string searched;
        };
        // Only separators are added; the decimals stay as typed. So 1234.5 becomes 1,234.5, which
        // is still part of a cell showing 1,234.50. Text that is not a number as a whole, like
        // "gas 1234", is left alone.
        for (const Case& c : std::vector<Case> { { "1234.5", true, true, "1,234.5" },
                                                 { "1234", true, true, "1,234" },
                                                 { "1234567.891", true, true, "1,234,567.891" },
                                                 { "999.99", true, true, "999.99" },
                                                 { "1234.5", false, true, "1234.5" },
                                                 { "gas 1234", true, true, "gas 1234" },
                                                 // Without cents on screen the whole part is never rounded up.
                                                 { "1234.5", true, false, "1,234.5" },
                                                 { "1234.99", true, false, "1,234.99" },
                                                 { "98765", true, false, "98,765" } }) {
            formats.setUseCommas(c.commas);
            formats.setUseDecimals(c.decimals);
            EXPECT_EQ(commands.searchText(c.typed), c.searched) << c.typed << " decimals " << c.decimals;
        }
    }

    TEST_F(BookCommandsTest, FindAndFindNextWalkTheRowsAndReportMisses)
    {
        payment(groceries, 1, 10, "bread");
        payment(rent, 2, 1234.5, "rent");
        payment(groceries, 3, 20, "Bread rolls");
        open(checking);

        dialogs.findAnswer = "1234.5";
        commands.find();
        EXPECT_EQ(book.currentRow(), 1);
        EXPECT_EQ(book.cellText(1, BookColumns::Debit), "1,234.50");
        // The statuses are recorded in order: Found is only passing, and Ready must be the last
        // one.
        EXPECT_NE(std::find(ui.statuses.begin(), ui.statuses.end(), "Found"), ui.statuses.end());
        EXPECT_EQ(ui.statuses.back(), "Ready");

        dialogs.findAnswer = "BREAD";
        // Upper and lower case are treated alike, and a new search starts at the top: row 1 is
        // current, yet row 0 is found.
        commands.find();
        EXPECT_EQ(dialogs.findPreset, "1234.5");
        EXPECT_EQ(book.currentRow(), 0);
        commands.findNext();
        EXPECT_EQ(book.currentRow(), 2);
        // The search does not wrap round to row 0. A miss here keeps the row and shows only in the
        // status line, whereas a miss of find brings up a message.
        commands.findNext();
        EXPECT_EQ(book.currentRow(), 2);
        EXPECT_EQ(ui.statuses.back(), "No more transactions containing 'BREAD' found");

        dialogs.findAnswer = "cheese";
        commands.find();
        EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "A Transaction containing 'cheese' was not found" });
        EXPECT_EQ(book.currentRow(), 2);
    }

    TEST_F(BookCommandsTest, TheSameTitleTwiceTogglesDescendingAndTheBalanceTitleDoesNothing)
    {
        payment(groceries, 1, 30, "a");
        payment(groceries, 2, 10, "b");
        payment(groceries, 3, 20, "c");
        open(checking);
        book.selectRow(2, false, 0);

        commands.headerClick(BookColumns::Debit);
        EXPECT_EQ(commands.sortKey(), 3);
        EXPECT_FALSE(commands.descending());
        // The debits are 30, 10 and 20 for a, b and c, so ascending order is b, c, a.
        EXPECT_EQ(items(), (std::vector<std::string> { "b", "c", "a" }));
        EXPECT_EQ(book.currentRow(), 1); // the row that was current is selected again
        EXPECT_TRUE(commands.checked(bookcmd::SortDebit));
        EXPECT_FALSE(commands.checked(bookcmd::SortDate));

        commands.headerClick(BookColumns::Debit);
        EXPECT_TRUE(commands.descending());
        EXPECT_TRUE(commands.checked(bookcmd::DescendingSort));
        EXPECT_EQ(items(), (std::vector<std::string> { "a", "c", "b" }));

        commands.headerClick(BookColumns::Balance);
        EXPECT_EQ(items(), (std::vector<std::string> { "a", "c", "b" }));
        // Changing to another key keeps the direction, so the items now run from c down to a.
        commands.run(bookcmd::SortItem, {});
        EXPECT_EQ(commands.sortKey(), 7);
        EXPECT_EQ(items(), (std::vector<std::string> { "c", "b", "a" }));
        expectBalancesConsistent();
    }

    TEST_F(BookCommandsTest, SortingWhileAddingAsksBeforeDroppingTheEntry)
    {
        payment(groceries, 1, 30, "a");
        open(checking);
        ASSERT_TRUE(book.add());
        EXPECT_TRUE(type("15-Jun-05", FinishKey::Tab));
        // Text in the editor that has not been finished yet, so sorting would lose it.
        surface.editor[BookColumns::Item] = "typed";
        // Cancel must leave both the sort key and the entry as they were. The later OK drops the
        // unfinished row, which brings the book back to one row.
        ui.expectOkCancel("Abort Current Transaction", false);
        commands.sortBy(3);
        EXPECT_EQ(commands.sortKey(), 1);
        EXPECT_EQ(book.entryMode(), EntryMode::Adding);
        ui.expectOkCancel("Abort Current Transaction", true);
        commands.toggleDescending();
        EXPECT_TRUE(commands.descending());
        EXPECT_EQ(book.rowCount(), 1);
        EXPECT_TRUE(ui.scriptDone());
    }

    TEST_F(BookCommandsTest, ModifySelectedRefusesNumbersThatDoNotReadBeforeChangingAnything)
    {
        payment(groceries, 1, 10, "a");
        payment(rent, 2, 20, "b");
        open(checking);
        // Whole records are copied, so the comparison below catches a change in any field and not
        // just in those of the dialog.
        std::vector<TransactionRecord> before;
        for (int row = 0; row < 2; ++row)
            before.push_back(*book.rowAt(row));
        surface.marked = 2;
        struct Case
        {
            const char* debit;
            const char* credit;
            const char* check;
            const char* message;
        };
        // "nan", "inf" and "1e308" are refused although a plain conversion to double accepts them.
        // "12.5O" ends in the letter O, and 40000 is above the limit of 32767.
        for (const Case& c :
             { Case { "nan", "", "", "Please enter a number." }, Case { "", "inf", "", "Please enter a number." },
               Case { "1e308", "", "", "Please enter a number." }, Case { "12.5O", "", "", "Please enter a number." },
               Case { "", "", "40000", "Please enter an integer between 0 and 32767." } }) {
            ModifyFields fields;
            // A valid flag goes along with each bad number, so a command that applied fields one
            // by one before checking them all would be noticed.
            fields.flag = "z";
            fields.debit = c.debit;
            fields.credit = c.credit;
            fields.checkNumber = c.check;
            dialogs.modify = fields;
            commands.modifySelected({ 0, 1 });
            EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { c.message }) << c.debit << c.credit << c.check;
            for (int row = 0; row < 2; ++row)
                EXPECT_EQ(std::memcmp(book.rowAt(row), &before[std::size_t(row)], sizeof before[0]), 0) << row;
        }
        // No confirmation is scripted in this test, as the numbers are refused before that
        // question would come.
        EXPECT_TRUE(ui.scriptDone());
    }

    TEST_F(BookCommandsTest, ModifySelectedWithOnlyAFlagChangesTheFlagOfEveryMarkedRowAndNothingElse)
    {
        payment(groceries, 1, 10, "a");
        payment(rent, 2, 20, "b");
        payment(groceries, 3, 30, "c");
        open(checking);
        std::vector<TransactionRecord> before;
        for (int row = 0; row < 3; ++row)
            before.push_back(*book.rowAt(row));
        surface.marked = 2;

        ModifyFields fields;
        fields.flag = "x";
        dialogs.modify = fields;
        ui.expectOkCancel(
            "Are you sure you want to modify the selected Transactions?\n\nThis operation cannot be undone.", true);
        commands.modifySelected({ 0, 2 });
        EXPECT_EQ(dialogs.modifyCount, 2);
        // The marks stay after a modify, whereas a delete sets their number back to 0.
        EXPECT_EQ(surface.marked, 2);
        for (int row = 0; row < 3; ++row) {
            // Starts from the old record and changes the flag in the marked rows 0 and 2 only; row
            // 1 must match its old bytes exactly.
            TransactionRecord expected = before[std::size_t(row)];
            if (row != 1)
                expected.flag = 'X';
            EXPECT_EQ(std::memcmp(book.rowAt(row), &expected, sizeof expected), 0) << row;
        }
        // Stored upper-case, as the book and Search compare flags.
        EXPECT_EQ(store.transactions[before[0].trn_no].flag, 'X');
        EXPECT_FALSE(commands.enabled(bookcmd::Undo, 0));
    }

    TEST_F(BookCommandsTest, ModifySelectedMovesAmountsAndAccountsButNotOfForeignSplitMembers)
    {
        load(groceries, checking.acc_no, bookDay(2005, 6, 1), 0, 12, "bread");
        storedSplit(50, { { &groceries, 30 }, { &rent, 20 } });
        open(groceries);
        ModifyFields fields;
        fields.item = "changed";
        fields.debit = "5";
        fields.credit = "0";
        fields.account = "Savings";
        dialogs.modify = fields;
        // A copy and not a reference, because the command changes the record in place.
        const TransactionRecord memberBefore = *book.rowAt(1);
        ui.expectOkCancel(
            "Are you sure you want to modify the selected Transactions?\n\nThis operation cannot be undone.", true);
        commands.modifySelected({ 0, 1 });
        // The item text changes even in the member, whose owner is in Checking. Its amounts and
        // accounts are kept, and only row 0 takes the debit of 5 and the Savings account.
        EXPECT_EQ(items(), (std::vector<std::string> { "changed", "changed" }));
        const TransactionRecord& member = *book.rowAt(1);
        EXPECT_EQ(member.split_acc, checking.acc_no);
        EXPECT_EQ(member.src_acc, memberBefore.src_acc);
        EXPECT_EQ(member.debit, memberBefore.debit);
        EXPECT_EQ(member.credit, memberBefore.credit);
        EXPECT_EQ(book.rowAt(0)->src_acc, savings.acc_no);
        EXPECT_EQ(book.rowAt(0)->debit, 5);
        EXPECT_NEAR(std::abs(savings.balance), 5, 0.001);
        expectBalancesConsistent();
    }

    TEST_F(BookCommandsTest, ReconcileHighlightAndTheDoubleClickInTheRCell)
    {
        // References to the records themselves, so the checks below see directly what the commands
        // wrote.
        TransactionRecord& a = payment(groceries, 1, 10, "a");
        TransactionRecord& b = payment(rent, 2, 20, "b");
        open(groceries);
        load(groceries, checking.acc_no, bookDay(2005, 6, 1), 0, 1, "x");
        storedSplit(50, { { &groceries, 30 }, { &rent, 20 } });
        open(checking);
        commands.run(bookcmd::UnReconcile, { 0, 1 });
        EXPECT_EQ(a.reconciled, 0);
        EXPECT_EQ(b.reconciled, 0);
        // With an empty list the command acts on the current row, which is a's.
        commands.run(bookcmd::Reconcile, {});
        EXPECT_EQ(a.reconciled, 1);
        commands.toggleReconciledAt(1);
        EXPECT_EQ(b.reconciled, 1);
        EXPECT_EQ(store.transactions[b.trn_no].reconciled, 1);
        commands.run(bookcmd::HighLight, { 1 });
        EXPECT_EQ(b.highlight, 1);
        EXPECT_EQ(a.highlight, 0);

        // A split member seen outside its owner's account keeps its mark.
        open(groceries);
        for (int row = 0; row < book.rowCount(); ++row) {
            TransactionRecord& t = *book.rowAt(row);
            if (!t.isSplitMember())
                continue;
            // Remembered before the double click, because the mark has to stay as it was, set or
            // not.
            const int was = t.reconciled;
            commands.toggleReconciledAt(row);
            EXPECT_EQ(t.reconciled, was);
        }
        expectBalancesConsistent();
    }

    TEST_F(BookCommandsTest, EnableRulesFollowRowsMarksAndTheEntry)
    {
        // Savings has no transactions, so whatever needs a row is disabled, while adding, changing
        // the account, the date range and the flag column remain available.
        open(savings);
        for (int command : { bookcmd::Delete, bookcmd::Move, bookcmd::Reconcile, bookcmd::Find, bookcmd::SortDate,
                             bookcmd::DescendingSort, bookcmd::OtherAccount, bookcmd::SelectAll, bookcmd::Undo })
            EXPECT_FALSE(commands.enabled(command, 0)) << command;
        for (int command :
             { bookcmd::Add, bookcmd::NextAccount, bookcmd::GotoAccount, bookcmd::DateRange, bookcmd::FlagField })
            EXPECT_TRUE(commands.enabled(command, 0)) << command;

        payment(groceries, 1, 10, "a");
        payment(rent, 2, 20, "b");
        open(checking);
        EXPECT_TRUE(commands.enabled(bookcmd::SelectAll, 0));
        // The second argument is the number of marked rows. Modify Selected needs at least two,
        // and Split is not offered when two are marked.
        EXPECT_FALSE(commands.enabled(bookcmd::ModifySelected, 1));
        EXPECT_TRUE(commands.enabled(bookcmd::ModifySelected, 2));
        EXPECT_TRUE(commands.enabled(bookcmd::Split, 0));
        EXPECT_FALSE(commands.enabled(bookcmd::Split, 2));
        // The menu shows the account on the other side of the current row, and the Goto dialog is
        // preset with the same name.
        EXPECT_EQ(commands.menuText(bookcmd::OtherAccount), "Groceries");
        EXPECT_EQ(commands.gotoPreset(), "Groceries");

        ASSERT_TRUE(book.add());
        for (int command : { bookcmd::Add, bookcmd::Move, bookcmd::Reconcile, bookcmd::HighLight, bookcmd::SelectAll })
            EXPECT_FALSE(commands.enabled(command, 0)) << command;
        // UnReconcile stays available during an entry although Reconcile does not.
        EXPECT_TRUE(commands.enabled(bookcmd::UnReconcile, 0));
        book.escape();

        book.selectRow(0, false, 0);
        commands.run(bookcmd::OtherAccount, {});
        EXPECT_EQ(book.currentAccount(), &groceries);
        // Compared as a whole and not bit by bit, so the last notification must carry this flag
        // and no other.
        EXPECT_EQ(document.others.back().flags, unsigned(CKvHint::hintAccountSwitched));
    }

    TEST_F(BookCommandsTest, NextAndPreviousStopAtTheEnds)
    {
        open(checking);
        // At either end the step returns false and the account stays open; there is no jump to the
        // other end.
        EXPECT_FALSE(commands.stepAccount(-1));
        EXPECT_EQ(book.currentAccount(), &checking);
        // Savings comes directly after Checking, so stepping does not follow the alphabetical
        // order of the Move list.
        EXPECT_TRUE(commands.stepAccount(1));
        EXPECT_EQ(book.currentAccount(), &savings);
        open(rent);
        EXPECT_FALSE(commands.stepAccount(1));
        EXPECT_TRUE(commands.switchTo(checking.acc_no));
        EXPECT_EQ(book.currentAccount(), &checking);
    }

    TEST_F(BookCommandsTest, FlagFieldShowsTheColumnAndWritesTheSetting)
    {
        open(checking);
        EXPECT_FALSE(commands.checked(bookcmd::FlagField));
        // Returns the new hide value, so 0 means that the column is now shown and the menu item is
        // checked.
        EXPECT_EQ(commands.toggleFlagField(), 0);
        EXPECT_TRUE(commands.checked(bookcmd::FlagField));
        // The default passed is the opposite of the expected value, here and below, so a setting
        // that was never written fails the check.
        EXPECT_EQ(settings.getInt("Settings", "HideFlagField", 1), 0);
        commands.run(bookcmd::FlagField, {});
        EXPECT_EQ(book.hideFlag(), 1);
        EXPECT_EQ(settings.getInt("Settings", "HideFlagField", 0), 1);
    }

} // namespace
} // namespace kestrava::test
