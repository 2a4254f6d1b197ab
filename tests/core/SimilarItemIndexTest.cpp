#include "LedgerFixture.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace kestrava::test {

namespace {

    // Items that share beginnings of every length the search compares (7, 10, 15, 25 characters and
    // shorter texts), so that each length decides some searches.
    const char* const kItems[] = {
        "SUPERMARKET 0042 DOWNTOWN",
        "SUPERMARKET 0042 DOWNTOWN EAST",
        "SUPERMARKET 0042 UPTOWN",
        "SUPERMARKET 0099",
        "SUPERMAX",
        "SUPERMA",
        "SUPER",
        "Rent",
        "Rent June",
        "Re",
        "Salary",
        "Salary bonus",
        "Groceries at the corner",
        "Groceries",
        "part",
        "party",
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
        "ABCDEFGHIJKLMNOPQRSTUVWXYz",
        "ABCDEFGHIJKLMNOz",
        "ABCDEFGHIJz",
        "Caf\xc3\xa9 Ume\xc3\xa5",
        "",
    };

    /// The search as its rule reads: for n = the item's length, 25, 15, 10 and 7, the last row of the
    /// list, other than t and rows never stored, whose item agrees with t's on n characters.
    const TransactionRecord* ruleAnswer(const AccountRecord& account, const TransactionRecord& t)
    {
        const std::size_t full = fieldText(t.item).size();
        if (full == 0)
            return nullptr;
        for (const std::size_t n : { full, std::size_t(25), std::size_t(15), std::size_t(10), std::size_t(7) }) {
            for (auto it = account.trns.rbegin(); it != account.trns.rend(); ++it) {
                const TransactionRecord& p = **it;
                if (p.trn_no != 0 && p.trn_no != t.trn_no && std::strncmp(p.item, t.item, n) == 0)
                    return &p;
            }
        }
        return nullptr;
    }

    // Random entries, item and other edits, moves, splits, deletions, rows placed amid the list,
    // sorts (after which the index may be filed again in the list's order), loads followed by a Recalculate (as
    // imports, purges and merges end) and range changes; after every step the indexed search must give what the rule
    // gives, for many texts in every account, and every built index must hold exactly its list's stored rows.
    class SimilarItemIndexTest : public LedgerFixture
    {
    protected:
        void SetUp() override
        {
            for (const auto& [name, type] : std::vector<std::pair<std::string, char>> { { "Checking", 'C' },
                                                                                        { "Savings", 'B' },
                                                                                        { "Salary", 'I' },
                                                                                        { "Groceries", 'E' },
                                                                                        { "Visa", 'V' } })
                addAccount(name, type);
            for (int i = 0; i < 200; ++i)
                loadOne();
            ledger.recalculate(true);
        }

        int pick(int n) { return int(random() % unsigned(n)); }
        std::string anyItem()
        {
            std::string item = kItems[pick(int(std::size(kItems)))];
            switch (pick(4)) {
            case 0:
                return item.substr(0, std::size_t(pick(int(item.size()) + 1)));
            case 1:
                return item + char('a' + pick(3));
            default:
                return item;
            }
        }
        AccountRecord& anyAccount() { return *db.accounts.all()[std::size_t(pick(int(db.accounts.all().size())))]; }
        int otherSource(int number)
        {
            for (;;) {
                const int candidate = anyAccount().acc_no;
                if (candidate != number)
                    return candidate;
            }
        }
        DateValue anyDate() { return DateValue(day(2004, 1, 1) + pick(700) * 86400 + pick(86400)); }

        void loadOne()
        {
            AccountRecord& owner = anyAccount();
            load(owner, otherSource(owner.acc_no), anyDate(), 1 + pick(100), 0, anyItem());
        }

        TransactionRecord* anyRow(AccountRecord*& shownIn)
        {
            AccountRecord& x = anyAccount();
            if (x.trns.empty())
                return nullptr;
            TransactionRecord* t = x.trns[std::size_t(pick(x.trn_count()))];
            ledger.rehome(x, *t);
            shownIn = &x;
            return t;
        }

