/*
 * Builds the help and version texts of the command line. One table holds the options;
 * programUsage() measures its widest names and optionLine() sets each meaning in a wrapped column
 * beside them. informationRequested() returns the text rather than printing it, and an empty
 * result tells the caller that no such text was asked for.
 */
#include "app/ProgramUsage.h"

#include <algorithm>

namespace kestrava {

const std::vector<ProgramOption>& programOptions()
{
    // Built once, on the first call. The views in it point to string literals, which live as long
    // as the program, so the returned reference and its texts stay valid.
    static const std::vector<ProgramOption> options {
        { "DATABASE", "open this database: the path of its .trn file (its .acc and .atp files lie beside it)" },
        { "-X FILE, -x FILE",
          "import the OFX or QFX bank statement FILE; a running Kestrava with a database open takes it over" },
        { "-h, --help", "show this help and exit" },
        { "-V, --version", "show the version and exit" },
    };
    return options;
}

namespace {

    /// The meaning of an option after its names, its words carried to the next line, under the
    /// first, before the line grows past a terminal's 80 columns.
    std::string optionLine(const ProgramOption& option, std::size_t width)
    {
        constexpr std::size_t columns = 79;
        // Two leading spaces, the widest names and a gap of two. With "-X FILE, -x FILE" as the
        // widest at 16 characters this is 20, and "DATABASE" gets 10 spaces after it to reach the
        // same column. The width must not be less than any name's length, or the unsigned
        // subtraction below wraps around.
        const std::string indent(2 + width + 2, ' ');
        std::string text = "  " + std::string(option.names) + std::string(width - option.names.size() + 2, ' ');
        std::size_t lineStart = 0;
        std::size_t at = 0;
        while (at < option.meaning.size()) {
            // After the last word find() gives npos, which min() turns into the length of the
            // text; `at` then passes the end and the loop stops.
            const std::size_t end = std::min(option.meaning.find(' ', at), option.meaning.size());
            const std::string_view word = option.meaning.substr(at, end - at);
            // A line only as long as the indent has no word yet, so its first word goes in without
            // a space or break, even when it is too long for the column.
            const bool first = text.size() - lineStart == indent.size();
            // The 1 is the space before the word: on a line of 70 characters a word of 8 fits
            // exactly, while one of 9 moves down.
            if (!first && text.size() - lineStart + 1 + word.size() > columns) {
                text += '\n';
                lineStart = text.size();
                text += indent;
            } else if (!first) {
                text += ' ';
            }
            text += word;
            at = end + 1;
        }
        return text + '\n';
    }

} // namespace

std::string programUsage()
{
    std::string text = "usage: kestrava [DATABASE]\n"
                       "       kestrava -X FILE\n"
                       "       kestrava --help | --version\n\n"
                       "Kestrava keeps a household's accounts and budget in envelopes. Without arguments\n"
                       "it opens the database used last (on the very first start, a demo household).\n\n";
    std::size_t width = 0;
    for (const ProgramOption& option : programOptions())
        width = std::max(width, option.names.size());
    for (const ProgramOption& option : programOptions())
        text += optionLine(option, width);
    text += "\nkestrava-cli works on the same databases without windows (kestrava-cli --help).\n";
    return text;
}

std::optional<std::string> informationRequested(const std::vector<std::string>& arguments, std::string_view version)
{
    if (arguments.empty())
        return std::nullopt;
    // Only the first argument counts, so --help after a database path is not answered here.
    const std::string& first = arguments.front();
    if (first == "--help" || first == "-h")
        return programUsage();
    if (first == "--version" || first == "-V")
        return "kestrava " + std::string(version) + '\n';
    return std::nullopt;
}

} // namespace kestrava
