#pragma once

#include <string>
#include <string_view>

namespace kestrava {

/// User data (account names, items, imported texts) made safe to place into an HTML page: the
/// markup characters become entities, so the text shows as written and can never form a tag or link.
std::string htmlEscape(std::string_view text);

} // namespace kestrava
