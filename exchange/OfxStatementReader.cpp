/*
 * Turns an OFX or QFX file, or the same bytes in memory, into statement records in the caller's
 * list. Bytes go in blocks to the scanner, which calls element() back for each tag it completes.
 * Leaf values gather in the single record m_current, and each closing transaction tag appends a
 * copy of it. The path flags decide which leaves count, so they are refreshed whenever the open
 * path changes. A parser serves one file: any number of feed() calls, then one finish().
 */
#include "OfxStatementReader.h"

#include "StatementText.h"

#include "core/Utf8Text.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace kestrava {

namespace {

    constexpr std::size_t kShort = StatementTransaction::kShortField;
    constexpr std::size_t kLong = StatementTransaction::kLongField;

    // unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
    // fclose.
    struct FileCloser
    {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

} // namespace

OfxStatementParser::OfxStatementParser(StatementList& list)
    : m_list(list)
    , m_scanner(*this)
{
}

// The comparison is exact, letter case included; any other message set is passed over.
bool OfxStatementParser::isMessageSet(std::string_view tag)
{
    return tag == "BANKMSGSRSV1" || tag == "BANKMSGSRSV2" || tag == "CREDITCARDMSGSRSV1" || tag == "CREDITCARDMSGSRSV2";
}

bool OfxStatementParser::feed(std::string_view bytes)
{
    m_scanner.feed(bytes);
    return !m_scanner.stopped();
}

// The scanner must finish first, because it may still deliver an element that the end of the file
// cut short, even the message set itself. A transaction whose closing tag never came is not in the
// list.
bool OfxStatementParser::finish()
{
    m_scanner.finish();
    return !m_messageSet.empty();
}

bool OfxStatementParser::element(const OfxTagScanner& scanner, const OfxTagScanner::Element& element)
{
    using Kind = OfxTagScanner::Kind;
    if (m_messageSet.empty()) {
        if (element.kind == Kind::Aggregate && isMessageSet(element.tag)) {
            m_messageSet = element.tag;
            notePath(scanner);
        }
        return true;
    }
    switch (element.kind) {
    case Kind::Closing:
    case Kind::LeafEnd:
        if (element.tag == "/STMTTRN") {
            // The two pointers are nulled in the list's copy; m_current goes on collecting for the
            // next transaction.
            StatementTransaction& copy = m_list.emplace_back(m_current);
            copy.target_account = nullptr;
            copy.imported_trn = nullptr;
        }
        break;
    case Kind::Aggregate:
        if (element.tag == "STMTTRN") {
            // Without this, a transaction that has no MEMO would inherit the one before it. The
            // account fields are left alone, since one account aggregate serves all the
            // transactions after it.
            for (std::string* field :
                 { &m_current.trn_type, &m_current.dt_posted, &m_current.trn_amt, &m_current.fit_id,
                   &m_current.check_num, &m_current.payee_name, &m_current.memo })
                field->clear();
        }
        break;
    case Kind::Leaf:
        takeLeaf(element.tag, element.value);
        break;
    case Kind::Unmatched:
        break;
    }
    if (element.kind == Kind::Aggregate || element.kind == Kind::Closing) {
        notePath(scanner);
        // Reading ends where the message set closes.
        return scanner.isOpen(m_messageSet);
    }
    return true;
}

void OfxStatementParser::notePath(const OfxTagScanner& scanner)
{
    // isOpen() searches the whole open path, so a NAME nested deeper inside STMTTRN still counts
    // as the payee.
    m_inBankAccount = scanner.isOpen("BANKACCTFROM");
    m_inCardAccount = scanner.isOpen("CCACCTFROM");
    m_inTransaction = scanner.isOpen("STMTTRN");
}

void OfxStatementParser::takeLeaf(std::string_view tag, std::string_view raw)
{
    StatementTransaction& t = m_current;
    // Decoded once here: every text of the statement list is UTF-8 with its references read.
    // A value the scanner had to cut may end inside a character.
    const std::string value = ofxValueText(raw.size() >= OfxTagScanner::kValueChars ? withoutCutCharacter(raw) : raw);
    if (m_inBankAccount) {
        // ACCTTYPE is the name the banks write.
        if (tag == "ACCTYPE" || tag == "ACCTTYPE")
            assignStatementField(t.acct_type, kShort, value);
        else if (tag == "ACCTID")
            assignStatementField(t.acct_id, kLong, value);
    } else if (m_inCardAccount) {
        // No type leaf is read for a card, so any leaf of the aggregate sets the fixed type.
        t.acct_type = "CC";
        if (tag == "ACCTID")
            assignStatementField(t.acct_id, kLong, value);
    } else if (m_inTransaction) {
        if (tag == "TRNTYPE")
            assignStatementField(t.trn_type, kShort, value);
        else if (tag == "DTPOSTED")
            assignStatementField(t.dt_posted, kShort, value);
        else if (tag == "TRNAMT")
            assignStatementField(t.trn_amt, kShort, value);
        else if (tag == "FITID")
            assignStatementField(t.fit_id, kLong, value);
        else if (tag == "CHECKNUM")
            assignStatementField(t.check_num, kShort, value);
        else if (tag == "NAME")
            assignStatementField(t.payee_name, kLong, value);
        else if (tag == "MEMO")
            assignStatementField(t.memo, kLong, value);
    }
}

StatementSource::Result OfxStatementReader::read(const std::string& path, StatementList& list)
{
    // A device or a pipe would be read forever: only a regular file is a statement.
    std::error_code error;
    // The overload with an error code answers false for a missing path instead of throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return Result::CannotOpen;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return Result::CannotOpen;
    OfxStatementParser parser(list);
    std::array<char, 64 * 1024> buffer;
    for (;;) {
        const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), file.get());
        // A block may end inside a tag, as the scanner keeps its state between calls. The parser's
        // false ends the loop early, once the message set has closed.
        if (count == 0 || !parser.feed({ buffer.data(), count }))
            break;
    }
    return parser.finish() ? Result::Read : Result::NoStatement;
}

StatementSource::Result OfxStatementReader::readBytes(std::string_view bytes, StatementList& list)
{
    OfxStatementParser parser(list);
    parser.feed(bytes);
    return parser.finish() ? Result::Read : Result::NoStatement;
}

} // namespace kestrava
