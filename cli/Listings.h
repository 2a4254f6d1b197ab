#pragma once

#include <vector>

namespace kestrava {
struct AccountRecord;
struct TransactionRecord;
} // namespace kestrava

namespace kestrava::cli {

class CliContext;
class JsonArrayWriter;

/// One transaction as a JSON object with the record's field names and both accounts' names.
void writeTransactionJson(JsonArrayWriter& json, CliContext& c, const TransactionRecord& t);
/// One account as a JSON object with the record's field names.
void writeAccountJson(JsonArrayWriter& json, CliContext& c, const AccountRecord& a);
/// Rows as the account book shows them (already re-homed, with running balances).
void printBook(CliContext& c, const std::vector<TransactionRecord*>& rows);

} // namespace kestrava::cli
