#pragma once

#include <QList>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace kestrava {

/// The menu bars of the program by number: 2 with no database open, then 3 (account book),
/// 121 (account summaries), 134 (net worth), 160 (graphs) and 206 (search results). Every item is a
/// QAction carrying its command number as data; the recent-file items are filled when a menu shows.
class CommandMenus
{
public:
    using Trigger = std::function<void(int id)>;

    /// Builds the top-level menus of the menu number, parented to the owner.
    static QList<QMenu*> build(int menuNumber, QWidget* owner, const Trigger& trigger);
    /// The command number kept in the action, 0 for a separator or submenu.
    static int commandOf(const QAction* action);
    /// Every action below the menus, submenus included.
    static QList<QAction*> actionsOf(const QList<QMenu*>& menus);
    /// The status prompt of a command.
    static QString promptOf(int id);
    /// The tool tip of a command's toolbar button.
    static QString tipOf(int id);
};

} // namespace kestrava
