#include "WritingOperations.h"

#include "tests/support/DatabaseState.h"

#include <gtest/gtest.h>

namespace kestrava::test {

namespace {

    std::vector<std::string> add(const char* item, const char* date, const char* source, const char* debit)
    {
        return { "add",    "{db}", "--account", "Checking", "--source", source,
                 "--item", item,   "--date",    date,       "--debit",  debit };
    }

} // namespace

std::vector<WritingOperation> writingOperations()
{
    return {
        { "typed entry", {}, add("Bakery", "2005-06-03T09:00", "Food", "7.25"), {} },
        { "edit", {}, { "edit", "{db}", "1", "--debit", "99.10", "--item", "Changed" }, {} },
        { "delete", {}, { "delete", "{db}", "2" }, {} },
        { "split entry",
          {},
          { "add", "{db}", "--account", "Checking", "--item", "Market", "--date", "2005-06-04T10:00", "--split",
            "Food=12", "--split", "Rent=30" },
          {} },
        { "move", {}, { "move", "{db}", "1", "Savings" }, {} },
        { "reconcile", {}, { "reconcile", "{db}", "1" }, {} },
        { "account add", {}, { "account-add", "{db}", "--name", "Car", "--type", "E", "--open", "2000-01-01" }, {} },
        { "account change", {}, { "account-edit", "{db}", "Food", "--name", "Groceries" }, {} },
        { "account delete",
          { { "account-add", "{db}", "--name", "Spare", "--type", "E", "--open", "2000-01-01" } },
          { "account-delete", "{db}", "Spare" },
          {} },
        { "optimize", { { "delete", "{db}", "3" } }, { "optimize", "{db}" }, {} },
        { "backup",
          // Both files change after the first backup: a copy mixing old and new files is neither.
          { { "backup", "{db}", "{dir}/copy", "--yes" },
            { "account-add", "{db}", "--name", "Bike", "--type", "E", "--open", "2000-01-01" },
            add("Later", "2005-06-05T09:00", "Rent", "3") },
          { "backup", "{db}", "{dir}/copy", "--yes" },
          "{dir}/copy" },
        { "purge",
          { { "reconcile", "{db}", "1" }, { "reconcile", "{db}", "2" } },
          { "purge", "{db}", "--before", "2005-06-02", "--yes" },
          "{dir}/home05" },
        { "merge",
          { { "reconcile", "{db}", "1" },
            { "reconcile", "{db}", "2" },
            { "purge", "{db}", "--before", "2005-06-02", "--yes" } },
          { "merge", "{db}", "--from-year", "2005", "--yes" },
          "{dir}/home05" },
    };
}

std::vector<std::string> expand(const std::vector<std::string>& words)
{
    std::vector<std::string> expanded;
    for (std::string word : words) {
        for (const auto& [key, value] :
             { std::pair<std::string, std::string> { "{db}", kCampaignDatabase }, { "{dir}", kCampaignFolder } }) {
            const std::size_t at = word.find(key);
            if (at != std::string::npos)
                word.replace(at, key.size(), value);
        }
        expanded.push_back(word);
    }
    return expanded;
}

void startingDatabase(FileSystem& fs)
{
    const std::vector<std::vector<std::string>> steps = {
        { "new", "{db}" },
        { "account-add", "{db}", "--name", "Checking", "--type", "C", "--open", "2000-01-01", "--balance", "1000" },
        { "account-add", "{db}", "--name", "Savings", "--type", "B", "--open", "2000-01-01" },
        { "account-add", "{db}", "--name", "Food", "--type", "E", "--open", "2000-01-01" },
        { "account-add", "{db}", "--name", "Rent", "--type", "E", "--open", "2000-01-01" },
        add("Groceries", "2005-06-01T09:00", "Food", "45.10"),
        add("Landlord", "2005-06-01T10:00", "Rent", "600"),
        add("Snacks", "2005-06-02T10:00", "Food", "3.20"),
        { "add", "{db}", "--account", "Checking", "--item", "Shop", "--date", "2005-06-02T11:00", "--split", "Food=10",
          "--split", "Rent=5" },
    };
    for (const auto& step : steps) {
        const CommandResult result = runCommand(fs, expand(step));
        ASSERT_EQ(result.exitCode, 0) << step.front() << ": " << result.err;
    }
}

} // namespace kestrava::test
