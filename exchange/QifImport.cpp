/*
 * Imports QIF text into the ledger as one batch of the record store. importFile() opens and
 * measures the file, importStream() puts the batch around the work, and readAll() passes the lines
 * one by one to a QifReader. The state of the tables is remembered before the batch begins, and
 * undo() puts it back when the batch does not end well. The counts are filled record by record
 * through a callback and outlive an undo, so the closing message can still give the reasons.
 */
#include "QifImport.h"

#include "QifLineSource.h"
#include "QifReader.h"

#include "core/AccountRecord.h"
#include "core/AccountTable.h"
#include "core/Database.h"
#include "core/Hint.h"
#include "core/Ledger.h"
#include "core/RecordStore.h"
#include "core/UserInterface.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace kestrava {

namespace {

    // Progress is reported at each multiple of this line number: a file of 5000 lines reports at
    // 1024, 2048, 3072 and 4096.
    constexpr int kProgressLines = 1024;

    // With nothing imported and two identical records the text is "0 transactions imported. ", a
    // blank line, then "2 left out: identical to a transaction already in the account".
    std::string summary(int imported, const QifImportCounts& counts)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%d transactions imported. ", imported);
        std::string message = text;
        if (imported > 1)
            message += "\n\nNote: You may want to create budget transactions for any expense accounts that you created "
                       "during the import process.";
        return message + counts.reasons();
    }

    // A count of zero adds nothing, which lets reasons() tell from the empty text that there is
    // nothing to say.
    void countLine(std::string& text, int count, const char* what)
    {
        if (count > 0)
            text += "\n" + std::to_string(count) + " " + what;
    }

} // namespace

void QifImportCounts::add(const QifRecordOutcome& outcome)
{
    using Kind = QifRecordOutcome::Kind;
    switch (outcome.kind) {
    case Kind::Imported:
        ++imported;
        break;
    case Kind::OpeningBalance:
        ++openingBalances;
        break;
    case Kind::DuplicateTransfer:
        ++duplicateTransfers;
        break;
    case Kind::Identical:
        ++identical;
        break;
    case Kind::Skipped:
        ++skipped;
        break;
    case Kind::NamesItsAccount:
        ++namesItsAccount;
        break;
    }
    // Counted besides the kind, so an imported record that was cut raises two counters and the
    // counters may add up to more than the number of records.
    cut += outcome.cut ? 1 : 0;
}

std::string QifImportCounts::reasons() const
{
    std::string text;
    // Opening balances and records that only name their account are what such records are for:
    // no reason to mention them.
    countLine(text, duplicateTransfers, "transfer(s) left out: the other copy was already imported");
    countLine(text, identical, "left out: identical to a transaction already in the account");
    countLine(text, skipped, "skipped when asked for a missing category");
    countLine(text, cut, "imported with a description or sub-category cut to its field's width");
    // Each line already starts with a line break; the extra one makes a blank line after the text
    // before it.
    return text.empty() ? text : "\n" + text;
}

// Only references are kept, so everything passed in must outlive this object.
QifImport::QifImport(Ledger& ledger, RecordStore& store, UserInterface& ui, ViewObserver& views, const Formats& formats,
                     ImportAccountChooser& chooser, TransactionConfirmer& confirmer)
    : m_ledger(ledger)
    , m_store(store)
    , m_ui(ui)
    , m_views(views)
    , m_formats(formats)
    , m_chooser(chooser)
    , m_confirmer(confirmer)
{
}

bool QifImport::importFile(const std::string& path, const QifImportOptions& options)
{
    m_imported = 0;
    // A cancel() left over from an earlier import must not stop this one.
    m_cancel = false;
    m_cancelled = false;
    m_counts = QifImportCounts();
    // A pipe is read as it comes: the command line imports from standard input.
    std::ifstream in(path, std::ios::binary);
    std::error_code error;
    if (!in || std::filesystem::is_directory(path, error)) {
        m_ui.showMessage("Error opening file");
        return false;
    }
    // A pipe has no size to ask for; 0 then stands for unknown, and readAll() shows no progress.
    const auto size = std::filesystem::file_size(path, error);
    return importStream(in, error ? 0 : static_cast<long long>(size), options);
}

// Accounts are kept as pointers with three of their values, fields[i] belonging to accounts[i].
// undo() writes through these pointers, so the records must still exist then. For transactions the
// count is enough, because undo() drops what was added beyond it.
QifImport::Before QifImport::remember() const
{
    Before before;
    before.accounts = m_ledger.database().accounts.all();
    for (const AccountRecord* account : before.accounts)
        before.fields.push_back({ account->start_bal, account->reconcile, account->last_check_no });
    before.transactions = m_ledger.database().transactions.size();
    return before;
}

