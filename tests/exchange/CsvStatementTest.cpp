/*
 * Checks the way from CSV text through detection to statement records: the mapping proposed, the
 * amounts and dates read, the ids given, and the problems reported by line and column. Most tests
 * convert the rows found by detectCsvMapping() with csvStatement(), some after changing the
 * mapping. Others read real files through CsvStatementSource, set options by hand, or apply a
 * saved mapping to a later export.
 */
#include "exchange/CsvStatement.h"
#include "exchange/CsvMappingOptions.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace kestrava {
namespace {

    // Converts the text with the mapping exactly as detected, so a test built on this can fail
    // through detection as well as through conversion. used may be null; otherwise it receives the
    // mapping.
    CsvStatement statementOf(const std::string& text, CsvMapping* used = nullptr)
    {
        const CsvDetection d = detectCsvMapping(text);
        if (used)
            *used = d.mapping;
        return csvStatement(d.rows, d.mapping, "acct");
    }

    TEST(CsvStatementTest, BadRowsAreNamedByLineAndColumn)
    {
        const CsvStatement s = statementOf("Date;Text;Amount\n"
                                           "01.02.2020;Shop;-12,50\n"
                                           "02.02.2020;Rent;12,3,4\n"
                                           "31.02.2020;Bad day;5,00\n"
                                           "03.02.2020;Shop;1,00\n");
        EXPECT_EQ(s.problems,
                  (std::vector<std::string> { "Line 3, column Amount: '12,3,4' is not an amount",
                                              "Line 4, column Date: '31.02.2020' is not a date" }));
        ASSERT_EQ(s.records.size(), 2u);
        EXPECT_EQ(s.recordLines, (std::vector<int> { 2, 5 }));
        EXPECT_EQ(s.records[0].dt_posted, "20200201");
        EXPECT_EQ(s.records[0].trn_amt, "-12.50");
        EXPECT_EQ(s.records[0].payee_name, "Shop");
    }

    TEST(CsvStatementTest, IdenticalRowsGetTheirOccurrenceAndAReferenceWins)
    {
        const CsvStatement plain = statementOf("Date,Description,Amount\n"
                                               "01/02/2020,Coffee,-2.90\n"
                                               "01/02/2020,Coffee,-2.90\n"
                                               "01/02/2020,Coffee,-2.80\n");
        ASSERT_EQ(plain.records.size(), 3u);
        // The number at the end of an id counts rows that are alike: the two coffees at -2.90 get
        // -1 and -2, and the one at -2.80 is a different row that starts again at -1.
        EXPECT_NE(plain.records[0].fit_id, plain.records[1].fit_id);
        EXPECT_TRUE(plain.records[0].fit_id.ends_with("-1"));
        EXPECT_TRUE(plain.records[1].fit_id.ends_with("-2"));
        EXPECT_TRUE(plain.records[2].fit_id.ends_with("-1"));
        // The same rows in another export give the same ids, whatever else the file holds.
        const CsvStatement again = statementOf("Date,Description,Amount\n"
                                               "31/01/2020,Bread,-1.20\n"
                                               "01/02/2020,Coffee,-2.90\n"
                                               "01/02/2020,Coffee,-2.90\n");
        // Bread takes index 0, so the coffees are now at 1 and 2: the number in the id must not
        // come from the position in the file. The 31/01 row settles the day before the month here,
        // while the first file leaves that order open.
        EXPECT_EQ(again.records[1].fit_id, plain.records[0].fit_id);
        EXPECT_EQ(again.records[2].fit_id, plain.records[1].fit_id);

        const CsvStatement referenced = statementOf("Date,Description,Amount,Reference\n"
                                                    "01/02/2020,Coffee,-2.90,A1\n"
                                                    "01/02/2020,Coffee,-2.90,A2\n");
        // A reference is used as it stands, without prefix or occurrence number. The column is not
        // set by the test, so detection has to propose it.
        EXPECT_EQ(referenced.records[0].fit_id, "A1");
        EXPECT_EQ(referenced.records[1].fit_id, "A2");
    }

