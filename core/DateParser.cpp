// The date parser of Formats: every date typed by the user or read from an import file comes through here.
#include "Formats.h"

#include "Clock.h"
#include "DateCalendar.h"
#include "LocaleFacilities.h"
#include "TextUtil.h"
#include "UserInterface.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kestrava {

namespace {

    constexpr std::string_view kFixedPattern = "dd-MMM-yy";
    constexpr std::size_t kMaxTextChars = 19;
    constexpr int kMaxFields = 12;
    constexpr long long kFieldCap = 1000000000; // keeps absurdly long digit runs from overflowing

    const std::array<std::string_view, 12> kEnglishMonths
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };

    bool isDigit(char32_t c)
    {
        return c >= U'0' && c <= U'9';
    }

    // Letters of Latin scripts, so that accented month names are read as names and not skipped.
    bool isLetter(char32_t c)
    {
        // 0xD7 and 0xF7 are the multiplication and division signs, which lie among the accented
        // letters.
        return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z')
            || (c >= 0xC0 && c < 0x2000 && c != 0xD7 && c != 0xF7);
    }

    char32_t upper(char32_t c)
    {
        // Accented Latin-1 letters lie 0x20 above their capitals, just as in ASCII: 0xE9 becomes
        // 0xC9. 0xFF stays out because its capital lies elsewhere. Other characters are left as
        // they are.
        if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
            return c - 0x20;
        return c;
    }

    bool equalsNoCase(std::u32string_view a, std::u32string_view b)
    {
        // The sizes must be compared first, since std::equal reads as many characters from b as a
        // has.
        return a.size() == b.size()
            && std::equal(a.begin(), a.end(), b.begin(), [](char32_t x, char32_t y) { return upper(x) == upper(y); });
    }

    /// Field numbers (1-based, 0 = absent) and widths of the day, month and year in a date pattern.
    struct FieldLayout
    {
        int day = 0;
        int month = 0;
        int year = 0;
        int dayWidth = 2;
        int monthWidth = 2;
        int yearWidth = 2;

        // Fields beyond the pattern, such as a time after the date, get width 2; readDate steps
        // over them and drops their values.
        int widthOf(int field) const
        {
            if (field == day)
                return dayWidth;
            if (field == month)
                return monthWidth;
            if (field == year)
                return yearWidth;
            return 2;
        }
    };

    // Numbers the runs of D, M and Y in order of appearance; the pattern must already be in
    // capitals. "DD-MMM-YY" gives day 1, month 2 with width 3, and year 3.
    FieldLayout readPattern(std::u32string_view pattern)
    {
        FieldLayout layout;
        int number = 0;
        std::size_t i = 0;
        while (i < pattern.size()) {
            const char32_t c = pattern[i];
            if (c != U'D' && c != U'M' && c != U'Y') {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < pattern.size() && pattern[end] == c)
                ++end;
            // At least two, so that a picture such as "d/M/yyyy" also takes "12" as a day.
            const int width = std::max(2, int(end - i));
            ++number;
            if (c == U'D') {
                layout.day = number;
                layout.dayWidth = width;
            } else if (c == U'M') {
                layout.month = number;
                layout.monthWidth = width;
            } else {
                layout.year = number;
                layout.yearWidth = width;
            }
            i = end + 1; // the separator after a field
        }
        return layout;
    }

    /// The day, month and year as typed; 0 = not in the text.
    struct TypedFields
    {
        // The flags tell a typed 0 from a missing field: the first is refused as a date, the
        // second is filled in from today.
        bool hasDay = false, hasMonth = false, hasYear = false;
        long long day = 0, month = 0, year = 0;
    };

} // namespace

std::array<std::u32string, 12> Formats::monthAbbreviations() const
{
    // Read afresh each time: the user may change the regional settings while the program runs.
    const std::array<std::string, 12> names = m_locale.monthAbbreviations();
    std::array<std::u32string, 12> result;
    for (std::size_t i = 0; i < 12; ++i) {
        // Decoded before it is cut, so the three characters kept are whole letters even when
        // accented: "März" gives "Mär". A blank name is replaced by the English one.
        std::u32string name = utf8Decode(trim(names[i]));
        if (name.empty())
            name = utf8Decode(kEnglishMonths[i]);
        result[i] = name.substr(0, 3);
    }
    return result;
}

