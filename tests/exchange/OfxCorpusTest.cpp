/*
 * Runs the OFX reader, the parser and the statement import over a folder of real statement files.
 * A table states for each file how many records it gives and what the first one holds, and the
 * tests walk through that table. They compare the reader's list with the table, check that amounts
 * and dates can be stored, feed the same bytes in small pieces, and import each file with records
 * twice into one database. The table must have as many rows as the folder has statement files.
 */
#include "exchange/OfxStatementReader.h"
#include "exchange/StatementImport.h"

#include "ExchangeFixture.h"
#include "tests/support/ScriptedChooser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kestrava {
namespace {

    const std::filesystem::path kFolder = std::filesystem::path(KESTRAVA_TEST_DATA) / "exchange" / "ofx";

    // Expected values are the texts as the reader delivers them, before any conversion: "-6000 "
    // keeps its blank, "-130,00" its comma and "$120" its sign. Rows with no records hold null
    // pointers, which are never compared because the test moves on when the list is empty.
    struct CorpusCase
    {
        const char* file;
        std::size_t records; ///< 0 with found false: no banking message set
        bool found;
        const char* acctType; ///< of the first record
        // Null skips the comparison, as in the row of moneyguru__fortis.ofx, which does have a
        // record.
        const char* firstDescription;
        const char* firstAmount;
    };

