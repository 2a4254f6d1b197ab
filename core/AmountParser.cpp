// Amounts typed by the user: optional sign, currency symbol, grouping and decimal separators.
#include "Formats.h"

#include "AmountReading.h"

#include "LocaleFacilities.h"
#include "TextUtil.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace kestrava {

namespace {

    // Covers the no-break and narrow no-break spaces too, which some locales put between digit
    // groups or beside the symbol.
    bool isSpace(char32_t c)
    {
        return c == U' ' || c == U'\t' || c == 0xA0 || c == 0x202F;
    }

    /// A cursor over the typed text that recognises the pieces of an amount.
    class AmountScanner
    {
    public:
        AmountScanner(std::u32string text, std::vector<std::u32string> symbols, std::u32string decimal,
                      std::u32string grouping)
            : m_text(std::move(text))
            , m_symbols(std::move(symbols))
            , m_decimal(std::move(decimal))
            , m_grouping(std::move(grouping))
        {
        }

        bool atEnd() const { return m_at >= m_text.size(); }
        // Gives 0 at the end, which matches no sign, so callers need no check of their own.
        char32_t peek() const { return atEnd() ? 0 : m_text[m_at]; }
        void skipSpaces()
        {
            while (!atEnd() && isSpace(m_text[m_at]))
                ++m_at;
        }
        // All or nothing: on a mismatch the cursor stays put. An empty piece is refused, since it
        // would match everywhere without moving forward.
        bool take(std::u32string_view piece)
        {
            if (piece.empty() || std::u32string_view(m_text).substr(m_at, piece.size()) != piece)
                return false;
            m_at += piece.size();
            return true;
        }
        bool takeSymbol()
        {
            // Order matters: readAmount() lists the full symbol before its first character, or
            // "kr" would lose only its "k" and leave an "r" behind.
            for (const std::u32string& symbol : m_symbols)
                if (take(symbol))
                    return true;
            return false;
        }
        bool takeDecimal() { return take(m_decimal); }
        bool takeGrouping()
        {
            // A locale that groups with a no-break space also accepts a plain one.
            const bool spaceLike = m_grouping.size() == 1 && isSpace(m_grouping[0]);
            return take(m_grouping) || (spaceLike && take(U" "));
        }
        /// The digits of a run; with grouping, every group after the first holds three ("1,2,3" is no amount).
        std::string takeDigits(bool allowGrouping)
        {
            std::string digits;
            bool grouped = false;
            std::size_t run = 0;
            while (!atEnd()) {
                const char32_t c = m_text[m_at];
                // Only ASCII digits count, so the narrowing to char loses nothing.
                if (c >= U'0' && c <= U'9') {
                    digits += char(c);
                    ++m_at;
                    ++run;
                } else if (allowGrouping && !digits.empty()
                           && m_decimal != std::u32string_view(m_text).substr(m_at, m_decimal.size())
                           && takeGrouping()) {
                    // The first group may have any length, so it is not checked. In "1,2,3" the
                    // second comma finds a run of 1 and marks the grouping bad.
                    if (grouped && run != 3)
                        m_badGrouping = true;
                    grouped = true;
                    run = 0;
                } else {
                    break;
                }
            }
            // The last group has no separator after it, so it is checked here: "1,23" and "1,"
            // both fail.
            if (grouped && run != 3)
                m_badGrouping = true;
            return digits;
        }
        // Once set it stays set; takeDigits() still returns the digits, so the caller must ask.
        bool badGrouping() const { return m_badGrouping; }

    private:
        std::u32string m_text;
        std::vector<std::u32string> m_symbols;
        std::u32string m_decimal;
        std::u32string m_grouping;
        std::size_t m_at = 0;
        bool m_badGrouping = false;
    };

} // namespace

// Reads signs and symbol, then digits, then trailing signs and symbol, and accepts the text only
// if nothing is left over. With '$' in fixed mode, "($1,234.50)" gives negative, "1234" and "50".
std::optional<double> Formats::readAmount(std::string_view textIn) const
{
    // The fixed mode shows '.' and ',' whatever the locale, so it reads them back the same way.
    const std::string decimal = m_fixedMode ? "." : m_locale.monetaryDecimal();
    const std::string grouping = m_fixedMode ? "," : m_locale.monetaryGrouping();
    std::vector<std::u32string> symbols;
    const std::string symbol = m_locale.currencySymbol();
    if (!symbol.empty()) {
        symbols.push_back(utf8Decode(symbol));
        // formatAmount() shows only the first character of the symbol, so that short form has to
        // be readable as well.
        symbols.push_back(utf8Decode(utf8Left(symbol, 1)));
    } else {
        symbols.push_back(U"$");
    }
    // Falls back to '.' and ',' as formatRegionalNumber() does, so both directions agree when the
    // locale names no separators.
    AmountScanner scan(utf8Decode(textIn), symbols, utf8Decode(decimal.empty() ? "." : decimal),
                       utf8Decode(grouping.empty() ? "," : grouping));

    // Each flag admits its piece once but in any order, so "-$5" and "$-5" both read as minus
    // five.
    bool negative = false, signSeen = false, symbolSeen = false, parenthesis = false;
    for (;;) {
        scan.skipSpaces();
        if (!signSeen && (scan.peek() == U'-' || scan.peek() == U'+')) {
            negative = scan.peek() == U'-';
            signSeen = true;
            scan.take(std::u32string(1, scan.peek()));
        } else if (!symbolSeen && scan.takeSymbol()) {
            symbolSeen = true;
        } else if (!signSeen && !parenthesis && scan.take(U"(")) {
            // The parenthesis counts as the sign, so "(-5)" and "-(5)" are refused.
            parenthesis = negative = signSeen = true;
        } else {
            break;
        }
    }
    const std::string whole = scan.takeDigits(true);
    std::string fraction;
    if (scan.takeDecimal())
        fraction = scan.takeDigits(false);
    // One side is enough: ".5" and "5." pass, while a lone decimal separator does not.
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    for (;;) {
        scan.skipSpaces();
        if (!symbolSeen && scan.takeSymbol()) {
            symbolSeen = true;
        } else if (!signSeen && (scan.peek() == U'-' || scan.peek() == U'+')) {
            negative = scan.peek() == U'-';
            signSeen = true;
            scan.take(std::u32string(1, scan.peek()));
        } else if (parenthesis && scan.take(U")")) {
            // Cleared when closed, so a parenthesis still open at the end makes the text invalid.
            parenthesis = false;
        } else {
            break;
        }
    }
    if (!scan.atEnd() || parenthesis || scan.badGrouping())
        return std::nullopt;
    return amountFromDigits(negative, whole, fraction);
}

// Unreadable text becomes 0 and cannot be told from a typed zero; use readAmount() where that
// matters.
double Formats::parseAmount(std::string_view text) const
{
    return readAmount(text).value_or(0);
}

// An empty field means zero, but text that is no amount still yields none, so the caller can
// reject it.
std::optional<double> Formats::readAmountField(std::string_view text) const
{
    if (isBlank(text))
        return 0.0;
    return readAmount(text);
}

} // namespace kestrava
