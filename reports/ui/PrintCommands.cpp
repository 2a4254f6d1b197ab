/*
 * Runs Qt's print and preview dialogs around a view that paints its own pages, so both commands
 * share printTo().
 */
#include "PrintCommands.h"
#include "PrintableView.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace kestrava::PrintCommands {

bool print(PrintableView& view, QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("printDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The dialog has written the user's choices into the printer by now.
    return view.printTo(printer);
}

void preview(PrintableView& view, QPrinter& printer, QWidget* parent)
{
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("printPreviewDialog"));
    // The preview asks again whenever its page setup changes, so printTo() must be repeatable.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&view](QPrinter* target) { view.printTo(*target); });
    dialog.exec();
}

} // namespace kestrava::PrintCommands
