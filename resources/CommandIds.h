/*
 * Names the integers that identify commands, as compile-time constants that can serve as case
 * labels and in constant tables such as the prompt table. The constants are grouped by menu, not
 * by value, so neither a number's size nor its neighbours tell which menu it belongs to. Apart
 * from Font and GraphFont, which are equal on purpose, each number is used once, and a new command
 * needs a free one.
 */
#pragma once

namespace kestrava {

/// Command numbers of the menus and the toolbar. Views answer the commands of their own menus by
/// these numbers; the main window routes every command to the active view first.
namespace cmd {
    // File
    constexpr int FileNew = 57600;
    constexpr int FileOpen = 57601;
    constexpr int FileClose = 57602;
    constexpr int FilePrint = 57607;
    constexpr int FilePrintPreview = 57609;
    constexpr int FilePrintSetup = 57606;
    // With four recent files the numbers 57616 to 57619 are taken, so none of them may be given to
    // another command.
    constexpr int FileMru1 = 57616; // the four recent files follow
    constexpr int AppExit = 57665;
    constexpr int Statistics = 32812;
    constexpr int Backup = 32808;
    constexpr int Optimize = 32799;
    constexpr int Purge = 32806;
    constexpr int Merge = 32807;
    constexpr int ImportStatement = 32852;
    constexpr int ImportQif = 32835;
    constexpr int ImportCsvStatement = 32900;
    constexpr int Export = 32834;
    constexpr int Search = 32836;
    // Setup
    constexpr int NewAccountWizard = 32851;
    constexpr int Accounts = 32778;
    constexpr int ScheduledTransactions = 32779;
    constexpr int Budget = 32781;
    constexpr int Options = 32805;
    // View
    constexpr int ViewToolbar = 59392;
    constexpr int ViewStatusBar = 59393;
    // Equal to GraphFont below. Code that sees only the number cannot tell the two apart, and a
    // switch with a case for both does not compile.
    constexpr int Font = 32770;
    constexpr int FlagField = 32847;
    constexpr int AccountList = 32853;
    // Window
    constexpr int WindowAccountBook = 32774;
    constexpr int WindowNetWorth = 32776;
    constexpr int WindowAccountSummaries = 32782;
    constexpr int WindowGraphs = 32809;
    constexpr int WindowSearchResults = 32837;
    constexpr int Calculator = 32780;
    constexpr int WindowCascade = 57650;
    constexpr int WindowTile = 57651;
    constexpr int WindowArrange = 57649;
    // Help
    constexpr int HelpContents = 57670;
    constexpr int About = 57664;
    // Edit
    constexpr int EditUndo = 57643;
    constexpr int EditCopy = 57634;
    constexpr int EditPaste = 57637;
    constexpr int SelectAll = 32864;
    // Transaction
    constexpr int Add = 32769;
    constexpr int Delete = 32783;
    constexpr int Move = 32839;
    constexpr int ModifySelected = 32866;
    constexpr int ModifySelectedSearch = 32867;
    constexpr int Split = 32793;
    constexpr int Reconcile = 32786;
    constexpr int UnReconcile = 32787;
    constexpr int HighLight = 32861;
    constexpr int Find = 32784;
    constexpr int FindNext = 32785;
    constexpr int SortDate = 32795;
    constexpr int SortItem = 32816;
    constexpr int SortAccountFrom = 32838;
    constexpr int SortAccount = 32811;
    constexpr int SortSubCategory = 32858;
    constexpr int SortCheckNumber = 32813;
    constexpr int SortDebit = 32796;
    constexpr int SortCredit = 32797;
    constexpr int SortReconciled = 32815;
    constexpr int SortFlag = 32848;
    constexpr int DescendingSort = 32798;
    constexpr int OpenOriginal = 32842;
    constexpr int HideFromSearch = 32846;
    // Account
    constexpr int NextAccount = 32788;
    constexpr int PreviousAccount = 32789;
    constexpr int GotoAccount = 32790;
    constexpr int DateRange = 32792;
    constexpr int OtherAccount = 32850;
    // The summaries' sort numbers come in two runs, 32800 to 32802 and 32817 to 32819. A single
    // range test over them would also catch Options, Purge and others in between.
    constexpr int SumSortName = 32800;
    constexpr int SumSortType = 32801;
    constexpr int SumSortBudget = 32802;
    constexpr int SumSortCredit = 32817;
    constexpr int SumSortDebit = 32818;
    constexpr int SumSortBalance = 32819;
    constexpr int SumDescending = 32820;
    // The six Show numbers run from 32821 to 32826 without a gap, but not in the order listed
    // here, so the offset from ShowAsset is not the position in this list.
    constexpr int ShowAsset = 32821;
    constexpr int ShowBank = 32825;
    constexpr int ShowChecking = 32826;
    constexpr int ShowExpense = 32822;
    constexpr int ShowIncome = 32823;
    constexpr int ShowCreditCard = 32824;
    constexpr int ColumnType = 32830;
    constexpr int ColumnStartBalance = 32828;
    constexpr int ColumnBudget = 32829;
    // Lies outside the run 32828 to 32833 of the other column commands, so a range test on those
    // misses it.
    constexpr int ColumnTotalBudgeted = 32869;
    constexpr int ColumnCredit = 32831;
    constexpr int ColumnDebit = 32832;
    constexpr int ColumnBalance = 32833;
    constexpr int ModifyAccountBudget = 32844;
    constexpr int SumGotoAccount = 32845; // the account summaries' right-click menu
    // A number of its own beside ColumnTotalBudgeted (32869), so code that handles one does not
    // thereby handle the other.
    constexpr int ColumnTotalBudgetPopup = 32878; // "Total Budget" in that menu
    // The graphs window's "Graph &Font..." shares the Font number; its view answers it.
    constexpr int GraphFont = 32770;
    // Posted by the statement hand-off
    constexpr int ImportPendingStatement = 1405;
} // namespace cmd

} // namespace kestrava
