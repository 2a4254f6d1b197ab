#pragma once

#include "core/DateValue.h"

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace kestrava {

struct AccountRecord;
class Formats;
class ImportAccountChooser;
class Ledger;
class RecordStore;
class TransactionConfirmer;
class UserInterface;
class ViewObserver;

/// The choices of the "Import QIF file" dialog (none is kept between imports).
struct QifImportOptions
{
    /// The date picture of the file's D lines.
    std::string dateFormat = "MM/dd/yy";
    /// Leave out the second copy of a transfer that the file lists under both accounts.
    bool preventDuplicates = true;
    /// Leave out a record when the account already held one of the same day, amount and
    /// description before the import began (a file imported twice by mistake).
    bool skipIdentical = false;
};

/// What became of one record of the file.
struct QifRecordOutcome
{
    enum class Kind
    {
        Imported,
        OpeningBalance, ///< set the account's start balance
        DuplicateTransfer, ///< the other copy of a transfer already stored
        Identical, ///< the account already held the same record
        Skipped, ///< left out when asked about its missing category
        NamesItsAccount, ///< named the section's own account and moved no money
    };
    Kind kind = Kind::Imported;
    int line = 0; ///< the line of its "^"
    DateValue date = 0;
    double debit = 0;
    double credit = 0;
    std::string item;
    std::string account;
    int transaction = 0; ///< stored or matched transaction number
    bool cut = false; ///< a description or sub-category longer than its field was cut
    std::string reason;
};

/// The outcomes of one import, counted by kind.
struct QifImportCounts
{
    int imported = 0;
    int openingBalances = 0;
    int duplicateTransfers = 0;
    int identical = 0;
    int skipped = 0;
    int namesItsAccount = 0;
    int cut = 0;

    void add(const QifRecordOutcome& outcome);
    /// The lines that say why records were not imported or were changed; "" when there are none.
    std::string reasons() const;
};

/// The date formats offered for QIF files, first the default.
inline constexpr const char* kQifImportDateFormats[]
    = { "MM/dd/yy", "MM/dd/yyyy", "dd/MM/yy", "dd/MM/yyyy", "dd/MMM/yyy" };

/// Reads a QIF file into the open database in one pass, as one change of the files: an import that
/// fails, is aborted or cancelled, or is cut by a crash leaves the database as it was, so that
/// importing the file again never doubles a record. Accounts are found or created by the names in
/// the file; the chooser picks a section's account when the file does not name it, and the
/// confirmer is asked about records without a category.
class QifImport
{
public:
    QifImport(Ledger& ledger, RecordStore& store, UserInterface& ui, ViewObserver& views, const Formats& formats,
              ImportAccountChooser& chooser, TransactionConfirmer& confirmer);

    /// False when the file cannot be opened or a line aborted the import.
    bool importFile(const std::string& path, const QifImportOptions& options);
    /// The same for QIF text from a stream.
    bool importStream(std::istream& in, long long size, const QifImportOptions& options);

    /// Records stored by the last import (split members not counted); 0 after a failure.
    int imported() const { return m_imported; }
    const QifImportCounts& counts() const { return m_counts; }
    /// Told about every record as it ends.
    void onRecord(std::function<void(const QifRecordOutcome&)> listener) { m_listener = std::move(listener); }
    /// Asks the import under way to stop at its next line, the way a failing line stops it: all it
    /// stored is undone.
    void cancel() { m_cancel = true; }
    /// Whether the last import stopped because it was cancelled (here or through the UserInterface).
    bool cancelled() const { return m_cancelled; }

private:
    /// What an import may change of the accounts already there, to be put back when it is undone.
    struct AccountFields
    {
        double start_bal;
        char reconcile;
        std::int16_t last_check_no;
    };
    struct Before
    {
        std::vector<AccountRecord*> accounts;
        std::vector<AccountFields> fields;
        int transactions = 0;
    };
    Before remember() const;
    enum class Ending
    {
        Whole, ///< every line read
        Aborted, ///< stopped at a line (told the user)
        AtOnce, ///< stopped without a word (the account choice was cancelled)
    };
    /// The lines of the file, each record stored as it ends.
    Ending readAll(std::istream& in, long long size, const QifImportOptions& options);
    /// The tables as they were before the import, after the files were put back.
    void undo(const Before& before);

    Ledger& m_ledger;
    RecordStore& m_store;
    UserInterface& m_ui;
    ViewObserver& m_views;
    const Formats& m_formats;
    ImportAccountChooser& m_chooser;
    TransactionConfirmer& m_confirmer;
    int m_imported = 0;
    QifImportCounts m_counts;
    std::function<void(const QifRecordOutcome&)> m_listener;
    bool m_cancel = false;
    bool m_cancelled = false;
};

} // namespace kestrava
