#pragma once

#include <string>

namespace kestrava {

/// Where the file name starts in a path: after its last '/'.
std::size_t fileNameStart(const std::string& path);

/// The file name's extension from its last '.' on (".trn"); empty when the name has none. A name
/// that only starts with a dot (".profile") has none.
std::string extensionOf(const std::string& path);

/// A path whose file name has no extension gets one (".qif", ".txt"); folders such as "~/.local"
/// do not count.
std::string withDefaultExtension(const std::string& path, const std::string& extension);

/// The name an export writes: the typed name with the default extension, except that a device or
/// a pipe (/dev/stdout, /dev/full) is written as it is named.
std::string outputFileName(const std::string& typed, const std::string& extension);

/// ASCII letters folded to lower case, as names of extensions are compared.
std::string asciiLower(std::string text);

} // namespace kestrava
