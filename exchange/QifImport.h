#pragma once

#include <istream>
#include <string>

namespace kestrava {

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
};

/// The date formats offered for QIF files, first the default.
inline constexpr const char* kQifImportDateFormats[]
    = { "MM/dd/yy", "MM/dd/yyyy", "dd/MM/yy", "dd/MM/yyyy", "dd/MMM/yyy" };

/// Reads a QIF file into the open database in one pass: every finished record is stored at once,
/// so a later failure never undoes earlier records. Accounts are found or created by the names in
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

    /// Records stored by the last import (split members not counted).
    int imported() const { return m_imported; }

    /// Asks the import under way to stop at its next line, the way a failing line stops it.
    void cancel() { m_cancel = true; }
    /// Whether the last import stopped because it was cancelled (here or through the UserInterface).
    bool cancelled() const { return m_cancelled; }

private:
    Ledger& m_ledger;
    RecordStore& m_store;
    UserInterface& m_ui;
    ViewObserver& m_views;
    const Formats& m_formats;
    ImportAccountChooser& m_chooser;
    TransactionConfirmer& m_confirmer;
    int m_imported = 0;
    bool m_cancel = false;
    bool m_cancelled = false;
};

} // namespace kestrava
