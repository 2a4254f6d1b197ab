#pragma once

#include "ChartParameters.h"

#include "storage/FileHeaders.h"

#include <functional>
#include <string>
#include <vector>

namespace kestrava {

class Formats;
class UserInterface;

/// The chart favourites of the open database, kept in the account file header: 25 entries used
/// in order, an empty name marking a free one. Every change (adding, moving, deleting, resetting)
/// writes the header at once.
class ChartFavorites
{
public:
    static constexpr int kCount = AccountFileHeader::kFavoriteCount;
    static constexpr std::size_t kNameLength = 79;

    /// One listed favourite: its place among the 25 entries and its name.
    struct Listed
    {
        int entry = 0;
        std::string name;
    };

    ChartFavorites(AccountFileHeader& header, std::function<bool()> writeHeader);

    /// The favourites that are not free, in entry order.
    std::vector<Listed> listed() const;
    std::string nameOf(int entry) const;

    /// Saves the settings under the title (trimmed; an empty title saves nothing) in the first free
    /// entry, or in the first entry of that name when the user agrees to overwrite it. The dates are
    /// read from the settings' texts as the chart reads them: from at 00:00:00, to at 23:59:59. The entry used, or -1
    /// when nothing was saved.
    int add(const std::string& title, const ChartParameters& settings, const Formats& formats, UserInterface& ui);
    /// Removes the entry; the later ones move up and the last becomes free.
    bool remove(int entry);
    /// Swaps the entry with the one before (after) it; false at the first (last) entry.
    bool moveUp(int entry);
    bool moveDown(int entry);
    /// After the user agrees, the eight defaults replace every favourite.
    bool reset(UserInterface& ui);
    /// The settings of a favourite; relative date choices get their dates again from now (and the
    /// entry keeps them in memory).
    ChartParameters apply(int entry, std::int64_t now, const Formats& formats);

private:
    ChartFavorite& at(int entry) { return m_header.chart_favorites[entry]; }
    const ChartFavorite& at(int entry) const { return m_header.chart_favorites[entry]; }

    AccountFileHeader& m_header;
    std::function<bool()> m_writeHeader;
};

} // namespace kestrava
