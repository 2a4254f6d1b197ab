#include "Formats.h"

#include "TextUtil.h"

namespace kestrava {

namespace {

    // Longer dates would push the label out of its status-bar pane.
    constexpr std::size_t kLongFromLabel = 9;

} // namespace

Formats::Formats(UserInterface& ui, const LocaleFacilities& locale, const Clock& clock)
    : m_ui(ui)
    , m_locale(locale)
    , m_clock(clock)
{
}

std::string Formats::fromLabel(const DateRange& range) const
{
    const std::string date = range.from != kNoDate ? formatDate(range.from) : "Earliest";
    return (utf8Length(date) <= kLongFromLabel ? "From: " : "Fr: ") + date;
}

std::string Formats::toLabel(const DateRange& range) const
{
    return "To: " + (range.to != kNoDate ? formatDate(range.to) : std::string("Latest"));
}

} // namespace kestrava
