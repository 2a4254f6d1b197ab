/*
 * Wires the reader, the account chooser and the confirmation dialog together for one import. The
 * statements read from the file reach a callback, which builds a StatementImport over them and
 * runs the dialog on it.
 */
#include "StatementImportWindows.h"

#include "CStatementImportDlg.h"
#include "DialogImportAccountChooser.h"
#include "core/Database.h"
#include "core/Ledger.h"
#include "exchange/OfxStatementReader.h"
#include "exchange/StatementFileImport.h"
#include "exchange/StatementImport.h"

#include <QFile>

namespace kestrava {

bool importStatementWithDialogs(const QString& path, StatementImportContext& context, QWidget* parent,
                                const std::function<void(int)>& help)
{
    OfxStatementReader reader;
    DialogImportAccountChooser chooser(context.ledger.database().accounts, context.ui, context.store, parent);
    // Converts the name to the file system's own 8-bit encoding; an empty path goes on as an empty
    // string.
    const std::string file = path.isEmpty() ? std::string() : QFile::encodeName(path).toStdString();
    return importStatementFile(file, reader, context.ui, [&](StatementList& list) {
        StatementImport import(context.ledger, context.formats, context.ui, context.clock, chooser, context.remembered,
                               list);
        CStatementImportDlg::run(import, context.formats, context.settings, parent, help);
    });
}

} // namespace kestrava
