#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrava {

/// One record of a delimited text file: its fields unquoted, and the line of the file it starts on
/// (1-based), so that a bad value can be named where the person finds it.
struct CsvRow
{
    int line = 0;
    std::vector<std::string> fields;

    /// The field at `column`, or an empty text when the row is shorter.
    const std::string& field(int column) const;
    bool blank() const;
};

/// Splits decoded text into records: fields separated by `separator`, a field in double quotes may hold
/// separators, line breaks and doubled quotes; lines end with LF, CR LF or a lone CR. Empty lines give
/// no record. A quote left open runs to the end of the text (what it held is kept, not dropped).
std::vector<CsvRow> readCsvRows(std::string_view text, char separator);

/// The text of a file decoded once: UTF-8 as it is (a byte-order mark removed), any other bytes read as
/// Windows-1252. `hadBom` and `wasUtf8` say which was found.
struct DecodedCsvText
{
    std::string text;
    bool hadBom = false;
    bool wasUtf8 = true;
};
DecodedCsvText decodeCsvBytes(std::string_view bytes);

/// True when the bytes look like a binary file rather than text (NUL bytes or many control codes).
bool looksBinary(std::string_view bytes);

} // namespace kestrava
