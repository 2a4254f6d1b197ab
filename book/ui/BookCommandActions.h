#pragma once

#include <QObject>

#include <map>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace kestrava {

class BookCommands;
class CTrnView;

/// The account book's commands as actions: menu texts, shortcuts (active while the book has the
/// focus), enable, check and changing texts, the menus "&Edit", "&Transaction" and "&Account", and
/// the row's right-click menu. Column titles and the R cell of the view reach the commands too.
class BookCommandActions : public QObject
{
    Q_OBJECT

public:
    BookCommandActions(CTrnView& view, BookCommands& commands, QObject* parent = nullptr);

    QAction* action(int command) const;
    /// Adds the account book's menus to a menu bar.
    void addMenus(QMenuBar& bar);
    /// The right-click menu of a row.
    QMenu* contextMenu() const { return m_context; }
    /// Enables, checks and renames the actions for the book's present state.
    void updateStates();
    /// The marked rows of the view in row order.
    std::vector<int> markedRows() const;

signals:
    /// Commands that belong to the document: Goto Account and Date Range.
    void documentCommand(int command);

private:
    QAction* make(int command, const char* text, std::initializer_list<QKeySequence> keys = {});
    void run(int command);
    void copyOrPaste(bool paste);
    QMenu* sortMenu(QWidget* parent, bool full);

    CTrnView& m_view;
    BookCommands& m_commands;
    std::map<int, QAction*> m_actions;
    QMenu* m_context;
};

} // namespace kestrava
