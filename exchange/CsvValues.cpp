/*
 * Reads the dates and amounts of bank statements into checked values and writes them back as text;
 * text that does not fit comes back as nullopt. A date is trimmed, cut into at most three tokens,
 * assigned to year, month and day by the given order or by a month name, and put through one
 * common calendar check. An amount first loses its currency marks and sign, then its whole digits
 * and fraction are read apart into an integer of millionths. The functions share no state, and the
 * string views they pass along point into the caller's text.
 */
#include "CsvValues.h"

#include "core/AmountReading.h"
#include "core/DateCalendar.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <vector>

namespace kestrava {

namespace {

    // checked() holds each date to these two years, so a two-digit year reads only as 70 to 99 or
    // 00 to 37; 45 becomes 2045 and is refused.
    constexpr int kFirstYear = 1970;
    constexpr int kLastYear = 2037; // the last year a stored date can hold

    bool isDigit(char c)
    {
        return c >= '0' && c <= '9';
    }
    // The cast keeps a byte above 0x7F from reaching isalpha as a negative number, which the C
    // library leaves undefined; lower() needs it for the same reason.
    bool isAlpha(char c)
    {
        return std::isalpha(static_cast<unsigned char>(c)) != 0;
    }
    char lower(char c)
    {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }

    /// Month names and abbreviations of the languages banks export in, by their first letters.
    int monthFromName(std::string_view name)
    {
        struct Name
        {
            const char* prefix;
            int month;
        };
        static constexpr std::array<Name, 22> kNames { {
            { "jan", 1 },  { "ene", 1 },  { "feb", 2 },  { "fev", 2 },  { "mar", 3 }, { "mrt", 3 },
            { "apr", 4 },  { "avr", 4 },  { "abr", 4 },  { "may", 5 },  { "mai", 5 }, { "mei", 5 },
            { "jun", 6 },  { "jul", 7 },  { "aug", 8 },  { "ago", 8 },  { "sep", 9 }, { "set", 9 },
            { "oct", 10 }, { "okt", 10 }, { "nov", 11 }, { "dec", 12 },
        } };
        // Three letters decide, so "Dec" and "DECEMBER" both give 12; 0 stands for an unknown
        // month, which checked() then refuses.
        if (name.size() < 3)
            return 0;
        std::string key;
        for (std::size_t i = 0; i < 3; ++i)
            key += lower(name[i]);
        if (key == "dez" || key == "dic")
            return 12;
        if (key == "out")
            return 10;
        for (const Name& n : kNames)
            if (key == n.prefix)
                return n.month;
        return 0;
    }

    struct DateToken
    {
        std::string_view text;
        bool name = false;
    };

    /// The first three numbers or names of the text; false when more than a time follows them.
    bool dateTokens(std::string_view text, std::vector<DateToken>& tokens)
    {
        // A token is a run of one kind of character and ends where letters meet digits, so
        // "12Dec2019" splits like "12-Dec-2019". Separators are skipped in whatever number they
        // come; another character before the third token refuses the text.
        std::size_t i = 0;
        while (i < text.size() && tokens.size() < 3) {
            const char c = text[i];
            if (isDigit(c) || isAlpha(c)) {
                const bool name = isAlpha(c);
                std::size_t end = i;
                while (end < text.size() && (name ? isAlpha(text[end]) : isDigit(text[end])))
                    ++end;
                tokens.push_back({ text.substr(i, end - i), name });
                i = end;
            } else if (c == '.' || c == '/' || c == '-' || c == ' ' || c == ',') {
                ++i;
            } else {
                return false;
            }
        }
        // After the third token a blank or a T must set off whatever follows: "2019-12-12T10:30"
        // passes, "12/12/2019x" does not. Nothing behind that first character is looked at.
        const std::string_view rest = text.substr(i);
        return rest.empty() || rest[0] == ' ' || rest[0] == 'T' || tokens.size() == 1;
    }

