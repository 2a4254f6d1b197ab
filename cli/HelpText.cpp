/*
 * Turns the command table into what the program says about itself: the overview, the help and
 * usage of one command, a roff manual page and a bash completion script. The writers walk
 * commandTable() or take one CommandSpec, so a new table entry reaches the overview, the manual
 * and the completion with no change here. They share no changing state and write only to the
 * stream they are given, so they can be called in any order. Table text passes through roff() on
 * its way into the manual, while the help prints it nearly as it stands.
 */
#include "HelpText.h"

#include "CommandTable.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#ifndef KESTRAVA_VERSION
// The version is given as bare tokens, not as a quoted string; the two macros below make the text
// from it. This value stands in when the build defines none.
#define KESTRAVA_VERSION 0.0.0
#endif
// Two steps are needed because # does not expand its operand. With this macro alone,
// programVersion() would return the word KESTRAVA_VERSION instead of the number.
#define KESTRAVA_TEXT_OF(x) #x
#define KESTRAVA_TEXT(x) KESTRAVA_TEXT_OF(x)

namespace kestrava::cli {

namespace {

    // Kept as plain text: writeManPage passes it through roff(), so escapes written here would
    // show up in the page.
    constexpr const char* kDescription
        = "kestrava-cli works on a Kestrava database without the windows: it lists accounts and account books, "
          "enters, changes and reconciles transactions, sets up the budget, enters scheduled transactions, imports "
          "bank statements and QIF files, exports, checks, optimizes and backs up. It goes through the same rules as "
          "the program's windows and shows the same messages. A database DB is named by its base name (or any of its "
          "files); its three files DB.acc, DB.trn and DB.atp sit side by side.";

    // Shared by the overview, which prints it plainly, and the manual, which escapes it first.
    constexpr const char* kExitStatus = "0 done, 1 refused or failed (the reason is on standard error), 2 wrong usage.";

    // Gives "--from DATE" for an option with a value and "--json" for one without. Its length also
    // sets the column width in printOptionList.
    std::string optionWords(const OptionSpec& option)
    {
        return "--" + option.name + (option.argument.empty() ? "" : " " + option.argument);
    }

    // Takes two passes, one to find the widest option and one to print, so that the descriptions
    // line up. If the widest is "--from DATE" with 11 characters, "--json" with 6 gets 11 - 6 + 2
    // = 7 blanks. The unsigned subtraction cannot wrap, as no option is wider than the maximum.
    void printOptionList(std::ostream& out, const std::vector<OptionSpec>& options)
    {
        std::size_t width = 0;
        for (const OptionSpec& o : options)
            width = std::max(width, optionWords(o).size());
        for (const OptionSpec& o : options) {
            const std::string words = optionWords(o);
            out << "  " << words << std::string(width - words.size() + 2, ' ') << o.text << '\n';
        }
    }

    /// The common options that the command does not take with a meaning of its own.
    std::vector<OptionSpec> commonOptionsOf(const CommandSpec& command)
    {
        std::vector<OptionSpec> options;
        for (const OptionSpec& o : commonOptions()) {
            // Only the names are compared. The command's own wording wins, and its help does not
            // list the same option twice.
            const bool own = std::any_of(command.options.begin(), command.options.end(),
                                         [&](const OptionSpec& mine) { return mine.name == o.name; });
            if (!own)
                options.push_back(o);
        }
        return options;
    }

    /// Text for roff: backslashes and hyphens escaped, a leading dot or quote kept from being a request.
    std::string roff(const std::string& text)
    {
        // Escapes in one pass over the input, so the backslashes it adds are not escaped again.
        std::string out;
        for (char ch : text) {
            if (ch == '\\')
                out += "\\e";
            else if (ch == '-')
                out += "\\-";
            else
                out += ch;
        }
        // The guard runs line by line because roff sees a request only at the start of a line. It
        // has to follow the escaping, or its own backslash would be turned into \e. A line ".acc"
        // becomes "\&.acc", which prints as .acc.
        std::string guarded;
        std::istringstream lines(out);
        std::string line;
        bool first = true;
        while (std::getline(lines, line)) {
            // getline drops the line feeds, so they are put back between lines only. One at the
            // very end of the text is lost, and the callers add their own.
            if (!first)
                guarded += '\n';
            first = false;
            if (!line.empty() && (line[0] == '.' || line[0] == '\''))
                guarded += "\\&";
            guarded += line;
        }
        return guarded;
    }

