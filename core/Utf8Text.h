#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrava {

// Texts are UTF-8 inside the program. A fixed field or an input line that is not valid UTF-8 was
// written in the Windows code page (older files, 8-bit QIF and OFX files) and is read as
// Windows-1252, a superset of ISO-8859-1 for every printable character.

/// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or cut sequences).
bool isValidUtf8(std::string_view text);

/// Every byte read as Windows-1252; the five bytes the code page leaves undefined become the C1
/// controls of the same number, as Windows itself reads them, so that nothing is lost.
std::string windows1252ToUtf8(std::string_view bytes);

/// The Windows-1252 bytes of a UTF-8 text; none when it holds a character the code page lacks or
/// is not valid UTF-8.
std::optional<std::string> utf8ToWindows1252(std::string_view text);

/// UTF-8 as it is, anything else as Windows-1252.
std::string decodedText(std::string_view bytes);

/// The same, without a copy when the bytes are valid UTF-8 already: returns either `bytes` or a
/// view of `buffer`, which then holds the decoded text.
std::string_view decodedText(std::string_view bytes, std::string& buffer);

/// A text that a reader cut after `bytes` bytes may end inside a character: when the rest is valid
/// UTF-8, that cut character is dropped, so that the text still reads as UTF-8.
std::string_view withoutCutCharacter(std::string_view text);

/// The longest start of `text` of at most `bytes` bytes that ends at a character boundary: the
/// one rule by which a text is cut to fit a fixed field.
std::string_view utf8Fit(std::string_view text, std::size_t bytes);

} // namespace kestrava