    // Four digits at most keep the sum far from overflow. The digit check matters for
    // compactDate(), whose pieces are cut from text that can still hold a separator.
    std::optional<int> number(std::string_view digits)
    {
        if (digits.empty() || digits.size() > 4)
            return std::nullopt;
        int value = 0;
        for (const char c : digits) {
            if (!isDigit(c))
                return std::nullopt;
            value = value * 10 + (c - '0');
        }
        return value;
    }

    std::optional<int> year(std::string_view digits)
    {
        if (digits.size() != 2 && digits.size() != 4)
            return std::nullopt;
        std::optional<int> value = number(digits);
        if (value && digits.size() == 2)
            *value += *value <= 69 ? 2000 : 1900;
        return value;
    }

    // Each date read here passes this check. The tests run from left to right, so daysInMonth() is
    // asked only about a month from 1 to 12.
    std::optional<CsvDate> checked(std::optional<int> y, std::optional<int> m, std::optional<int> d)
    {
        if (!y || !m || !d || *y < kFirstYear || *y > kLastYear || *m < 1 || *m > 12 || *d < 1
            || *d > calendar::daysInMonth(*y, *m))
            return std::nullopt;
        return CsvDate { *y, *m, *d };
    }

    // Cuts at fixed places by the order: "12032019" is 12 March 2019 as DayMonthYear and 3
    // December 2019 as MonthDayYear. As YearMonthDay its year would be 1203, and it is refused.
    std::optional<CsvDate> compactDate(std::string_view t, CsvDateOrder order)
    {
        if (t.size() != 8)
            return std::nullopt;
        switch (order) {
        case CsvDateOrder::YearMonthDay:
            return checked(number(t.substr(0, 4)), number(t.substr(4, 2)), number(t.substr(6, 2)));
        case CsvDateOrder::DayMonthYear:
            return checked(number(t.substr(4, 4)), number(t.substr(2, 2)), number(t.substr(0, 2)));
        case CsvDateOrder::MonthDayYear:
            return checked(number(t.substr(4, 4)), number(t.substr(0, 2)), number(t.substr(2, 2)));
        }
        return std::nullopt;
    }

    // Needs three tokens, which readCsvDate() has checked. The place of the name and the length of
    // the first number settle the order, so the order in the mapping plays no part: "12-Dec-19" is
    // 12 December 2019.
    std::optional<CsvDate> namedMonthDate(const std::vector<DateToken>& t)
    {
        if (t[0].name && !t[1].name && !t[2].name) // Dec 12, 2019
            return checked(year(t[2].text), monthFromName(t[0].text), number(t[1].text));
        if (!t[1].name || t[0].name || t[2].name)
            return std::nullopt;
        const int month = monthFromName(t[1].text);
        if (t[0].text.size() == 4) // 2019-Dec-12
            return checked(year(t[0].text), month, number(t[2].text));
        if (t[0].text.size() > 2)
            return std::nullopt;
        return checked(year(t[2].text), month, number(t[0].text));
    }

} // namespace

std::string CsvDate::compact() const
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", year, month, day);
    return buffer;
}