    // After .TP the next line is the tag and the text that follows is its indented body, so each
    // option must write its name and its description on separate lines.
    void writeManOptions(std::ostream& out, const std::vector<OptionSpec>& options)
    {
        for (const OptionSpec& o : options) {
            out << ".TP\n";
            // .BI sets its arguments in bold and italic by turns. The quotes around the value keep
            // its leading blank, which would otherwise vanish and join the value to the option
            // name.
            if (o.argument.empty())
                out << ".B " << roff("--" + o.name) << '\n';
            else
                out << ".BI " << roff("--" + o.name) << " \" " << roff(o.argument) << "\"\n";
            out << roff(o.text) << '\n';
        }
    }

    /// Words to offer after a value option: the alternatives of "yes|no", none for a placeholder.
    std::string choicesOf(const std::string& argument)
    {
        if (argument.find('|') == std::string::npos)
            return {};
        std::string words;
        std::istringstream parts(argument);
        std::string part;
        while (std::getline(parts, part, '|')) {
            // Two or more capitals from A to Z count as a placeholder and are not offered, so
            // "yes|no|NAME" gives "yes no". A single capital letter is still offered as a real
            // choice.
            const bool placeholder = part.size() > 1
                && std::all_of(part.begin(), part.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; });
            if (!placeholder)
                words += (words.empty() ? "" : " ") + part;
        }
        return words;
    }

    // The whole argument must match; for these options the completion script offers file names.
    bool takesFile(const OptionSpec& option)
    {
        return option.argument == "FILE" || option.argument == "PATH";
    }

} // namespace

// Points to a string literal, valid for the whole run and not to be freed.
const char* programVersion()
{
    return KESTRAVA_TEXT(KESTRAVA_VERSION);
}

void printOverview(std::ostream& out)
{
    out << "usage: kestrava-cli COMMAND DB [options]\n"
           "       kestrava-cli COMMAND --help\n"
           "       kestrava-cli --version\n\n"
           "Works on a Kestrava household budget database from the command line.\n\n"
           "Commands:\n";
    // Lines up the summaries in the same two passes as printOptionList, here over the command
    // names.
    std::size_t width = 0;
    for (const CommandSpec& command : commandTable())
        width = std::max(width, command.name.size());
    for (const CommandSpec& command : commandTable())
        out << "  " << command.name << std::string(width - command.name.size() + 2, ' ') << command.summary << '\n';
    out << "\nOptions every command takes:\n";
    printOptionList(out, commonOptions());
    out << "\nExit status: " << kExitStatus << "\n"
        << "See 'kestrava-cli COMMAND --help' for a command's options, and man kestrava-cli.\n";
}

void printCommandHelp(std::ostream& out, const CommandSpec& command)
{
    // Capitalises the summary and adds the full stop, so the table holds summaries as "list the
    // accounts". A summary must not be empty, because substr(1) throws on an empty string.
    out << "usage: kestrava-cli " << command.name << ' ' << command.arguments << " [options]\n\n"
        << static_cast<char>(std::toupper(static_cast<unsigned char>(command.summary[0]))) << command.summary.substr(1)
        << ".\n";
    if (!command.details.empty())
        out << '\n' << command.details << '\n';
    if (!command.options.empty()) {
        out << "\nOptions:\n";
        printOptionList(out, command.options);
    }
    out << "\nOptions every command takes:\n";
    printOptionList(out, commonOptionsOf(command));
    out << (command.examples.size() > 1 ? "\nExamples:\n" : "\nExample:\n");
    for (const std::string& example : command.examples)
        out << "  " << example << '\n';
}

void printCommandUsage(std::ostream& out, const CommandSpec& command)
{
    out << "usage: kestrava-cli " << command.name << ' ' << command.arguments << " [options]\n"
        << "Try 'kestrava-cli " << command.name << " --help' for its options.\n";
}

