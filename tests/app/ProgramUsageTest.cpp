/*
 * Checks the text answered to help and version requests on the command line, and that the built-in
 * help and the manual page both cover the option table. A request counts only as the first
 * argument; in the other cases no text is returned and the program starts normally. The last two
 * tests walk through programOptions(), so a new option has to appear in the help text and in the
 * manual page.
 */
#include "app/ProgramUsage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kestrava {
namespace {

    struct InformationCase
    {
        std::vector<std::string> arguments;
        const char* expected; ///< nullptr: the program starts
    };

    TEST(ProgramUsageTest, HelpAndVersionAnswerOnlyAsTheFirstArgument)
    {
        // The table below keeps pointers into this string, so it has to outlive the cases and stay
        // unchanged.
        const std::string usage = programUsage();
        const InformationCase cases[] {
            { { "--help" }, usage.c_str() },
            { { "-h" }, usage.c_str() },
            { { "--help", "home.trn" }, usage.c_str() },
            { { "--version" }, "kestrava 1.2.3\n" },
            { { "-V" }, "kestrava 1.2.3\n" },
            { {}, nullptr },
            { { "/home/ann/budget/home.trn" }, nullptr },
            { { "-X", "/tmp/statement.ofx" }, nullptr },
            { { "-x", "--help" }, nullptr },
            { { "home.trn", "--version" }, nullptr },
            { { "--helpful.trn" }, nullptr },
            { { "-v" }, nullptr },
        };
        for (const InformationCase& c : cases) {
            const std::optional<std::string> text = informationRequested(c.arguments, "1.2.3");
            const std::string line = c.arguments.empty() ? "(none)" : c.arguments.front();
            if (c.expected == nullptr)
                EXPECT_FALSE(text.has_value()) << line;
            else
                EXPECT_EQ(text.value_or("(starts)"), c.expected) << line;
        }
    }

    TEST(ProgramUsageTest, HelpListsEveryOptionWithinATerminalsWidth)
    {
        const std::string usage = programUsage();
        // Searching backwards from position 0 can match only at the start, which makes this a test
        // for a prefix.
        EXPECT_EQ(usage.rfind("usage: kestrava [DATABASE]\n", 0), 0u);
        std::istringstream lines(usage);
        std::string line;
        std::string joined; // the lines as one text, each carried line's indent taken off
        while (std::getline(lines, line)) {
            EXPECT_LE(line.size(), 80u) << line;
            const auto text = line.find_first_not_of(' ');
            // Joining the lines with single spaces lets a meaning that is wrapped over two lines
            // be found as one piece of text.
            joined += ' ' + (text == std::string::npos ? std::string() : line.substr(text));
        }
        for (const ProgramOption& option : programOptions()) {
            // The names must begin a line after two spaces and be followed by at least two more,
            // so a mention inside running text does not count.
            EXPECT_NE(usage.find("\n  " + std::string(option.names) + "  "), std::string::npos) << option.names;
            EXPECT_NE(joined.find(option.meaning), std::string::npos) << option.names;
        }
    }

    /// Every switch of --help, as the manual page writes it ("\-\-help").
    TEST(ProgramUsageTest, ManualPageNamesEveryOption)
    {
        std::ifstream file(KESTRAVA_SOURCE_DIR "/resources/linux/kestrava.1");
        ASSERT_TRUE(file);
        std::stringstream page;
        page << file.rdbuf();
        const std::string text = page.str();
        const auto options = text.find(".SH OPTIONS");
        ASSERT_NE(options, std::string::npos);
        // Cuts out the text from the options heading up to the next heading. If no heading
        // follows, the length becomes huge and substr stops at the end of the page.
        const std::string section = text.substr(options, text.find(".SH", options + 1) - options);
        for (const ProgramOption& option : programOptions()) {
            std::istringstream words { std::string(option.names) };
            std::string word;
            while (words >> word) {
                if (word.back() == ',')
                    word.pop_back();
                std::string roff;
                // The page writes a hyphen with a backslash before it, so "-V" is looked up as
                // "\-V".
                for (char ch : word)
                    roff += ch == '-' ? std::string("\\-") : std::string(1, ch);
                EXPECT_NE(section.find(roff), std::string::npos) << word << " is not in the manual page";
            }
        }
    }

} // namespace
} // namespace kestrava
