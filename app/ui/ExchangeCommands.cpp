#include "ExchangeCommands.h"

#include "CMainFrame.h"
#include "CPersistentFrame.h"

#include "app/CKvDoc.h"
#include "budget/ui/CConfirmTrnDlg.h"
#include "exchange/Export.h"
#include "exchange/QifImport.h"
#include "exchange/ui/CExportDlg.h"
#include "exchange/ui/CImportQifDlg.h"
#include "exchange/ui/DialogImportAccountChooser.h"
#include "reports/ui/CRptView.h"

namespace kestrava {

void runQifImport(CKvDoc& doc, CMainFrame& frame)
{
    if (!doc.isOpen() || !doc.canChange())
        return;
    Database& db = doc.database();
    DialogImportAccountChooser chooser(db.accounts, doc.ui(), doc.session().files(), &frame);
    QtTransactionConfirmer confirmer(db.accounts, doc.formats(), doc.ui(), &frame);
    QObject::connect(&confirmer, &QtTransactionConfirmer::helpRequested, &frame, &CMainFrame::showHelp);
    QifImport import(doc.ledger(), doc.session().files(), doc.ui(), doc, doc.formats(), chooser, confirmer);
    CImportQifDlg dialog(import, &frame);
    QObject::connect(&dialog, &CImportQifDlg::helpRequested, &frame, &CMainFrame::showHelp);
    dialog.exec();
}

void runExport(CKvDoc& doc, CMainFrame& frame)
{
    if (!doc.isOpen() || !doc.canChange())
        return;
    Exporter exporter(doc.ledger(), doc.ui(), doc, doc.formats());
    // The rows of the search results window, when one is open, are offered as the first entry.
    const std::vector<TransactionRecord>* searchRows = nullptr;
    if (CPersistentFrame* results = frame.child(ChildKind::SearchResults))
        if (auto* view = qobject_cast<CRptView*>(results->view()); view && view->rowCount() > 0)
            searchRows = &view->results().rows();
    {
        // The dialog switches digit grouping off while it is open and back on when it closes.
        CExportDlg dialog(exporter, doc.database().accounts, doc.ui(), doc.formats(), doc.currentAccount(), searchRows,
                          &frame);
        QObject::connect(&dialog, &CExportDlg::helpRequested, &frame, &CMainFrame::showHelp);
        dialog.exec();
    }
    // Whatever the windows drew meanwhile, they draw again with the grouping back.
    doc.updateViews(nullptr, 0, -1, 0);
}

} // namespace kestrava
