/*
 * Supplies the command lines that the reliability campaigns run, together with the database they
 * start from. Command words carry the placeholders {db}, {dir} and {inputs} until expand() swaps
 * in real paths, so one table serves whichever database a caller names. startingDatabase() runs
 * its own list through the same expansion and stops at the first command that fails. The
 * operations in the table name accounts and entry numbers that this list creates, so the order and
 * dates of its entries matter to them. The import files are written to the real disk on first use
 * and shared afterwards.
 */
#include "WritingOperations.h"

#include "tests/support/DatabaseState.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace kestrava::test {

namespace {

    // Gives the words of a plain entry on the Checking account. {db} stays unexpanded here, so the
    // result has to go through expand() before it is run. Amounts and dates are passed as the text
    // a user would type.
    std::vector<std::string> add(const char* item, const char* date, const char* source, const char* debit)
    {
        return { "add",    "{db}", "--account", "Checking", "--source", source,
                 "--item", item,   "--date",    date,       "--debit",  debit };
    }

    // Used twice: as the setup of "do budget" and, through withBudgetDone(), as the start of the
    // setup of "undo budget". A change here alters both operations.
    const std::vector<std::vector<std::string>> kBudgets = { { "account-edit", "{db}", "Food", "--budget", "150" },
                                                             { "account-edit", "{db}", "Rent", "--budget", "600" } };

    std::vector<std::vector<std::string>> withBudgetDone()
    {
        auto steps = kBudgets;
        // The date has to match the one in the "undo budget" command, otherwise there would be no
        // budget of that day to undo.
        steps.push_back({ "budget", "{db}", "--do", "2005-06-05" });
        return steps;
    }

    /// The files the imports read (they come from the real file system, not from the campaign's).
    const TempDir& inputs()
    {
        // A function-local static, so the folder and both files are made on the first call and the
        // same folder is returned until the program ends. The files are shared between operations,
        // which must therefore only read them.
        static const std::unique_ptr<TempDir> folder = [] {
            auto made = std::make_unique<TempDir>();
            // The three records take different paths: a plain category, a split whose parts add up
            // to its total (20 + 10 = 30), and the category Car, which the starting database does
            // not have. The stream is a temporary, so the file is flushed and closed at the end of
            // this statement.
            std::ofstream(made->file("campaign.qif")) << "!Type:Bank\nD06/06/05\nT-12.00\nPBakery\nLFood\n^\n"
                                                         "D06/07/05\nT-30.00\nPMarket\nSFood\n$-20.00\nSRent\n"
                                                         "$-10.00\n^\nD06/08/05\nT-7.50\nPGarage\nLCar\n^\n";
            // Account id 777 is the number that the setup of "statement import" gives to Checking.
            // The two records carry different FITID values, so they count as separate
            // transactions.
            std::ofstream(made->file("campaign.ofx"))
                << "OFXHEADER:100\n<OFX>\n<BANKMSGSRSV1>\n<STMTTRNRS>\n<STMTRS>\n<BANKACCTFROM>\n<ACCTID>777\n"
                   "<ACCTTYPE>CHECKING\n</BANKACCTFROM>\n<BANKTRANLIST>\n"
                   "<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20050606\n<TRNAMT>-20.00\n<FITID>S1\n<NAME>Kiosk\n</STMTTRN>\n"
                   "<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20050607\n<TRNAMT>-4.00\n<FITID>S2\n<NAME>Bus\n</STMTTRN>\n"
                   "</BANKTRANLIST>\n</STMTRS>\n</STMTTRNRS>\n</BANKMSGSRSV1>\n</OFX>\n";
            return made;
        }();
        return *folder;
    }

} // namespace

// Entries follow the field order of WritingOperation: name, setup, command, alsoWrites, resumable.
// Leaving out the last value keeps it false. Setup holds whatever the command needs to have real
// work, for instance "merge" first reconciles and purges so that there is a history database to
// bring back.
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
        { "do budget", kBudgets, { "budget", "{db}", "--do", "2005-06-05" }, {} },
        { "undo budget", withBudgetDone(), { "budget", "{db}", "--undo", "2005-06-05" }, {}, true },
        { "scheduled run",
          { { "schedule-add", "{db}", "--account", "Checking", "--source", "Rent", "--item", "Rent", "--debit", "600",
              "--date", "2005-07-01", "--every", "1", "--unit", "M", "--remaining", "3" },
            { "schedule-add", "{db}", "--account", "Checking", "--source", "Food", "--item", "Box", "--debit", "20",
              "--date", "2005-07-03", "--every", "14", "--unit", "D", "--remaining", "2" } },
          { "schedule", "{db}", "--run", "--yes" },
          {},
          true },
        { "QIF import",
          {},
          { "import-qif", "{db}", "{inputs}/campaign.qif", "--account", "Checking", "--uncategorized", "skip" },
          {} },
        { "statement import",
          { { "account-edit", "{db}", "Checking", "--number", "777" } },
          { "import-ofx", "{db}", "{inputs}/campaign.ofx", "--default-source", "Food" },
          {},
          true },
        { "options", {}, { "options", "{db}", "--startup-schedule", "execute", "--backup-on-exit", "yes" }, {} },
    };
}

// Works on a copy of each word, so the caller's table keeps its placeholders and can be expanded
// again for another database. With the defaults, "{dir}/copy" becomes "/db/copy". Words without a
// placeholder pass through unchanged.
std::vector<std::string> expand(const std::vector<std::string>& words, const std::string& database,
                                const std::string& folder)
{
    std::vector<std::string> expanded;
    for (std::string word : words) {
        // The first element spells out its pair type so that the plain braces after it are taken
        // as the same type. inputs() is evaluated here for each word, so the import files exist
        // after the first expansion, even if no word mentions them.
        for (const auto& [key, value] : { std::pair<std::string, std::string> { "{db}", database },
                                          { "{dir}", folder },
                                          { "{inputs}", inputs().path().string() } }) {
            // Only the first occurrence of each placeholder in a word is replaced.
            const std::size_t at = word.find(key);
            if (at != std::string::npos)
                word.replace(at, key.size(), value);
        }
        expanded.push_back(word);
    }
    return expanded;
}

// Returns void because ASSERT_EQ needs that. A failed assertion leaves only this function, so a
// caller that must not go on has to check for the fatal failure itself.
void startingDatabase(FileSystem& fs, const std::string& database)
{
    // Accounts come before the entries that refer to them. The first two entries are dated 1 June
    // and the other two 2 June, so the "purge" operation's cutoff of 2005-06-02 divides them two
    // and two.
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
        // Only the database name is passed on. The folder keeps its default, which has no effect
        // because none of these steps uses {dir}.
        const CommandResult result = runCommand(fs, expand(step, database));
        ASSERT_EQ(result.exitCode, 0) << step.front() << ": " << result.err;
    }
}

} // namespace kestrava::test
