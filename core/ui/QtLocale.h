#pragma once

#include "core/LocaleFacilities.h"

#include <QLocale>
#include <QTimeZone>

namespace kestrava {

/// The user's regional formats from QLocale, and the machine's real time zone as it was noted
/// before the process switched itself to GMT. The windows and the command line share it.
class QtLocale final : public LocaleFacilities
{
public:
    QtLocale(const QLocale& locale, const QTimeZone& realZone);

    /// Every date of the program is GMT; only "local now" needs the machine's zone. Notes that zone
    /// (from TZ or the system's setting), then switches the process to GMT0. The windows and the
    /// command line both start with this.
    static QTimeZone switchToGmt();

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
