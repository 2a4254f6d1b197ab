#pragma once

#include "CsvMapping.h"
#include "CsvReader.h"

#include <string>
#include <vector>

namespace kestrava {

/// What the file itself says about how to read it: a proposed mapping, and what the data left open.
struct CsvDetection
{
    CsvMapping mapping;
    bool dateOrderUndecided = false; ///< every date reads both as day/month and as month/day
    std::vector<CsvRow> rows; ///< all records of the file with the proposed separator
};

/// Proposes separator, header row, lines before and after the records, columns, date order and
/// decimal mark from the decoded text.
CsvDetection detectCsvMapping(std::string_view text);

/// Re-reads the rows with a mapping's separator, when the person changes it.
std::vector<CsvRow> csvRowsFor(std::string_view text, const CsvMapping& mapping);

/// The header row of the mapping (empty when it has none) and the records after it.
struct CsvLayout
{
    const CsvRow* header = nullptr;
    std::size_t first = 0; ///< index of the first record in the rows
    std::size_t end = 0; ///< one past the last record
};
CsvLayout csvLayout(const std::vector<CsvRow>& rows, const CsvMapping& mapping);

/// The name of a column as messages show it: its header cell, or "Column N".
std::string csvColumnName(const CsvLayout& layout, int column);

} // namespace kestrava
