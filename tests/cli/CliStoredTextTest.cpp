// A database written by an older version in the Windows code page (tests/data/storage/windows1252,
// written by make_databases.py): its texts are shown, exported and matched as the letters they are.
#include "CliRunner.h"

#include "core/Utf8Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

using namespace kestrava::test;

namespace {

// Binary mode keeps "\r\n" as it stands in the file, which the check for the QIF header line
// relies on. A file that cannot be opened reads as an empty text, so the searches in it fail.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Collects the values in document order, so position n of one key's list can be set against
// position n of another's. The pattern takes a single space after the colon and no quote or
// backslash in the value: a value with an escape is left out, not decoded, while an empty one is
// kept as "". The key goes into the pattern as it is and must hold no regex characters.
std::vector<std::string> jsonTexts(const std::string& json, const std::string& key)
{
    std::vector<std::string> out;
    const std::regex pattern("\"" + key + "\": \"([^\"\\\\]*)\"");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), pattern); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

// Each test works on its own copy of the stored database, so entries added by one are not seen by
// the next. The copying throws if a target file is already there, so cli.db("old") has to name a
// database that does not exist yet.
class CliStoredText : public ::testing::Test
{
protected:
    CliStoredText()
    {
        for (const char* ext : { ".acc", ".trn", ".atp" })
            std::filesystem::copy_file(std::string(KESTRAVA_TEST_DATA "/storage/windows1252") + ext, db + ext);
    }
    std::string accountsJson() { return cli.ok({ "accounts", db, "--json" }); }

    // Declared before db, because members are initialised in this order and db's initialiser calls
    // cli.
    CliRunner cli;
    const std::string db = cli.db("old");
};

TEST_F(CliStoredText, NamesItemsSubCategoriesAndSchedulesShowAsUtf8)
{
    const std::string accounts = accountsJson();
    EXPECT_EQ(jsonTexts(accounts, "name"),
              (std::vector<std::string> { "Compte chèques", "Dépenses café", "Salaire", "Œuvres – dons" }));
    // Index 0 is "Compte chèques", the first name in the list above.
    EXPECT_EQ(jsonTexts(accounts, "acc_number")[0], "N° 123–456");
    const std::string book = cli.ok({ "book", db, "Compte chèques", "--from", "2024-01-01", "--json" });
    // The dash, the curly quotes, "Œ" and "€" lie in 0x80 to 0x9F of Windows-1252, where Latin-1
    // has control codes. Reading the bytes as Latin-1 would still get "ê" right, but not these.
    EXPECT_EQ(jsonTexts(book, "item"),
              (std::vector<std::string> { "Salaire de janvier", "Crêperie – Noël", "Don ‘Œuvre’ € 20" }));
    // The empty first entry keeps the list in step with the items: "Boissons…" belongs to
    // "Crêperie – Noël".
    EXPECT_EQ(jsonTexts(book, "sub_cat"), (std::vector<std::string> { "", "Boissons…", "Église" }));
    const std::string table = cli.ok({ "book", db, "Compte chèques", "--from", "2024-01-01" });
    EXPECT_NE(table.find("Crêperie – Noël"), std::string::npos) << table;
    const std::string schedule = cli.ok({ "schedule", db, "--json" });
    EXPECT_EQ(jsonTexts(schedule, "item"), std::vector<std::string> { "Loyer – été" });
    EXPECT_EQ(jsonTexts(schedule, "sub_cat"), std::vector<std::string> { "Dépenses" });
}

TEST_F(CliStoredText, ExportsAreWrittenInUtf8)
{
    const std::string csv = cli.dir.file("out.csv");
    const std::string qif = cli.dir.file("out.qif");
    cli.ok({ "export-csv", db, "Compte chèques", csv, "--from", "2024-01-01" });
    cli.ok({ "export-qif", db, "Compte chèques", qif, "--from", "2024-01-01" });
    for (const std::string& text : { readFile(csv), readFile(qif) }) {
        // Validity alone is not enough, as a letter converted to the wrong character is still
        // valid UTF-8; the searches below settle which letters were written.
        EXPECT_TRUE(kestrava::isValidUtf8(text)) << text;
        for (const char* expected : { "Crêperie – Noël", "Don ‘Œuvre’ € 20", "Dépenses café", "Œuvres – dons" })
            EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    }
    EXPECT_NE(readFile(csv).find("Boissons…"), std::string::npos);
    EXPECT_NE(readFile(qif).find("!Type:Bank\r\n"), std::string::npos);
    EXPECT_NE(readFile(qif).find("L[Compte chèques]"), std::string::npos);
}

