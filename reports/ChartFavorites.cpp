/*
 * Keeps the saved chart settings in the account file header, addressed by entry number, and turns
 * them back into chart parameters. Saving takes the first free entry and removing closes the gap,
 * which keeps the used entries together. The header belongs to the caller and is changed in place;
 * each completed edit then calls the stored callback to write it. Applying a favourite may renew
 * its dates in memory without a write.
 */
#include "ChartFavorites.h"

#include "core/Formats.h"
#include "core/TextUtil.h"
#include "core/UserInterface.h"

#include <cstring>
#include <utility>

namespace kestrava {

// The header is held by reference, so it must outlive this object, and the callback must be set
// because it is called without a test.
ChartFavorites::ChartFavorites(AccountFileHeader& header, std::function<bool()> writeHeader)
    : m_header(header)
    , m_writeHeader(std::move(writeHeader))
{
}

std::vector<ChartFavorites::Listed> ChartFavorites::listed() const
{
    std::vector<Listed> list;
    for (int entry = 0; entry < kCount; ++entry) {
        std::string name = nameOf(entry);
        if (!name.empty())
            list.push_back({ entry, std::move(name) });
    }
    return list;
}

std::string ChartFavorites::nameOf(int entry) const
{
    if (entry < 0 || entry >= kCount)
        return {};
    return shownText(at(entry).name);
}

int ChartFavorites::add(const std::string& title, const ChartParameters& settings, const Formats& formats,
                        UserInterface& ui)
{
    const std::string name = utf8Left(trim(title), kNameLength);
    if (name.empty())
        return -1;
    // A free entry ends the search. Refusing to overwrite only moves the search on, so the same
    // name can then be stored a second time; -1 remains when no entry is free and no overwrite was
    // agreed to.
    int chosen = -1;
    for (int entry = 0; entry < kCount && chosen < 0; ++entry) {
        const std::string existing = nameOf(entry);
        if (existing.empty()
            || (existing == name
                && ui.askOkCancel("A Favorite by that name already exists, do you wish to overwrite it?")))
            chosen = entry;
    }
    if (chosen < 0)
        return -1;
    // Read as the chart reads them: the last day counts whole.
    const auto dateOf = [&formats](const std::string& text, TimeOfDay mode) {
        return text.empty() ? DateValue(0) : formats.parseUserDate(text, mode);
    };
    ChartFavorite& f = at(chosen);
    // Cleared first, so that nothing of an overwritten favourite, such as the tail of a longer
    // name, stays in the header.
    std::memset(&f, 0, sizeof f);
    setField(f.name, name);
    f.columns = settings.columns;
    f.rows = settings.rows;
    f.dates = settings.dates;
    f.from = dateOf(settings.fromText, TimeOfDay::StartOfDay);
    f.to = dateOf(settings.toText, TimeOfDay::EndOfDay);
    f.account = settings.account;
    f.expense_mode = settings.expenseMode;
    f.show_legend = settings.showLegend ? 1 : 0;
    f.chart_type = static_cast<std::int32_t>(settings.type);
    m_writeHeader();
    return chosen;
}

bool ChartFavorites::remove(int entry)
{
    if (entry < 0 || entry >= kCount)
        return false;
    // Front to back, so that each entry is read before it is overwritten: removing 22 copies 23 to
    // 22 and 24 to 23, and then 24 is cleared.
    for (int i = entry; i + 1 < kCount; ++i)
        at(i) = at(i + 1);
    std::memset(&at(kCount - 1), 0, sizeof(ChartFavorite));
    m_writeHeader();
    return true;
}

bool ChartFavorites::moveUp(int entry)
{
    if (entry <= 0 || entry >= kCount)
        return false;
    std::swap(at(entry), at(entry - 1));
    m_writeHeader();
    return true;
}

bool ChartFavorites::moveDown(int entry)
{
    // The last listed favourite stays where it is: below it there are only free entries.
    if (entry < 0 || entry + 1 >= kCount || nameOf(entry + 1).empty())
        return false;
    std::swap(at(entry), at(entry + 1));
    m_writeHeader();
    return true;
}

bool ChartFavorites::reset(UserInterface& ui)
{
    if (!ui.askOkCancel("Do you wish to remove all custom favorites and Reset to the default list of favorites?"))
        return false;
    m_header.setDefaultFavorites();
    m_writeHeader();
    return true;
}

ChartParameters ChartFavorites::apply(int entry, std::int64_t now, const Formats& formats)
{
    ChartFavorite& f = at(entry);
    ChartParameters p;
    p.favoriteName = nameOf(entry);
    p.columns = f.columns;
    p.rows = f.rows;
    p.expenseMode = f.expense_mode;
    p.dates = f.dates;
    // A relative choice is worked out anew from now. Custom dates give no range here, so the
    // stored ones stay as they are.
    if (const auto dates = chartDatesOf(f.dates, now)) {
        f.from = dates->from;
        f.to = dates->to;
    }
    p.from = f.from;
    p.to = f.to;
    p.fromText = f.from == 0 ? std::string() : formats.formatDate(f.from);
    p.toText = f.to == 0 ? std::string() : formats.formatDate(f.to);
    // Favourites saved with their last day at midnight still cover that day.
    if (p.dates == DatesCustom && !p.toText.empty())
        p.to = formats.parseUserDate(p.toText, TimeOfDay::EndOfDay);
    p.account = f.account;
    p.showLegend = f.show_legend != 0;
    p.type = chartTypeOf(f.chart_type).value_or(ChartType::Bar3DVertical);
    return p;
}

} // namespace kestrava
