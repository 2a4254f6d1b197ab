// Input files in each encoding (tests/data/exchange/encodings, written by make_encodings.py) and the
// texts they must store and show: every stored text is UTF-8, whatever the file's code page.
#include "exchange/OfxStatementReader.h"
#include "exchange/QifImport.h"
#include "exchange/StatementImport.h"

#include "ExchangeFixture.h"
#include "tests/support/FieldWidthTexts.h"
#include "tests/support/ScriptedChooser.h"
#include "tests/support/ScriptedConfirmer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// The path is fixed at build time by KESTRAVA_TEST_DATA, so the tests run from whatever working
// directory they are started in.
const std::filesystem::path kFolder = std::filesystem::path(KESTRAVA_TEST_DATA) / "exchange" / "encodings";

// Pairs one input file with the texts its import must leave in the database. The expected texts
// are UTF-8 literals for each row, so a letter that was stored in its single-byte form fails the
// comparison.
struct QifCase
{
    const char* file;
    const char* account; ///< the name the opening balance record gives its account
    const char* item;
    const char* category;
    const char* subCategory;
};

// Both UTF-8 rows expect the same five texts, so the byte-order mark must leave no trace in any of
// them. The windows-1252 row uses curly quotes, dashes, "€", "Œ" and "™", which ISO-8859-1 has no
// printable codes for.
const QifCase kQifCases[] = {
    { "utf8.qif", "Compte chèques", "Café crème – 5 €", "Dépenses", "Crêperie" },
    // The byte-order mark does not hide the header: the opening balance is set, not made a transfer.
    { "utf8-bom.qif", "Compte chèques", "Café crème – 5 €", "Dépenses", "Crêperie" },
    { "iso-8859-1.qif", "Compte chèques", "Centre des Impôts", "Impôts", "Déplacements" },
    { "windows-1252.qif", "Caisse d’épargne", "Œuvre ‘Š’ – 5 € … ™", "Dons", "Žurnal—œuvre" },
};

// Each file is imported into a fresh database, so the accounts and records of one case can't
// satisfy the checks of the next.
TEST(TextEncodingTest, QifFilesOfEveryEncodingStoreUtf8)
{
    for (const QifCase& c : kQifCases) {
        SCOPED_TRACE(c.file);
        ExchangeDatabase db;
        AccountRecord& main = db.addAccount("Main", 'C');
        ScriptedChooser chooser;
        // The file's own account name is not "Main", so the import has to ask which account is
        // meant. The script answers with Main, and the name it was asked about is kept in
        // chooser.asked for the check below.
        chooser.answers = { &main };
        ScriptedConfirmer confirmer { ConfirmAnswer::Cancel };
        QifImport import(db.ledger, db.store, db.ui, db.views, db.formats, chooser, confirmer);
        ASSERT_TRUE(import.importFile((kFolder / c.file).string(), {}));
        ASSERT_EQ(chooser.asked.size(), 1u);
        EXPECT_EQ(chooser.asked[0].name, c.account);
        // The opening balance lands in the account's start_bal and is not counted as a
        // transaction, which is why imported() is 1 below.
        EXPECT_EQ(main.start_bal, 1000);
        ASSERT_EQ(import.imported(), 1);
        const TransactionRecord* t = nullptr;
        // Records numbered 0 are passed over. As exactly one transaction was imported, the one
        // left is the file's.
        for (const TransactionRecord* r : db.db.transactions.records())
            if (r->trn_no != 0)
                t = r;
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(std::string(fieldText(t->item)), c.item);
        EXPECT_EQ(std::string(fieldText(t->sub_cat)), c.subCategory);
        // A QIF category is stored as an account. The transaction holds only that account's number
        // in src_acc, so the category name has to be looked up through it.
        const AccountRecord* category = db.db.accounts.byNumberStrict(t->src_acc);
        ASSERT_NE(category, nullptr);
        // The stored bytes and the text made for display are checked apart, since a wrong
        // conversion could sit in either step.
        EXPECT_EQ(std::string(fieldText(category->name)), c.category);
        EXPECT_EQ(shownText(category->name), c.category);
        EXPECT_EQ(db.ui.takeMessages().back(), "1 transactions imported. ");
    }
}

