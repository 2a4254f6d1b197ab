/*
 * Turns the raw bytes of a delimited file into records. looksBinary judges the raw bytes,
 * decodeCsvBytes makes UTF-8 text of them, and readCsvRows walks that text once, with two flags
 * for the state of the current field.
 */
#include "CsvReader.h"

#include "core/Utf8Text.h"

#include <algorithm>

namespace kestrava {

const std::string& CsvRow::field(int column) const
{
    // Static because a reference to it is returned and must outlive the call.
    static const std::string empty;
    return column >= 0 && column < static_cast<int>(fields.size()) ? fields[static_cast<std::size_t>(column)] : empty;
}

bool CsvRow::blank() const
{
    return std::all_of(fields.begin(), fields.end(),
                       [](const std::string& f) { return f.find_first_not_of(" \t") == std::string::npos; });
}

std::vector<CsvRow> readCsvRows(std::string_view text, char separator)
{
    std::vector<CsvRow> rows;
    CsvRow row;
    std::string field;
    bool quoted = false;
    // Set by the first character of a field, so that only a quote at the very start opens quoting:
    // 5" stays as written, while "ab"c gives abc.
    bool fieldStarted = false;
    int line = 1;
    row.line = 1;
    const auto endRecord = [&] {
        row.fields.push_back(std::move(field));
        field.clear();
        fieldStarted = false;
        // A line holding one separator has two empty fields and is kept; a line holding only ""
        // counts as empty and is dropped.
        if (!(row.fields.size() == 1 && row.fields[0].empty()))
            rows.push_back(std::move(row));
        row = CsvRow {};
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // CR LF inside quotes counts once, at the LF, so the line numbers of later records
                // stay right.
                if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == '"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == separator) {
            row.fields.push_back(std::move(field));
            field.clear();
            fieldStarted = false;
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            endRecord();
            ++line;
            row.line = line;
        } else {
            fieldStarted = true;
            field += c;
        }
    }
    // Closes a last record that has no line break after it. After a final break all three tests
    // are false and nothing is added.
    if (!field.empty() || !row.fields.empty() || fieldStarted)
        endRecord();
    return rows;
}

DecodedCsvText decodeCsvBytes(std::string_view bytes)
{
    DecodedCsvText decoded;
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        decoded.hadBom = true;
        bytes.remove_prefix(3);
    }
    decoded.wasUtf8 = isValidUtf8(bytes);
    decoded.text = decoded.wasUtf8 ? std::string(bytes) : windows1252ToUtf8(bytes);
    return decoded;
}

bool looksBinary(std::string_view bytes)
{
    std::size_t controls = 0;
    for (const char ch : bytes.substr(0, 65536)) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == 0)
            return true;
        if (c < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f')
            ++controls;
    }
    // Binary means more than one control code in twenty bytes: of 100 bytes, 5 still pass and 6 do
    // not.
    return controls * 20 > std::min<std::size_t>(bytes.size(), 65536);
}

} // namespace kestrava
