/*
 * Feeds short OFX texts, written out in the tests, to the reader and checks the list of
 * transactions that comes back. Most tests go through parse(), which hands over the text in one
 * piece; parseByteByByte() drives the parser directly to show that piece borders don't matter. The
 * cases cover both notations, SGML and XML, the choice of message set, the account attached to
 * each record, blanks and length limits, and texts that are broken or end early.
 */
#include "exchange/OfxStatementReader.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrava {
namespace {

    // The list holds the completed records. The optional flag receives whether a banking message
    // set was found, which can be true with an empty list.
    StatementList parse(std::string_view text, bool* found = nullptr)
    {
        StatementList list;
        const auto result = OfxStatementReader::readBytes(text, list);
        if (found)
            *found = result == StatementSource::Result::Read;
        return list;
    }

    /// Feeds the text one byte at a time: the scanner must not depend on where a piece ends.
    StatementList parseByteByByte(std::string_view text)
    {
        StatementList list;
        OfxStatementParser parser(list);
        // The view points at the loop variable and is dead after this pass, so the parser has to
        // copy whatever it needs beyond one feed() call.
        for (char c : text)
            parser.feed({ &c, 1 });
        parser.finish();
        return list;
    }

    // Leaves have no end tags here: a value runs up to its line break. The misspelt ACCTTYPE with
    // the value X stands next to the real ACCTYPE, and the second record has no CHECKNUM or MEMO,
    // so values carried over from the first would show.
    const char* const kSgml = "OFXHEADER:100\r\nDATA:OFXSGML\r\n\r\n<OFX>\r\n<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0\r\n"
                              "</STATUS></SONRS></SIGNONMSGSRSV1>\r\n"
                              "<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<STMTRS>\r\n<CURDEF>USD\r\n"
                              "<BANKACCTFROM>\r\n<BANKID>121\r\n<ACCTID>9876\r\n<ACCTTYPE>X\r\n<ACCTYPE>CHECKING\r\n"
                              "</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n"
                              "<STMTTRN>\r\n<TRNTYPE>CHECK\r\n<DTPOSTED>20050315120000[-5:EST]\r\n<TRNAMT>-25.00\r\n"
                              "<FITID>A1\r\n<CHECKNUM>1001\r\n<NAME>Joe\r\n<MEMO>Lunch\r\n</STMTTRN>\r\n"
                              "<STMTTRN>\r\n<TRNTYPE>CREDIT\r\n<DTPOSTED>20050316\r\n<TRNAMT>100.00\r\n"
                              "<FITID>A2\r\n<NAME>Pay\r\n</STMTTRN>\r\n"
                              "</BANKTRANLIST>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";

    // The same two records as in kSgml, with end tags, indentation and several elements on one
    // line, so that one set of expectations serves both.
    const char* const kXml
        = "<?xml version=\"1.0\"?>\n<?OFX OFXHEADER=\"200\" VERSION=\"200\"?>\n<OFX>\n"
          "<BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>USD</CURDEF>"
          "<BANKACCTFROM><BANKID>121</BANKID><ACCTID>9876</ACCTID><ACCTTYPE>X</ACCTTYPE>"
          "<ACCTYPE>CHECKING</ACCTYPE></BANKACCTFROM><BANKTRANLIST>\n"
          "  <STMTTRN>\n    <TRNTYPE>CHECK</TRNTYPE>\n    <DTPOSTED>20050315120000[-5:EST]</DTPOSTED>\n"
          "    <TRNAMT>-25.00</TRNAMT><FITID>A1</FITID><CHECKNUM>1001</CHECKNUM>"
          "<NAME>Joe</NAME><MEMO>Lunch</MEMO>\n  </STMTTRN>\n"
          "  <STMTTRN><TRNTYPE>CREDIT</TRNTYPE><DTPOSTED>20050316</DTPOSTED><TRNAMT>100.00</TRNAMT>"
          "<FITID>A2</FITID><NAME>Pay</NAME></STMTTRN>\n"
          "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>";