        void step()
        {
            AccountRecord* x = nullptr;
            const int kind = pick(100);
            if (kind < 25) {
                AccountRecord& owner = anyAccount();
                enter(owner, otherSource(owner.acc_no), anyDate(), 1 + pick(100), 0, anyItem());
            } else if (kind < 35) {
                // As the book enters a row: placed amid the rows, typed, searched while unstored, stored.
                AccountRecord& owner = anyAccount();
                TransactionRecord* t = ledger.newTransactionAt(owner, pick(owner.trn_count() + 1));
                const TransactionRecord blank = *t;
                setField(t->item, anyItem());
                compareAll();
                t->src_acc = std::int16_t(otherSource(owner.acc_no));
                t->date = anyDate();
                t->debit = 1 + pick(100);
                if (pick(5) == 0)
                    ledger.deleteTransaction(&owner, *t);
                else
                    ledger.rebalance(owner, *t, blank, FlagNew);
            } else if (kind < 40) {
                AccountRecord& owner = anyAccount();
                TransactionRecord& head = enterSplit(owner, anyDate(), 30, { { otherSource(owner.acc_no), 10 } });
                TransactionRecord before = head;
                setField(head.item, anyItem());
                ledger.rebalance(owner, head, before, FlagModified);
            } else if (kind < 45) {
                for (int i = 0, n = 1 + pick(20); i < n; ++i)
                    loadOne();
                ledger.recalculate(true);
            } else if (kind < 48) {
                db.range = pick(2) == 0 ? DateRange {} : DateRange { anyDate(), 0 };
                ledger.recalculate(true);
            } else if (kind < 52) {
                AccountRecord& account = anyAccount();
                ledger.sortList(account.trns, 1 + pick(10), pick(2) == 0);
            } else if (kind < 54) {
                // The accounts dialog's Cancel puts back a copy of the account and keeps its list.
                AccountRecord& account = anyAccount();
                const AccountRecord copy = account;
                std::vector<TransactionRecord*> rows = std::move(account.trns);
                account = copy;
                account.trns = std::move(rows);
            } else if (TransactionRecord* t = anyRow(x)) {
                const TransactionRecord before = *t;
                if (kind < 75) {
                    setField(t->item, anyItem());
                    if (pick(3) == 0)
                        t->debit = 1 + pick(100);
                    ledger.rebalance(*x, *t, before, FlagModified);
                } else if (kind < 82) {
                    if (!t->is_split && !t->isSplitMember() && t->src_acc > 0) {
                        t->src_acc = std::int16_t(otherSource(t->acc));
                        ledger.rebalance(*x, *t, before, FlagModified);
                    }
                } else if (kind < 88) {
                    AccountRecord& target = anyAccount();
                    if (!t->is_split && !t->isSplitMember() && t->src_acc > 0 && target.acc_no != t->src_acc
                        && target.acc_no != t->acc)
                        ledger.moveTransaction(*t, target);
                } else {
                    ledger.deleteTransaction(x, *t);
                }
            }
        }

        void compareAll()
        {
            for (AccountRecord* account : db.accounts.range()) {
                // As an import does before its searches: both the index that follows the list's
                // order and the one that lost it must answer as the rule does.
                if (pick(3) == 0)
                    ledger.fileItemsInOrder(*account);
                for (int probe = 0; probe < 6; ++probe) {
                    TransactionRecord t;
                    setField(t.item, anyItem());
                    if (!account->trns.empty() && pick(3) == 0)
                        t.trn_no = account->trns[std::size_t(pick(account->trn_count()))]->trn_no;
                    const TransactionRecord* expected = ruleAnswer(*account, t);
                    ASSERT_EQ(ledger.findSimilarItem(*account, t), expected)
                        << fieldText(account->name) << " '" << fieldText(t.item) << "' excluding " << t.trn_no;
                }
                expectFiled(*account);
            }
        }

        /// A built index holds the stored rows of the list under their items.
        void expectFiled(const AccountRecord& account)
        {
            if (!account.items.built())
                return;
            ASSERT_EQ(account.items.size(), account.trns.size()) << fieldText(account.name);
            for (const TransactionRecord* row : account.trns) {
                if (row->trn_no == 0)
                    continue;
                bool filed = false;
                for (const ItemIndex::Rows* rows : account.items.candidates(fieldText(row->item)))
                    filed = filed || std::find(rows->begin(), rows->end(), row) != rows->end();
                ASSERT_TRUE(filed) << fieldText(account.name) << " '" << fieldText(row->item) << "'";
            }
        }

        std::mt19937 random { 24 };
    };

    TEST_F(SimilarItemIndexTest, IndexedSearchGivesWhatTheWalkGives)
    {
        for (int i = 1; i <= 1500; ++i) {
            SCOPED_TRACE(i);
            step();
            compareAll();
            if (HasFailure())
                return;
        }
        for (const std::string& message : ui.messages)
            EXPECT_EQ(message.find("Internal Error"), std::string::npos) << message;
    }

} // namespace

} // namespace kestrava::test