// Runs a whole bank export through the import, where the cases above hold one transaction each.
// Its checks therefore look for a few known texts and for valid UTF-8 everywhere, not for exact
// records.
TEST(TextEncodingTest, TheFrenchMoney95FileStoresItsLettersAsUtf8)
{
    // gnucash__Money95bank_fr.qif is written in ISO-8859-1.
    ExchangeDatabase db;
    AccountRecord& main = db.addAccount("Main", 'C');
    const AccountRecord& misc = db.addAccount("Misc", 'E');
    ScriptedChooser chooser;
    chooser.answers = { &main };
    // Answers each question about a transaction by putting in the Misc account and accepting, so a
    // record without a usable category is still imported and its texts can be checked.
    struct ToMisc : TransactionConfirmer
    {
        std::int16_t source = 0;
        ConfirmAnswer confirm(ConfirmValues& values) override
        {
            values.src_acc = source;
            return ConfirmAnswer::Ok;
        }
    } confirmer;
    // Must be set before the import starts: until then source is 0, which is not the number of
    // Misc.
    confirmer.source = misc.acc_no;
    QifImport import(db.ledger, db.store, db.ui, db.views, db.formats, chooser, confirmer);
    const auto file = std::filesystem::path(KESTRAVA_TEST_DATA) / "exchange" / "qif" / "gnucash__Money95bank_fr.qif";
    ASSERT_TRUE(import.importFile(file.string(), {}));
    // The import itself has to create these accounts from the category lines. An exact name lookup
    // finds the accented ones only if their letters were converted before the accounts were named.
    for (const char* name : { "Déplacements prof.", "Impôts", "Automobile" })
        EXPECT_NE(db.db.accounts.byExactName(name), nullptr) << name;
    // The sub-category check in the loop runs only for tax records, so it would pass unseen if
    // none were found. These flags make sure both payees did turn up.
    bool taxOffice = false;
    bool creperie = false;
    for (const TransactionRecord* t : db.db.transactions.records()) {
        // Each record is checked here, those numbered 0 as well, because a cut or unconverted
        // letter anywhere makes the field invalid UTF-8.
        EXPECT_TRUE(isValidUtf8(fieldText(t->item))) << t->item;
        EXPECT_TRUE(isValidUtf8(fieldText(t->sub_cat))) << t->sub_cat;
        // Memo, number and payee lines join into the item: "1er tiers 6356 Centre des Impôts".
        const bool tax = fieldText(t->item).ends_with("Centre des Impôts");
        taxOffice = taxOffice || tax;
        creperie = creperie || fieldText(t->item).find("Crêperie") != std::string_view::npos;
        if (tax) {
            EXPECT_EQ(std::string(fieldText(t->sub_cat)), "Impôts sur le revenu");
        }
    }
    EXPECT_TRUE(taxOffice);
    EXPECT_TRUE(creperie);
    for (const AccountRecord* a : db.db.accounts.all())
        EXPECT_TRUE(isValidUtf8(fieldText(a->name))) << a->name;
}