void Formats::showInvalidDate(bool longHelp, const std::string& pattern) const
{
    if (longHelp) {
        m_ui.showMessage("Invalid date. Use any of the following formats:\nDD-MMM-YY, DDMMMYY, or just DD, DD-MMM, "
                         "or DDMMM which assumes current month, and/or year.");
        return;
    }
    m_ui.showMessage("Invalid date. Enter using format " + pattern);
}

DateValue Formats::parseDate(std::string_view text, std::string_view pattern, TimeOfDay mode) const
{
    // Differs from readUserDate in that a refused text also brings up a message.
    return readDate(text, pattern, mode, true);
}

std::optional<DateValue> Formats::readUserDate(std::string_view text, TimeOfDay mode) const
{
    const DateValue value = readDate(text, m_fixedMode ? kFixedPattern : std::string_view {}, mode, false);
    if (value == kNoDate)
        return std::nullopt;
    return value;
}

// Settles the pattern, turns it into a field layout, then walks the text and gives each group of
// digits or letters the next field number. Missing fields come from today, holdableDay judges the
// date, and the time of day is added last. A refusal returns kNoDate, with a message only if tell
// is set.
DateValue Formats::readDate(std::string_view textIn, std::string_view patternIn, TimeOfDay mode, bool tell) const
{
    const std::u32string allText = utf8Decode(textIn);
    // Counted in characters, not bytes; what lies beyond the limit is ignored.
    const std::u32string text = allText.substr(0, std::min(allText.size(), kMaxTextChars));

    std::string patternText;
    std::string separatorText;
    if (patternIn.empty()) {
        if (!m_fixedMode) {
            patternText = m_locale.shortDatePattern();
            separatorText = m_locale.dateSeparator();
        }
        // The locale's pattern and separator are used together or not at all, so the two always
        // match.
        if (patternText.empty() || separatorText.empty()) {
            patternText = kFixedPattern;
            separatorText = "-";
        }
    } else if (text.find(U'-') != std::u32string::npos) {
        patternText = patternIn;
        // With a hyphen in the text, a slash pattern is turned to hyphens too. The scan below
        // passes over both marks alike, so this mainly shapes the pattern quoted in the message.
        std::replace(patternText.begin(), patternText.end(), '/', '-');
        separatorText = "-";
    } else {
        patternText = patternIn;
        separatorText = "/";
    }
    std::u32string pattern = utf8Decode(patternText);
    // Capitals are needed by readPattern, and the search for U'Y' below relies on them as well.
    std::transform(pattern.begin(), pattern.end(), pattern.begin(), upper);
    const char32_t separator = utf8Decode(separatorText).front();

    // A four-digit year typed into a two-digit-year pattern.
    if (text.size() == pattern.size() + 2) {
        const std::size_t y = pattern.find(U'Y');
        if (y != std::u32string::npos)
            pattern.replace(y, 1, U"YYY");
    }
    const FieldLayout layout = readPattern(pattern);

    const std::array<std::u32string, 12> months = monthAbbreviations();
    TypedFields typed;
    int field = 1;
    std::size_t i = 0;
    // Fields are numbered by their order in the text, not by their position, so leading or
    // repeated separators do no harm.
    while (i < text.size() && field <= kMaxFields) {
        const char32_t c = text[i];
        if (c == separator || c == U' ' || c == U'-' || !(isDigit(c) || isLetter(c))) {
            ++i;
            continue;
        }
        long long value = 0;
        // A pattern with three or more M expects a name. Three characters are compared; if no
        // month matches, value stays 0 and the date is refused later.
        if (field == layout.month && layout.monthWidth > 2) {
            const std::u32string_view name = std::u32string_view(text).substr(i, 3);
            for (std::size_t m = 0; m < months.size(); ++m) {
                if (equalsNoCase(name, months[m])) {
                    value = static_cast<long long>(m) + 1;
                    break;
                }
            }
            i += name.size();
        } else {
            // The first character is taken whatever it is, so that a stray letter makes the field invalid
            // rather than being skipped.
            value = static_cast<long long>(c) - '0';
            ++i;
            // The width ends a field even without a separator: "100605" read with "DD/MM/YY"
            // splits into 10, 06 and 05.
            for (int n = 1; n < layout.widthOf(field) && i < text.size() && isDigit(text[i]); ++n, ++i)
                value = std::min(kFieldCap, value * 10 + (text[i] - U'0'));
        }
        // A layout number of 0 never matches, since field starts at 1; a part the pattern lacks is
        // therefore taken from today.
        if (field == layout.day) {
            typed.hasDay = true;
            typed.day = value;
        } else if (field == layout.month) {
            typed.hasMonth = true;
            typed.month = value;
        } else if (field == layout.year) {
            typed.hasYear = true;
            typed.year = value;
        }
        ++field;
    }

    const std::int64_t now = m_clock.now();
    // Today in GMT. A lone "10" in the fixed form means the 10th of this month, and an empty text
    // means today.
    const CivilDateTime today = calendar::fromSeconds(now);
    const long long day = typed.hasDay ? typed.day : today.day;
    const long long month = typed.hasMonth ? typed.month : today.month;
    // Two digits: 00-69 are 2000-2069 and 70-99 are 1970-1999; 100-199 count from 1900; four digits are the
    // year itself. What the files cannot hold (before 1970, after 18 January 2038) and days past the end of
    // their month are refused, never turned into another date.
    long long year = typed.hasYear ? typed.year : today.year;
    // Only a typed year is expanded; the one from today is already complete. A typed 5 becomes
    // 2005, and so does 105.
    if (typed.hasYear && year >= 0 && year <= 69)
        year += 2000;
    else if (typed.hasYear && year >= 70 && year <= 199)
        year += 1900;
    const std::optional<std::int64_t> start = calendar::holdableDay(year, month, day);
    if (!start) {
        if (tell)
            showInvalidDate(patternIn.empty() && m_fixedMode, utf8Encode(pattern));
        return kNoDate;
    }

    std::int64_t timeOfDay = 0;
    if (mode == TimeOfDay::EndOfDay)
        timeOfDay = 86399;
    else if (mode != TimeOfDay::StartOfDay)
        timeOfDay = ((now % 86400) + 86400) % 86400;

    const std::int64_t seconds = *start + timeOfDay;
    // Midnight of 1 January 1970 would be 0, so it becomes 1; the upper end is held at
    // kLatestDate.
    return seconds == 0 ? DateValue(1) : DateValue(std::min<std::int64_t>(seconds, kLatestDate));
}

