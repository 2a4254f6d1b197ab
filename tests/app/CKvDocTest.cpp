/*
 * Tests CKvDoc from the outside: a demo database is created in a temporary directory and opened by
 * the document, and the effects are read from the document itself and from recording doubles for
 * the view, the host and the account book. The clock is fixed, so date ranges and labels can be
 * compared with constants. Tests that count hints after opening a database clear them first, so
 * that only those caused by the step under test remain.
 */
#include "AppTestSupport.h"

#include "core/AccountRecord.h"
#include "core/TransactionRecord.h"
#include "tests/support/RecordingObserver.h"
#include "tests/support/TempDir.h"

#include <cstring>

namespace kestrava::test {
namespace {

    using RecordingView = kestrava::test::RecordingObserver;

    // Counts the document's calls to its host. runBackup() reports success, so a backup that runs
    // does not hold up closing.
    struct RecordingHost : DocumentHost
    {
        void activateAccountBook() override { ++bookActivations; }
        void dateRangeChanged() override { ++rangeChanges; }
        bool runBackup() override
        {
            ++backups;
            return true;
        }
        int bookActivations = 0;
        int rangeChanges = 0;
        int backups = 0;
    };

    // An account book whose pending entry cannot be completed until complete is set; it also notes
    // which accounts it was told to refresh.
    struct RefusingBook : AccountBookHook
    {
        bool completePendingEntry() override { return complete; }
        void refreshAccountEntry(int accountNo) override { refreshed.push_back(accountNo); }
        bool complete = false;
        std::vector<int> refreshed;
    };

    class CKvDocTest : public ::testing::Test
    {
    protected:
        CKvDocTest()
            : clock(gmtDate(2005, 6, 10, 12))
            , locale(StaticLocale::enUS())
            , doc(ui, settings, locale, clock, cheapPasswords())
        {
            doc.setHost(&host);
            doc.addView(view);
        }

        // Creates a demo database whose header carries the given settings, and returns its path.
        // months must fit in an int8_t, and 0 stands for an unbounded range. The check is an
        // EXPECT because ASSERT cannot be used in a function that returns a value.
        std::string makeDatabase(const std::string& name, int months, bool backupOnExit = false)
        {
            const std::string path = dir.file(name);
            EXPECT_TRUE(makeDemoDatabase(path, clock, [&](AccountFileHeader& header) {
                header.default_range_months = std::int8_t(months);
                header.backup_on_exit = backupOnExit ? 1 : 0;
            }));
            return path;
        }

        TempDir dir;
        FakeUserInterface ui;
        MemorySettingsStore settings;
        FixedClock clock;
        StaticLocale locale;
        RecordingHost host;
        RecordingView view;
        // Declared last, so that it is made after and destroyed before the objects it refers to.
        CKvDoc doc;
    };

    TEST_F(CKvDocTest, OpenSetsTheDefaultRangeAndRemembersThePath)
    {
        const std::string three = makeDatabase("three.trn", 3);
        ASSERT_TRUE(doc.open(three));
        EXPECT_TRUE(doc.isOpen());
        // Three months include the current one: June, May and April, so from 10 June the range
        // starts on 1 April. The 0 leaves the end open.
        EXPECT_EQ(doc.dateRange(), (DateRange { gmtDate(2005, 4, 1), 0 }));
        EXPECT_EQ(settings.getString("Most Recent Budget File", "File", ""), three);
        EXPECT_FALSE(doc.isModified());
        EXPECT_EQ(doc.fromLabel(), "From: 01-Apr-05");
        EXPECT_EQ(doc.toLabel(), "To: Latest");

        const std::string unbounded = makeDatabase("all.trn", 0);
        // Opened while the first database is still open, so open() has to replace it without a
        // close in between.
        ASSERT_TRUE(doc.open(unbounded));
        EXPECT_EQ(doc.dateRange(), (DateRange { 0, 0 }));
        EXPECT_EQ(doc.path(), unbounded);
        EXPECT_TRUE(ui.messages.empty());
    }

    TEST_F(CKvDocTest, AFailedOpenLeavesNothingOpen)
    {
        EXPECT_FALSE(doc.open(dir.file("missing.trn")));
        EXPECT_FALSE(doc.isOpen());
        EXPECT_FALSE(settings.contains("Most Recent Budget File", "File"));
    }

