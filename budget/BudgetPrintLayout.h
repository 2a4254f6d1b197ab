#pragma once

#include "BudgetSetup.h"

#include <string>
#include <vector>

namespace kestrava {

class Formats;

/// One thing drawn on a printed budget page, in twips from the printable area's top-left corner.
struct BudgetPrintItem
{
    enum class Kind
    {
        Text,
        Line
    };
    enum class Align
    {
        Left,
        Right,
        Center
    };

    Kind kind = Kind::Text;
    int x = 0; ///< the anchor the alignment refers to; a line's start
    int y = 0; ///< the text's top; a line's height on the page
    int x2 = 0; ///< a line's end
    Align align = Align::Left;
    int height = 200; ///< character height in twips
    bool bold = false;
    bool red = false;
    std::string text;
};

using BudgetPrintPage = std::vector<BudgetPrintItem>;

/// What the budget printout needs besides the rows: the page, the font's line pitch and the texts
/// of the header and footer.
struct BudgetPrintSetup
{
    int width = 0; ///< printable width in twips
    int height = 0; ///< printable height in twips
    int rowPitch = 240; ///< line height of the 200-twip row font, measured on the printer
    std::string today;
    std::string databasePath;
};

/// Lays the budget out on pages: the header on every page, one line per listed account, a page
/// break when the next row would come within 700 twips of the bottom, and the totals with the
/// database path when the list has two rows or more. The printer only draws the items.
class BudgetPrintLayout
{
public:
    static constexpr int kTableWidth = 9500;
    static constexpr int kFirstRowTop = 1750;
    static constexpr int kBottomReserve = 700;

    static std::vector<BudgetPrintPage> layout(const std::vector<AccountRecord*>& rows, const BudgetTotals& totals,
                                               const BudgetPrintSetup& setup, const Formats& formats);
};

} // namespace kestrava
