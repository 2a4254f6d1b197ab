#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrava {

/// The text operations of the HTML host: a page template kept in memory whose elements are
/// filled by id, and the "app:" links that are commands of the program rather than addresses.
class HtmlTemplate
{
public:
    /// Replaces the inner HTML of the element whose id attribute is `id` (letter case ignored).
    /// False, and the page unchanged, when there is no such element.
    static bool setInnerHtml(std::string& page, std::string_view id, std::string_view html);
    /// The command word of an "app:" link (prefix in any letter case); nothing for other links.
    static std::optional<std::string> appCommand(std::string_view url);
};

} // namespace kestrava
