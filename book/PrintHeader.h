#pragma once

#include "core/DateValue.h"

#include <string>
#include <vector>

namespace kestrava {

class AccountTable;
class Formats;
struct AccountRecord;

/// The account header block printed on page 1 of the account book, as texts and the character
/// columns at which they end (counted from the left offset of an 81-character block).
struct PrintHeader
{
    struct Figure
    {
        std::string label;
        std::string value;
        bool red = false;
        int labelEnd = 0; ///< character column where the label ends
        int valueEnd = 0; ///< character column where the value ends (right-aligned)
        int line = 0; ///< 0 or 1
    };

    static constexpr int kBlockChars = 81;

    bool noAccount = true;
    std::string name; ///< centred; "NO ACCOUNT SELECTED" without an account
    std::string fromText; ///< right-aligned, ending at character column 9
    std::string toText; ///< right-aligned, ending at character column 77
    std::string typeLine; ///< "(Checking Account)" or "(Special account)"
    std::vector<Figure> figures;

    static PrintHeader build(const Formats& formats, const DateRange& range, const AccountRecord* account);
};

} // namespace kestrava
