#pragma once

#include "app/ui/CMainFrame.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <functional>
#include <memory>

namespace kestrava::test {

/// The main menu's action of the command, with its state brought up to date as opening its menu
/// would; none when no menu shows it.
inline QAction* menuAction(CMainFrame& frame, int id)
{
    std::function<QAction*(QMenu*)> search = [&](QMenu* menu) -> QAction* {
        emit menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            if (action->menu()) {
                if (QAction* found = search(action->menu()))
                    return found;
            } else if (!action->isSeparator() && action->data().toInt() == id) {
                return action;
            }
        }
        return nullptr;
    };
    for (QAction* top : frame.menuBar()->actions()) {
        if (top->menu()) {
            if (QAction* found = search(top->menu()))
                return found;
        }
    }
    return nullptr;
}

/// Chooses the command in the main menu as the user does; false when it is missing or disabled.
inline bool chooseMenu(CMainFrame& frame, int id)
{
    QAction* action = menuAction(frame, id);
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

/// Runs the handler once a modal window of the type is up (the handler must close it), waiting
/// for it where MenuDoors.h's whenModal looks only once. Gives up
/// after five seconds, so that a window that never comes cannot reach a later test.
template <class Window> void whenModalShows(std::function<void(Window*)> handler)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, handler, ticks] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!window && ++*ticks < 1000)
            return;
        timer->stop();
        timer->deleteLater();
        if (window)
            handler(window);
    });
    timer->start();
}

} // namespace kestrava::test
