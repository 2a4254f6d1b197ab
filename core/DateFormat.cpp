// Dates as text: the fixed "dd-MMM-yy" form and the locale's d/M/y picture syntax.
#include "Formats.h"

#include "Clock.h"
#include "DateCalendar.h"
#include "LocaleFacilities.h"
#include "TextUtil.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace kestrava {

namespace {

    constexpr std::string_view kFixedPattern = "dd-MMM-yy";
    // Applied to the finished text in formatDateWithPattern, not to the picture.
    constexpr std::size_t kMaxPatternChars = 18;

    const std::array<std::string_view, 12> kMonthAbbreviations
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const std::array<std::string_view, 12> kMonthNames
        = { "January", "February", "March",     "April",   "May",      "June",
            "July",    "August",   "September", "October", "November", "December" };
    const std::array<std::string_view, 7> kDayAbbreviations = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    const std::array<std::string_view, 7> kDayNames
        = { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" };

    template <std::size_t N>
    std::string nameOrEnglish(const std::array<std::string, N>& names, const std::array<std::string_view, N>& english,
                              int index)
    {
        // Each name falls back on its own, so a locale that lacks one entry keeps its others. The
        // index must lie within 0 to N - 1; months are therefore passed less one.
        const std::string& name = names[std::size_t(index)];
        return name.empty() ? std::string(english[std::size_t(index)]) : name;
    }

    std::string number(int value, bool twoDigits)
    {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, twoDigits ? "%02d" : "%d", value);
        return buffer;
    }

    /// The text of one run of a picture letter, e.g. "MMM" or "yy".
    std::string renderRun(char letter, std::size_t run, const CivilDateTime& t, const LocaleFacilities& locale)
    {
        // The length of the run picks the form: for 8 March, "d" gives 8, "dd" gives 08, "MMM" the
        // short month name and "MMMM" or longer the full one.
        switch (letter) {
        case 'd':
            if (run <= 2)
                return number(t.day, run == 2);
            if (run == 3)
                return nameOrEnglish(locale.dayAbbreviations(), kDayAbbreviations, t.weekday);
            return nameOrEnglish(locale.dayNames(), kDayNames, t.weekday);
        case 'M':
            if (run <= 2)
                return number(t.month, run == 2);
            if (run == 3)
                return nameOrEnglish(locale.monthAbbreviations(), kMonthAbbreviations, t.month - 1);
            return nameOrEnglish(locale.monthNames(), kMonthNames, t.month - 1);
        case 'y':
            // For 2005 the remainder is 5, so "y" gives 5 and "yy" gives 05; three or more letters
            // give the full year.
            if (run <= 2)
                return number(t.year % 100, run == 2);
            return number(t.year, false);
        default: // 'g', the era: the Gregorian calendar needs none
            return {};
        }
    }

    std::string renderPicture(std::string_view pattern, const CivilDateTime& t, const LocaleFacilities& locale)
    {
        std::string out;
        std::size_t i = 0;
        while (i < pattern.size()) {
            const char c = pattern[i];
            if (c == '\'') {
                // Quoted literal text; two quotes stand for one.
                ++i;
                // Letters in here are copied, so the d of 'de' is not taken for a day. Without a
                // closing quote the rest of the picture is literal.
                while (i < pattern.size()) {
                    if (pattern[i] == '\'') {
                        if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                            out += '\'';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    out += pattern[i++];
                }
                continue;
            }
            if (c == 'd' || c == 'M' || c == 'y' || c == 'g') {
                std::size_t end = i;
                // The whole run is measured before rendering, because its length decides between
                // number and name.
                while (end < pattern.size() && pattern[end] == c)
                    ++end;
                out += renderRun(c, end - i, t, locale);
                i = end;
                continue;
            }
            out += c;
            ++i;
        }
        return out;
    }

} // namespace

std::string Formats::formatDate(DateValue value) const
{
    // Nine blanks, as wide as "dd-MMM-yy".
    if (value == kNoDate)
        return std::string(9, ' ');
    // The empty pattern makes formatDateWithPattern use the locale's short date.
    if (!m_fixedMode)
        return formatDateWithPattern(value, {});
    // A negative value gets a set text here; the picture form below shows 1 January 1980 for it
    // instead.
    if (value < 0)
        return "01-Jan-70";
    const CivilDateTime t = calendar::fromSeconds(value);
    // These are the names readDate compares with, so the month printed here can be read back.
    // Three characters take at most 12 bytes in UTF-8, which with the six other characters fits
    // the buffer.
    const std::string month = utf8Encode(monthAbbreviations()[std::size_t(t.month - 1)]);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d-%s-%02d", t.day, month.c_str(), t.year % 100);
    return buffer;
}

std::string Formats::formatDate() const
{
    const std::int64_t now = m_clock.now();
    // Clamped before the cast, so a clock outside the range of DateValue cannot wrap to another
    // date, and zero is never passed on. The date shown is the GMT one; localNow applies the time
    // zone.
    return formatDate(DateValue(std::clamp<std::int64_t>(now, 1, std::numeric_limits<DateValue>::max())));
}

std::string Formats::formatDateWithPattern(DateValue value, std::string_view pattern) const
{
    std::string picture(pattern);
    // The picture is taken from the caller, then from the locale, then from the fixed form,
    // whichever is first not empty.
    if (picture.empty())
        picture = m_locale.shortDatePattern();
    if (picture.empty())
        picture = kFixedPattern;
    const std::int64_t seconds = value < 0 ? calendar::secondsFromDate(1980, 1, 1) : std::int64_t(value);
    return utf8Left(renderPicture(picture, calendar::fromSeconds(seconds), m_locale), kMaxPatternChars);
}

int Formats::dayPosition() const
{
    if (m_fixedMode)
        return 0;
    // The offset counts within the picture, not the rendered text: "M/d/yyyy" gives 2. The fixed
    // form starts with its day, and a picture without a 'd' also gives 0.
    const std::size_t at = m_locale.shortDatePattern().find('d');
    return at == std::string::npos ? 0 : int(at);
}

DateValue Formats::localNow() const
{
    const std::int64_t now = m_clock.now();
    // The bias is subtracted: 300 minutes take 18000 seconds off. The result is shifted so that
    // the GMT calendar functions yield local fields; it is no longer a true GMT moment.
    const std::int64_t local = now - std::int64_t(m_locale.timeZoneBiasMinutes(now)) * 60;
    return DateValue(std::clamp<std::int64_t>(local, 1, std::numeric_limits<DateValue>::max()));
}

int Formats::yearOf(DateValue value)
{
    return calendar::fromSeconds(value).year;
}

} // namespace kestrava