// One import tests three fields at once, each with a text made for its own width: 60 bytes for the
// item, 24 for the sub-category and 25 for the account name. A cut that falls inside a multi-byte
// letter must drop the whole letter.
TEST(TextEncodingTest, QifTextsOfEveryWidthAreCutAtACharacterBoundary)
{
    // The same index is used for all three widths, so fieldWidthTexts must give lists of equal
    // length in the same order. The trace label is taken from the item's text alone.
    for (std::size_t index = 0; index < fieldWidthTexts(60).size(); ++index) {
        const FieldWidthText item = fieldWidthTexts(60)[index];
        const FieldWidthText subCategory = fieldWidthTexts(24)[index];
        const FieldWidthText account = fieldWidthTexts(25)[index];
        SCOPED_TRACE(item.label);
        ExchangeDatabase db;
        AccountRecord& main = db.addAccount("Main", 'C');
        ScriptedChooser chooser;
        chooser.answers = { &main };
        ScriptedConfirmer confirmer { ConfirmAnswer::Cancel };
        QifImport import(db.ledger, db.store, db.ui, db.views, db.formats, chooser, confirmer);
        // The first record, with amount 0 and the account in square brackets, is the opening
        // balance. The second is the one tested: in its L line the colon divides the category,
        // which becomes an account, from the sub-category.
        const std::string text = "!Type:Bank\nD01/15/04\nT0\nPfirst\nL[Main]\n^\nD01/16/04\nT-1\nP" + item.text + "\nL"
            + account.text + ":" + subCategory.text + "\n^\n";
        std::istringstream in(text);
        ASSERT_TRUE(import.importStream(in, 0, {}));
        ASSERT_EQ(import.imported(), 1);
        for (const TransactionRecord* t : db.db.transactions.records()) {
            if (t->trn_no == 0)
                continue;
            // The full text goes in as the expected value along with the width, so one call serves
            // texts that fit as well as those that must be shortened.
            expectFitted(std::string(fieldText(t->item)), item.text, 60);
            expectFitted(std::string(fieldText(t->sub_cat)), subCategory.text, 24);
            const AccountRecord* category = db.db.accounts.byNumberStrict(t->src_acc);
            ASSERT_NE(category, nullptr);
            expectFitted(std::string(fieldText(category->name)), account.text, 25);
        }
    }
}

// The fill constructor of std::string repeats a single char, but "ö" takes two bytes in UTF-8 and
// "€" three, so whole strings are appended instead. A count of 0 or less gives an empty string.
std::string repeated(const std::string& text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

// Three overlong lines in one stream check two things together: that the items end on whole
// letters, and that the person is told of the cutting once and not per line.
TEST(TextEncodingTest, LongQifLinesAreCutAtACharacterBoundaryAndSaidOnce)
{
    ExchangeDatabase db;
    AccountRecord& main = db.addAccount("Main", 'C');
    db.addAccount("Food", 'E');
    ScriptedChooser chooser;
    chooser.answers = { &main };
    ScriptedConfirmer confirmer { ConfirmAnswer::Cancel };
    QifImport import(db.ledger, db.store, db.ui, db.views, db.formats, chooser, confirmer);
    // 300 "ö" in ISO-8859-1 (decoded before the line is cut), 300 "€" in UTF-8, and a line longer
    // than the reader keeps, which cuts it inside a character: still read as UTF-8.
    const std::string text = "!Type:Bank\nD01/15/04\nT0\nPfirst\nL[Main]\n^\nD01/16/04\nT-1\nP"
        + std::string(300, '\xF6') + "\nLFood\n^\nD01/17/04\nT-2\nM" + repeated("€", 300)
        + "\nLFood\n^\nD01/18/04\nT-3\nMö" + repeated("€", 400) + "\nLFood\n^\n";
    std::istringstream in(text);
    ASSERT_TRUE(import.importStream(in, 0, {}));
    EXPECT_EQ(import.imported(), 3);
    // The items are gathered in the order the records are stored and compared as one list, so the
    // order of the three transactions counts too.
    std::vector<std::string> items;
    for (const TransactionRecord* t : db.db.transactions.records())
        if (t->trn_no != 0)
            items.emplace_back(fieldText(t->item));
    // The item holds 60 bytes: 30 "ö" of two bytes or 20 "€" of three fill it exactly. In the last
    // one "ö" and 19 "€" make 59 bytes, and one more "€" would need 62, so a byte stays unused.
    EXPECT_EQ(items, (std::vector<std::string> { repeated("ö", 30), repeated("€", 20), "ö" + repeated("€", 19) }));
    const std::vector<std::string> messages = db.ui.takeMessages();
    // Three lines were too long but only one message speaks of it. The size is asserted first
    // because indexing an empty list is undefined.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0],
              "Line 9 is longer than 255 characters: its text was cut to fit. Longer lines after it are cut the same "
              "way.");
}

