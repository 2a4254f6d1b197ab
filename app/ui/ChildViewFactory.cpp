#include "ChildViewFactory.h"

#include "app/CKvDoc.h"

#ifdef KESTRAVA_WITH_BOOK_UI
#include "book/ui/CTrnView.h"
#include "book/ui/TrnViewFactory.h"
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
        CTrnView* view = createTrnView(doc, parent);
        view->start();
        return view;
    }
#else
    (void)doc;
#endif
    return emptyView(kind, parent);
}

} // namespace kestrava
