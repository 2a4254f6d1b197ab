/*
 * Derives every file name of a database by cutting one path as text; no file is looked at.
 */
#include "DatabasePaths.h"

namespace kestrava {

namespace {

    std::size_t nameStart(const std::string& path)
    {
        std::size_t slash = path.find_last_of('/');
        return slash == std::string::npos ? 0 : slash + 1;
    }

} // namespace

DatabasePaths DatabasePaths::fromPath(const std::string& path)
{
    DatabasePaths paths;
    // Only the file name's dot counts: folders such as "~/.local" keep theirs.
    std::size_t dot = path.find_last_of('.');
    // For "~/.local/book" the last dot is at 2 and the name starts at 9, so nothing is cut;
    // "book.acc" gives "book".
    paths.base = (dot != std::string::npos && dot >= nameStart(path)) ? path.substr(0, dot) : path;
    paths.account = paths.base + ".acc";
    paths.transaction = paths.base + ".trn";
    paths.schedule = paths.base + ".atp";
    return paths;
}

std::string DatabasePaths::folder() const
{
    std::size_t start = nameStart(base);
    // The slash stays on the end, which lets sibling() append a name directly.
    return start == 0 ? std::string() : base.substr(0, start);
}

std::string DatabasePaths::name() const
{
    return base.substr(nameStart(base));
}

std::string DatabasePaths::sibling(const std::string& fileName) const
{
    return folder() + fileName;
}

} // namespace kestrava
