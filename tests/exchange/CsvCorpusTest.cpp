/*
 * Runs the CSV files listed in expectations.txt through detection, mapping and conversion, and
 * compares the dates and amounts that come out with the listed ones. The list is parsed into one
 * block per file, the detected mapping is adjusted by that block's options, and both tests convert
 * the file's rows with the result. The second test then imports the records twice into a ledger in
 * memory, to show that the second pass stores nothing.
 */
#include "exchange/CsvMappingOptions.h"
#include "exchange/CsvStatement.h"
#include "exchange/StatementImport.h"

#include "ExchangeFixture.h"
#include "tests/support/ScriptedChooser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kestrava {
namespace {

    using namespace kestrava::test;

    const std::filesystem::path kFolder = std::filesystem::path(KESTRAVA_TEST_DATA) / "exchange" / "csv";

    /// One file's block of expectations.txt.
    struct Expected
    {
        std::string file;
        std::vector<std::pair<std::string, std::string>> options;
        std::size_t problems = 0;
        std::vector<std::pair<std::string, std::string>> records; ///< date, amount
    };

    // The first word of a line decides what it is; a word that is no keyword is taken as the date
    // of a record. Lines after "file" add to the last block, so a "file" line has to come first:
    // all.back() on an empty vector is undefined. A blank line leaves first empty and is passed
    // over.
    std::vector<Expected> expectations()
    {
        std::ifstream in(kFolder / "expectations.txt");
        std::vector<Expected> all;
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string first;
            words >> first;
            if (first == "file") {
                all.emplace_back();
                words >> all.back().file;
            } else if (first == "options") {
                std::string option;
                std::string value;
                // Options are read in pairs, and substr(2) drops the two leading characters:
                // "--decimal ," gives the option "decimal" with the value ",". An option without a
                // value would shift the pairs after it, and a value cannot hold a space.
                while (words >> option >> value)
                    all.back().options.emplace_back(option.substr(2), value);
            } else if (first == "problems") {
                words >> all.back().problems;
            } else if (!first.empty()) {
                std::string amount;
                words >> amount;
                all.back().records.emplace_back(first, amount);
            }
        }
        return all;
    }

    /// The mapping the file proposes, with the options of the expectations applied as a person would.
    CsvMapping mappingFor(const Expected& e, const CsvFile& file)
    {
        CsvDetection d = detectCsvMapping(file.text);
        // The header is found with the mapping as detected, before an option changes it, so that
        // the options can name columns by their header text.
        const CsvLayout layout = csvLayout(d.rows, d.mapping);
        // "skip-bad-rows" may stand in the list but is not passed on as a mapping option. For the
        // others an empty string means the option was accepted.
        for (const auto& [option, value] : e.options)
            if (option != "skip-bad-rows") {
                EXPECT_EQ(setCsvMappingOption(d.mapping, layout.header, option, value), "") << e.file;
            }
        d.mapping.name = e.file;
        return d.mapping;
    }

    // Works on the text alone: "5" becomes "5.00" and "5.1" becomes "5.10", while "5.125" keeps
    // its third decimal and so still fails the comparison.
    std::string amountOf(const std::string& text)
    {
        // The table has two decimals; the records may carry fewer zeros or more.
        std::string t = text;
        if (t.find('.') == std::string::npos)
            t += ".00";
        // The difference counts the point as well, so 3 stands for two decimals.
        while (t.size() - t.find('.') < 3)
            t += '0';
        return t;
    }

    TEST(CsvCorpusTest, EveryFileGivesItsRecordsDatesAndAmounts)
    {
        const std::vector<Expected> all = expectations();
        // An expectations.txt that cannot be opened gives an empty list, and the loop would then
        // check nothing. A file added to the list needs this number raised.
        ASSERT_EQ(all.size(), 30u);
        for (const Expected& e : all) {
            SCOPED_TRACE(e.file);
            const CsvFile file = readCsvFile((kFolder / e.file).string());
            ASSERT_EQ(file.error, "");
            const CsvMapping mapping = mappingFor(e, file);
            ASSERT_EQ(mapping.problem(), "");
            const CsvStatement statement = csvStatement(csvRowsFor(file.text, mapping), mapping, mapping.name);
            EXPECT_EQ(statement.problems.size(), e.problems);
            // Stops here when the counts differ, because the loop indexes both lists by the same
            // i.
            ASSERT_EQ(statement.records.size(), e.records.size());
            for (std::size_t i = 0; i < e.records.size(); ++i) {
                EXPECT_EQ(statement.records[i].dt_posted, e.records[i].first) << "record " << i + 1;
                EXPECT_EQ(amountOf(statement.records[i].trn_amt), e.records[i].second) << "record " << i + 1;
            }
        }
    }

    class CsvCorpusImportTest : public ::testing::Test, protected ExchangeDatabase
    {
    protected:
        /// Imports every record with a source account; returns how many were stored.
        int importAll(StatementList list)
        {
            ScriptedChooser chooser;
            chooser.answers = { checking };
            RememberedStatementAccount remembered;
            StatementImport import(ledger, formats, ui, clock, chooser, remembered, list);
            import.open();
            while (!import.closed()) {
                StatementForm values = import.form();
                values.source_name = "Food";
                // If ok() leaves the import open at the same record, that record was not taken.
                // Without the skip() the loop would then never end.
                const std::size_t at = import.current();
                import.ok(values);
                if (import.current() == at && !import.closed())
                    import.skip();
            }
            return import.importedCount();
        }

        // The base class is built before these members, so the database and ledger that
        // addAccount() uses already exist here.
        AccountRecord* checking = &addAccount("Checking", 'C');
        AccountRecord* food = &addAccount("Food", 'E');
    };

    TEST_F(CsvCorpusImportTest, ImportingAFileASecondTimeAddsNothing)
    {
        for (const Expected& e : expectations()) {
            SCOPED_TRACE(e.file);
            const CsvFile file = readCsvFile((kFolder / e.file).string());
            const CsvMapping mapping = mappingFor(e, file);
            const CsvStatement statement = csvStatement(csvRowsFor(file.text, mapping), mapping, mapping.name);
            // The database is kept from one file to the next, so growth is measured from the count
            // before each file.
            const std::size_t before = db.transactions.records().size();
            EXPECT_EQ(importAll(statement.records), int(e.records.size()));
            EXPECT_EQ(db.transactions.records().size(), before + e.records.size());
            // Each importAll() call has its own chooser and remembered account, so the second run
            // can know the first only through the fixture's shared objects. The first run had to
            // store as many records as are listed, so rows that look alike within one file must
            // not be taken for duplicates.
            EXPECT_EQ(importAll(statement.records), 0);
            EXPECT_EQ(db.transactions.records().size(), before + e.records.size());
        }
    }

} // namespace
} // namespace kestrava