    TEST_F(CKvDocTest, SettingsFlagsAreReadWhenTheDocumentIsMade)
    {
        MemorySettingsStore custom;
        custom.setInt("Settings", "UseCommas", 0);
        custom.setInt("Settings", "AutoComplete", 0);
        // The flags are set before this document is made, since they are read at that point.
        // UseDecimals is left unset and shows its default, as UseCommas does in doc, which has its
        // own store.
        CKvDoc other(ui, custom, locale, clock, cheapPasswords());
        EXPECT_FALSE(other.useCommas());
        EXPECT_TRUE(other.useDecimals());
        EXPECT_FALSE(other.autoComplete());
        EXPECT_TRUE(doc.useCommas());
    }

    TEST_F(CKvDocTest, UpdateViewsSkipsTheSenderAndViewsThatLeft)
    {
        RecordingView sender;
        doc.addView(sender);
        doc.updateViews(&sender, 7, 3, CKvHint::hintAccountChanged);
        ASSERT_EQ(view.hints.size(), 1u);
        EXPECT_EQ(view.hints[0].flags, unsigned(CKvHint::hintAccountChanged));
        EXPECT_EQ(view.hints[0].row, 3);
        EXPECT_EQ(view.hints[0].account, 7);
        EXPECT_TRUE(sender.hints.empty());
        doc.removeView(view);
        // With no sender no view is skipped, so the earlier sender now gets the hint, while the
        // removed view stays at one.
        doc.updateViews(nullptr, 0, -1, CKvHint::hintReload);
        EXPECT_EQ(view.hints.size(), 1u);
        EXPECT_EQ(sender.hints.size(), 1u);
    }

    TEST_F(CKvDocTest, SettingTheRangeReloadsEveryView)
    {
        ASSERT_TRUE(doc.open(makeDatabase("home.trn", 0)));
        view.hints.clear();
        const int changesBefore = host.rangeChanges;
        doc.setDateRange({ gmtDate(2005, 5, 1), gmtDate(2005, 5, 31, 23, 59, 59) });
        EXPECT_EQ(doc.dateRange().from, gmtDate(2005, 5, 1));
        EXPECT_EQ(host.rangeChanges, changesBefore + 1);
        ASSERT_FALSE(view.hints.empty());
        EXPECT_EQ(view.hints.back().flags, unsigned(CKvHint::hintReload));
    }

    TEST_F(CKvDocTest, NextAndPreviousStopAtTheEndsOfTheRange)
    {
        ASSERT_TRUE(doc.open(makeDatabase("home.trn", 0)));
        const auto& range = doc.database().accounts.range();
        // The test needs a neighbour before the last account; with a single account, size() - 2
        // below would wrap around.
        ASSERT_GE(range.size(), 2u);
        doc.setCurrentAccount(range.back()->acc_no);
        view.hints.clear();
        doc.nextAccount();
        EXPECT_EQ(doc.currentAccount(), range.back()->acc_no);
        EXPECT_TRUE(view.hints.empty());
        doc.previousAccount();
        EXPECT_EQ(doc.currentAccount(), range[range.size() - 2]->acc_no);
        ASSERT_EQ(view.hints.size(), 1u);
        EXPECT_EQ(view.hints[0].flags, unsigned(CKvHint::hintAccountSwitched));
        doc.setCurrentAccount(range.front()->acc_no);
        doc.previousAccount();
        EXPECT_EQ(doc.currentAccount(), range.front()->acc_no);
    }

    TEST_F(CKvDocTest, ShowAccountFallsBackToTheFirstAccount)
    {
        ASSERT_TRUE(doc.open(makeDatabase("home.trn", 0)));
        const auto& range = doc.database().accounts.range();
        const AccountRecord* second = range[1];
        doc.showAccount(second->name, CKvHint::hintFromAccountsBar);
        EXPECT_EQ(doc.currentAccount(), second->acc_no);
        EXPECT_EQ(view.hints.back().flags, unsigned(CKvHint::hintFromAccountsBar));
        EXPECT_EQ(host.bookActivations, 1);
        // An unknown name selects the first account instead of keeping the second.
        doc.showAccount("no such account", CKvHint::hintAccountSwitched);
        EXPECT_EQ(doc.currentAccount(), range.front()->acc_no);
    }