struct OfxCase
{
    // Position of the transaction in the list that was read, counted from 0 in file order.
    std::size_t record;
    const char* payee;
    const char* memo;
    const char* fitId;
};

// Covers the two ways OFX can carry markup characters in a value, references and CDATA, along with
// a single-byte code page named in the file's header.
TEST(TextEncodingTest, OfxReferencesAndCdataAreRead)
{
    StatementList list;
    OfxStatementReader reader;
    ASSERT_EQ(reader.read((kFolder / "entities-cdata.ofx").string(), list), StatementSource::Result::Read);
    // Has to stop the test on failure, since the cases below index the list up to 2.
    ASSERT_EQ(list.size(), 3u);
    const OfxCase cases[] = {
        { 0, "BARNES & NOBLE", "<BOOKS> \"NEW\" 'N' café €5 AT&T", "A&1" },
        // CDATA content is taken as it stands: its "&" and "<" are no markup, "]]" inside it is text.
        { 1, "FISH & CHIPS <TAKEAWAY>", "A]]B]", "B2" },
        // The file says CHARSET:1252 and writes its letters so.
        { 2, "Café – crème", "", "C3" },
    };
    for (const OfxCase& c : cases) {
        SCOPED_TRACE(c.record);
        const StatementTransaction& t = list[c.record];
        EXPECT_EQ(t.payee_name, c.payee);
        EXPECT_EQ(t.memo, c.memo);
        EXPECT_EQ(t.fit_id, c.fitId);
        // The account number belongs to the statement and not to a transaction, yet each record
        // read carries it, with its reference already resolved to "&".
        EXPECT_EQ(t.acct_id, "12&34");
    }
    // The description shown to the person joins payee and memo with " - ", and must use the
    // resolved texts.
    EXPECT_EQ(StatementImport::describe(list[0]), "BARNES & NOBLE - <BOOKS> \"NEW\" 'N' café €5 AT&T");
}

TEST(TextEncodingTest, OfxWithAByteOrderMarkAndXmlCdataIsRead)
{
    StatementList list;
    OfxStatementReader reader;
    ASSERT_EQ(reader.read((kFolder / "utf8-bom.ofx").string(), list), StatementSource::Result::Read);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].acct_id, "99");
    EXPECT_EQ(list[0].payee_name, "Crêperie & Café");
    EXPECT_EQ(list[0].memo, "Grün & Blau");
    // The reader hands the amount on as the text found in the file, so it is compared as a string
    // and not as a number.
    EXPECT_EQ(list[0].trn_amt, "-9.99");
}

// Feeds the bytes straight to readBytes, without a file, so that the length of each value is under
// the test's control.
TEST(TextEncodingTest, OfxValuesAreCutToTheirFieldsAtACharacterBoundary)
{
    for (const FieldWidthText& c : fieldWidthTexts(126)) {
        SCOPED_TRACE(c.label);
        StatementList list;
        // The values have no closing tags, so the line break is what ends each one. STMTRS and
        // BANKTRANLIST are left open as well, and the transaction must still be read.
        const std::string text = "<OFX><BANKMSGSRSV1><STMTRS><BANKTRANLIST><STMTTRN><NAME>" + c.text + "\n<FITID>"
            + c.text + "\n</STMTTRN></BANKMSGSRSV1>";
        OfxStatementReader::readBytes(text, list);
        ASSERT_EQ(list.size(), 1u);
        // A value of fewer than 128 bytes is kept whole, a longer one cut to 126.
        const std::size_t width = c.text.size() < 128 ? 127 : 126;
        expectFitted(list[0].payee_name, c.text, width);
        expectFitted(list[0].fit_id, c.text, width);
    }
    // Longer than the scanner keeps (255 bytes), which cuts it inside a character.
    const std::string name = "ö" + repeated("€", 100);
    StatementList list;
    OfxStatementReader::readBytes("<OFX><BANKMSGSRSV1><STMTTRN><NAME>" + name + "\n</STMTTRN></BANKMSGSRSV1>", list);
    ASSERT_EQ(list.size(), 1u);
    expectFitted(list[0].payee_name, name, 126);
}

} // namespace
