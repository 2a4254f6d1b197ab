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
    /// The element that holds the two chart links while the charts can be shown.
    static constexpr const char* kChartsId = "charts";
    static constexpr const char* kChartLinks
        = "<a href=\"app:BudgetVsActual\" title=\"Click to display chart for this account\">"
          "<img src=\"icon_charts.png\" width=\"16\" height=\"16\"/></a>&nbsp;"
          "<a href=\"app:SubCatChart\" title=\"Click to view SubCategory Pie chart for this account\">"
          "<img src=\"icon_pie2.png\" width=\"16\" height=\"16\"/></a>";

    static std::vector<PageElement> elements(const AccountRecord* account, const Formats& formats);
};

} // namespace kestrava
