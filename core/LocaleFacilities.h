#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kestrava {

/// The user's regional formats. Only the regional display mode reads them; the fixed mode
/// ("dd-MMM-yy", '.' and ',') never does, whatever the machine's locale is.
class LocaleFacilities
{
public:
    virtual ~LocaleFacilities() = default;

    /// Short-date pattern in the d/M/y picture syntax, e.g. "M/d/yy"; empty when unknown.
    virtual std::string shortDatePattern() const = 0;
    /// The separator between date fields, e.g. "/"; empty when unknown.
    virtual std::string dateSeparator() const = 0;
    /// Abbreviated month names, January first.
    virtual std::array<std::string, 12> monthAbbreviations() const = 0;
    virtual std::array<std::string, 12> monthNames() const = 0;
    /// Abbreviated and full day names, Sunday first.
    virtual std::array<std::string, 7> dayAbbreviations() const = 0;
    virtual std::array<std::string, 7> dayNames() const = 0;

    /// Currency symbol, possibly empty ("C" locale).
    virtual std::string currencySymbol() const = 0;
    virtual std::string monetaryDecimal() const = 0;
    virtual std::string monetaryGrouping() const = 0;

    /// Minutes to subtract from GMT to get the local wall clock at the given moment
    /// (daylight time included), as noted before the process switched itself to GMT.
    virtual int timeZoneBiasMinutes(std::int64_t utcSeconds) const = 0;
};

/// Locale values given explicitly: used by tests, by the command-line tool and as the fallback
/// when the platform gives nothing.
class StaticLocale final : public LocaleFacilities
{
public:
    struct Values
    {
        std::string shortDatePattern;
        std::string dateSeparator;
        std::array<std::string, 12> monthAbbreviations;
        std::array<std::string, 12> monthNames;
        std::array<std::string, 7> dayAbbreviations;
        std::array<std::string, 7> dayNames;
        std::string currencySymbol;
        std::string monetaryDecimal;
        std::string monetaryGrouping;
        int biasMinutes = 0;
    };

    explicit StaticLocale(Values values)
        : m_values(std::move(values))
    {
    }

    /// English month and day names with the given regional formats.
    static StaticLocale enUS();
    static StaticLocale enGB();
    static StaticLocale deDE();
    /// The "C" locale: English names, no currency symbol.
    static StaticLocale cLocale();

    Values& values() { return m_values; }

    std::string shortDatePattern() const override { return m_values.shortDatePattern; }
    std::string dateSeparator() const override { return m_values.dateSeparator; }
    std::array<std::string, 12> monthAbbreviations() const override { return m_values.monthAbbreviations; }
    std::array<std::string, 12> monthNames() const override { return m_values.monthNames; }
    std::array<std::string, 7> dayAbbreviations() const override { return m_values.dayAbbreviations; }
    std::array<std::string, 7> dayNames() const override { return m_values.dayNames; }
    std::string currencySymbol() const override { return m_values.currencySymbol; }
    std::string monetaryDecimal() const override { return m_values.monetaryDecimal; }
    std::string monetaryGrouping() const override { return m_values.monetaryGrouping; }
    int timeZoneBiasMinutes(std::int64_t) const override { return m_values.biasMinutes; }

private:
    Values m_values;
};

} // namespace kestrava