    // What each statement file written by a bank or another program gives.
    const CorpusCase kCases[] = {
        { "actual__1252.qfx", 1, true, "CHECKING", "Café Métro €uro - Paiement 5€ — débit", "-20.00" },
        { "actual__8859-1.qfx", 1, true, "CHECKING", "Paiement facture/Carte prépayée - PWW", "-20.00" },
        { "asgrim__ofx-multiple-accounts-xml.ofx", 3, true, "CHECKING", "PAYMENT: TESCO", "-3.98" },
        { "asgrim__ofxdata-bb-two-stmtrs.ofx", 36, true, "CHECKING", "DEP :  - TED-CRÉDITO EM CONTA      ",
          "13318.36 " },
        { "asgrim__ofxdata-cmfr.ofx", 42, true, "CHECKING", "OPERATION NAME DISCLOSED", "-1978.78" },
        { "asgrim__ofxdata-emptyDateTime.ofx", 2, true, "", "TEST TEST TEST AAAA", "337.50" },
        { "asgrim__ofxdata-memoWithAmpersand.ofx", 16, true, "CC", "Amazon.Com.Br Amazon & Cloud 3/3", "-33.3" },
        { "asgrim__ofxdata-selfclose.ofx", 5, true, "CHECKING", "CXE     000026 SAQUE", "-70.00" },
        { "bcimport__amex.ofx", 3, true, "CC", "PRUNE               NEW YORK - 7101466     RESTAURANT", "-143.94" },
        { "beangulp__2013-12-03.bofa.ofx", 27, true, "CC", "JEFFREY'S 0252      NEW YORK    - 0000000681  646-429-8383",
          "-29" },
        { "gnucash__cibc_checking.qfx", 7, true, "SAVINGS",
          "INSTANT TELLER WITHDRAWAL;7-ELEVEN 32C1A;Automated Bank Machine", "-60.00" },
        { "gnucash__cibc_visa.qfx", 15, true, "CC", "**PAYMENT THANK YOU - PAIEMENT", "80.00" },
        { "jgnash__File_with_Accents.ofx", 3, true, "CHECKING", "First Transaction - RA", "-30.00" },
        { "jgnash__Sample.ofx", 5, true, "SAVINGS", "電話料", "-6000 " },
        { "jgnash__bank1-commas.ofx", 4, true, "SAVINGS", "To Share xx - Withdrawal Transfer Home Banking", "-130,00" },
        { "jgnash__test_fails.ofx", 2, true, "CHECKING", "OTHER: First name - First memo", "-36.0" },
        { "jgnash__uglyFormat.ofx", 5, true, "MONEYMRKT", "Interest Paid ", "123.45" },
        { "ledgerautosync__accented_characters_latin1.ofx", 1, true, "CHECKING", "PAYMENT: Virement Interac à: Jean",
          "-58.73" },
        { "libofx__ofx-2.1.1-sect-16.5.3.2.ofx", 1, true, "CHECKING", "POS: FrogKick Scuba Gear", "-80" },
        { "libofx__ofx160_stmtrs_example.sgml", 2, true, "CHECKING         ", "CHECK     : ", "-200.00    " },
        { "libofx__ofx201_stmtrs_example.xml", 2, true, "CHECKING", "CHECK: ", "-200.00" },
        { "moneyguru__blank_first_line.ofx", 5, true, "CHECKING", "CHECK: SHARE DRAFT # 775355\t - Share Draft",
          "-100.00" },
        { "moneyguru__ccstmtrs.ofx", 5, true, "CC", "POS: INTERMARCHE", "-27.24" },
        { "moneyguru__desjardins.ofx", 20, true, "CHECKING", "CHECK: Chèque/ - DCN", "-100.00" },
        { "moneyguru__desjardins.qfx", 20, true, "CHECKING", "CHECK: Chèque/ - DCN", "-100.00" },
        { "moneyguru__fortis.ofx", 1, true, "CHECKING", nullptr, "-2,60" },
        { "moneyguru__ing.qfx", 1, true, "SAVINGS", "Dépôt - 81530219 3893476", "100" },
        { "ofxgo__bmo_v102__no_header_newline.qfx", 1, true, "CC", "PAYMENT RECEIVED - THANK YOU", "2042.24" },
        { "ofxgo__moneymrkt1_v203.ofx", 3, true, "MONEYMRKT", "Dividend Earned", "1303.7355652284177" },
        { "ofxgo__wellsfargo.qfx", 1, true, "CHECKING", "DIRECTDEBIT: AE Visa Card AE EPAY -  XXXXX1234", "-12.34" },
        { "ofxparse__anzcc.ofx", 1, true, "CC", "SOME MEMO", "-5.50" },
        { "ofxparse__bank_medium.ofx", 3, true, "CHECKING", "POS: MCDONALD'S #112 - POS MERCHANDISE;MCDONALD'S #112",
          "-6.60" },
        { "ofxparse__checking.ofx", 3, true, "CHECKING",
          "DIVIDEND EARNED FOR PERIOD OF 03/01/2011 THROUGH 03/31/2011 ANNUAL PERCENTAGE YIELD EARNED IS 0.05%",
          "0.01" },
        { "ofxparse__decimal_error.ofx", 1, true, "CHECKING", "OTHER: Fail1", "$120" },
        // An investment statement only: nothing to import.
        { "ofxparse__fidelity.ofx", 0, false, nullptr, nullptr, nullptr },
        // Two bank statements without transactions.
        { "ofxparse__multiple_accounts.ofx", 0, true, nullptr, nullptr, nullptr },
        { "ofxparse__ofx-v102-empty-tags.ofx", 1, true, "", "Credit:  - CBA:Transfer", "12.34" },
        // Texts in CDATA sections, the payee's trailing blanks kept; the memo repeats the payee.
        { "ofxparse__suncorp.ofx", 1, true, "CHECKING", "EFTPOS WDL HANDYWAY ALDI STORE   GEELONG WEST VICAU",
          "-16.85" },
        { "ofxtools__br_nubank_cc.ofx", 6, true, "CC", "-memo-message-", "-13.00" },
        { "ofxtools__stmtrs_euro.ofx", 2, true, "CHECKING", "CHECK: ", "-200,00" },
    };

