/*
 * Turns date text into GMT seconds and supplies the current time. The parser checks the text and
 * leaves the arithmetic to secondsFromCivil. SystemClock runs KESTRAVA_NOW through that parser
 * once, at construction; when the variable is unset or unreadable, now() asks the system clock on
 * each call.
 */
#include "Clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace kestrava {

std::int64_t secondsFromCivil(int year, int month, int day, int hour, int minute, int second)
{
    using namespace std::chrono;
    const sys_days days = year_month_day { std::chrono::year { year }, std::chrono::month { unsigned(month) },
                                           std::chrono::day { unsigned(day) } };
    return std::int64_t(days.time_since_epoch().count()) * 86400 + hour * 3600 + minute * 60 + second;
}

std::optional<std::int64_t> parseIsoDateTime(const std::string& text)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char sep = 0;
    int consumed = 0;
    const char* p = text.c_str();
    // Exactly ten characters must be consumed: "2005-6-10" stops at nine and is refused. The code
    // below relies on this to find the separator at offset 10.
    if (std::sscanf(p, "%4d-%2d-%2d%n", &y, &mo, &d, &consumed) != 3 || consumed != 10)
        return std::nullopt;
    if (text.size() > 10) {
        int more = 0;
        int n = std::sscanf(p + 10, "%c%2d:%2d%n", &sep, &h, &mi, &more);
        if (n != 3 || (sep != 'T' && sep != ' '))
            return std::nullopt;
        std::size_t at = 10 + std::size_t(more);
        // Seconds are optional, but whatever follows the minutes must be read to the very end.
        if (at < text.size()) {
            int tail = 0;
            if (std::sscanf(p + at, ":%2d%n", &s, &tail) != 1 || at + std::size_t(tail) != text.size())
                return std::nullopt;
        }
    }
    using namespace std::chrono;
    const year_month_day ymd { std::chrono::year { y }, std::chrono::month { unsigned(mo) },
                               std::chrono::day { unsigned(d) } };
    // ok() refuses days such as 30 February. The negative tests matter because %2d also accepts a
    // sign, as in "-1".
    if (!ymd.ok() || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0)
        return std::nullopt;
    return secondsFromCivil(y, mo, d, h, mi, s);
}

SystemClock::SystemClock()
{
    if (const char* fixed = std::getenv("KESTRAVA_NOW"))
        m_fixed = parseIsoDateTime(fixed);
}

std::int64_t SystemClock::now() const
{
    if (m_fixed)
        return *m_fixed;
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace kestrava