// The literals here are already written in roff, with the C++ backslashes doubled; only prose and
// table text go through roff(). A request counts only at the start of a line, so each piece has to
// end its line before the next request.
void writeManPage(std::ostream& out, const std::string& version)
{
    out << ".\\\" The manual page of kestrava-cli, made from its command table at build time.\n"
        << ".TH KESTRAVA\\-CLI 1 \"\" \"Kestrava " << version << "\" \"User Commands\"\n"
        << ".SH NAME\nkestrava\\-cli \\- household envelope budgeting from the command line\n"
        << ".SH SYNOPSIS\n.B kestrava\\-cli\n.I COMMAND DB\n.RI [ options ]\n.br\n"
        << ".B kestrava\\-cli\n.I COMMAND\n.B \\-\\-help\n.br\n.B kestrava\\-cli \\-\\-version\n"
        << ".SH DESCRIPTION\n"
        << roff(kDescription) << '\n'
        << ".SH COMMANDS\n";
    for (const CommandSpec& command : commandTable()) {
        out << ".SS " << roff(command.name + " " + command.arguments) << '\n' << roff(command.summary) << ".\n";
        if (!command.details.empty())
            out << ".PP\n" << roff(command.details) << '\n';
        // .RS and .RE must stay paired, or the indentation would carry over into the commands that
        // follow.
        if (!command.options.empty()) {
            out << ".RS\n";
            writeManOptions(out, command.options);
            out << ".RE\n";
        }
        // .nf stops roff from filling lines, so each example command keeps a line of its own until
        // .fi turns filling on again.
        out << ".PP\n" << (command.examples.size() > 1 ? "Examples:" : "Example:") << "\n.RS\n.nf\n";
        for (const std::string& example : command.examples)
            out << roff(example) << '\n';
        out << ".fi\n.RE\n";
    }
    out << ".SH OPTIONS\nEvery command takes these options:\n";
    writeManOptions(out, commonOptions());
    out << ".SH EXIT STATUS\n"
        << roff(kExitStatus) << '\n'
        << ".SH ENVIRONMENT\n.TP\n.B LC_ALL, LANG\n"
        << roff("The system's locale gives the regional formats that --regional shows (fr_FR, sv_SE, ja_JP, ...); "
                "the dates and amounts given on the command line are always read as in the examples.")
        << "\n.TP\n.B TZ\n"
        << roff("The time zone of \"today\" and \"now\": a scheduled run or an entry without --date takes the "
                "date of the machine's zone, or of TZ when it is set.")
        << '\n'
        << ".SH EXAMPLES\n"
        << roff("Enter the scheduled transactions that are due every morning at seven (crontab -e):") << '\n'
        << ".PP\n.RS\n.nf\n"
        << roff("0 7 * * * kestrava-cli schedule $HOME/money/home --run --yes") << '\n'
        << ".fi\n.RE\n.PP\n"
        << roff("Import the statement downloaded from the bank, then look at the account:") << '\n'
        << ".PP\n.RS\n.nf\n"
        << roff("kestrava-cli import-ofx ~/money/home ~/Downloads/statement.ofx --default-source Uncategorized\n"
                "kestrava-cli book ~/money/home Checking --from 2024-06-01")
        << '\n'
        << ".fi\n.RE\n"
        << ".SH SEE ALSO\n.BR kestrava (1)\n";
}

// Writes a script with three stages: the first word completes to a command name, the word after a
// value option completes to that option's values, and the rest to options or file names.
void writeBashCompletion(std::ostream& out)
{
    out << "# bash completion for kestrava-cli, made from its command table at build time.\n"
           "_kestrava_cli()\n"
           "{\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
           "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
           "        COMPREPLY=($(compgen -W \"";
    // The blank after each name also separates the last one from --help.
    for (const CommandSpec& command : commandTable())
        out << command.name << ' ';
    out << "--help --version\" -- \"$cur\"))\n"
           "        return\n"
           "    fi\n"
           "    local options=\"";
    for (const OptionSpec& o : commonOptions())
        out << "--" << o.name << ' ';
    // Word 1 is the command. One that matches no branch still gets the common options collected
    // above.
    out << "\"\n"
           "    case ${COMP_WORDS[1]} in\n";
    for (const CommandSpec& command : commandTable()) {
        out << "        " << command.name << ")\n"
            << "            options+=\"";
        for (const OptionSpec& o : command.options)
            out << "--" << o.name << ' ';
        out << "\"\n";
        if (!command.valueOptions().empty()) {
            out << "            case $prev in\n";
            for (const OptionSpec& o : command.options) {
                // An option without a value gets no branch, so the word after it completes like
                // any other.
                if (o.argument.empty())
                    continue;
                // File arguments come first, then fixed choices. A placeholder such as DATE sets
                // an empty reply, so nothing is offered instead of misleading file names.
                out << "                --" << o.name << ") ";
                if (takesFile(o))
                    out << "COMPREPLY=($(compgen -f -- \"$cur\"))";
                else if (const std::string choices = choicesOf(o.argument); !choices.empty())
                    out << "COMPREPLY=($(compgen -W \"" << choices << "\" -- \"$cur\"))";
                else
                    out << "COMPREPLY=()";
                // The return keeps the general completion at the end of the function from
                // overwriting the reply just made.
                out << "; return ;;\n";
            }
            out << "            esac\n";
        }
        out << "            ;;\n";
    }
    // Words that start with a dash complete to options, others to file names, since DB and FILE
    // are paths. With -o filenames bash treats the replies as paths, for instance adding a slash
    // after a directory.
    out << "    esac\n"
           "    if [[ $cur == -* ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
           "    else\n"
           "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
           "    fi\n"
           "}\n"
           "complete -o filenames -F _kestrava_cli kestrava-cli\n";
}

} // namespace kestrava::cli
