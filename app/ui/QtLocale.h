#pragma once

#include "core/LocaleFacilities.h"

#include <QLocale>
#include <QTimeZone>

namespace kestrava {

/// The user's regional formats from QLocale, and the machine's real time zone as it was noted
/// before the process switched itself to GMT.
class QtLocale final : public LocaleFacilities
{
public:
    QtLocale(const QLocale& locale, const QTimeZone& realZone);

    /// Notes the real zone; call before TZ is set to GMT0.
    static QTimeZone noteRealTimeZone() { return QTimeZone::systemTimeZone(); }

    std::string shortDatePattern() const override;
    std::string dateSeparator() const override;
    std::array<std::string, 12> monthAbbreviations() const override;
    std::array<std::string, 12> monthNames() const override;
    std::array<std::string, 7> dayAbbreviations() const override;
    std::array<std::string, 7> dayNames() const override;
    std::string currencySymbol() const override;
    std::string monetaryDecimal() const override;
    std::string monetaryGrouping() const override;
    int timeZoneBiasMinutes(std::int64_t utcSeconds) const override;

private:
    QLocale m_locale;
    QTimeZone m_zone;
};

} // namespace kestrava
