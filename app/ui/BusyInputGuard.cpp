/*
 * Filters the events of the whole application while armed and swallows keys, clicks, wheel, drag
 * and touch input meant for the windows recorded at arming. Other events, such as painting and
 * timers, pass through. The filter asks guarded() about the widget of each input event; disarming
 * drops both the filter and the list of windows.
 */
#include "BusyInputGuard.h"

#include "core/UserInterface.h"

#include <QApplication>
#include <QKeyEvent>

namespace kestrava {

namespace {

    bool isUserInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        default:
            return false;
        }
    }

} // namespace

BusyInputGuard::BusyInputGuard(std::function<void()> cancel, QObject* parent)
    : QObject(parent)
    , m_cancel(std::move(cancel))
{
}

BusyInputGuard::~BusyInputGuard()
{
    disarm();
}

void BusyInputGuard::arm()
{
    // A second call keeps the first list; a new one would also take in windows the operation has
    // opened since.
    if (m_armed)
        return;
    m_windows.clear();
    for (QWidget* window : QApplication::topLevelWidgets())
        m_windows.push_back(window);
    qApp->installEventFilter(this);
    m_armed = true;
}

void BusyInputGuard::disarm()
{
    if (!m_armed)
        return;
    qApp->removeEventFilter(this);
    m_windows.clear();
    m_armed = false;
}

void BusyInputGuard::worksWhileBusy(QWidget* widget)
{
    widget->setProperty(kWorksWhileBusyProperty, true);
}

bool BusyInputGuard::guarded(const QWidget* widget) const
{
    // A mark on an ancestor counts too, so marking a panel frees the widgets inside it.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->property(kWorksWhileBusyProperty).toBool())
            return false;
    }
    const QWidget* window = widget->window();
    // A window deleted meanwhile leaves a null QPointer, which matches nothing, even if a new
    // window gets the same address.
    for (const QPointer<QWidget>& known : m_windows) {
        if (known == window)
            return true;
    }
    return false;
}

bool BusyInputGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (!isUserInput(event->type()) || !watched->isWidgetType())
        return false;
    if (!guarded(static_cast<QWidget*>(watched)))
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Taken here, so that no menu key fires; the key press itself is dropped next.
        event->accept();
        return true;
    }
    // Escape is swallowed like other keys after the call. A held key calls the function again with
    // each repeat, so it must bear repeated calls.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && m_cancel)
        m_cancel();
    return true;
}

} // namespace kestrava
