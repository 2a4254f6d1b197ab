#pragma once

#include <string>

namespace kestrava {

/// One column of a tabular view; a derived view fills an array of them in display order. The account
/// book, the account summaries and the search results all describe their columns with it.
struct ColumnSpec
{
    enum Align
    {
        alignLeft = 0,
        alignRight = 2,
        alignCenter = 6,
    };

    int id = 0; ///< the derived view's own column identifier
    int width = 0; ///< screen width in average character widths (print width while printing)
    int max_chars = 0; ///< print width in characters; the account book's input limit too
    int x = 0; ///< left edge, computed
    int align = alignLeft;
    std::string title;
};

} // namespace kestrava
