/*
 * Turns header fields and counts into the display text of the statistics dialog, keeping only the
 * end of a long path.
 */
#include "DatabaseStatistics.h"

#include "FileHeaders.h"

namespace kestrava {

std::string DatabaseStatistics::shortenedPath(const std::string& path)
{
    constexpr std::size_t kLimit = 18;
    if (path.size() <= kLimit)
        return path;
    // "/home/user/books/home.trn" has 25 characters, so the search starts at 6, finds the slash at
    // 10 and gives ".../books/home.trn". Without a separator the last 19 characters stay.
    std::size_t from = path.size() - (kLimit + 1);
    std::size_t separator = path.find_first_of("/\\:", from);
    return "..." + path.substr(separator == std::string::npos ? from : separator);
}

DatabaseStatistics DatabaseStatistics::compute(const std::string& transactionPath, const AccountFileHeader& header,
                                               int transactionCount, int rangeAccountCount,
                                               const std::function<std::string(DateValue)>& formatDate)
{
    DatabaseStatistics s;
    s.fileName = shortenedPath(transactionPath);
    auto v = std::uint32_t(header.version);
    // The highest byte comes first: 0x312E3034 gives "1.04".
    for (int shift = 24; shift >= 0; shift -= 8)
        s.version += char((v >> shift) & 0xFF);
    s.transactions = std::to_string(transactionCount);
    s.accounts = std::to_string(rangeAccountCount);
    bool archived = header.archived != 0;
    s.type = archived ? "Archived" : "Active";
    s.archivedStart = archived ? formatDate(header.purged_before) : "n/a";
    // The stored end is taken as exclusive, so the value before it is shown.
    s.archivedEnd = archived ? formatDate(header.archive_to - 1) : "n/a";
    return s;
}

} // namespace kestrava
