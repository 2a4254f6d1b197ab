#include "QifImport.h"

#include "QifLineSource.h"
#include "QifReader.h"

#include "core/Hint.h"
#include "core/Ledger.h"
#include "core/UserInterface.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace kestrava {

namespace {

    constexpr int kProgressLines = 1024;

    std::string summary(int imported)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%d transactions imported. ", imported);
        std::string message = text;
        if (imported > 1)
            message += "\n\nNote: You may want to create budget transactions for any expense accounts that you created "
                       "during the import process.";
        return message;
    }

} // namespace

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
    std::ifstream in(path, std::ios::binary);
    std::error_code error;
    if (!in || std::filesystem::is_directory(path, error)) {
        m_ui.showMessage("Error opening file");
        return false;
    }
    const auto size = std::filesystem::file_size(path, error);
    return importStream(in, error ? 0 : static_cast<long long>(size), options);
}

bool QifImport::importStream(std::istream& in, long long size, const QifImportOptions& options)
{
    WaitCursor wait(m_ui);
    m_ui.setStatus("Importing QIF file...");
    QifContext context { m_ledger, m_store, m_ui, m_formats, m_chooser, m_confirmer };
    QifReader reader(context, options);
    QifLineSource lines(in);
    std::string line;
    while (!reader.aborted()) {
        const QifLineSource::Result result = lines.next(line);
        if (result == QifLineSource::Result::End)
            break;
        if (result == QifLineSource::Result::TooLong) {
            char text[128];
            std::snprintf(text, sizeof text, "Line %d is longer than %d characters. Import aborted.",
                          lines.lineNumber(), int(QifLineSource::kMaxLine));
            m_ui.showMessage(text);
            reader.abort();
            break;
        }
        reader.readLine(line, lines.lineNumber());
        if (lines.lineNumber() % kProgressLines == 0 && size > 0)
            m_ui.setProgress(lines.bytesRead(), size);
    }
    reader.finish();
    m_imported = reader.imported();
    m_ui.setProgress(0, 0);
    m_ui.resetStatus();
    if (reader.endedAtOnce())
        return false;
    m_ledger.recalculate(true);
    m_views.updateViews(CKvHint { CKvHint::hintReload, -1, 0 });
    m_ui.showNotice(summary(m_imported));
    return !reader.aborted();
}

} // namespace kestrava
