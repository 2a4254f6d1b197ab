#include "PlainTextLabels.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace kestrava {

PlainTextLabels::PlainTextLabels(QObject* parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

PlainTextLabels::~PlainTextLabels()
{
    qApp->removeEventFilter(this);
}

bool PlainTextLabels::eventFilter(QObject* watched, QEvent* event)
{
    // A label is polished once, before it first shows; one that chose rich text keeps it.
    if (event->type() == QEvent::Polish) {
        if (auto* label = qobject_cast<QLabel*>(watched); label && label->textFormat() == Qt::AutoText)
            label->setTextFormat(Qt::PlainText);
    }
    return false;
}

} // namespace kestrava