void QifImport::undo(const Before& before)
{
    // Dropping transactions tells the views; accounts alone that went are told here.
    const bool accountsOnly = m_ledger.database().accounts.all().size() != before.accounts.size()
        && m_ledger.database().transactions.size() == before.transactions;
    // accountsOnly had to be worked out before this line, while the accounts added by the import
    // still show in the size.
    m_ledger.database().accounts.restore(before.accounts);
    for (std::size_t i = 0; i < before.accounts.size(); ++i) {
        AccountRecord& account = *before.accounts[i];
        account.start_bal = before.fields[i].start_bal;
        account.reconcile = before.fields[i].reconcile;
        account.last_check_no = before.fields[i].last_check_no;
    }
    m_ledger.dropNewSince(before.transactions);
    if (accountsOnly)
        m_views.updateViews(CKvHint { CKvHint::hintReload, -1, 0 });
    // imported() has to answer 0 after a failure. m_counts stays, since the caller's message still
    // quotes it.
    m_imported = 0;
}

bool QifImport::importStream(std::istream& in, long long size, const QifImportOptions& options)
{
    m_imported = 0;
    m_cancelled = false;
    const Before before = remember();
    // Nothing has been read or changed at this point, so there is nothing to undo.
    if (!m_store.beginBatch())
        return false;
    const Ending ending = readAll(in, size, options);
    // The batch is ended on every path, with true only when all lines were read. A false answer
    // leads to undo() even after a whole reading, so that the tables in memory do not keep records
    // the store did not.
    if (!m_store.endBatch(ending == Ending::Whole)) {
        undo(before);
        // Nothing of an import that stopped is kept.
        if (m_cancelled)
            m_ui.showMessage("The QIF import was cancelled.\n\n" + summary(0, m_counts));
        else if (ending != Ending::AtOnce)
            m_ui.showNotice(summary(0, m_counts));
        return false;
    }
    // Recalculated before the views reload, so that they show the new figures.
    m_ledger.recalculate(true);
    m_views.updateViews(CKvHint { CKvHint::hintReload, -1, 0 });
    m_ui.showNotice(summary(m_imported, m_counts));
    return true;
}

QifImport::Ending QifImport::readAll(std::istream& in, long long size, const QifImportOptions& options)
{
    WaitCursor wait(m_ui);
    m_ui.setStatus("Importing QIF file...");
    // Cleared here too, because importStream() can be called without importFile().
    m_counts = QifImportCounts();
    QifContext
        context { m_ledger, m_store, m_ui, m_formats, m_chooser, m_confirmer, [this](const QifRecordOutcome& outcome) {
                     // Counted before the listener is told, so a listener that looks at counts()
                     // finds this record included.
                     m_counts.add(outcome);
                     if (m_listener)
                         m_listener(outcome);
                 } };
    QifReader reader(context, options);
    QifLineSource lines(in);
    std::string line;
    bool cutSaid = false;
    while (!reader.aborted()) {
        // Looked at before each line, so a cancel takes effect between two lines and never in the
        // middle of one.
        if (m_cancel || m_ui.cancelRequested()) {
            // Cancel stops the reading as a failing line does, on the same path.
            m_cancelled = true;
            reader.abort();
            break;
        }
        const QifLineSource::Result result = lines.next(line);
        if (result == QifLineSource::Result::End)
            break;
        if (result == QifLineSource::Result::TooLong && !cutSaid) {
            // Said once: a file with long memos would otherwise ask for OK at every record.
            char text[160];
            std::snprintf(text, sizeof text,
                          "Line %d is longer than %d characters: its text was cut to fit. Longer lines after it are "
                          "cut the same way.",
                          lines.lineNumber(), int(QifLineSource::kMaxLine));
            m_ui.showMessage(text);
            cutSaid = true;
        }
        // A line that was too long is still read, in its cut form.
        reader.readLine(line, lines.lineNumber());
        if (lines.lineNumber() % kProgressLines == 0 && size > 0)
            m_ui.setProgress(lines.bytesRead(), size);
    }
    // Reached after an abort as well as at the end of the text, and called before the number of
    // imported records is taken.
    reader.finish();
    m_imported = reader.imported();
    m_ui.setProgress(0, 0);
    m_ui.resetStatus();
    // Asked before aborted(), so that the silent ending wins if both are true.
    if (reader.endedAtOnce())
        return Ending::AtOnce;
    return reader.aborted() ? Ending::Aborted : Ending::Whole;
}

} // namespace kestrava
