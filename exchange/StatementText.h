#pragma once

#include "core/DateValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace kestrava {

/// A statement value as the program keeps it: its bytes decoded (UTF-8 as it is, else Windows-1252,
/// whatever the file's header claims: banks write CHARSET:1252 over UTF-8 and the other way round),
/// then its character references read: &amp; &lt; &gt; &quot; &apos; and numeric ones (&#233;,
/// &#xE9;). A "&" that begins no reference stands for itself ("AT&T").
std::string ofxValueText(std::string_view raw);

/// A statement's amount (TRNAMT): blanks around it are not part of it, '.' or ',' is the decimal mark
/// (OFX allows either); nothing when it is not a finite amount within the currency range.
std::optional<double> statementAmount(std::string_view text);
/// A statement's date (DTPOSTED, "YYYYMMDD" and optionally a time): 00:00:00 of that day; nothing when
/// it does not begin with a real day that the files can hold.
std::optional<DateValue> statementDate(std::string_view text);

} // namespace kestrava
