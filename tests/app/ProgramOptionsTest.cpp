/*
 * Checks how the program options are gathered from an open document, stored again and found after
 * a reopen. Some options live in the header of the account file and others in the user settings;
 * the tests look at both places directly and then read everything back through a new document. The
 * fixture keeps the database file, the settings and the scripted user interface alive while the
 * document is replaced, which stands for a second run of the program.
 */
#include "tests/app/AppTestSupport.h"

#include "app/ProgramOptions.h"
#include "core/SettingsStore.h"
#include "storage/DatabaseOpener.h"
#include "tests/support/RecordingObserver.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <iterator>

namespace kestrava::test {
namespace {

    // Reads the whole file in binary mode, so that two snapshots can be compared byte for byte to
    // tell whether the file was written with different content.
    std::string bytesOf(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    class ProgramOptionsTest : public ::testing::Test
    {
    protected:
        ProgramOptionsTest()
            : clock(gmtDate(2005, 6, 10, 12))
            , locale(StaticLocale::enUS())
        {
            EXPECT_TRUE(makeDemoDatabase(path, clock));
            reopen();
        }

        void reopen()
        {
            // The old document is destroyed before its successor opens the same file, so the two
            // never hold the database at once. The settings and the scripted answers are kept.
            doc.reset();
            doc = std::make_unique<CKvDoc>(ui, settings, locale, clock, cheapPasswords());
            doc->addView(views);
            ASSERT_TRUE(doc->open(path));
        }

        AccountFileHeader& header() { return doc->session().files().header(); }

        TempDir dir;
        // Built from the temporary folder, so it has to stay declared after it: members are
        // initialized in the order of declaration.
        std::string path = dir.file("home.trn");
        FakeUserInterface ui;
        MemorySettingsStore settings;
        FixedClock clock;
        StaticLocale locale;
        RecordingObserver views;
        // Declared last and therefore destroyed first, while the interface, settings, clock,
        // locale and observer handed to it still exist.
        std::unique_ptr<CKvDoc> doc;
    };

    TEST_F(ProgramOptionsTest, EveryOptionIsStoredWhereItBelongsAndReadBack)
    {
        ProgramOptions options = readProgramOptions(*doc, "/home/user/Documents");
        // Without a stored backup path the suggestion is the given documents folder plus the file
        // name of the database.
        EXPECT_EQ(options.backupPath, "/home/user/Documents/home.trn");
        // Reminding and executing are both switched on, but the header holds one value for the
        // two. Executing wins: startup_schedule becomes 2, and after the reopen remindSchedule
        // reads back as false.
        options.remindSchedule = true;
        options.executeSchedule = true;
        options.database.defaultRangeMonths = 120;
        options.database.ignoreOverexpensed = true;
        options.database.regionalFormats = true;
        options.database.backupOnExit = true;
        options.autoComplete = false;
        options.useCommas = false;
        options.useDecimals = false;
        options.checkAssociation = false;
        options.printFontSize = "Large";
        options.backupPath = "/media/stick/home.trn";
        // Drops the hints from opening the document, so that those examined below come from
        // storing the options.
        views.hints.clear();
        EXPECT_TRUE(storeProgramOptions(*doc, options));

        EXPECT_EQ(header().startup_schedule, 2);
        EXPECT_EQ(header().date_mode, '2');
        EXPECT_EQ(settings.getInt("Settings", "QFXReq", 0), 1);
        EXPECT_EQ(settings.getString("Settings", "PrintFontSize", ""), "Large");
        EXPECT_EQ(settings.getInt("Settings", "UseDecimals", 1), 0);
        // The backup path is kept as text under the path of the transaction file, so reading the
        // same entry as a number gives 0.
        EXPECT_EQ(settings.getInt("Backups", doc->session().files().paths().transaction, 0), 0);
        EXPECT_EQ(settings.getString("Backups", doc->session().files().paths().transaction, ""),
                  "/media/stick/home.trn");
        ASSERT_FALSE(views.hints.empty());
        EXPECT_TRUE(views.hints.back().flags & CKvHint::hintReload);
        EXPECT_FALSE(doc->formats().fixedMode());

        reopen();
        // The folder passed here must not show up in the result, because a backup path has been
        // stored by now.
        const ProgramOptions back = readProgramOptions(*doc, "/unused");
        EXPECT_FALSE(back.remindSchedule);
        EXPECT_TRUE(back.executeSchedule);
        EXPECT_EQ(back.database.defaultRangeMonths, 120);
        EXPECT_TRUE(back.database.ignoreOverexpensed);
        EXPECT_TRUE(back.database.regionalFormats);
        EXPECT_TRUE(back.database.backupOnExit);
        EXPECT_FALSE(back.autoComplete);
        EXPECT_FALSE(back.useCommas);
        EXPECT_FALSE(back.useDecimals);
        EXPECT_FALSE(back.checkAssociation);
        EXPECT_EQ(back.printFontSize, "Large");
        EXPECT_EQ(back.backupPath, "/media/stick/home.trn");
    }

    TEST_F(ProgramOptionsTest, TheHeaderIsWrittenOnlyWhenItsSettingsChanged)
    {
        const std::string account = doc->session().files().paths().account;
        const std::string before = bytesOf(account);
        ProgramOptions options = readProgramOptions(*doc, "/docs");
        // The decimals option belongs to the user settings, so the account file has to keep its
        // bytes. The default range changed further down belongs to the header and does alter them.
        options.useDecimals = false;
        EXPECT_TRUE(storeProgramOptions(*doc, options));
        EXPECT_EQ(bytesOf(account), before);
        EXPECT_EQ(settings.getInt("Settings", "UseDecimals", 1), 0);

        options.database.defaultRangeMonths = 6;
        EXPECT_TRUE(storeProgramOptions(*doc, options));
        EXPECT_NE(bytesOf(account), before);
    }

    TEST_F(ProgramOptionsTest, APasswordIsAskedAtTheNextOpenInEitherCase)
    {
        ProgramOptions options = readProgramOptions(*doc, "/docs");
        EXPECT_FALSE(options.database.hasPassword);
        options.database.newPassword = "SECRET";
        EXPECT_TRUE(storeProgramOptions(*doc, options));
        doc->close();

        ui.expectPassword(kPasswordPrompt, std::string("wrong"));
        // The password was set as "SECRET" and is accepted as "secret", which shows that case does
        // not count. The wrong answer before it costs one message and a second prompt.
        ui.expectPassword(kPasswordPrompt, std::string("secret"));
        reopen();
        EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "Incorrect password, try again." });
        EXPECT_TRUE(ui.scriptDone());

