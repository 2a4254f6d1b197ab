#pragma once

#include "DateValue.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kestrava {

class Clock;
class LocaleFacilities;
class UserInterface;

/// Which time of day a parsed date carries.
enum class TimeOfDay
{
    KeepTime = 0, ///< the current time of day
    StartOfDay = 1, ///< 00:00:00
    EndOfDay = 2, ///< 23:59:59
};

/// What a clipped amount cell shows: the text, or asterisks when it does not fit, and whether it is red.
struct ClippedAmount
{
    std::string text;
    bool red = false;
};

/// Dates and amounts as the user reads and types them. Two display modes exist per database: the fixed mode
/// ("dd-MMM-yy", '.' decimals and ',' groups) and the regional mode (the user's locale).
class Formats
{
public:
    Formats(UserInterface& ui, const LocaleFacilities& locale, const Clock& clock);

    /// The account-file header's date-and-number mode byte: '1' selects the fixed mode.
    static bool isFixedModeByte(char modeByte) { return modeByte == '1'; }
    void setFixedMode(bool fixed) { m_fixedMode = fixed; }
    bool fixedMode() const { return m_fixedMode; }
    /// User settings: group digits with commas, show cents.
    void setUseCommas(bool on) { m_useCommas = on; }
    bool useCommas() const { return m_useCommas; }
    void setUseDecimals(bool on) { m_useDecimals = on; }
    bool useDecimals() const { return m_useDecimals; }

    // Dates ----------------------------------------------------------------------------------------------

    /// The general parser. An empty pattern means the regional short date (fixed mode: "dd-MMM-yy").
    /// Returns 0 after telling the user when the text is not a date the program can hold.
    DateValue parseDate(std::string_view text, std::string_view pattern, TimeOfDay mode) const;
    /// A date typed by the user in the current display mode.
    DateValue parseUserDate(std::string_view text, TimeOfDay mode) const;
    /// A date typed in the current display mode, read without a message: nothing when it is not one the
    /// files can hold. For editors that check their text as it is typed.
    std::optional<DateValue> readUserDate(std::string_view text, TimeOfDay mode) const;
    /// A "dd/MM/yy" text built by the program; a three-digit year counted from 1900 is accepted.
    DateValue parseDmyDate(std::string_view text, TimeOfDay mode) const;
    /// 00:00:00 on the first day of the month n months before base's month (base 0 = now).
    DateValue monthStart(DateValue base, int n) const;

    /// Nine spaces for 0; "dd-MMM-yy" in fixed mode, the regional short date otherwise.
    std::string formatDate(DateValue value) const;
    /// The current date.
    std::string formatDate() const;
    /// The value in the d/M/y picture syntax of the locale (empty pattern: the regional short date),
    /// at most 18 characters.
    std::string formatDateWithPattern(DateValue value, std::string_view pattern) const;
    /// Where the caret goes to edit the day of a formatted date.
    int dayPosition() const;
    /// The local wall-clock time, as a value read as GMT.
    DateValue localNow() const;
    static int yearOf(DateValue value);

    // Amounts --------------------------------------------------------------------------------------------

    std::string formatAmount(double value, bool withDecimals, bool withSymbol, bool redWhenNegative) const;
    std::string amountWithSymbolRed(double value) const { return formatAmount(value, true, true, true); }
    std::string amountNoSymbolRed(double value) const { return formatAmount(value, true, false, true); }
    /// The number alone, with decimals: what grid cells and exports show.
    std::string plainAmount(double value) const { return formatAmount(value, true, false, false); }
    /// Whether an amount cell is painted red: its value is below -0.005.
    static bool isRedAmount(double value) { return value < -0.005; }
    /// What a cell draws for an amount text that is textWidth wide in a space widthAvailable wide.
    ClippedAmount clipAmount(const std::string& text, int textWidth, int widthAvailable, bool redFlag) const;
    /// The amount a user typed, in the display mode's separators, within the currency range; nothing when
    /// the text is not such an amount (empty, a letter in it, nan, an exponent, too large).
    std::optional<double> readAmount(std::string_view text) const;
    /// A debit or credit field: blank is 0, anything else must read as an amount.
    std::optional<double> readAmountField(std::string_view text) const;
    /// The amount a text shows, 0 when it shows none: for drawing and searching, never for storing.
    double parseAmount(std::string_view text) const;
    static double roundToCents(double value);

    // Range labels ---------------------------------------------------------------------------------------

    std::string fromLabel(const DateRange& range) const;
    std::string toLabel(const DateRange& range) const;

private:
    std::array<std::u32string, 12> monthAbbreviations() const;
    DateValue readDate(std::string_view text, std::string_view pattern, TimeOfDay mode, bool tell) const;
    void showInvalidDate(bool longHelp, const std::string& pattern) const;
    std::string formatFixedNumber(double value, bool decimals) const;
    std::string formatRegionalNumber(double value, bool decimals) const;

    UserInterface& m_ui;
    const LocaleFacilities& m_locale;
    const Clock& m_clock;
    bool m_fixedMode = true;
    bool m_useCommas = true;
    bool m_useDecimals = true;
};

} // namespace kestrava
