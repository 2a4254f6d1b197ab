#pragma once

#include <cstdint>
#include <string>

namespace kestrava {

class AccountTable;
class Formats;
struct AccountRecord;
struct TransactionRecord;

struct Rgb
{
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct RowColours
{
    Rgb background;
    Rgb text;
    bool operator==(const RowColours&) const = default;
};

/// What one row of the account book shows: cell texts and colours.
class BookCells
{
public:
    static constexpr Rgb kRed { 255, 0, 0 };

    /// The text of a cell by column id; rows are re-homed to the current account beforehand.
    static std::string text(AccountTable& table, const Formats& formats, const AccountRecord& current,
                            const TransactionRecord& t, int columnId);
    /// Row colours: white while its editor is open, grey when selected, soft yellow when highlighted,
    /// alternate greens otherwise.
    static RowColours colours(int row, bool selected, bool editing, bool highlighted);
    /// Income accounts and BUDGET show no balances.
    static bool balanceShown(const AccountRecord& current);
    /// A split member seen in its owner's account adds nothing to the running balance.
    static bool countsInBalance(const AccountRecord& current, const TransactionRecord& t);
    static bool isRightAligned(int columnId);
};

} // namespace kestrava