        // The untouched placeholder keeps the password; an emptied field removes it.
        options = readProgramOptions(*doc, "/docs");
        EXPECT_TRUE(options.database.hasPassword);
        EXPECT_FALSE(options.database.newPassword);
        EXPECT_TRUE(storeProgramOptions(*doc, options));
        EXPECT_TRUE(PasswordVerifier::hasPassword(header().password));
        options.database.newPassword = "";
        EXPECT_TRUE(storeProgramOptions(*doc, options));
        // No password answer is scripted for this reopen, since the emptied field has removed the
        // password.
        reopen();
        EXPECT_TRUE(ui.scriptDone());
    }

    TEST_F(ProgramOptionsTest, ClearingRememberedItemsAsksFirstAndStopsAtTheFirstGap)
    {
        // Item4 is left out on purpose: clearing runs through 1, 2 and 3, stops at the missing
        // number and so leaves Item5 in place.
        for (int n : { 1, 2, 3, 5 })
            settings.setString("SavedItems", "Item" + std::to_string(n), "shop " + std::to_string(n));
        ui.expectOkCancel("Are you sure you wish to clear the remebered items", false);
        clearRememberedTransactions(ui, settings);
        EXPECT_TRUE(settings.contains("SavedItems", "Item1"));

        ui.expectOkCancel("Are you sure you wish to clear the remebered items", true);
        clearRememberedTransactions(ui, settings);
        for (int n : { 1, 2, 3 })
            EXPECT_FALSE(settings.contains("SavedItems", "Item" + std::to_string(n))) << n;
        EXPECT_TRUE(settings.contains("SavedItems", "Item5"));

        // Nothing left to clear: nothing happens and nothing is said.
        ui.expectOkCancel("Are you sure you wish to clear the remebered items", true);
        clearRememberedTransactions(ui, settings);
        EXPECT_TRUE(ui.takeMessages().empty());
        EXPECT_TRUE(ui.scriptDone());
    }

    TEST_F(ProgramOptionsTest, RegionalFormatsClearTheCurrencyCharacterInMemory)
    {
        // The value '2' is what storing the regional formats option puts into date_mode. Merely
        // reading the options then changes the header in memory, setting the currency character to
        // 0.
        header().date_mode = '2';
        header().currency_char = '$';
        readProgramOptions(*doc, "/docs");
        EXPECT_EQ(header().currency_char, 0);
    }

} // namespace
} // namespace kestrava::test