    TEST(CsvStatementTest, ARepeatedReferenceIsNoId)
    {
        CsvMapping m;
        const CsvDetection d = detectCsvMapping("Date,Description,Amount,Reference\n"
                                                "01/02/2020,Coffee,-2.90,A1\n"
                                                "02/02/2020,Tea,-1.90,A1\n");
        m = d.mapping;
        // The column is set by hand so that the repeated A1 surely reaches csvStatement(),
        // whatever detection proposes.
        m.referenceColumn = 3;
        const CsvStatement s = csvStatement(d.rows, m, "acct");
        ASSERT_EQ(s.records.size(), 2u);
        // Using A1 twice would give two different payments one id. Such a reference is dropped,
        // and the id is made up with the prefix CSV- instead.
        EXPECT_NE(s.records[0].fit_id, s.records[1].fit_id);
        EXPECT_TRUE(s.records[0].fit_id.starts_with("CSV-"));
    }

    TEST(CsvStatementTest, RunningBalanceIsCheckedInEitherOrder)
    {
        // Oldest row first: 98.00 + 10.00 = 108.00, so each balance follows from the row above.
        EXPECT_EQ(statementOf("Date,Text,Amount,Balance\n"
                              "01/02/2020,a,-2.00,98.00\n"
                              "02/02/2020,b,10.00,108.00\n")
                      .balanceProblem,
                  "");
        // Newest row first: the 108.00 at the top is the 98.00 below it plus 10.00, so the check
        // must work upwards here.
        EXPECT_EQ(statementOf("Date,Text,Amount,Balance\n"
                              "02/02/2020,b,10.00,108.00\n"
                              "01/02/2020,a,-2.00,98.00\n")
                      .balanceProblem,
                  "");
        EXPECT_EQ(statementOf("Date,Text,Amount,Balance\n"
                              "01/02/2020,a,-2.00,98.00\n"
                              "02/02/2020,b,10.00,108.00\n"
                              "03/02/2020,c,-5.00,104.00\n"
                              "04/02/2020,d,-1.00,103.00\n")
                      .balanceProblem,
                  "Line 4, column Balance: the balance 104.00 differs from the 103.00 the amounts give");
    }

    TEST(CsvStatementTest, DetectionProposesWhatTheFileSays)
    {
        CsvMapping m;
        // The two lines above the header must be skipped even though one of them holds dates. The
        // last row has amounts but no date and counts as a row of totals.
        const CsvDetection d = detectCsvMapping("Account 123;;\n"
                                                "Period 01.01.2020 - 31.01.2020;;\n"
                                                "Buchungstag;Verwendungszweck;Soll;Haben\n"
                                                "02.01.2020;Miete;1.200,00;\n"
                                                "15.01.2020;Gehalt;;2.500,00\n"
                                                "Total;;1.200,00;2.500,00\n");
        m = d.mapping;
        EXPECT_EQ(m.separator, ';');
        EXPECT_EQ(m.skipBefore, 2);
        EXPECT_TRUE(m.hasHeader);
        EXPECT_EQ(m.skipAfter, 1);
        EXPECT_EQ(m.dateColumn, 0);
        EXPECT_EQ(m.descriptionColumns, std::vector<int> { 1 });
        EXPECT_EQ(m.amountKind, CsvMapping::AmountKind::DebitCredit);
        EXPECT_EQ(m.debitColumn, 2);
        EXPECT_EQ(m.creditColumn, 3);
        EXPECT_EQ(m.decimalMark, ',');
        // 15.01.2020 can only be read with the day first, so nothing is left open.
        EXPECT_FALSE(d.dateOrderUndecided);
        const CsvStatement s = csvStatement(d.rows, m, "acct");
        ASSERT_EQ(s.records.size(), 2u);
        // The debit column holds the amount without a sign, and the conversion makes it negative:
        // "1.200,00" becomes -1200.00. Amounts from the credit column stay positive.
        EXPECT_EQ(s.records[0].trn_amt, "-1200.00");
        EXPECT_EQ(s.records[1].trn_amt, "2500.00");
        EXPECT_EQ(s.rowsAfter, 1);
    }

