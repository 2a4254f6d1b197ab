// kestrava-cli explains itself like the tools people know: --help, COMMAND --help, --version, a
// manual page and bash completion, all from the one command table.
#include "CliRunner.h"
#include "cli/CommandTable.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

using namespace kestrava::test;
using kestrava::cli::CommandSpec;
using kestrava::cli::commandTable;
using kestrava::cli::OptionSpec;

namespace {

/// Standard output (and error, merged) of a shell command line.
std::string shellOutput(const std::string& command)
{
    // Stays empty when popen fails, so a caller can't tell a command that did not start from one
    // that printed nothing. The exit status from pclose is dropped too: the tests judge by text
    // alone.
    std::string text;
    // The redirection is appended to the end of the line, so in a pipeline it covers the last
    // command only: for "groff ... | col -b" it is the errors of col that are merged, not those of
    // groff.
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        std::array<char, 4096> buffer {};
        // fread gives 0 at end of output or on an error, which ends the loop. The buffer has no
        // terminating null, so exactly n bytes are appended.
        while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
            text.append(buffer.data(), n);
        pclose(pipe);
    }
    return text;
}

// A file that can't be opened yields an empty string rather than an error, which is why the caller
// asserts that the page is not empty before searching it.
std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// What bash completion offers for the words typed so far (the last one being completed).
std::string completions(const std::string& words)
{
    // The words are pasted into a bash array inside a single-quoted script, so they must not
    // contain a single quote; a trailing "" makes an empty last word. COMP_CWORD is the index of
    // the last word: "kestrava-cli --v" has two words, so it is 1. The unquoted echo joins the
    // offers with single spaces and adds a newline, even when there are none.
    return shellOutput("bash -c 'source " KESTRAVA_CLI_COMPLETION "; COMP_WORDS=(" + words
                       + "); COMP_CWORD=$((${#COMP_WORDS[@]}-1)); _kestrava_cli; echo ${COMPREPLY[@]}'");
}

} // namespace

TEST(CliHelp, OverviewListsEveryCommandWithItsSummary)
{
    CliRunner cli;
    for (const std::vector<std::string>& args : { std::vector<std::string> { "--help" }, { "help" }, { "-h" } }) {
        const CliResult r = cli.run(args);
        EXPECT_EQ(r.exitCode, 0) << args[0];
        EXPECT_EQ(r.err, "");
        // The spaces on both sides delimit the name: "  schedule " is not satisfied by the line of
        // schedule-add.
        for (const CommandSpec& command : commandTable())
            EXPECT_NE(r.out.find("  " + command.name + " "), std::string::npos) << command.name;
        EXPECT_NE(r.out.find("--password-stdin"), std::string::npos);
    }
    // Without any word, the overview's usage goes to standard error as wrong usage.
    const CliResult bare = cli.run({});
    EXPECT_EQ(bare.exitCode, 2);
    EXPECT_NE(bare.err.find("usage: kestrava-cli COMMAND DB"), std::string::npos);
}

TEST(CliHelp, EveryCommandShowsItsOptionsAndAnExample)
{
    CliRunner cli;
    for (const CommandSpec& command : commandTable()) {
        EXPECT_FALSE(command.summary.empty()) << command.name;
        // Stops the test here, because the loop over the examples below would pass without
        // checking anything if the list were empty.
        ASSERT_FALSE(command.examples.empty()) << command.name;
        // The middle form puts --help behind a database name and another option; it must still win
        // over running the command.
        for (const std::vector<std::string>& args : { std::vector<std::string> { command.name, "--help" },
                                                      { command.name, "db", "--json", "--help" },
                                                      { "help", command.name } }) {
            const CliResult r = cli.run(args);
            EXPECT_EQ(r.exitCode, 0) << command.name;
            // rfind with position 0 can only match at the very start, so this is a prefix test:
            // the usage line has to be the first thing printed.
            EXPECT_EQ(r.out.rfind("usage: kestrava-cli " + command.name + " " + command.arguments, 0), 0) << r.out;
            for (const OptionSpec& option : command.options) {
                EXPECT_FALSE(option.text.empty()) << command.name << " --" << option.name;
                EXPECT_NE(r.out.find("--" + option.name), std::string::npos) << command.name << " --" << option.name;
            }
            // Each example must call its own command, and must be printed as a whole line indented
            // by two spaces.
            for (const std::string& example : command.examples) {
                EXPECT_NE(example.find("kestrava-cli " + command.name + " "), std::string::npos) << example;
                EXPECT_NE(r.out.find("  " + example + "\n"), std::string::npos) << command.name;
            }
        }
    }
    // Asking for help creates nothing.
    EXPECT_FALSE(std::filesystem::exists(cli.db("db.trn")));
}

