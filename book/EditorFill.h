#pragma once

#include <string>

namespace kestrava {

/// What the editor placed over the current cell starts with.
struct EditorFill
{
    int row = -1;
    int column = 0; ///< visible index
    int columnId = 0;
    std::string text; ///< cell text (for the Account column: the list entry to select)
    int dateValue = 0; ///< for the Date column
};

} // namespace kestrava