    TEST(CsvStatementTest, ADayMonthOrderTheDataCannotDecideIsSaid)
    {
        // No number here is above 12, so both orders give valid dates. The 25 in the next text
        // cannot be a month, which decides for the day first.
        const CsvDetection undecided = detectCsvMapping("Date,Text,Amount\n03/04/2020,a,1.00\n05/06/2020,b,2.00\n");
        EXPECT_TRUE(undecided.dateOrderUndecided);
        const CsvDetection decided = detectCsvMapping("Date,Text,Amount\n03/04/2020,a,1.00\n25/06/2020,b,2.00\n");
        EXPECT_FALSE(decided.dateOrderUndecided);
        EXPECT_EQ(decided.mapping.dateOrder, CsvDateOrder::DayMonthYear);
    }

    // Gives a test a folder for real files, as CsvStatementSource reads from a path. The process
    // id in the folder's name keeps test runs at the same time apart, and TearDown() removes the
    // folder with its contents.
    class CsvFileTest : public ::testing::Test
    {
    protected:
        std::string write(const std::string& name, const std::string& bytes)
        {
            const std::filesystem::path p = folder / name;
            // Binary mode keeps line ends and null bytes as given. The unnamed stream is closed at
            // the end of the statement, so the file is complete before its path is returned.
            std::ofstream(p, std::ios::binary) << bytes;
            return p.string();
        }
        void TearDown() override { std::filesystem::remove_all(folder); }

        std::filesystem::path folder = [] {
            auto p = std::filesystem::temp_directory_path() / ("kestrava-csv-" + std::to_string(::getpid()));
            std::filesystem::create_directories(p);
            return p;
        }();
    };

    TEST_F(CsvFileTest, WhatIsNoStatementSaysSoAndGivesNothing)
    {
        // Opening a pipe for reading waits until someone opens it for writing. The kind of file
        // must therefore be checked before it is opened, or this test would hang.
        const std::string fifo = (folder / "pipe.csv").string();
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        // A byte order mark with nothing but a line end after it counts as empty. The binary case
        // passes its length of 8 because the text holds null bytes.
        const std::pair<std::string, std::string> cases[] = {
            { write("empty.csv", ""), " is empty: nothing was imported." },
            { write("bom.csv", "\xEF\xBB\xBF\r\n"), " is empty: nothing was imported." },
            { write("binary.csv", std::string("PK\x03\x04\0\0\0\x08", 8)),
              " is not a text file: nothing was imported." },
            { fifo, " is not a regular file (a folder, pipe or device): nothing was imported." },
            { "/dev/null", " is not a regular file (a folder, pipe or device): nothing was imported." },
            { write("header.csv", "Date,Description,Amount\r\n"),
              " holds no records after its header row: nothing was imported." },
        };
        // The columns fit the header of header.csv, so that file is refused for having no records
        // and not for a mapping that does not match.
        CsvMapping m;
        m.dateColumn = 0;
        m.amountColumn = 2;
        m.descriptionColumns = { 1 };
        for (const auto& [path, message] : cases) {
            // A new source and list for each case, so that no error or record is carried over from
            // the case before.
            CsvStatementSource source(m);
            StatementList list;
            EXPECT_NE(source.read(path, list), StatementSource::Result::Read) << path;
            EXPECT_EQ(source.error(), path + message);
            EXPECT_TRUE(list.empty());
        }
        // A missing file has a result of its own; for the cases above it is enough that the result
        // is not Read.
        CsvStatementSource source(m);
        StatementList list;
        EXPECT_EQ(source.read((folder / "missing.csv").string(), list), StatementSource::Result::CannotOpen);
    }