TEST(CliHelp, VersionAndWrongUsage)
{
    CliRunner cli;
    const CliResult version = cli.run({ "--version" });
    EXPECT_EQ(version.exitCode, 0);
    // Compared whole, so nothing else may be printed. KESTRAVA_VERSION_TEXT has to be a string
    // literal, since it is joined to its neighbours at compile time.
    EXPECT_EQ(version.out, "kestrava-cli " KESTRAVA_VERSION_TEXT "\n");

    const CliResult unknownOption = cli.run({ "book", cli.db(), "Checking", "--colour" });
    EXPECT_EQ(unknownOption.exitCode, 2);
    EXPECT_EQ(unknownOption.err,
              "kestrava-cli book: unknown option --colour\n"
              "usage: kestrava-cli book DB ACCOUNT [options]\n"
              "Try 'kestrava-cli book --help' for its options.\n");
    // An unknown command stays a usage error even with --help after it, and also when it is the
    // word after help.
    const CliResult unknownCommand = cli.run({ "frobnicate", "--help" });
    EXPECT_EQ(unknownCommand.exitCode, 2);
    EXPECT_NE(unknownCommand.err.find("unknown command frobnicate"), std::string::npos);
    EXPECT_EQ(cli.run({ "help", "frobnicate" }).exitCode, 2);
}

TEST(CliHelp, ManualPageFormatsCleanlyAndCoversEveryCommand)
{
    const std::string page = fileText(KESTRAVA_CLI_MANPAGE);
    ASSERT_FALSE(page.empty());
    // Hyphens are escaped in roff.
    const auto escaped = [](const std::string& text) {
        // Turns schedule-add into schedule\-add and --json into \-\-json, the spelling to search
        // for in the page source.
        std::string out;
        for (char ch : text)
            out += ch == '-' ? std::string("\\-") : std::string(1, ch);
        return out;
    };
    for (const CommandSpec& command : commandTable()) {
        EXPECT_NE(page.find(".SS " + escaped(command.name)), std::string::npos) << command.name;
        for (const OptionSpec& option : command.options)
            EXPECT_NE(page.find(escaped("--" + option.name)), std::string::npos)
                << command.name << " --" << option.name;
    }
    // The shell's "command -v" prints nothing for a program it can't find. The skip comes after
    // the text checks, so those still run on a machine without groff.
    if (shellOutput("command -v groff").empty())
        GTEST_SKIP() << "groff is not installed";
    // Every warning of groff about the page (bad requests, escapes, lines) comes out on stderr.
    EXPECT_EQ(shellOutput("groff -man -Tutf8 -ww -z " KESTRAVA_CLI_MANPAGE), "");
    // col -b removes overstriking done with backspaces, which could otherwise break up the words
    // searched for. The expected command has plain hyphens, so the page's escaped ones must come
    // out as such.
    const std::string shown = shellOutput("groff -man -Tutf8 " KESTRAVA_CLI_MANPAGE " | col -b");
    EXPECT_NE(shown.find("kestrava-cli schedule $HOME/money/home --run --yes"), std::string::npos) << shown;
}

TEST(CliHelp, BashCompletionOffersCommandsOptionsAndChoices)
{
    struct Case
    {
        // The command line as typed; its last word is the one being completed.
        std::string words;
        // The expected offers separated by single spaces. Their order counts, as the whole output
        // is compared.
        std::string offered;
    };
    // The prefix "schedule-" must leave out plain schedule. After an option with fixed choices,
    // the empty word "" brings up all of them; after --item, which takes free text, nothing is
    // offered and the output is a bare newline.
    const std::vector<Case> cases = {
        { "kestrava-cli schedule-", "schedule-add schedule-edit schedule-delete" },
        { "kestrava-cli --v", "--version" },
        { "kestrava-cli book db Checking --so", "--sort" },
        { "kestrava-cli book db Checking --r", "--regional" },
        { "kestrava-cli options db --startup-schedule \"\"", "none remind execute" },
        { "kestrava-cli options db --regional \"\"", "yes no" },
        { "kestrava-cli schedule-add db --unit \"\"", "M D" },
        { "kestrava-cli import-qif db f.qif --uncategorized \"\"", "skip abort" },
        { "kestrava-cli add db --item \"\"", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(completions(c.words), c.offered + "\n") << c.words;
}