    TEST(OfxCorpusTest, EveryRealStatementFileGivesItsList)
    {
        std::size_t files = 0;
        // Each comparison adds 0 or 1, so this counts everything in the folder except .md files.
        // Subfolders are not entered.
        for (const auto& entry : std::filesystem::directory_iterator(kFolder))
            files += entry.path().extension() != ".md";
        // A statement file added without a row makes the counts differ, so it can't go untested
        // unnoticed.
        EXPECT_EQ(files, std::size(kCases));

        for (const CorpusCase& c : kCases) {
            // Names the file in each failure message of this pass, since the loop runs all files
            // inside one test.
            SCOPED_TRACE(c.file);
            StatementList list;
            OfxStatementReader reader;
            const auto result = reader.read((kFolder / c.file).string(), list);
            // Being found and having records are separate: ofxparse__multiple_accounts.ofx is Read
            // with 0 records, ofxparse__fidelity.ofx is not Read at all.
            EXPECT_EQ(result == StatementSource::Result::Read, c.found);
            // Fatal on purpose of the indexing below: a wrong count ends the test here, and the
            // files after this one are then not checked.
            ASSERT_EQ(list.size(), c.records);
            if (list.empty())
                continue;
            EXPECT_EQ(list[0].acct_type, c.acctType);
            if (c.firstDescription) {
                EXPECT_EQ(StatementImport::describe(list[0]), c.firstDescription);
            }
            EXPECT_EQ(list[0].trn_amt, c.firstAmount);
            // A record may lack some of its fields, but one without date, id and amount together
            // would mean that an empty record got into the list.
            for (const StatementTransaction& t : list)
                EXPECT_FALSE(t.dt_posted.empty() && t.fit_id.empty() && t.trn_amt.empty());
        }
    }

    // Every record of the real files has an amount and a date the files can hold, except the one whose
    // amount carries a currency sign; European banks' decimal commas keep their cents.
    TEST(OfxCorpusTest, EveryRealRecordReadsAsAnAmountAndADateOrIsRefusedWithItsReason)
    {
        for (const CorpusCase& c : kCases) {
            SCOPED_TRACE(c.file);
            StatementList list;
            // The result is not needed here: a file without a banking message set leaves the list
            // empty, and the inner loop then does nothing.
            OfxStatementReader().read((kFolder / c.file).string(), list);
            for (const StatementTransaction& t : list) {
                // An empty text means that the record can be stored; otherwise the text is the
                // reason shown to the user.
                const std::string problem = StatementImport::recordProblem(t);
                if (std::string_view(c.file) == "ofxparse__decimal_error.ofx")
                    EXPECT_EQ(problem, "the amount '$120' is not a number that can be stored");
                else
                    EXPECT_EQ(problem, "") << t.trn_amt << " " << t.dt_posted;
            }
        }
        // Gives one signed number per record, credit less debit, so money going out is negative
        // whichever of the two fields the import fills.
        const auto debits = [](const char* file) {
            StatementList list;
            OfxStatementReader().read((kFolder / file).string(), list);
            std::vector<double> values;
            for (const StatementTransaction& t : list) {
                double debit = 0, credit = 0;
                StatementImport::amounts(t, debit, credit);
                values.push_back(credit - debit);
            }
            return values;
        };
        // The numbers are compared exactly, without a tolerance. A reader that stopped at the
        // decimal comma would give -2 for "-2,60", and one that dropped the comma would give -260.
        EXPECT_EQ(debits("moneyguru__fortis.ofx"), std::vector<double> { -2.60 });
        EXPECT_EQ(debits("jgnash__bank1-commas.ofx"), (std::vector<double> { -130.00, -120.00, 300.01, 160.50 }));
    }

