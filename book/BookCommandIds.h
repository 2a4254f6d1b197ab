#pragma once

namespace kestrava {

/// Command numbers of the account book's menus, right-click menu and keys. They match the main
/// window's numbering so that a routed command reaches the same handler.
namespace bookcmd {
    constexpr int Add = 32769;
    constexpr int Delete = 32783;
    constexpr int Move = 32839;
    constexpr int ModifySelected = 32866;
    constexpr int Split = 32793;
    constexpr int Reconcile = 32786;
    constexpr int UnReconcile = 32787;
    constexpr int HighLight = 32861;
    constexpr int Find = 32784;
    constexpr int FindNext = 32785;
    constexpr int SortDate = 32795;
    constexpr int SortItem = 32816;
    constexpr int SortAccount = 32811;
    constexpr int SortSubCategory = 32858;
    constexpr int SortCheckNumber = 32813;
    constexpr int SortDebit = 32796;
    constexpr int SortCredit = 32797;
    constexpr int SortReconciled = 32815;
    constexpr int SortFlag = 32848;
    constexpr int DescendingSort = 32798;
    constexpr int NextAccount = 32788;
    constexpr int PreviousAccount = 32789;
    constexpr int GotoAccount = 32790;
    constexpr int OtherAccount = 32850;
    constexpr int DateRange = 32792;
    constexpr int Undo = 57643;
    constexpr int Copy = 57634;
    constexpr int Paste = 57637;
    constexpr int SelectAll = 32864;
    constexpr int FlagField = 32847;
} // namespace bookcmd

} // namespace kestrava
