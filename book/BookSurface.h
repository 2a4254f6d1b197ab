#pragma once

#include "EditorFill.h"

#include <string>
#include <vector>

namespace kestrava {

/// What the account book's logic asks of its window: the rows area, the entry bar and the accounts
/// bar. The window implements it with widgets; tests implement it with a recorder that plays the
/// editor texts a user would type.
class BookSurface
{
public:
    virtual ~BookSurface() = default;

    /// The text in the editor of the column id (for the Date column: the date as typed).
    virtual std::string editorText(int columnId) = 0;
    /// The item combo remembers the text.
    virtual void rememberItem(const std::string& text) = 0;
    /// The entry bar is laid over the current cell with the editor of the column, filled, focused.
    virtual void showEditor(const EditorFill& fill) = 0;
    /// The focus goes back to the editor that is shown.
    virtual void focusEditor() = 0;
    /// The entry bar is hidden and the rows area takes the focus.
    virtual void hideEntryBar() = 0;

    /// Makes the row visible with as little scrolling as possible and redraws it (and the row
    /// that was active before).
    virtual void updateRow(int row) = 0;
    virtual void redrawRow(int row) = 0;
    /// Redraws the visible rows from the row down.
    virtual void redrawFrom(int row) = 0;
    virtual void repaint() = 0;
    /// A row appeared at the index / is about to go away.
    virtual void rowInserted(int row) = 0;
    virtual void rowDeleted(int row) = 0;
    /// The row count changed as a whole: scroll range and page size are computed again.
    virtual void rowsReset() = 0;
    virtual int markedCount() const = 0;
    virtual void clearMarks() = 0;

    /// The combos of the entry bar get new lists.
    virtual void fillAccountList(const std::vector<std::string>& names) = 0;
    virtual void fillSubCategoryList(const std::vector<std::string>& names) = 0;

    /// The accounts bar: select the current account, rebuild the tree, refresh one account.
    virtual void selectInAccountsBar() { }
    virtual void rebuildAccountsBar() { }
    virtual void refreshAccountInBar(int accountNo) { (void)accountNo; }
};

} // namespace kestrava
