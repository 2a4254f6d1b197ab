#pragma once

#include "CsvMapping.h"
#include "CsvReader.h"

#include <string>
#include <string_view>

namespace kestrava {

/// The column a person names: its number counted from 1, or its header text (letter case ignored).
/// -1 when there is no such column.
int csvColumnNamed(const CsvRow* header, std::string_view name);

/// Changes one choice of a mapping as the command line or the mapping dialog names it: "date",
/// "description" (COL[,COL]), "amount", "debit", "credit", "indicator" (COL=DEBITVALUE[,VALUE]),
/// "date-format", "decimal" ("," or "."), "skip" (lines before the header row). Returns why the value
/// does not do, or "" when the mapping took it.
std::string setCsvMappingOption(CsvMapping& mapping, const CsvRow* header, std::string_view option,
                                std::string_view value);

} // namespace kestrava
