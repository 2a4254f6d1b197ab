#pragma once

#include "CsvDetection.h"
#include "StatementSource.h"

#include <string>
#include <vector>

namespace kestrava {

/// The records of a CSV statement under a mapping, and everything that did not read: nothing of it is
/// stored until the person has seen the problems and decided.
struct CsvStatement
{
    StatementList records; ///< the rows that read, in file order
    std::vector<int> recordLines; ///< the file line of each record
    std::vector<std::string> problems; ///< "Line 14, column Amount: '12,3,4' is not an amount"
    std::string balanceProblem; ///< the first row where the running balance column differs; "" when it agrees
    int rowsAfter = 0; ///< rows left out after the last record (totals)
    int notes = 0; ///< rows with neither date nor amount that continue no record
};

/// Turns the rows into statement records as the statement import reads them: the date as YYYYMMDD, the
/// amount as a plain signed decimal, the reference (or a fingerprint of date, amount, description and
/// occurrence among identical rows) as the imported id, the description as the payee.
CsvStatement csvStatement(const std::vector<CsvRow>& rows, const CsvMapping& mapping, const std::string& accountId);

/// A CSV file read whole and decoded, or why it cannot be imported.
struct CsvFile
{
    std::string text;
    std::string encoding; ///< "UTF-8", "UTF-8 with byte-order mark" or "Windows-1252"
    std::string error; ///< "" when the file reads
};

/// Reads a statement file: only a regular, non-empty text file reads.
CsvFile readCsvFile(const std::string& path);

/// The CSV statement reader of the statement import, with a mapping decided beforehand (from a saved
/// profile, the options or the mapping dialog). Problems are kept for the caller to show.
class CsvStatementSource final : public StatementSource
{
public:
    explicit CsvStatementSource(CsvMapping mapping);

    Result read(const std::string& path, StatementList& list) override;

    /// Why the file gave no statement ("" when it did).
    const std::string& error() const { return m_error; }
    const CsvStatement& statement() const { return m_statement; }

private:
    CsvMapping m_mapping;
    CsvStatement m_statement;
    std::string m_error;
};

} // namespace kestrava
