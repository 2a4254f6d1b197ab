#include "ChildViewFactory.h"

#include "CMainFrame.h"
#include "FontConversion.h"

#include "app/CKvDoc.h"

#ifdef KESTRAVA_WITH_BOOK_UI
#include "book/ui/CTrnFrame.h"
#include "book/ui/CTrnTopPane.h"
#endif

#include <QWidget>

namespace kestrava {

namespace {

    /// The page shown by a window whose view is not part of the program yet.
    QWidget* emptyView(ChildKind kind, QWidget* parent)
    {
        auto* view = new QWidget(parent);
        view->setObjectName(QString::fromStdString(frameName(kind)) + " view");
        view->setAutoFillBackground(true);
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, Qt::white);
        view->setPalette(palette);
        return view;
    }

} // namespace

QWidget* createChildView(ChildKind kind, CKvDoc& doc, QWidget* parent)
{
#ifdef KESTRAVA_WITH_BOOK_UI
    if (kind == ChildKind::AccountBook) {
        auto* frame = new CTrnFrame(doc, parent);
        // Goto Account, Date Range and the accounts bar's menu are the main window's commands.
        QObject::connect(frame, &CTrnFrame::mainCommand, frame, [frame](int id) {
            if (auto* main = qobject_cast<CMainFrame*>(frame->window()))
                main->runCommand(id);
        });
        frame->setMainCommandAvailable([frame](int id) {
            auto* main = qobject_cast<CMainFrame*>(frame->window());
            return main && main->commandState(id).enabled;
        });
        // The chart links run once the graphs window can show an account's charts: turn them on here
        // when it can (and connect CTrnTopPane::chartRequested to it).
        frame->pane()->setChartLinksEnabled(false);
        frame->setViewFontSource([&doc] { return toQFont(doc.viewFont()); });
        frame->start();
        return frame;
    }
#else
    (void)doc;
#endif
    return emptyView(kind, parent);
}

} // namespace kestrava
