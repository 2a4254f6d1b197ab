#pragma once

#include "app/ui/CMainFrame.h"
#include "app/ui/CommandMenus.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTimer>

#include <functional>

namespace kestrava::test {

/// The menu bar item of a command as the user finds it: its menu is opened first (which brings the
/// states up to date), so the item shows what the user would see. Null when the bar has no such item.
inline QAction* openMenuItem(CMainFrame& frame, int id)
{
    const auto tops = frame.menuBar()->actions();
    for (QAction* top : tops) {
        QMenu* menu = top->menu();
        if (!menu)
            continue;
        for (QAction* action : CommandMenus::actionsOf({ menu })) {
            if (CommandMenus::commandOf(action) != id)
                continue;
            emit menu->aboutToShow();
            return action;
        }
    }
    return nullptr;
}

/// Runs `handle` on the modal window of type T when it comes up, then lets the caller go on.
template <typename T> void whenModal(std::function<void(T*)> handle)
{
    QTimer::singleShot(0, [handle] {
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget()))
            handle(window);
    });
}

/// The text of a PDF file, laid out as printed (poppler's pdftotext).
inline QString pdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

/// The fonts a PDF file uses (poppler's pdffonts).
inline QString pdfFonts(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdffonts"), { path });
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace kestrava::test
