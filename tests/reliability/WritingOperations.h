#pragma once

#include <string>
#include <vector>

namespace kestrava {
class FileSystem;
}

namespace kestrava::test {

/// One operation of the program that writes a database, as a kestrava-cli command line. The
/// failure-injection and power-loss campaigns run every operation listed by writingOperations().
struct WritingOperation
{
    std::string name;
    /// Command lines run first, without faults, on the starting database (see startingDatabase()).
    std::vector<std::vector<std::string>> setup;
    /// The operation itself. "{db}" stands for the database, "{dir}" for its folder.
    std::vector<std::string> command;
    /// Another database the operation writes (a backup, a history database), held to the same
    /// before-or-after rule; one that does not exist before or after counts as such.
    std::string alsoWrites;
    /// Stores its work piece by piece (each occurrence, each statement record, each deletion) and
    /// finishes exactly where it stopped: a failure may leave a state between before and after,
    /// from which running the command again gives exactly the state after.
    bool resumable = false;
};

/// Every writing operation. A new one is one more entry here.
std::vector<WritingOperation> writingOperations();

/// The folder and database every campaign works in (in memory).
constexpr const char* kCampaignFolder = "/db";
constexpr const char* kCampaignDatabase = "/db/home";

/// Replaces "{db}" and "{dir}" in the words (by the campaign's database and folder unless named).
std::vector<std::string> expand(const std::vector<std::string>& words, const std::string& database = kCampaignDatabase,
                                const std::string& folder = kCampaignFolder);

/// Builds the starting database: four accounts, a few transactions, a split.
void startingDatabase(FileSystem& fileSystem, const std::string& database = kCampaignDatabase);

} // namespace kestrava::test
