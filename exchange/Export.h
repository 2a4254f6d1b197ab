#pragma once

#include "core/FileNames.h"

#include <string>
#include <vector>

namespace kestrava {

class Formats;
class Ledger;
class OutputFile;
class UserInterface;
class ViewObserver;
struct AccountRecord;
struct TransactionRecord;

/// The date pictures offered for exports, first the default.
inline constexpr const char* kExportDateFormats[]
    = { "MM/dd/yy", "dd/MM/yy", "dd/MM/yyyy", "MM/dd/yyyy", "dd-MMM-yyyy", "dd-MMM-yy" };

/// Writes an account as QIF, or a list of transactions as comma-delimited text. Amounts are written
/// without digit grouping, whatever the display option says.
class Exporter
{
public:
    Exporter(Ledger& ledger, UserInterface& ui, ViewObserver& views, Formats& formats);

    /// The account's transactions in the range with its opening balance and splits. With onlyOnce, a
    /// transfer between two bank, checking or credit card accounts is written only by the account that
    /// pays. Returns the number of transactions written, or -1 when the file cannot be opened or
    /// written (the chosen file is then as it was).
    int exportQif(AccountRecord& account, const std::string& path, const std::string& dateFormat, bool onlyOnce);
    /// One line per transaction, as each record holds it.
    int exportCsv(const std::vector<const TransactionRecord*>& list, const std::string& path,
                  const std::string& dateFormat);
    int exportCsv(const std::vector<TransactionRecord*>& list, const std::string& path, const std::string& dateFormat)
    {
        return exportCsv(std::vector<const TransactionRecord*>(list.begin(), list.end()), path, dateFormat);
    }

    /// exportCsv() of the account's list. The account the book shows turns its rows only as they are
    /// drawn; its rows are first turned towards it, so that the file says what the book shows.
    int exportAccountCsv(AccountRecord& account, const std::string& path, const std::string& dateFormat);

private:
    std::string amountText(double value) const;
    /// Writes the text and gives the file its name; false after the system's reason is shown.
    bool finish(OutputFile& file, const std::string& text, const std::string& path);

    Ledger& m_ledger;
    UserInterface& m_ui;
    ViewObserver& m_views;
    Formats& m_formats;
};

/// The rows of the search results that are exported: all but the totals row, which comes last when
/// there are two rows or more.
std::vector<const TransactionRecord*> searchRowsForExport(const std::vector<TransactionRecord>& rows);

} // namespace kestrava