std::string_view trimCsvText(std::string_view text)
{
    // Text of blanks alone has no character to keep, and leaving early keeps npos out of the
    // length sum below.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<CsvDate> readCsvDate(std::string_view text, CsvDateOrder order)
{
    text = trimCsvText(text);
    std::vector<DateToken> t;
    if (!dateTokens(text, t))
        return std::nullopt;
    if (t.size() == 1)
        return t[0].name ? std::nullopt : compactDate(text, order);
    if (t.size() != 3)
        return std::nullopt;
    if (t[0].name || t[1].name || t[2].name)
        return namedMonthDate(t);
    for (const DateToken& token : t)
        if (token.text.size() > 4)
            return std::nullopt;
    // The lengths guard against a wrong order: "2019-03-07" read as DayMonthYear fails on its
    // four-digit first part. YearMonthDay asks for a four-digit year, so "19-03-07" does not read
    // in that order.
    switch (order) {
    case CsvDateOrder::DayMonthYear:
        if (t[0].text.size() > 2 || t[1].text.size() > 2)
            return std::nullopt;
        return checked(year(t[2].text), number(t[1].text), number(t[0].text));
    case CsvDateOrder::MonthDayYear:
        if (t[0].text.size() > 2 || t[1].text.size() > 2)
            return std::nullopt;
        return checked(year(t[2].text), number(t[0].text), number(t[1].text));
    case CsvDateOrder::YearMonthDay:
        if (t[0].text.size() != 4 || t[1].text.size() > 2 || t[2].text.size() > 2)
            return std::nullopt;
        return checked(year(t[0].text), number(t[1].text), number(t[2].text));
    }
    return std::nullopt;
}

std::optional<CsvDateOrder> csvDateOrderFromFormat(std::string_view format)
{
    // Runs of a letter shrink to one and other characters drop out: "DD.MM.YYYY" and "D MMM YYYY"
    // both become "dmy". A letter that comes back later makes a longer key, which names no order.
    std::string letters;
    for (const char c : format) {
        const char l = lower(c);
        if ((l == 'd' || l == 'm' || l == 'y') && (letters.empty() || letters.back() != l))
            letters += l;
    }
    if (letters == "dmy")
        return CsvDateOrder::DayMonthYear;
    if (letters == "mdy")
        return CsvDateOrder::MonthDayYear;
    if (letters == "ymd")
        return CsvDateOrder::YearMonthDay;
    return std::nullopt;
}

std::string csvDateOrderName(CsvDateOrder order)
{
    // Each of these names gives the same order again through csvDateOrderFromFormat(), so a stored
    // name can be read back.
    switch (order) {
    case CsvDateOrder::DayMonthYear:
        return "DD/MM/YYYY";
    case CsvDateOrder::MonthDayYear:
        return "MM/DD/YYYY";
    case CsvDateOrder::YearMonthDay:
        return "YYYY-MM-DD";
    }
    return {};
}

namespace {

    /// Blanks, currency symbols and codes at the ends of an amount. A code stands apart from the number
    /// ("1234,37 EUR"): letters touching the digits ("12.5O") are no decoration, and the amount is refused.
    std::string_view stripDecoration(std::string_view t)
    {
        const auto symbol = [](char c) { return c == '$' || static_cast<unsigned char>(c) >= 0x80; };
        // One mark can hide another, so the passes go on until nothing more comes off: "US$ 12.50"
        // loses "US", then "$", then the blank. A pass can only shorten the view, so the loop
        // ends.
        for (std::string_view before; before != t;) {
            before = t;
            t = trimCsvText(t);
            while (!t.empty() && symbol(t.front()))
                t.remove_prefix(1);
            while (!t.empty() && symbol(t.back()))
                t.remove_suffix(1);
            std::size_t lead = 0;
            while (lead < t.size() && isAlpha(t[lead]))
                ++lead;
            if (lead > 0 && lead < t.size() && (t[lead] == ' ' || symbol(t[lead])))
                t.remove_prefix(lead);
            std::size_t trail = 0;
            while (trail < t.size() && isAlpha(t[t.size() - 1 - trail]))
                ++trail;
            if (trail > 0 && trail < t.size() && (t[t.size() - 1 - trail] == ' ' || symbol(t[t.size() - 1 - trail])))
                t.remove_suffix(trail);
        }
        return t;
    }

    // Sets length to the bytes the mark takes up, since two of the marks are longer than one byte
    // and the caller must step over them whole.
    bool isGroupMark(std::string_view t, std::size_t i, char decimalMark, std::size_t& length)
    {
        length = 1;
        const char c = t[i];
        if (c == '\'' || c == ' ' || (c == (decimalMark == '.' ? ',' : '.')))
            return true;
        if (t.substr(i).starts_with("\xC2\xA0")) {
            length = 2;
            return true;
        }
        if (t.substr(i).starts_with("\xE2\x80\xAF")) {
            length = 3;
            return true;
        }
        return false;
    }

    /// The whole digits with their grouping checked: groups of three after the first.
    std::optional<std::string> wholeDigits(std::string_view t, char decimalMark)
    {
        std::string digits;
        // Counts the digits between marks: "1,234,567" gives 1, 3, 3 and passes; "12,50" gives 2,
        // 2 and is refused, which catches a decimal comma read with '.' as the mark. "1,234" still
        // reads as 1234 then.
        std::vector<std::size_t> groups { 0 };
        bool grouped = false;
        for (std::size_t i = 0; i < t.size();) {
            std::size_t length = 1;
            if (isDigit(t[i])) {
                digits += t[i];
                ++groups.back();
            } else if (isGroupMark(t, i, decimalMark, length)) {
                grouped = true;
                groups.push_back(0);
            } else {
                return std::nullopt;
            }
            i += length;
        }
        if (grouped) {
            if (groups.front() == 0 || groups.front() > 3)
                return std::nullopt;
            for (std::size_t g = 1; g < groups.size(); ++g)
                if (groups[g] != 3)
                    return std::nullopt;
        }
        return digits;
    }

} // namespace

std::optional<CsvMicros> readCsvAmount(std::string_view text, char decimalMark)
{
    std::string_view t = stripDecoration(text);
    bool negative = false;
    bool signSeen = false;
    // One sign or one pair of parentheses is taken, and decoration is stripped again behind it, so
    // "-$12.50" and "(12.50 EUR)" are both negative. A second sign stays in the text and is
    // refused as no digit.
    for (bool changed = true; changed && !t.empty();) {
        changed = false;
        if (t.front() == '(' && t.back() == ')' && !signSeen) {
            negative = !negative;
            signSeen = true;
            t = stripDecoration(t.substr(1, t.size() - 2));
            changed = true;
        } else if ((t.front() == '-' || t.front() == '+' || t.back() == '-' || t.back() == '+') && !signSeen) {
            const bool front = t.front() == '-' || t.front() == '+';
            negative = (front ? t.front() : t.back()) == '-';
            signSeen = true;
            t = stripDecoration(front ? t.substr(1) : t.substr(0, t.size() - 1));
            changed = true;
        }
    }
    if (t.empty())
        return std::nullopt;
    const std::size_t mark = t.find(decimalMark);
    if (mark != std::string_view::npos && t.find(decimalMark, mark + 1) != std::string_view::npos)
        return std::nullopt;
    const std::string_view fraction = mark == std::string_view::npos ? std::string_view {} : t.substr(mark + 1);
    const std::optional<std::string> whole = wholeDigits(t.substr(0, mark), decimalMark);
    // Either side of the mark may be empty, but not both: ".50" and "12." read, "." does not.
    if (!whole || fraction.size() > 6 || (whole->empty() && fraction.empty()))
        return std::nullopt;
    CsvMicros value = 0;
    // Leading zeros do not count towards the twelve digits. Twelve whole digits and six decimals
    // make at most eighteen, which fit in 64 bits, so the sums below cannot overflow.
    std::size_t significant = 0;
    for (const char c : *whole) {
        if (significant > 0 || c != '0')
            ++significant;
        if (significant > 12)
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // Pads the fraction to six places, so the value comes out in millionths: "12.5" goes from 12
    // to 12500000. A group mark in the fraction is refused here.
    for (std::size_t i = 0; i < 6; ++i) {
        const char c = i < fraction.size() ? fraction[i] : '0';
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // The program keeps amounts to a ten-thousandth and within its currency range: a finer or larger
    // amount is refused rather than stored rounded.
    if (value % 100 != 0 || !isHoldableAmount(double(value) / 1e6))
        return std::nullopt;
    return negative ? -value : value;
}

std::string csvAmountText(CsvMicros value)
{
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose positive
    // counterpart does not fit the signed type.
    const unsigned long long magnitude
        = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    // Zeros in front restore places the number form drops, then zeros at the end go until two
    // decimals are left: -12500000 gives "500000", then "50", and so "-12.50".
    std::string fraction = std::to_string(magnitude % 1000000ULL);
    fraction.insert(0, 6 - fraction.size(), '0');
    while (fraction.size() > 2 && fraction.back() == '0')
        fraction.pop_back();
    return (negative ? "-" : "") + std::to_string(magnitude / 1000000ULL) + '.' + fraction;
}

} // namespace kestrava