    TEST_F(CKvDocTest, APendingEntryThatCannotCompleteRefusesChanges)
    {
        ASSERT_TRUE(doc.open(makeDatabase("home.trn", 0)));
        RefusingBook book;
        doc.setAccountBookHook(&book);
        const int before = doc.currentAccount();
        EXPECT_FALSE(doc.canChange());
        // The refusal also asks the host to activate the account book, where the entry is pending.
        EXPECT_EQ(host.bookActivations, 1);
        doc.showAccount(doc.database().accounts.range()[1]->name, CKvHint::hintAccountSwitched);
        EXPECT_EQ(doc.currentAccount(), before);
        EXPECT_FALSE(doc.canClose());
        book.complete = true;
        EXPECT_TRUE(doc.canChange());
        EXPECT_TRUE(doc.canClose());
    }

    TEST_F(CKvDocTest, BackupOnExitRunsOnlyAfterAChange)
    {
        ASSERT_TRUE(doc.open(makeDatabase("home.trn", 0, true)));
        EXPECT_TRUE(doc.canClose());
        EXPECT_EQ(host.backups, 0);

        AccountRecord& account = *doc.database().accounts.range().front();
        // Written through the session and not the document, which must notice the change all the
        // same.
        ASSERT_TRUE(doc.session().files().writeAccount(account));
        EXPECT_TRUE(doc.isModified());
        EXPECT_TRUE(doc.canClose());
        EXPECT_EQ(host.backups, 1);
        // canClose() clears the mark, so an unchanged document would not be backed up a second
        // time.
        EXPECT_FALSE(doc.isModified());
    }

    TEST_F(CKvDocTest, WithoutBackupOnExitNothingIsOffered)
    {
        ASSERT_TRUE(doc.open(makeDatabase("home.trn", 0, false)));
        doc.markChanged(true);
        EXPECT_TRUE(doc.isModified());
        EXPECT_TRUE(doc.canClose());
        EXPECT_EQ(host.backups, 0);
        // The mark is cleared even though no backup ran.
        EXPECT_FALSE(doc.isModified());
    }

    TEST_F(CKvDocTest, RemovingATransactionTellsTheViewsAndTheAccountsBar)
    {
        ASSERT_TRUE(doc.open(makeDatabase("home.trn", 0)));
        RefusingBook book;
        // The hook is here to record the refresh, so it lets a pending entry complete.
        book.complete = true;
        doc.setAccountBookHook(&book);
        AccountRecord* account = nullptr;
        for (AccountRecord* a : doc.database().accounts.range()) {
            // Looks for a first transaction with another account as its source and no split, so
            // that its removal concerns just two accounts.
            if (a->trn_count() > 2 && a->trns[0]->src_acc > 0 && a->trns[0]->split_count == 0) {
                account = a;
                break;
            }
        }
        ASSERT_NE(account, nullptr);
        const int rows = account->trn_count();
        TransactionRecord& t = *account->trns[0];
        // Copied before the removal, after which t is not used again.
        const int source = t.src_acc;
        view.hints.clear();
        doc.removeTransaction(*account, t, 0);
        EXPECT_EQ(account->trn_count(), rows - 1);
        // The owner's row, then the other account of the transaction, which changed as much.
        ASSERT_EQ(view.hints.size(), 2u);
        EXPECT_EQ(view.hints[0].flags, unsigned(CKvHint::hintAccountChanged));
        EXPECT_EQ(view.hints[0].account, account->acc_no);
        EXPECT_EQ(view.hints[0].row, 0);
        EXPECT_EQ(view.hints[1].flags, unsigned(CKvHint::hintAccountChanged));
        EXPECT_EQ(view.hints[1].account, source);
        // No row is named here, because row 0 is a position in the owner's list only.
        EXPECT_EQ(view.hints[1].row, -1);
        EXPECT_EQ(book.refreshed, std::vector<int> { source });
    }

    TEST_F(CKvDocTest, NewTransactionGoesIntoTheAccountsListAtTheRow)
    {
        ASSERT_TRUE(doc.open(makeDatabase("home.trn", 0)));
        AccountRecord& account = *doc.database().accounts.range().front();
        const int rows = account.trn_count();
        // The row equals the count, one past the last entry, so the transaction goes to the end:
        // with 5 rows, numbered 0 to 4, it becomes row 5.
        TransactionRecord* t = doc.newTransactionAt(account, rows);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->acc, account.acc_no);
        ASSERT_EQ(account.trn_count(), rows + 1);
        EXPECT_EQ(account.trns.back(), t);
    }

} // namespace
} // namespace kestrava::test