TEST_F(CliStoredText, TypedAndImportedNamesFindTheOlderAccounts)
{
    // A typed prefix in UTF-8 finds the account whose name is stored in the code page.
    cli.ok({ "add", db, "--account", "Compte ch", "--source", "Dép", "--item", "Crêpes", "--debit", "4", "--date",
             "2024-01-20", "--check", "0" });
    // The import's category rule finds the same account, so no second "Dépenses café" is made.
    const std::string file = cli.dir.file("in.qif");
    // The section's first record names its account (and is not imported); the second is charged to
    // the envelope by its category line.
    std::ofstream(file, std::ios::binary) << "!Type:Bank\nD01/21/24\nT0\nPSection\nL[Compte chèques]\n^\n"
                                          << "D01/21/24\nT-6.00\nPCafé\nLDépenses café\n^\n";
    cli.ok({ "import-qif", db, file, "--account", "Compte chèques" });
    const std::string accounts = accountsJson();
    // Still the four names the database came with: neither the typed prefixes nor the imported
    // category made an account.
    EXPECT_EQ(jsonTexts(accounts, "name").size(), 4u) << accounts;
    // -12.5 before the test, less 4 for the typed entry and 6 for the imported one, gives -22.5.
    EXPECT_DOUBLE_EQ(jsonNumber(accounts, "name", "Dépenses café", "balance"), -12.5 - 4 - 6);
}

} // namespace

TEST_F(CliStoredText, AStatementFindsTheOlderAccountByNumberAndItsSourceBySimilarItem)
{
    // The account number and the earlier item are stored in Windows-1252; the statement is UTF-8.
    const std::string statement = cli.dir.file("statement.ofx");
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before the import reads it.
    std::ofstream(statement, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKACCTFROM>"
           "<ACCTID>N° 123–456</ACCTID><ACCTTYPE>SAVINGS</ACCTTYPE></BANKACCTFROM><BANKTRANLIST>\n"
           "<STMTTRN><TRNTYPE>DEBIT</TRNTYPE><DTPOSTED>20240115</DTPOSTED><TRNAMT>-8.00</TRNAMT><FITID>Z9</FITID>"
           "<NAME><![CDATA[Crêperie – Noël]]></NAME></STMTTRN>\n"
           "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
    const std::string out = cli.ok({ "import-ofx", db, statement });
    // No account is given on the command line; ACCTID alone leads to "Compte chèques", as the
    // listing below confirms. The proposed source comes from the earlier entry with the same item.
    EXPECT_EQ(out,
              "#1 15-Jan-24 -8.00 \"Crêperie – Noël\": imported as transaction 11 (proposed source Dépenses café)\n");
    const std::string book = cli.ok({ "book", db, "Compte chèques", "--from", "2024-01-01", "--json" });
    EXPECT_NE(book.find("\"item\": \"Crêperie – Noël\""), std::string::npos) << book;
    EXPECT_NE(book.find("\"fitid\": \"Z9\""), std::string::npos) << book;
}

TEST_F(CliStoredText, WordsFromAnEightBitTerminalAreReadAsWindows1252)
{
    // A hex escape takes in all hex digits after it, so the character that follows must not be
    // one: the space, "q" and "p" used in this test end theirs. 0xE9 followed by a space is not
    // valid UTF-8.
    cli.ok({ "account-add", db, "--name", "Caf\xE9 du coin", "--type", "E", "--open", "2005-01-01" });
    const std::vector<std::string> names = jsonTexts(accountsJson(), "name");
    EXPECT_NE(std::find(names.begin(), names.end(), "Café du coin"), names.end());
    cli.ok({ "add", db, "--account", "Compte ch\xE8ques", "--source", "Caf\xE9", "--item", "Cr\xEApes \x96 2",
             "--debit", "4", "--date", "2024-01-20", "--check", "0" });
    // Starting at the date of the new entry keeps the earlier ones out, so exactly one item is
    // expected. Its 0x96 has become an en dash.
    const std::string book = cli.ok({ "book", db, "Compte ch\xE8ques", "--from", "2024-01-20", "--json" });
    EXPECT_EQ(jsonTexts(book, "item"), std::vector<std::string> { "Crêpes – 2" });
}
