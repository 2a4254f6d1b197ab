#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kestrava {

/// The current time, replaceable so that tests and scripted runs are reproducible.
class Clock
{
public:
    virtual ~Clock() = default;
    /// Seconds since 1 January 1970 GMT.
    virtual std::int64_t now() const = 0;
};

/// The system clock, unless KESTRAVA_NOW (ISO 8601, read as GMT, e.g. 2005-06-10T12:00:00)
/// fixes the time for every program of the project.
class SystemClock final : public Clock
{
public:
    SystemClock();
    std::int64_t now() const override;

private:
    std::optional<std::int64_t> m_fixed;
};

/// A clock that says what it is told.
class FixedClock final : public Clock
{
public:
    explicit FixedClock(std::int64_t seconds)
        : m_now(seconds)
    {
    }
    std::int64_t now() const override { return m_now; }
    void set(std::int64_t seconds) { m_now = seconds; }

private:
    std::int64_t m_now;
};

/// Reads "YYYY-MM-DD", "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS" (a space may stand for 'T')
/// as GMT seconds since 1970; nothing when the text is not such a date.
std::optional<std::int64_t> parseIsoDateTime(const std::string& text);

/// Seconds since 1970 for a proleptic Gregorian GMT date and time.
std::int64_t secondsFromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

} // namespace kestrava