DateValue Formats::parseUserDate(std::string_view text, TimeOfDay mode) const
{
    return parseDate(text, m_fixedMode ? kFixedPattern : std::string_view {}, mode);
}

DateValue Formats::parseDmyDate(std::string_view text, TimeOfDay mode) const
{
    std::string dmy(text);
    if (dmy.size() > 6) {
        // The year is expected at offset 6, after "dd/MM/", so day and month need two digits each.
        // Years may count from 1900: "01/06/105" becomes "01/06/05", which readDate takes as 2005.
        long year = std::strtol(dmy.c_str() + 6, nullptr, 10);
        if (year > 99) {
            year -= 100;
            char buffer[24];
            std::snprintf(buffer, sizeof buffer, "%02ld", year);
            dmy = dmy.substr(0, 6) + buffer;
        }
    }
    return parseDate(dmy, "dd/MM/yy", mode);
}

DateValue Formats::monthStart(DateValue base, int n) const
{
    const CivilDateTime at = calendar::fromSeconds(base != kNoDate ? std::int64_t(base) : m_clock.now());
    // Months since January 1900, less n, so a negative n moves forward. March 2005 with n = 4
    // gives 1262 - 4 = 1258, that is year 104, month 11: 1 November 2004.
    const long long index = (static_cast<long long>(at.year) - 1900) * 12 + (at.month - 1) - n;
    long long years = index / 12;
    // Rounds down for months before 1900, so that month stays within 1 to 12: index -1 gives year
    // -1, month 12.
    if (index < 0 && index % 12 != 0)
        --years;
    const long long month = index - years * 12 + 1;
    char text[48];
    std::snprintf(text, sizeof text, "01/%02lld/%02lld", month, years);
    // Going through the parser applies its limits: a start after January 2038 is refused with the
    // same message as a typed date.
    return parseDmyDate(text, TimeOfDay::StartOfDay);
}

} // namespace kestrava
