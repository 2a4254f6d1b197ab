// kestrava-cli in the machine's time zone and locale: "now" is the wall clock of TZ, as in the
// windows, and --regional shows the formats of whatever locale the system names.
#include "CliRunner.h"

#include <gtest/gtest.h>

using namespace kestrava::test;

namespace {

class CliLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const auto& args : std::vector<std::vector<std::string>> {
                 { "new", db },
                 { "account-add", db, "--name", "Checking", "--type", "C", "--open", "2005-01-01" },
                 { "account-add", db, "--name", "Rent", "--type", "E", "--open", "2005-01-01" },
             })
            ASSERT_EQ(cli.run(args).exitCode, 0) << args[0];
    }
    /// Runs at the GMT moment `now` in the zone `zone`.
    CliResult at(const std::string& zone, const std::string& now, const std::vector<std::string>& args)
    {
        cli.environment = { { "TZ", zone }, { "KESTRAVA_NOW", now } };
        return cli.run(args);
    }

    CliRunner cli;
    std::string db = cli.db();
};

TEST_F(CliLocale, AnEntryWithoutADateTakesTheLocalDay)
{
    struct Case
    {
        const char* zone;
        const char* gmt;
        const char* item;
        const char* local;
    };
    const Case cases[] = {
        // 00:30 in Tokyo is still the day before in Greenwich.
        { "Asia/Tokyo", "2005-06-09T15:30:00", "Tokyo", "\"date\": \"2005-06-10T00:30:00\"" },
        // 22:00 in New York (daylight time) is already the next day in Greenwich.
        { "America/New_York", "2005-06-10T02:00:00", "New York", "\"date\": \"2005-06-09T22:00:00\"" },
        { "UTC", "2005-06-10T02:00:00", "Greenwich", "\"date\": \"2005-06-10T02:00:00\"" },
    };
    for (const Case& c : cases) {
        const CliResult added
            = at(c.zone, c.gmt,
                 { "add", db, "--account", "Checking", "--source", "Rent", "--item", c.item, "--debit", "1" });
        EXPECT_EQ(added.exitCode, 0) << c.zone << ": " << added.err;
        const std::string book = cli.ok({ "book", db, "Checking", "--json" });
        const std::size_t row = book.find(std::string("\"item\": \"") + c.item + "\"");
        ASSERT_NE(row, std::string::npos) << book;
        const std::size_t start = book.rfind('{', row);
        EXPECT_NE(book.substr(start, book.find('}', row) - start).find(c.local), std::string::npos)
            << c.zone << ": " << book;
    }
}

TEST_F(CliLocale, AScheduledRunFromCronEntersWhatIsDueOnTheLocalDay)
{
    ASSERT_EQ(cli.run({ "schedule-add", db, "--account", "Checking", "--source", "Rent", "--item", "Rent", "--debit",
                        "400", "--date", "2005-06-10" })
                  .exitCode,
              0);
    // 22:00 on the 9th in New York: not yet due, although Greenwich has reached the 10th.
    EXPECT_NE(at("America/New_York", "2005-06-10T02:00:00", { "schedule", db, "--json" }).out.find("\"due\": false"),
              std::string::npos);
    EXPECT_EQ(at("America/New_York", "2005-06-10T02:00:00", { "schedule", db, "--run", "--yes" }).err, "");
    // 00:30 on the 10th in Tokyo: due, although Greenwich is still on the 9th.
    EXPECT_NE(at("UTC", "2005-06-09T15:30:00", { "schedule", db, "--json" }).out.find("\"due\": false"),
              std::string::npos);
    const CliResult tokyo = at("Asia/Tokyo", "2005-06-09T15:30:00", { "schedule", db, "--run", "--yes" });
    EXPECT_EQ(tokyo.exitCode, 0);
    EXPECT_NE(tokyo.err.find("1 Scheduled Transactions were created\n"), std::string::npos) << tokyo.err;
    EXPECT_NE(cli.ok({ "book", db, "Checking" }).find("10-Jun-05  Rent"), std::string::npos);
}

TEST_F(CliLocale, RegionalFormatsComeFromTheSystemsLocale)
{
    ASSERT_EQ(cli.run({ "add", db, "--account", "Checking", "--source", "Rent", "--item", "Rent", "--debit", "1234.5",
                        "--date", "2005-03-07" })
                  .exitCode,
              0);
    struct Case
    {
        const char* lang;
        const char* date;
        const char* amount;
    };
    // Locales the program has no table of its own for: the formats are Qt's for them. French groups
    // with a narrow no-break space (U+202F), Swedish with a no-break space (U+00A0).
    const Case cases[] = {
        { "fr_FR.UTF-8", "07/03/2005", "1\u202F234,50" },
        { "sv_SE.UTF-8", "2005-03-07", "1\u00A0234,50" },
        { "ja_JP.UTF-8", "2005/03/07", "1,234.50" },
        { "de_DE.UTF-8", "07.03.2005", "1.234,50" },
    };
    for (const Case& c : cases) {
        cli.environment = { { "LANG", c.lang } };
        const CliResult regional = cli.run({ "book", db, "Checking", "--regional" });
        EXPECT_EQ(regional.exitCode, 0) << c.lang << ": " << regional.err;
        EXPECT_NE(regional.out.find(c.date), std::string::npos) << c.lang << ": " << regional.out;
        EXPECT_NE(regional.out.find(c.amount), std::string::npos) << c.lang << ": " << regional.out;
        // Without --regional the fixed formats stay (only the month's abbreviation is the locale's).
        const CliResult fixed = cli.run({ "book", db, "Checking" });
        EXPECT_EQ(fixed.out.find(c.date), std::string::npos) << c.lang << ": " << fixed.out;
        EXPECT_NE(fixed.out.find("1,234.50"), std::string::npos) << c.lang << ": " << fixed.out;
    }
    // LC_ALL wins over LANG, as everywhere else.
    cli.environment = { { "LANG", "fr_FR.UTF-8" }, { "LC_ALL", "de_DE.UTF-8" } };
    EXPECT_NE(cli.run({ "book", db, "Checking", "--regional" }).out.find("07.03.2005"), std::string::npos);
}

} // namespace
