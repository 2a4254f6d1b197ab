/*
 * Holds the commands' help texts in one constant table and cuts the status-bar prompt or the tool
 * tip out of an entry on request. Both public lookups go through commandPromptEntry() and split
 * its text at the first line break. The results are views into string literals, so they stay valid
 * for the whole run and nothing is copied. A command without an entry yields an empty text from
 * either lookup.
 */
#pragma once

#include "CommandIds.h"

#include <string_view>

namespace kestrava {

// One row of the table. The text is either the prompt alone or the prompt, a line break and the
// tip.
struct CommandPromptEntry
{
    int id;
    std::string_view text;
};

/// The string table of the commands: the status-bar prompt, and after a line break the short tip
/// of a toolbar button where it has its own. Menus, the toolbar and the account book's own menus
/// all read their prompts here.
inline constexpr CommandPromptEntry kCommandPrompts[] = {
    { cmd::FileNew, "Create a new Kestrava database" },
    { cmd::FileOpen, "Open an existing database" },
    { cmd::FileClose, "Close the database" },
    { cmd::FilePrint, "Print the active view\nPrint" },
    { cmd::FilePrintPreview, "Display full pages" },
    { cmd::FilePrintSetup, "Change the printer and printing options" },
    { cmd::AppExit, "Quit the application" },
    { cmd::Purge, "Purges transactions from past years into history files" },
    { cmd::Merge, "Merge transactions from history files back into active database" },
    { cmd::Export, "Export an account or transactions" },
    { cmd::NewAccountWizard, "Starts the New Account Wizard" },
    { cmd::Accounts, "Setup and View Accounts and Catagories of expense" },
    { cmd::ScheduledTransactions, "Setup or View Scheduled Transactions" },
    { cmd::Budget, "Setup or View Budget information" },
    { cmd::Options, "Setup options for Kestrava" },
    { cmd::Font, "Select the Font to be used for the views" },
    { cmd::WindowAccountBook, "Account Book" },
    { cmd::WindowAccountSummaries, "Account Summaries" },
    { cmd::WindowNetWorth, "Select the Net Worth Summary window\nNetWorth Window" },
    { cmd::WindowGraphs, "Select the Graph window\nGraphs Window" },
    { cmd::WindowSearchResults, "Search Results" },
    { cmd::Calculator, "Calculator" },
    { cmd::HelpContents, "List Help topics" },
    { cmd::About, "Display program information, version number and copyright" },
    // The account book's commands.
    { cmd::Add, "Add a new Transactions, press <ESC> to exit add mode\nAdd" },
    { cmd::Delete, "Delete Selected Transaction\nDelete" },
    { cmd::Move, "Move selected transaction to another account\nMove" },
    { cmd::Split, "Splits Current transaction" },
    { cmd::Reconcile, "Reconcile current Transaction\nReconcile" },
    { cmd::UnReconcile, "UnReconcile the current transaction\nUnreconcile" },
    { cmd::Find, "Search for Transaction\nFind" },
    { cmd::FindNext, "Find Next transaction containing search string\nFind Next" },
    { cmd::NextAccount, "Move to next account\nNext account" },
    { cmd::PreviousAccount, "Move to previous account\nPrevious account" },
    { cmd::GotoAccount, "Display a specific account\nGoto account" },
    { cmd::DateRange, "Change the date range displayed\nDate Range" },
    { cmd::OtherAccount, "Switch to the associated account" },
    { cmd::FlagField, "Toggles the display of the optional Flag Column" },
    { cmd::DescendingSort, "Either ascending or descending sort" },
    { cmd::SortDate, "Sort Transactions by date" },
    { cmd::SortItem, "Sort alphabetically by item description" },
    { cmd::SortAccount, "Sort transactions Alphabetically by source account" },
    { cmd::SortCheckNumber, "Sort transactions according to check number" },
    { cmd::SortDebit, "Sort Transactions according to Debit amount" },
    { cmd::SortCredit, "Sort Transactioins according to Credit amount" },
    { cmd::SortReconciled, "Sort by reconciled flag" },
    { cmd::SortFlag, "Sort by value of flag field" },
};

// Gives the whole, uncut text of a command. The table is searched from the top and the first match
// wins, so a second row with the same number would never be seen. GraphFont finds the row of Font,
// because their numbers are equal.
inline std::string_view commandPromptEntry(int id)
{
    for (const CommandPromptEntry& entry : kCommandPrompts) {
        if (entry.id == id)
            return entry.text;
    }
    // Reached for commands without a row, such as cmd::Search; callers can cut the empty view
    // without a test of their own.
    return {};
}

/// The status-bar prompt of a command (empty when it has none).
inline std::string_view commandPrompt(int id)
{
    const std::string_view entry = commandPromptEntry(id);
    // Without a line break find() gives npos, and substr(0, npos) is the whole text. "Print the
    // active view\nPrint" gives "Print the active view".
    return entry.substr(0, entry.find('\n'));
}

/// The tool tip of a command: the text after the line break, else the prompt itself.
inline std::string_view commandTip(int id)
{
    const std::string_view entry = commandPromptEntry(id);
    const auto cut = entry.find('\n');
    // The + 1 skips the line break itself: "Print the active view\nPrint" gives "Print", while
    // "Calculator" has no break and is returned whole.
    return cut == std::string_view::npos ? entry : entry.substr(cut + 1);
}

} // namespace kestrava