    // Shared by the SGML and XML tests. A wrong count returns from this helper only; the test that
    // called it goes on with its next text.
    void expectTwoRecords(const StatementList& list)
    {
        ASSERT_EQ(list.size(), 2u);
        const StatementTransaction& a = list[0];
        // Names must match in full: the X of ACCTTYPE, which comes first, must not end up here.
        EXPECT_EQ(a.acct_type, "CHECKING");
        EXPECT_EQ(a.acct_id, "9876");
        EXPECT_EQ(a.trn_type, "CHECK");
        // The date stays as text, with time and zone; the parser doesn't interpret it.
        EXPECT_EQ(a.dt_posted, "20050315120000[-5:EST]");
        EXPECT_EQ(a.trn_amt, "-25.00");
        EXPECT_EQ(a.fit_id, "A1");
        EXPECT_EQ(a.check_num, "1001");
        EXPECT_EQ(a.payee_name, "Joe");
        EXPECT_EQ(a.memo, "Lunch");
        const StatementTransaction& b = list[1];
        EXPECT_EQ(b.trn_type, "CREDIT");
        EXPECT_EQ(b.fit_id, "A2");
        // Every transaction starts with empty fields.
        EXPECT_EQ(b.memo, "");
        EXPECT_EQ(b.check_num, "");
        // The account stands once, before the list of transactions, and is copied into each
        // record.
        EXPECT_EQ(b.acct_id, "9876");
        // The two links to database records are not the parser's business and have to start as
        // null.
        EXPECT_EQ(b.target_account, nullptr);
        EXPECT_EQ(b.imported_trn, nullptr);
    }

    TEST(OfxParserTest, SgmlWithoutEndTagsAndXmlWithEndTagsGiveTheSameList)
    {
        expectTwoRecords(parse(kSgml));
        expectTwoRecords(parse(kXml));
    }

