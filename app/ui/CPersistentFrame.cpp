/*
 * Wraps one view in an MDI child window and keeps that window's placement in the settings under
 * the name of its kind. Move, resize and state events keep the normal geometry and the maximized
 * flag up to date, and placement() combines them into what savePlacement() writes. A close by the
 * user goes through decideChildClose(), while closeForGood() bypasses that decision.
 */
#include "CPersistentFrame.h"

#include "AppIcon.h"

#include "app/ClosingRules.h"
#include "app/CommandHandler.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QWindowStateChangeEvent>

namespace kestrava {

CPersistentFrame::CPersistentFrame(ChildKind kind, SettingsStore& settings, QWidget* parent)
    : QMdiSubWindow(parent)
    , m_kind(kind)
    , m_settings(settings)
    , m_normal(0, 0, 640, 480)
{
    setObjectName(QString::fromStdString(frameName(kind)));
    setWindowTitle(QString::fromStdString(childTitle(kind)));
    setWindowIcon(appIcon());
    // An accepted close deletes the frame together with its view, so pointers held elsewhere must
    // be guarded.
    setAttribute(Qt::WA_DeleteOnClose);
    // The window menu's "Close" would take Ctrl+W, the program's key for Account Summaries, and a
    // key with two owners does nothing: the window closes with Ctrl+F4, as on Windows.
    if (QMenu* menu = systemMenu()) {
        for (QAction* action : menu->actions()) {
            if (action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_W)))
                action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
        }
    }
}

CPersistentFrame::~CPersistentFrame()
{
    // Covers a frame destroyed without a close; after a close the placement is already written and
    // this does nothing.
    savePlacement();
}

void CPersistentFrame::setView(QWidget* view)
{
    setWidget(view);
}

CommandHandler* CPersistentFrame::commandHandler() const
{
    // Gives null both when no view is set and when the view does not implement CommandHandler.
    return dynamic_cast<CommandHandler*>(widget());
}

void CPersistentFrame::restorePlacement()
{
    const WindowPlacement saved = readChildPlacement(m_settings, frameName(m_kind));
    m_normal = QRect(saved.left, saved.top, saved.width(), saved.height());
    setGeometry(m_normal);
    if (saved.minimized) {
        m_restoreMaximized = saved.maximized;
        showMinimized();
    } else if (saved.maximized) {
        showMaximized();
    } else {
        showNormal();
        setGeometry(m_normal);
    }
}

WindowPlacement CPersistentFrame::placement() const
{
    // Right and bottom are computed from the size because QRect::right() is one less than left
    // plus width: left 0 and width 640 give 640 here, where right() would give 639.
    WindowPlacement current { m_normal.left(), m_normal.top(), m_normal.left() + m_normal.width(),
                              m_normal.top() + m_normal.height() };
    if (isMinimized()) {
        current.minimized = true;
        current.maximized = m_restoreMaximized;
    } else {
        current.maximized = isMaximized();
    }
    return current;
}

void CPersistentFrame::savePlacement()
{
    // The first save wins for the life of the frame. closeForGood(), closeEvent() and the
    // destructor can all arrive here during one close, and just the first writes.
    if (m_saved)
        return;
    m_saved = true;
    writeChildPlacement(m_settings, frameName(m_kind), placement());
}

void CPersistentFrame::closeForGood()
{
    // Must be set before close(), which calls closeEvent() directly; otherwise a standard window
    // would be subject to the close decision.
    m_closingForGood = true;
    savePlacement();
    close();
}

void CPersistentFrame::closeEvent(QCloseEvent* event)
{
    if (m_closingForGood) {
        savePlacement();
        QMdiSubWindow::closeEvent(event);
        return;
    }
    const CloseDecision decision = decideChildClose(m_kind, isMaximized());
    switch (decision.action) {
    case CloseDecision::Action::Close:
        savePlacement();
        QMdiSubWindow::closeEvent(event);
        return;
    case CloseDecision::Action::Minimize:
        // Ignoring the event keeps the window alive, and its placement is not saved yet, so the
        // later real close can still write it.
        event->ignore();
        showMinimized();
        return;
    case CloseDecision::Action::ActivateOther:
        event->ignore();
        emit activateRequested(decision.other);
        return;
    }
}

void CPersistentFrame::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        // The old state is available just in this event, so whether the window was maximized
        // before being minimized is remembered here for placement().
        if (windowState() & Qt::WindowMinimized)
            m_restoreMaximized = (change->oldState() & Qt::WindowMaximized) != 0;
    }
    QMdiSubWindow::changeEvent(event);
}

void CPersistentFrame::noteNormalGeometry()
{
    // Geometry seen while minimized, maximized or hidden is skipped, so m_normal keeps the size
    // the window has when restored.
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) && isVisible())
        m_normal = geometry();
}

void CPersistentFrame::moveEvent(QMoveEvent* event)
{
    QMdiSubWindow::moveEvent(event);
    noteNormalGeometry();
}

void CPersistentFrame::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    noteNormalGeometry();
}

} // namespace kestrava
