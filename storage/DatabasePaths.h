#pragma once

#include <string>

namespace kestrava {

/// The three file names of a database, derived from the path the user opened or created.
struct DatabasePaths
{
    std::string base; ///< the path without its extension
    std::string account; ///< base + ".acc"
    std::string transaction; ///< base + ".trn"
    std::string schedule; ///< base + ".atp"

    /// Removes the extension (from the last '.' of the file name on) and names the three files.
    static DatabasePaths fromPath(const std::string& path);
    /// The folder holding the files ("" = the current folder).
    std::string folder() const;
    /// The file name without folder and extension.
    std::string name() const;
    /// A file of the given name in the database's folder.
    std::string sibling(const std::string& fileName) const;
    /// The file whose lock marks the database as open; it is never renamed, so the lock stays
    /// with the database's name while Optimize replaces the data files.
    std::string lockFile() const { return base + ".lck"; }
};

} // namespace kestrava
