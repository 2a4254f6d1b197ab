#pragma once

#include <string>
#include <string_view>

namespace kestrava {

/// A statement value as the program keeps it: its bytes decoded (UTF-8 as it is, else Windows-1252,
/// whatever the file's header claims: banks write CHARSET:1252 over UTF-8 and the other way round),
/// then its character references read: &amp; &lt; &gt; &quot; &apos; and numeric ones (&#233;,
/// &#xE9;). A "&" that begins no reference stands for itself ("AT&T").
std::string ofxValueText(std::string_view raw);

/// The leading decimal number of a text ("12.50", " 7", "3x" give 12.5, 7, 3); 0 when there is none.
/// Independent of the locale.
double leadingNumber(std::string_view text);

} // namespace kestrava
