#pragma once

#include "OfxTagScanner.h"
#include "StatementSource.h"

namespace kestrava {

/// Turns the elements of an OFX or QFX file (SGML or XML form) into statement records: it passes over
/// everything up to the first banking or credit-card message set, reads that one, and stops where it
/// closes. Each record is a snapshot of the statement's account fields and the transaction's fields
/// as they stand at the transaction's closing tag. Fed bytes in pieces of any size.
class OfxStatementParser final : private OfxTagScanner::Sink
{
public:
    explicit OfxStatementParser(StatementList& list);

    /// The next bytes of the file; false once nothing more is read.
    bool feed(std::string_view bytes);
    /// The end of the file; true when a banking or credit-card message set was found.
    bool finish();

    static bool isMessageSet(std::string_view tag);

private:
    bool element(const OfxTagScanner& scanner, const OfxTagScanner::Element& element) override;
    void takeLeaf(std::string_view tag, std::string_view value);
    void notePath(const OfxTagScanner& scanner);

    StatementList& m_list;
    OfxTagScanner m_scanner;
    StatementTransaction m_current;
    std::string m_messageSet;
    bool m_inBankAccount = false;
    bool m_inCardAccount = false;
    bool m_inTransaction = false;
};

/// The OFX/QFX statement file reader of the statement import.
class OfxStatementReader final : public StatementSource
{
public:
    Result read(const std::string& path, StatementList& list) override;
    /// The same over bytes in memory.
    static Result readBytes(std::string_view bytes, StatementList& list);
};

} // namespace kestrava
