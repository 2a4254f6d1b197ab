/*
 * Handles paths as plain text split at '/'; only typedFileName asks the file system, before
 * handing over to withDefaultExtension.
 */
#include "FileNames.h"

#include <filesystem>

namespace kestrava {

std::size_t fileNameStart(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

std::string extensionOf(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    // In "a.d/b" the dot at 1 lies before the name's start at 4, so it belongs to a folder.
    if (dot == std::string::npos || dot <= fileNameStart(path))
        return std::string();
    return path.substr(dot);
}

std::string withDefaultExtension(const std::string& path, const std::string& extension)
{
    return extensionOf(path).empty() ? path + extension : path;
}

std::string typedFileName(const std::string& typed, const std::string& extension)
{
    // With an error code, status reports failure without throwing; a missing or unreadable name
    // then gets the default extension.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(typed, error);
    if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)
        && !std::filesystem::is_directory(status))
        return typed;
    return withDefaultExtension(typed, extension);
}

std::string asciiLower(std::string text)
{
    for (char& c : text)
        c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return text;
}

} // namespace kestrava