    TEST(CsvMappingOptionsTest, ChoicesByNumberOrHeaderName)
    {
        const CsvRow header { 1, { "Datum", "Naam", "Af Bij", "Bedrag", "Memo" } };
        CsvMapping m;
        // Names are matched without regard to case.
        EXPECT_EQ(setCsvMappingOption(m, &header, "date", "datum"), "");
        // Numbers count columns from 1 while the mapping stores them from 0, so "2,Memo" becomes 1
        // and 4. Numbers and names may be mixed in one list.
        EXPECT_EQ(setCsvMappingOption(m, &header, "description", "2,Memo"), "");
        // The column stands before the "=" and the value that marks a debit after it. This also
        // switches amountKind to Indicator, which the "amount" option set next must leave as it
        // is.
        EXPECT_EQ(setCsvMappingOption(m, &header, "indicator", "Af Bij=Af"), "");
        EXPECT_EQ(setCsvMappingOption(m, &header, "amount", "4"), "");
        EXPECT_EQ(setCsvMappingOption(m, &header, "decimal", ","), "");
        EXPECT_EQ(setCsvMappingOption(m, &header, "date-format", "YYYYMMDD"), "");
        EXPECT_EQ(m.dateColumn, 0);
        EXPECT_EQ(m.descriptionColumns, (std::vector<int> { 1, 4 }));
        EXPECT_EQ(m.amountKind, CsvMapping::AmountKind::Indicator);
        EXPECT_EQ(m.indicatorColumn, 2);
        EXPECT_EQ(m.debitValues, std::vector<std::string> { "Af" });
        EXPECT_EQ(m.amountColumn, 3);
        EXPECT_EQ(m.dateOrder, CsvDateOrder::YearMonthDay);
        // A refused option returns a message, which can be shown as it is.
        EXPECT_EQ(setCsvMappingOption(m, &header, "amount", "Saldo"), "No column 'Saldo' in the file");
        EXPECT_NE(setCsvMappingOption(m, &header, "decimal", ";"), "");
        EXPECT_NE(setCsvMappingOption(m, &header, "date-format", "soon"), "");
    }

} // namespace
} // namespace kestrava

namespace kestrava {
namespace {

    TEST(CsvSavedMappingTest, TheFileSaysWhereItsHeaderAndTotalsAre)
    {
        const CsvDetection first = detectCsvMapping("Account 1;;\nDate;Text;Amount\n01.02.2020;a;-1,00\n"
                                                    "02.02.2020;b;-2,00\nTotal;;-3,00\n");
        // The rest of the test means something only if the saved mapping really leaves out a last
        // row.
        ASSERT_EQ(first.mapping.skipAfter, 1);
        // The next export has a longer preamble and no totals: its last record is not left out.
        const std::string next = "Account 1;;\nPeriod;;\nDate;Text;Amount\n03.02.2020;c;-1,00\n04.02.2020;d;-2,00\n";
        const CsvDetection detected = detectCsvMapping(next);
        // Combines the saved choices with what was detected in the new file. The counts of rows to
        // skip must come from the detected mapping: two rows above the header instead of one, and
        // none at the end.
        const CsvMapping m = csvMappingForFile(first.mapping, detected.mapping);
        const CsvStatement s = csvStatement(detected.rows, m, "acct");
        EXPECT_EQ(s.records.size(), 2u);
        EXPECT_TRUE(s.problems.empty());

        // Applied as it was saved, the last record would be taken for a total: that is said, not done quietly.
        const CsvStatement asSaved = csvStatement(csvRowsFor(next, first.mapping), first.mapping, "acct");
        ASSERT_FALSE(asSaved.problems.empty());
        // Only the last problem is compared, because the header is not where the saved mapping
        // expects it and rows near the top may be reported first.
        EXPECT_EQ(asSaved.problems.back(),
                  "Line 5 is left out as a row of totals but reads as a record: check the rows "
                  "of totals at the end");
    }

} // namespace
} // namespace kestrava

namespace kestrava {
namespace {

    TEST(CsvStatementTextTest, ALongDescriptionIsCutAtACharacterBoundary)
    {
        std::string umlauts = "a"; // the 126th byte falls inside an "ö"
        for (int i = 0; i < 70; ++i)
            umlauts += "\xC3\xB6";
        // The mark stands in a literal of its own because "D" and "a" would be read as more digits
        // of \xBF.
        const CsvDetection d = detectCsvMapping("\xEF\xBB\xBF"
                                                "Date,Description,Amount\n13/02/2020,"
                                                + umlauts + ",-1.00\n14/02/2020,x,1.00\n");
        const CsvStatement s = csvStatement(d.rows, d.mapping, "acct");
        ASSERT_EQ(s.records.size(), 2u);
        // "a" and 62 umlauts of two bytes make 1 + 62 * 2 = 125 bytes. Byte 126 is the first half
        // of the next umlaut, and keeping it would leave invalid UTF-8.
        EXPECT_EQ(s.records[0].payee_name, umlauts.substr(0, 125));
    }

} // namespace
} // namespace kestrava
