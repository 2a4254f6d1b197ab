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

/// The file a typed name means for an import or an export: the name with the default extension,
/// except that a device or a pipe (/dev/stdin, /dev/stdout, /dev/full) is taken as it is named.
std::string typedFileName(const std::string& typed, const std::string& extension);

/// ASCII letters folded to lower case, as names of extensions are compared.
std::string asciiLower(std::string text);

} // namespace kestrava
