// kestrava-cli options: shown, changed, checked, and a password that the next open asks for.
#include "CliRunner.h"

#include <gtest/gtest.h>

using namespace kestrava::test;

namespace {

// Changes settings of a database through the options command and reads them back with later
// commands, including the password needed to open it and a setting that alters the net worth
// figures. Each test starts from a newly created database without a password and builds up state
// step by step, so a password set in one line decides which of the following commands can open it.
// Passwords are passed as lines of standard input, the second argument of cli.run.
class CliOptions : public ::testing::Test
{
protected:
    // A failed assertion here keeps the test body from running, so no test works on a database
    // that was not created.
    void SetUp() override { ASSERT_EQ(cli.run({ "new", db }).exitCode, 0); }

    CliRunner cli;
    std::string db = cli.db();
};

TEST_F(CliOptions, ChangesAreStoredAndShown)
{
    const CliResult set = cli.run({ "options", db, "--default-range-months", "12", "--startup-schedule", "execute",
                                    "--backup-on-exit", "yes", "--ignore-overexpensed", "yes", "--regional", "yes" });
    ASSERT_EQ(set.exitCode, 0) << set.err;
    // A separate command reads the values, so they must have been stored. A yes given on the
    // command line appears as true in the JSON, and the password is shown only as a flag.
    const CliResult shown = cli.run({ "options", db, "--json" });
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_NE(shown.out.find("\"default_range_months\": 12"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("\"startup_schedule\": \"execute\""), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("\"backup_on_exit\": true"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("\"ignore_overexpensed\": true"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("\"regional\": true"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("\"password\": false"), std::string::npos) << shown.out;
}

TEST_F(CliOptions, WrongValuesAreUsageErrorsAndChangeNothing)
{
    // A number that is too large, a word in place of a number, and two words that are not among
    // the choices.
    const std::vector<std::vector<std::string>> wrong = {
        { "options", db, "--default-range-months", "128" },
        { "options", db, "--default-range-months", "six" },
        { "options", db, "--startup-schedule", "sometimes" },
        { "options", db, "--backup-on-exit", "maybe" },
    };
    for (const auto& args : wrong) {
        const CliResult r = cli.run(args);
        EXPECT_EQ(r.exitCode, 2) << args[2] << ' ' << args[3];
        EXPECT_FALSE(r.err.empty());
    }
    // The range still has the value it had in the new database, so neither of the wrong ranges was
    // stored.
    EXPECT_NE(cli.run({ "options", db }).out.find("Default range months: 0"), std::string::npos);
}

TEST_F(CliOptions, APasswordIsAskedForAtTheNextOpen)
{
    // The database has no password yet, so the single line is the new one.
    ASSERT_EQ(cli.run({ "options", db, "--new-password-stdin" }, "secret\n").exitCode, 0);
    // A missing or wrong password is a failure (1), not wrong usage (2).
    EXPECT_EQ(cli.run({ "accounts", db }).exitCode, 1);
    EXPECT_EQ(cli.run({ "accounts", db, "--password-stdin" }, "wrong\n").exitCode, 1);
    // Upper and lower case are not told apart: SECRET opens what was set as secret.
    EXPECT_EQ(cli.run({ "accounts", db, "--password-stdin" }, "SECRET\n").exitCode, 0);
    // --password-stdin is the current password for options too: the options of a protected database show.
    const CliResult shown = cli.run({ "options", db, "--password-stdin" }, "secret\n");
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_NE(shown.out.find("Default range months"), std::string::npos);
    EXPECT_EQ(cli.run({ "accounts", db, "--password-stdin" }, "secret\n").exitCode, 0);
    // The current password opens, the next line replaces it; --no-password removes it.
    ASSERT_EQ(cli.run({ "options", db, "--new-password-stdin" }, "secret\nother\n").exitCode, 0);
    EXPECT_EQ(cli.run({ "accounts", db, "--password-stdin" }, "other\n").exitCode, 0);
    // The password can't be removed without giving it: standard input is empty and the command
    // fails.
    EXPECT_EQ(cli.run({ "options", db, "--no-password" }, "").exitCode, 1);
    ASSERT_EQ(cli.run({ "options", db, "--no-password", "--password-stdin" }, "other\n").exitCode, 0);
    EXPECT_EQ(cli.run({ "accounts", db }).exitCode, 0);
}

TEST_F(CliOptions, ALongPasswordIsSetWholeOrRefusedNeverCut)
{
    // Ten characters, past the old limit of 8 that cut "Hearth2025" to "Hearth20" and locked the owner out.
    ASSERT_EQ(cli.run({ "options", db, "--new-password-stdin" }, "Hearth2025\n").exitCode, 0);
    // The first eight characters alone must not open the database.
    EXPECT_EQ(cli.run({ "accounts", db, "--password-stdin" }, "Hearth20\n").exitCode, 1);
    EXPECT_EQ(cli.run({ "accounts", db, "--password-stdin" }, "Hearth2025\n").exitCode, 0);
    // Exactly the longest length allowed.
    const std::string longest(64, 'k');
    ASSERT_EQ(cli.run({ "options", db, "--new-password-stdin" }, "Hearth2025\n" + longest + "\n").exitCode, 0);
    EXPECT_EQ(cli.run({ "accounts", db, "--password-stdin" }, longest + "\n").exitCode, 0);
    // The first line is the right current password, so the refusal can only be due to the second
    // one with its 65 characters.
    const CliResult tooLong = cli.run({ "options", db, "--new-password-stdin" }, longest + "\n" + longest + "k\n");
    EXPECT_EQ(tooLong.exitCode, 2);
    EXPECT_NE(tooLong.err.find("A password has at most 64 characters."), std::string::npos);
    // The refused change left the old password in force.
    EXPECT_EQ(cli.run({ "accounts", db, "--password-stdin" }, longest + "\n").exitCode, 0);
}

} // namespace

TEST_F(CliOptions, IgnoreOverexpensedDoesWhatItsHelpSays)
{
    const CliResult help = cli.run({ "options", "--help" });
    EXPECT_NE(help.out.find("yes: negative expense balances (overspent envelopes) are added into the expense"),
              std::string::npos)
        << help.out;
    for (const auto& args : std::vector<std::vector<std::string>> {
             { "account-add", db, "--name", "Checking", "--type", "C", "--open", "2005-01-01", "--balance", "100" },
             { "account-add", db, "--name", "Food", "--type", "E", "--open", "2005-01-01", "--balance", "50" },
             { "account-add", db, "--name", "Fuel", "--type", "E", "--open", "2005-01-01", "--balance", "-20" },
         })
        ASSERT_EQ(cli.run(args).exitCode, 0) << args[0];
    // Runs networth anew on each call, so it sees the option as last set. It finds the quoted key
    // and converts what follows the next colon; stod skips the space and stops at the first
    // character that is not part of the number. A missing key gives -1e9, which matches none of
    // the expected values, so the comparison fails.
    const auto figure = [&](const char* key) {
        const std::string json = cli.ok({ "networth", db, "--json" });
        const std::size_t at = json.find(std::string("\"") + key + "\": ");
        return at == std::string::npos ? -1e9 : std::stod(json.substr(json.find(':', at) + 1));
    };
    // With yes the overspent Fuel is added into the allocations: 50 + (-20) = 30, and nothing is
    // left to show as overexpenditure.
    ASSERT_EQ(cli.run({ "options", db, "--ignore-overexpensed", "yes" }).exitCode, 0);
    EXPECT_DOUBLE_EQ(figure("expense_allocations"), 30);
    EXPECT_DOUBLE_EQ(figure("overexpenditure"), 0);
    // With no the two are kept apart: Food alone gives 50, and Fuel is shown as -20. The sum is 30
    // either way.
    ASSERT_EQ(cli.run({ "options", db, "--ignore-overexpensed", "no" }).exitCode, 0);
    EXPECT_DOUBLE_EQ(figure("expense_allocations"), 50);
    EXPECT_DOUBLE_EQ(figure("overexpenditure"), -20);
}
