// Seeded random sessions in the account book: typing, Tab, Enter, Esc, clicks on rows and the book's
// commands, driven through the book's logic as the window drives it. After every step the figures in
// memory must equal a full recalculation of the records in the file, the accounts bar must show the
// accounts' balances, and once no entry is open the records in memory must equal those in the file.
#include "BookFixture.h"
#include "BookInvariants.h"

#include "book/BookCommandIds.h"
#include "book/BookCommands.h"
#include "book/CommandDialogs.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>

namespace kestrava::test {
namespace {

    using Random = std::mt19937;

    // The distribution includes both ends, hence N - 1. The array must have at least one element.
    template <typename T, std::size_t N> const T& pick(Random& rng, const std::array<T, N>& values)
    {
        return values[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng)];
    }

    // Gives 0 to n - 1, so below(rng, 5) is one of 0 to 4 and "== 0" holds one time in five. For n
    // of 0 or less it returns 0 without drawing a number, which callers asking for a row of an
    // empty book rely on.
    int below(Random& rng, int n)
    {
        return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng);
    }

    /// A user who answers most questions with OK and reads every message.
    class RandomUser final : public UserInterface
    {
    public:
        // Holds the session's generator by reference instead of one of its own, so the answers
        // belong to the same seeded sequence as the actions and a seed repeats the whole session.
        explicit RandomUser(Random& rng)
            : m_rng(rng)
        {
        }
        void showMessage(const std::string& text) override { messages.push_back(text); }
        bool askOkCancel(const std::string& text) override { return answer(text); }
        bool askYesNo(const std::string& text) override { return answer(text); }
        // Password questions are always cancelled.
        std::optional<std::string> askPassword(const std::string&) override { return std::nullopt; }
        void setStatus(const std::string&) override { }
        void setProgress(long long, long long) override { }
        void processEvents() override { }

        std::vector<std::string> messages;
        std::vector<std::string> questions;

    private:
        bool answer(const std::string& text)
        {
            questions.push_back(text);
            // Of the four possible draws only 0 declines, so three questions in four are answered
            // with OK or Yes.
            return below(m_rng, 4) != 0;
        }
        Random& m_rng;
    };

    /// The command dialogs filled in at random from plausible texts.
    class RandomDialogs final : public CommandDialogs
    {
    public:
        explicit RandomDialogs(Random& rng)
            : m_rng(rng)
        {
        }
        std::optional<std::string> askMoveTarget(const std::vector<std::string>& names,
                                                 const std::function<bool(const std::string&)>& accept) override
        {
            // Plays a user who gets two tries. Each try cancels one time in five; otherwise it
            // types "zz", which begins no account name of this session, one time in four, or else
            // a name from the list. A text that accept() refuses leads to the second try, and
            // after that the dialog counts as cancelled.
            for (int attempt = 0; attempt < 2; ++attempt) {
                if (below(m_rng, 5) == 0)
                    return std::nullopt;
                const std::string text
                    = below(m_rng, 4) == 0 ? std::string("zz") : names[std::size_t(below(m_rng, int(names.size())))];
                if (accept(text))
                    return text;
            }
            return std::nullopt;
        }
        // Cancels one time in five. Otherwise each field is filled by a draw of its own, so
        // combinations arise freely, including one where no field is set and the defaults of
        // ModifyFields go back unchanged. The accept callback is not called, so the command
        // receives fields that have not been checked here.
        std::optional<ModifyFields> askModifyFields(int, const std::vector<std::string>& accounts,
                                                    const std::function<bool(const ModifyFields&)>&) override
        {
            if (below(m_rng, 5) == 0)
                return std::nullopt;
            ModifyFields f;
            if (below(m_rng, 2) == 0)
                f.item = pick(m_rng, std::array<const char*, 3> { "bulk", "rent", "pay" });
            if (below(m_rng, 2) == 0 && !accounts.empty())
                f.account = accounts[std::size_t(below(m_rng, int(accounts.size())))];
            if (below(m_rng, 3) == 0)
                f.flag = "M";
            if (below(m_rng, 3) == 0)
                f.checkNumber = "1100";
            // "0" is offered beside real amounts because a zero that was entered is a different
            // case from a field left alone.
            if (below(m_rng, 3) == 0)
                f.debit = pick(m_rng, std::array<const char*, 3> { "5", "0", "12.34" });
            if (below(m_rng, 3) == 0)
                f.credit = pick(m_rng, std::array<const char*, 2> { "7", "0" });
            return f;
        }
        std::optional<std::string> askFindText(const std::string&) override { return std::nullopt; }

    private:
        Random& m_rng;
    };

    /// The window's part: the entry bar plays what the user typed, the rows area keeps the marks,
    /// and the accounts bar shows the balances it was last told about.
    class RandomSurface final : public BookSurface
    {
    public:
        explicit RandomSurface(Database& db)
            : m_db(db)
        {
        }
        std::string editorText(int columnId) override { return editor[columnId]; }
        void rememberItem(const std::string&) override { }
        void showEditor(const EditorFill& fill) override { editor[fill.columnId] = fill.text; }
        void focusEditor() override { }
        void hideEntryBar() override { }
        void updateRow(int) override { }
        void redrawRow(int) override { }
        void redrawFrom(int) override { }
        void repaint() override { }
        void rowInserted(int row) override
        {
            // Marks are row indexes, so those at or below the new row move down by one: with marks
            // 1 and 3, inserting at row 2 gives 1 and 4. The result is built in a second set, so
            // shifted values cannot be mixed up with marks not yet visited.
            std::set<int> moved;
            for (int m : marks)
                moved.insert(m >= row ? m + 1 : m);
            marks = moved;
        }
        void rowDeleted(int row) override
        {
            // The mark of the deleted row goes and later ones move up: with marks 1, 2 and 4,
            // deleting row 2 leaves 1 and 3.
            std::set<int> moved;
            for (int m : marks) {
                if (m != row)
                    moved.insert(m > row ? m - 1 : m);
            }
            marks = moved;
        }
        void rowsReset() override { }
        int markedCount() const override { return int(marks.size()); }
        void clearMarks() override { marks.clear(); }
        void fillAccountList(const std::vector<std::string>&) override { }
        void fillSubCategoryList(const std::vector<std::string>&) override { }
        // Copies the balances instead of pointing at the accounts. A balance that changes without
        // a refresh therefore leaves an old number in the bar, which is what findings() looks for.
        void rebuildAccountsBar() override
        {
            bar.clear();
            for (const AccountRecord* a : m_db.accounts.range())
                bar[a->acc_no] = a->balance;
        }
        void refreshAccountInBar(int accountNo) override
        {
            // Only accounts in the current range have a place in the bar; any other number leaves
            // it unchanged.
            for (const AccountRecord* a : m_db.accounts.range()) {
                if (a->acc_no == accountNo)
                    bar[accountNo] = a->balance;
            }
        }

        std::map<int, std::string> editor;
        std::set<int> marks;
        std::map<int, double> bar;

    private:
        Database& m_db;
    };

    /// A household's June 2005 with a stored split, and the account book over it.
    class RandomSession
    {
    public:
        explicit RandomSession(unsigned seed)
            : rng(seed)
            , ui(rng)
            , locale(StaticLocale::enUS())
            , clock(bookDay(2005, 6, 10))
            , formats(ui, locale, clock)
            , ledger(db, ui, store, document, formats, clock)
            , book(ledger, ui, formats, settings, document)
            , dialogs(rng)
            , commands(book, dialogs)
            , surface(db)
            , invariants(db, store, formats, clock)
        {
            // The document needs the ledger and the book before the first hint or account switch
            // below. The surface can only be set here, since it is constructed after the book.
            document.attach(ledger, book);
            book.setSurface(&surface);
            // These settings are made after account() returns, so that function does not write to
            // the store; the loop below stores the accounts once they are complete.
            AccountRecord& checking = account("Checking", 'C');
            checking.start_bal = 1000;
            checking.last_check_no = 1040;
            checking.reconcile = 'Y';
            AccountRecord& savings = account("Savings", 'B');
            AccountRecord& visa = account("Visa", 'V');
            AccountRecord& groceries = account("Groceries", 'E');
            AccountRecord& rent = account("Rent", 'E');
            AccountRecord& salary = account("Salary", 'I');
            for (AccountRecord* a : db.accounts.all())
                store.writeAccount(*a);
            // Taking Checking's rows from its start balance of 1000, and counting the split
            // through its owner alone, gives 1000 - 40 - 700 + 2500 - 100 - 90 = 2570.
            load(checking, groceries.acc_no, 1, 40, 0, "bread", 1041);
            load(checking, rent.acc_no, 2, 700, 0, "rent", 1042);
            load(checking, salary.acc_no, 3, 0, 2500, "pay");
            load(checking, savings.acc_no, 4, 100, 0, "saving");
            load(visa, groceries.acc_no, 5, 25, 0, "market");
            load(groceries, kBudgetAccount, 1, 0, 300, "Budget Allocation");
            // The owner carries the full 90 against the split account, while its two members of 60
            // and 30 name the categories and add up to the same 90. It is loaded before the
            // members because they refer to it by its trn_no.
            TransactionRecord& owner = load(checking, kSplitAccount, 6, 90, 0, "split");
            owner.is_split = 1;
            owner.split_count = 2;
            for (auto [category, amount] : { std::pair { &groceries, 60.0 }, std::pair { &rent, 30.0 } }) {
                TransactionRecord& member = load(checking, category->acc_no, 6, amount, 0, "part");
                member.split_owner = owner.trn_no;
                member.split_acc = checking.acc_no;
                // load() stored the record before the split fields were set, so the stored image
                // is replaced. Without this, BookInvariants::records() would report a difference
                // before the first step.
                store.transactions[member.trn_no] = member;
            }
            store.transactions[owner.trn_no] = owner;
            db.accounts.sortAllByName();
            ledger.recalculate(true);
            document.setCurrentAccount(checking.acc_no);
            // setCurrentAccount() does not notify the book, so the switch is announced by hand.
            // The figures are recalculated before this, so the book opens on finished balances.
            book.onUpdate(CKvHint { CKvHint::hintAccountSwitched, -1, checking.acc_no });
            // Gives the bar its first contents; findings() would otherwise report the accounts in
            // range as missing from it.
            surface.rebuildAccountsBar();
        }

        /// One user action; returns what was done, for the failure report.
        std::string step()
        {
            // A single draw selects the action through rising limits, so each share is the gap
            // between two limits: 28 in 100 for typing, 12 each for Tab, Enter and clicks, 4 for
            // Esc, 6 for Add, 3 for marks, 20 for the command table and 3 for the double click. A
            // roll of 61 passes the limit of 56 but not 68, and clicks. Changing a limit, or
            // adding a draw, changes what every seed plays.
            const int roll = below(rng, 100);
            if (roll < 28)
                return typeText();
            // One Tab in five goes with Shift.
            if (roll < 40)
                return key(FinishKey::Tab, below(rng, 5) == 0);
            if (roll < 52)
                return key(FinishKey::Enter, false);
            if (roll < 56) {
                book.escape();
                return "Esc";
            }
            if (roll < 68)
                return click();
            if (roll < 74)
                return command(bookcmd::Add);
            if (roll < 77)
                return toggleMark();
            // The twelve commands share the 20 rolls from 77 to 96 equally. Add is not among them
            // because it has its own, larger share above.
            static constexpr std::array<int, 12> kCommands {
                bookcmd::Delete,    bookcmd::Move,        bookcmd::Reconcile,       bookcmd::UnReconcile,
                bookcmd::HighLight, bookcmd::EditUndo,    bookcmd::FlagField,       bookcmd::ModifySelected,
                bookcmd::Split,     bookcmd::NextAccount, bookcmd::PreviousAccount, bookcmd::SortDebit
            };
            if (roll < 97)
                return command(pick(rng, kCommands));
            // With no rows below() gives 0, so toggleReconciledAt is also called for row 0 of an
            // empty book.
            const int row = below(rng, book.rowCount());
            commands.toggleReconciledAt(row);
            return "double click R of row " + std::to_string(row);
        }

        /// The entry state after a step, for the failure report.
        std::string state() const
        {
            const AccountRecord* current = book.currentAccount();
            return " -> " + (current ? std::string(fieldText(current->name)) : std::string("none")) + " row "
                + std::to_string(book.currentRow()) + "/" + std::to_string(book.rowCount()) + " mode "
                + std::to_string(int(book.entryMode())) + (book.editing() ? " editing" : "") + " marks "
                + std::to_string(surface.marks.size());
        }

        /// Everything that must hold after a step; empty when it all does.
        std::vector<std::string> findings()
        {
            // These figures are compared after every step, even in the middle of an entry, because
            // they are measured against the stored records and an unfinished entry must not have
            // changed them yet.
            std::vector<std::string> found = invariants.figures();
            for (const AccountRecord* a : db.accounts.range()) {
                const auto shown = surface.bar.find(a->acc_no);
                // The tolerance of 0.004 lets rounding in the sums pass but is less than half a
                // cent, so a balance that is off by one cent is reported.
                if (shown == surface.bar.end() || std::fabs(shown->second - a->balance) > 0.004)
                    found.push_back(
                        "the accounts bar shows " + std::string(fieldText(a->name)) + " at "
                        + (shown == surface.bar.end() ? std::string("nothing") : std::to_string(shown->second))
                        + " instead of " + std::to_string(a->balance));
            }
            // Random input makes the book complain as a matter of course, so only the two texts
            // that point to a broken state count as findings.
            for (const std::string& message : ui.messages) {
                if (message.find("Error") != std::string::npos || message.find("Lost transaction") != std::string::npos)
                    found.push_back("message: " + message);
            }
            // Emptied after each check, so a message is reported for the step that raised it and
            // not again for later ones.
            ui.messages.clear();
            // Both conditions are needed: an entry in progress, or a cell open for editing, can
            // put the record in memory ahead of its stored image.
            if (book.entryMode() == EntryMode::Idle && !book.editing()) {
                for (const std::string& f : invariants.records())
                    found.push_back(f);
                for (const std::string& f : BookInvariants::runningBalances(book))
                    found.push_back(f);
            }
            return found;
        }

    private:
        AccountRecord& account(const std::string& name, AccountType type)
        {
            // Creates the account in memory only. Unlike BookDatabase::addAccount it leaves the
            // store alone, so the constructor can still adjust fields before writing.
            AccountRecord* a = db.accounts.createAccount(ui);
            setField(a->name, name);
            a->type = type;
            a->real_funds = realFundsOf(type);
            a->open_date = bookDay(1971, 1, 1, 0);
            a->reconcile = 'N';
            return *a;
        }

        // The amounts are seen from the owner's side: a debit of 40 on Checking with Groceries as
        // source is money spent from Checking. The record is written first and adopted afterwards,
        // and the reference returned is to the adopted one, so later changes to it do not reach
        // the store by themselves.
        TransactionRecord& load(const AccountRecord& owner, int source, int day, double debit, double credit,
                                const std::string& item, int check = 0)
        {
            TransactionRecord record;
            record.acc = owner.acc_no;
            record.src_acc = std::int16_t(source);
            record.date = bookDay(2005, 6, day);
            record.debit = debit;
            record.credit = credit;
            record.reconciled = 1;
            record.check_no = std::int16_t(check);
            setField(record.item, item);
            store.writeTransaction(record);
            return *db.transactions.adopt(ui, record);
        }

        std::string typeText()
        {
            // Keys can only go into an open cell; without one the step does nothing but still
            // appears in the trail.
            if (!book.editing())
                return "typing with no editor";
            const int id = book.editColumnId();
            std::string text;
            // Each column gets a mix of input it can take and input it has to deal with: a date
            // outside June and one that is no date, full account names beside beginnings such as
            // "gro", an "s" that fits both Savings and Salary, and the split name in two
            // spellings.
            switch (id) {
            case BookColumns::Date:
                text = pick(rng,
                            std::array<const char*, 6> { "1-Jun-05", "6-Jun-05", "15-Jun-05", "30-Jun-05", "31-May-05",
                                                         "junk" });
                break;
            case BookColumns::Item:
                text = pick(rng, std::array<const char*, 5> { "bread", "rent", "pay", "", "x" });
                break;
            case BookColumns::Account:
                text = pick(rng,
                            std::array<const char*, 13> { "Checking", "Savings", "Visa", "Groceries", "Rent", "Salary",
                                                          "gro", "re", "SPLIT", "BUDGET", "nowhere", "s", "split" });
                break;
            case BookColumns::SubCat:
                text = pick(rng, std::array<const char*, 3> { "", "food", "home" });
                break;
            case BookColumns::Num:
                text = pick(rng, std::array<const char*, 4> { "", "1050", "0", "abc" });
                break;
            case BookColumns::Flag:
                text = pick(rng, std::array<const char*, 3> { "", "a", " " });
                break;
            // The remaining columns share a list of amounts, with empty and zero among them.
            default:
                text = pick(rng, std::array<const char*, 6> { "", "0", "10", "25.50", "100", "3.33" });
                break;
            }
            // Nothing reaches the book yet. It reads the text through editorText() when it
            // finishes the cell, so typing twice in a row simply leaves the later text.
            surface.editor[id] = text;
            return "type '" + text + "' in column " + std::to_string(id);
        }

        std::string key(FinishKey k, bool shift)
        {
            // The result is ignored on purpose: whether or not the book takes the entry, the
            // checks after the step must hold.
            book.finishEntry(k, shift);
            return k == FinishKey::Tab ? (shift ? "Shift+Tab" : "Tab") : "Enter";
        }

        std::string click()
        {
            // The extra value reaches one past the last row: with 5 rows the result is 0 to 5,
            // where 5 is the empty line below them.
            const int row = below(rng, book.rowCount() + 1);
            // Two clicks in three ask to edit the cell; the rest only select the row.
            const bool edit = below(rng, 3) != 0;
            // The number of columns depends on whether the flag column is hidden, so the click
            // always falls on a column that is visible at the moment.
            const int column = below(rng, BookColumns::visibleCount(book.hideFlag()));
            book.selectRow(row, edit, column);
            return "click row " + std::to_string(row) + (edit ? " to edit column " : " column ")
                + std::to_string(column);
        }

        std::string toggleMark()
        {
            const int row = below(rng, book.rowCount());
            if (book.rowCount() == 0)
                return "mark with no rows";
            // erase() returns how many elements it removed, so 0 means the row was not marked and
            // gets its mark now.
            if (!surface.marks.erase(row))
                surface.marks.insert(row);
            return "mark row " + std::to_string(row);
        }

        std::string command(int id)
        {
            // A copy, because a command may insert or delete rows and thereby rewrite
            // surface.marks while it is still working through the list. Coming from a set, the
            // rows are in ascending order without duplicates.
            const std::vector<int> marked(surface.marks.begin(), surface.marks.end());
            const std::string name = "command " + std::to_string(id);
            // As the window runs them: a disabled command does nothing.
            if (!commands.enabled(id, int(marked.size())))
                return name + " (disabled)";
            // These three cases call the book directly or need a step around the command; the rest
            // go through BookCommands::run with the marked rows.
            switch (id) {
            case bookcmd::Add:
                book.add();
                break;
            case bookcmd::Split:
                book.splitCommand();
                break;
            case bookcmd::FlagField: {
                const int hide = commands.toggleFlagField();
                // The new setting takes effect only once the pending entry is completed, since
                // hiding or showing the flag column changes the columns the entry is being edited
                // in. If the entry cannot be completed, the book keeps its columns.
                if (book.completePendingEntry())
                    book.setHideFlag(hide);
                break;
            }
            default:
                commands.run(id, marked);
                break;
            }
            return name;
        }

    public:
        // The order of the members matters, as they are constructed in this order: the generator
        // before the user and dialogs that refer to it, the database, store and document before
        // the ledger, and the ledger before the book and its commands.
        Random rng;
        RandomUser ui;
        Database db;
        MemoryRecordStore store;
        MemorySettingsStore settings;
        StaticLocale locale;
        FixedClock clock;
        Formats formats;
        TestBookDocument document;
        Ledger ledger;
        AccountBook book;
        RandomDialogs dialogs;
        BookCommands commands;
        RandomSurface surface;
        BookInvariants invariants;
    };

    // Each seed plays up to 400 steps in a session of its own, so what one seed leaves behind
    // cannot influence the next. A finding ends that seed with a report but not the test, so one
    // run shows which seeds fail.
    TEST(BookRandomTest, SeededSessionsKeepFiguresBarAndFileInStep)
    {
        constexpr unsigned kSeeds = 40;
        constexpr int kSteps = 400;
        // BOOK_RANDOM_SEED=n runs that seed alone and prints every step with the records and rows.
        const char* only = std::getenv("BOOK_RANDOM_SEED");
        for (unsigned seed = 1; seed <= kSeeds; ++seed) {
            // The value is compared with the seeds of this loop, 1 to 40. atoi gives 0 for text
            // that is no number, which matches none of them.
            if (only && unsigned(std::atoi(only)) != seed)
                continue;
            RandomSession session(seed);
            // Checks the starting data itself. If that is inconsistent, no step could be judged,
            // so this ends the whole test instead of moving to the next seed.
            ASSERT_TRUE(session.findings().empty()) << "seed " << seed << " before any step";
            std::vector<std::string> trail;
            for (int i = 0; i < kSteps; ++i) {
                const std::string done = session.step();
                // state() is read after the action has run, so a trail line shows what was done
                // and where it left the book.
                trail.push_back(done + session.state());
                if (only) {
                    std::cerr << i << ": " << trail.back() << "\n";
                    for (const auto& t : session.db.transactions.records())
                        std::cerr << "    " << BookInvariants::describe(*t) << "\n";
                    if (const AccountRecord* a = session.book.currentAccount()) {
                        for (int r = 0; r < a->trn_count(); ++r)
                            std::cerr << "      row " << r << " #" << a->trns[std::size_t(r)]->trn_no << " bal "
                                      << a->trns[std::size_t(r)]->running_bal << "\n";
                    }
                }
                const std::vector<std::string> found = session.findings();
                if (found.empty())
                    continue;
                std::string report;
                // Keeps the report to the last 25 steps: with 30 in the trail it starts at index
                // 5, and with 25 or fewer it starts at the beginning.
                const std::size_t from = trail.size() > 25 ? trail.size() - 25 : 0;
                for (std::size_t s = from; s < trail.size(); ++s)
                    report += "  " + trail[s] + "\n";
                // Only the first finding is printed in full, followed by the number of others:
                // three findings give "(and 2 more)".
                ADD_FAILURE() << "seed " << seed << ", step " << i << ":\n"
                              << found.front()
                              << (found.size() > 1 ? "\n(and " + std::to_string(found.size() - 1) + " more)" : "")
                              << "\nlast steps:\n"
                              << report;
                // Stops this session at its first finding, because later steps would go on from a
                // state already known to be wrong.
                break;
            }
        }
    }

} // namespace
} // namespace kestrava::test