    TEST(OfxCorpusTest, ReadingInSmallPiecesGivesTheSameRecords)
    {
        for (const CorpusCase& c : kCases) {
            SCOPED_TRACE(c.file);
            // Binary mode keeps the line ends as they stand in the file, so the parser sees the
            // same bytes on every platform.
            std::ifstream in(kFolder / c.file, std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            const std::string text = bytes.str();
            StatementList whole;
            // The list read in one go is the reference for all three piece sizes.
            OfxStatementReader::readBytes(text, whole);
            // With 1 byte every tag and every multi-byte character is split; with 7 the nine
            // characters of "<STMTTRN>" never fit into one piece; with 64 many tags arrive whole
            // and some are cut.
            for (std::size_t piece : { 1u, 7u, 64u }) {
                StatementList pieces;
                // The parser writes into the list it is given, so each piece size needs a new list
                // and a new parser: open tags or records left from an earlier run would spoil the
                // comparison.
                OfxStatementParser parser(pieces);
                for (std::size_t at = 0; at < text.size(); at += piece)
                    parser.feed(std::string_view(text).substr(at, piece));
                // Must come after the last piece and before the list is compared, because a tag
                // cut off by the end of the text is only handled here.
                parser.finish();
                // Equal sizes are needed before both lists are indexed with the same i.
                ASSERT_EQ(pieces.size(), whole.size());
                for (std::size_t i = 0; i < whole.size(); ++i) {
                    EXPECT_EQ(pieces[i].fit_id, whole[i].fit_id);
                    EXPECT_EQ(pieces[i].memo, whole[i].memo);
                    EXPECT_EQ(pieces[i].trn_amt, whole[i].trn_amt);
                }
            }
        }
    }

    TEST(OfxCorpusTest, AValueOverTwoLinesIsReadWhole)
    {
        // Each FITID of this file stands on two lines: "123456123456" and its last three digits.
        StatementList list;
        OfxStatementReader reader;
        // Stops the test if the file can't be read, so a missing file is not mistaken for missing
        // ids.
        ASSERT_EQ(reader.read((kFolder / "jgnash__uglyFormat.ofx").string(), list), StatementSource::Result::Read);
        std::vector<std::string> ids;
        for (const StatementTransaction& t : list)
            ids.push_back(t.fit_id);
        // The order counts too: records are expected in the order of the file, each id joined
        // without the line break or blanks between its two parts.
        EXPECT_EQ(ids,
                  (std::vector<std::string> { "123456123456323", "123456123456322", "123456123456316",
                                              "123456123456313", "123456123456312" }));
    }

    /// Imports every record of the file into Checking (or Card for card statements) with the source Food;
    /// returns how many records were shown.
    int importAll(test::ExchangeDatabase& db, AccountRecord& checking, AccountRecord& card,
                  RememberedStatementAccount& remembered, const std::filesystem::path& file)
    {
        StatementList list;
        OfxStatementReader reader;
        reader.read(file.string(), list);
        test::ScriptedChooser chooser;
        chooser.answers = { &checking };
        chooser.card = &card;
        StatementImport import(db.ledger, db.formats, db.ui, db.clock, chooser, remembered, list);
        int shown = 0;
        // Each pass handles one shown record. A record that can't be stored, such as the "$120"
        // one, is passed over by open() itself, so the import is closed at once and the count
        // stays 0.
        for (import.open(); !import.closed(); ++shown) {
            // Kept before ok() so that a refusal can be told from progress afterwards.
            const std::size_t at = import.current();
            StatementForm values = import.form();
            // Only the source is filled in; all other values stay as the form proposes them.
            values.source_name = "Food";
            import.ok(values);
            // If ok() left the import on the same record, that record was not accepted. Skipping
            // it keeps the loop from running forever. The closed() check comes first, as there is
            // no current record to compare once the import has ended.
            if (!import.closed() && import.current() == at)
                import.skip();
        }
        return shown;
    }

    TEST(OfxCorpusTest, ImportingEveryFileAgainAddsNothing)
    {
        for (const CorpusCase& c : kCases) {
            if (c.records == 0)
                continue;
            SCOPED_TRACE(c.file);
            // A new database for each file: records of an earlier file could otherwise count as
            // already imported, or add to the stored total.
            test::ExchangeDatabase db;
            AccountRecord& checking = db.addAccount("Checking", 'C');
            AccountRecord& card = db.addAccount("Card", 'V');
            db.addAccount("Food", 'E');
            // Shared by both imports of the file, so whatever the first one remembers is there for
            // the second.
            RememberedStatementAccount remembered;
            // The "$120" of decimal_error is no amount: that record is refused with its reason, not stored as 0.
            const int importable = std::string_view(c.file) == "ofxparse__decimal_error.ofx" ? 0 : int(c.records);
            EXPECT_EQ(importAll(db, checking, card, remembered, kFolder / c.file), importable);
            const int stored = db.db.transactions.size();
            // One stored transaction for each record shown, so nothing was merged, dropped or
            // stored twice in the first run.
            EXPECT_EQ(stored, importable);
            db.ui.takeMessages();
            // The file is read again into a new list, but the database is the same. The expected 0
            // means that each record was recognised as present and not even shown.
            EXPECT_EQ(importAll(db, checking, card, remembered, kFolder / c.file), 0);
            EXPECT_EQ(db.db.transactions.size(), stored);
        }
    }

} // namespace
} // namespace kestrava
