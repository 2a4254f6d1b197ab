#include "ChildViewFactory.h"

#include "app/CKvDoc.h"

#include <QWidget>

namespace kestrava {

QWidget* createChildView(ChildKind kind, CKvDoc& doc, QWidget* parent)
{
    (void)doc;
    // The views of the account book, the summaries, the net worth, the graphs and the search results
    // come with their own libraries; until one is linked here its window shows an empty page.
    auto* view = new QWidget(parent);
    view->setObjectName(QString::fromStdString(frameName(kind)) + " view");
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    return view;
}

} // namespace kestrava
