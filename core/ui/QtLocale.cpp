#include "core/ui/QtLocale.h"

#include <QDateTime>

#include <ctime>

namespace kestrava {

QtLocale::QtLocale(const QLocale& locale, const QTimeZone& realZone)
    : m_locale(locale)
    , m_zone(realZone)
{
}

QTimeZone QtLocale::switchToGmt()
{
    const QTimeZone realZone = QTimeZone::systemTimeZone();
    qputenv("TZ", "GMT0");
    ::tzset();
    return realZone;
}

std::string QtLocale::shortDatePattern() const
{
    QString pattern = m_locale.dateFormat(QLocale::ShortFormat);
    // Qt gives two-digit years for some locales (en_US "M/d/yy"), with which a typed four-digit year
    // such as 3/15/2005 would be read as 2020; a four-digit year field reads both forms.
    if (pattern.count(QLatin1Char('y')) == 2)
        pattern.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return pattern.toStdString();
}

std::string QtLocale::dateSeparator() const
{
    const QString pattern = m_locale.dateFormat(QLocale::ShortFormat);
    for (const QChar c : pattern) {
        if (!c.isLetter() && c != '\'')
            return QString(c).toStdString();
    }
    return {};
}

std::array<std::string, 12> QtLocale::monthAbbreviations() const
{
    std::array<std::string, 12> names;
    for (int i = 0; i < 12; ++i)
        names[std::size_t(i)] = m_locale.monthName(i + 1, QLocale::ShortFormat).toStdString();
    return names;
}

std::array<std::string, 12> QtLocale::monthNames() const
{
    std::array<std::string, 12> names;
    for (int i = 0; i < 12; ++i)
        names[std::size_t(i)] = m_locale.monthName(i + 1, QLocale::LongFormat).toStdString();
    return names;
}

std::array<std::string, 7> QtLocale::dayAbbreviations() const
{
    // Qt numbers the days from Monday (1) to Sunday (7).
    std::array<std::string, 7> names;
    for (int i = 0; i < 7; ++i)
        names[std::size_t(i)] = m_locale.dayName(i == 0 ? 7 : i, QLocale::ShortFormat).toStdString();
    return names;
}

std::array<std::string, 7> QtLocale::dayNames() const
{
    std::array<std::string, 7> names;
    for (int i = 0; i < 7; ++i)
        names[std::size_t(i)] = m_locale.dayName(i == 0 ? 7 : i, QLocale::LongFormat).toStdString();
    return names;
}

std::string QtLocale::currencySymbol() const
{
    return m_locale.currencySymbol(QLocale::CurrencySymbol).toStdString();
}

std::string QtLocale::monetaryDecimal() const
{
    return m_locale.decimalPoint().toStdString();
}

std::string QtLocale::monetaryGrouping() const
{
    return m_locale.groupSeparator().toStdString();
}

int QtLocale::timeZoneBiasMinutes(std::int64_t utcSeconds) const
{
    if (!m_zone.isValid())
        return 0;
    // The bias is what is subtracted from GMT to reach the wall clock: west of Greenwich it is positive.
    return -m_zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(utcSeconds, QTimeZone::utc())) / 60;
}

} // namespace kestrava
