#pragma once

#include "core/DateValue.h"

#include <functional>
#include <string>

namespace kestrava {

struct AccountFileHeader;

/// The seven values of the statistics dialog, as text.
struct DatabaseStatistics
{
    std::string fileName; ///< "File Name:"
    std::string version; ///< "DB Version:"
    std::string transactions; ///< "Transactions:"
    std::string accounts; ///< "Accounts:"
    std::string type; ///< "Type:"
    std::string archivedStart; ///< "Archived start date:"
    std::string archivedEnd; ///< "Archived end date:"

    static DatabaseStatistics compute(const std::string& transactionPath, const AccountFileHeader& header,
                                      int transactionCount, int rangeAccountCount,
                                      const std::function<std::string(DateValue)>& formatDate);
    /// A path longer than 18 characters as "..." and its tail from a separator on.
    static std::string shortenedPath(const std::string& path);
};

} // namespace kestrava