    TEST(OfxParserTest, PiecesOfAnySizeAndFilesWithoutLineBreaksGiveTheSameList)
    {
        expectTwoRecords(parseByteByByte(kSgml));
        expectTwoRecords(parseByteByByte(kXml));
        // Only line feeds become blanks, so the XML declaration, the indentation and all elements
        // end up on a single line.
        std::string oneLine = kXml;
        for (char& c : oneLine)
            if (c == '\n')
                c = ' ';
        // Blanks between elements become values of the aggregates there; the leaves stay the same.
        const StatementList list = parse(oneLine);
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].payee_name, "Joe");
        EXPECT_EQ(list[1].trn_amt, "100.00");
    }

    TEST(OfxParserTest, OnlyTheFirstBankingMessageSetIsRead)
    {
        // Both sets are complete and hold a record. Reading stops when the bank set closes, so C1
        // of the card set never reaches the list.
        const std::string text = std::string("<OFX><BANKMSGSRSV1><STMTRS><BANKACCTFROM><ACCTID>1</ACCTID>")
            + "</BANKACCTFROM><STMTTRN><FITID>B1</FITID></STMTTRN></STMTRS></BANKMSGSRSV1>"
            + "<CREDITCARDMSGSRSV1><CCSTMTRS><CCACCTFROM><ACCTID>2</ACCTID></CCACCTFROM>"
            + "<STMTTRN><FITID>C1</FITID></STMTTRN></CCSTMTRS></CREDITCARDMSGSRSV1></OFX>";
        const StatementList list = parse(text);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].fit_id, "B1");
    }

    TEST(OfxParserTest, CreditCardStatementsAreTypedCcWhateverTheAccountHolds)
    {
        // The ACCTYPE of CHECKING is there to be overruled: the kind of message set decides the
        // type. The second record has just an id, which shows that type and account reach every
        // record of the statement.
        const StatementList list = parse("<OFX><CREDITCARDMSGSRSV1><CCSTMTTRNRS><CCSTMTRS><CCACCTFROM>\n"
                                         "<ACCTID>4000\n<ACCTYPE>CHECKING\n</CCACCTFROM>\n"
                                         "<STMTTRN><TRNAMT>-5.00\n<FITID>X\n</STMTTRN>\n<STMTTRN><FITID>Y\n</STMTTRN>"
                                         "</CCSTMTRS></CCSTMTTRNRS></CREDITCARDMSGSRSV1></OFX>");
        ASSERT_EQ(list.size(), 2u);
        for (const StatementTransaction& t : list) {
            EXPECT_EQ(t.acct_type, "CC");
            EXPECT_EQ(t.acct_id, "4000");
        }
    }

    TEST(OfxParserTest, SeveralStatementsInOneMessageSetCarryTheirOwnAccount)
    {
        // Each BANKACCTFROM replaces the account for the records after it: "a" gets account 1, "b"
        // account 2. If the values were only set once, "b" would be booked under account 1.
        const StatementList list = parse("<BANKMSGSRSV1>\n<STMTRS>\n<BANKACCTFROM>\n<ACCTID>1\n<ACCTYPE>CHECKING\n"
                                         "</BANKACCTFROM>\n<STMTTRN>\n<FITID>a\n</STMTTRN>\n</STMTRS>\n"
                                         "<STMTRS>\n<BANKACCTFROM>\n<ACCTID>2\n<ACCTYPE>SAVINGS\n</BANKACCTFROM>\n"
                                         "<STMTTRN>\n<FITID>b\n</STMTTRN>\n</STMTRS>\n</BANKMSGSRSV1>\n");
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].acct_id, "1");
        EXPECT_EQ(list[0].acct_type, "CHECKING");
        EXPECT_EQ(list[1].acct_id, "2");
        EXPECT_EQ(list[1].acct_type, "SAVINGS");
    }

    TEST(OfxParserTest, ValuesKeepTheirBlanksAndLongValuesAreCut)
    {
        // Each field has its own limit. The id of 130 characters is cut to 126, the type of 70 to
        // 63, while a name of 127 still fits whole.
        const std::string fitid(130, 'F');
        const std::string name127(127, 'N');
        const StatementList list = parse("<BANKMSGSRSV1>\n<STMTTRN>\n<MEMO>Lunch  \n<FITID>" + fitid + "\n<NAME>"
                                         + name127 + "\n<TRNTYPE>" + std::string(70, 'T') + "\n</STMTTRN>\n");
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].memo, "Lunch  ");
        EXPECT_EQ(list[0].fit_id, std::string(126, 'F'));
        EXPECT_EQ(list[0].payee_name, name127);
        EXPECT_EQ(list[0].trn_type, std::string(63, 'T'));
    }

    TEST(OfxParserTest, LowerCaseNamesAreNotRecognised)
    {
        // Starts as true, so the false expected below must have been set by the call.
        bool found = true;
        EXPECT_TRUE(parse("<bankmsgsrsv1>\n<STMTTRN>\n<FITID>1\n</STMTTRN>\n", &found).empty());
        EXPECT_FALSE(found);
        // The lower-case stmttrn opens no record, so its FITID 1 is lost. Inside the real record
        // fitid is ignored as well, which leaves 3 as the id.
        const StatementList list = parse("<BANKMSGSRSV1>\n<stmttrn>\n<FITID>1\n</stmttrn>\n<STMTTRN>\n<fitid>2\n"
                                         "<FITID>3\n</STMTTRN>\n");
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].fit_id, "3");
    }

    TEST(OfxParserTest, ValueOnTheLineAfterItsTagIsRead)
    {
        // Line breaks and tabs before a value are dropped, but a blank at its end is kept: the
        // lines around "Shop " give exactly those five characters.
        const StatementList list
            = parse("<BANKMSGSRSV1>\n\t<STMTTRN>\n\t\t<TRNAMT>\n\t\t\t-7.50\n\t\t</TRNAMT>\n"
                    "\t\t<NAME>\r\n\t\t\tShop \r\n\t\t</NAME>\n\t\t<MEMO>\n\t\t<FITID>9\n\t</STMTTRN>\n");
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].trn_amt, "-7.50");
        EXPECT_EQ(list[0].payee_name, "Shop ");
        // An SGML leaf without text is an aggregate that stays open: the leaves after it are still found.
        EXPECT_EQ(list[0].memo, "");
        EXPECT_EQ(list[0].fit_id, "9");
    }

    TEST(OfxParserTest, EndsAndBrokenFilesKeepWhatWasComplete)
    {
        struct Case
        {
            const char* text;
            // Counts records whose end tag was seen. In the row with ids 1 and 2 the second record
            // is still open at the end of the text, so 1 is expected.
            std::size_t records;
            bool found;
        };
        // Surplus end tags must not add the last record again, and the end of an enclosing
        // element, such as </OFX>, closes the message set inside it too.
        const Case cases[] = {
            { "", 0, false },
            { "<OFX>", 0, false },
            { "<OFX><SIGNONMSGSRSV1></SIGNONMSGSRSV1></OFX>", 0, false },
            { "<BANKMSGSRSV1>", 0, true },
            { "<BANKMSGSRSV1><STMTTRN><FITID>1</FITID></STMTTRN><STMTTRN><FITID>2", 1, true },
            // A closing tag cut by the end of the file still closes.
            { "<BANKMSGSRSV1><STMTTRN><FITID>1</FITID></STMTTRN", 1, true },
            { "<BANKMSGSRSV1><STMTTRN><FITID>1</FITID></STMTTRN></STMTTRN></STMTTRN>", 1, true },
            // Reading ends where the message set closes.
            { "<BANKMSGSRSV1></BANKMSGSRSV1><STMTTRN><FITID>1</FITID></STMTTRN>", 0, true },
            { "<OFX><BANKMSGSRSV1></OFX><STMTTRN><FITID>1</FITID></STMTTRN>", 0, true },
            { "<<<<>>>><BANKMSGSRSV1>></>/<//STMTTRN>", 0, false },
        };
        for (const Case& c : cases) {
            bool found = false;
            // The text is printed on failure, as it is the only thing that tells the rows apart.
            EXPECT_EQ(parse(c.text, &found).size(), c.records) << c.text;
            EXPECT_EQ(found, c.found) << c.text;
        }
    }

    TEST(OfxParserTest, OverlongTagsValuesAndPathsAreCutAndScanningGoesOn)
    {
        // The names AGGREGATE0 to AGGREGATE199 add up to 2290 characters, more than the open path
        // can take along with STMTTRN. Since none of them is closed, the path never shrinks again.
        std::string deep = "<BANKMSGSRSV1>";
        for (int i = 0; i < 200; ++i)
            deep += "<AGGREGATE" + std::to_string(i) + ">";
        deep += "<STMTTRN><" + std::string(5000, 'T') + ">" + std::string(100000, 'v') + "<FITID>"
            + std::string(5000, 'i') + "</STMTTRN>";
        const StatementList list = parse(deep);
        // STMTTRN no longer fits into the open path: it is not entered, and its end closes nothing.
        EXPECT_TRUE(list.empty());

        // The same overlong tag and id without the nesting. The record is now entered, the unknown
        // tag of 5000 characters is passed over, and the FITID after it is still found and cut to
        // its limit of 126.
        const StatementList shallow = parse("<BANKMSGSRSV1><STMTTRN><" + std::string(5000, 'T') + ">x<FITID>"
                                            + std::string(5000, 'i') + "</STMTTRN>");
        ASSERT_EQ(shallow.size(), 1u);
        EXPECT_EQ(shallow[0].fit_id, std::string(126, 'i'));
    }

} // namespace
} // namespace kestrava
