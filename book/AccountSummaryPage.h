#pragma once

#include <string>
#include <vector>

namespace kestrava {

class Formats;
struct AccountRecord;

/// One element of the summary page: its id and the HTML to put into it.
struct PageElement
{
    std::string id;
    std::string html;
    bool operator==(const PageElement&) const = default;
};

/// The eight elements of the summary pane above the account book for the current account (none:
/// "No Account Selected" with zero values). Names are escaped: they are user data.
class AccountSummaryPage
{
public:
    static constexpr const char* kTemplate = "accsum.htm";

    static std::vector<PageElement> elements(const AccountRecord* account, const Formats& formats);
};

} // namespace kestrava
