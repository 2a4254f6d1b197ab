#pragma once

#include "CsvValues.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrava {

class SettingsStore;

/// How a bank's CSV statement is read: where its records are, which columns hold what, and how its
/// dates and amounts are written. Columns count from 0; -1 is "none". Saved under a name with the
/// fingerprint of the header row, so that the next file from the same bank reads without questions.
struct CsvMapping
{
    enum class AmountKind
    {
        Signed, ///< one column, negative for money out
        DebitCredit, ///< money out in one column, money in in another
        Indicator, ///< an unsigned amount and a column saying which way it goes
    };

    std::string name;
    char separator = ',';
    int skipBefore = 0; ///< lines before the header row (or before the first record without header)
    int skipAfter = 0; ///< records at the end that are totals, not transactions
    bool hasHeader = true;
    int dateColumn = -1;
    std::vector<int> descriptionColumns;
    AmountKind amountKind = AmountKind::Signed;
    int amountColumn = -1;
    int debitColumn = -1;
    int creditColumn = -1;
    int indicatorColumn = -1;
    std::vector<std::string> debitValues; ///< indicator values that mean money out (compared without case)
    int referenceColumn = -1;
    int checkColumn = -1;
    int balanceColumn = -1;
    CsvDateOrder dateOrder = CsvDateOrder::DayMonthYear;
    char decimalMark = '.';
    std::string fingerprint; ///< of the header row this mapping was made for

    /// The mapping in a line of words, columns counted from 1 ("separator ';', 4 lines before the header,
    /// date column 1 (DD/MM/YYYY), amount column 8, decimal ','").
    std::string describe() const;

    /// What is missing for the mapping to read records; empty when it can.
    std::string problem() const;

    /// The mapping as one line of text for the settings, and back.
    std::string serialize() const;
    static std::optional<CsvMapping> deserialize(const std::string& name, const std::string& text);
};

/// A saved mapping applied to a file: where the header row and the totals are is the file's own (a
/// longer or shorter preamble, a trailer or none) when the file's header is the one the mapping was
/// made for.
CsvMapping csvMappingForFile(const CsvMapping& saved, const CsvMapping& detected);

/// A fingerprint of a header row: its cells without blanks at the ends and without case, so that the
/// same bank's next export is recognised.
std::string csvHeaderFingerprint(const std::vector<std::string>& header);

/// The saved mappings, in the user's settings.
class CsvProfiles
{
public:
    explicit CsvProfiles(SettingsStore& settings);

    std::vector<CsvMapping> all() const;
    std::optional<CsvMapping> byName(const std::string& name) const;
    std::optional<CsvMapping> byFingerprint(const std::string& fingerprint) const;
    /// Saves the mapping under its name, replacing one of the same name.
    void save(const CsvMapping& mapping);

private:
    std::vector<std::string> names() const;

    SettingsStore& m_settings;
};

} // namespace kestrava
