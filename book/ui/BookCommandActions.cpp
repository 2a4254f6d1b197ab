/*
 * Builds the actions of the account book once and shares them between the menu bar, the context
 * menu and the keyboard. Menu entries and keys end in run(), which refreshes the states, refuses a
 * disabled command and then calls the view, signals the owner or hands over to BookCommands.
 * Enabled states, ticks and changing texts come from BookCommands through updateStates(), except
 * that Copy and Paste depend on the focused edit field. All actions must exist before a menu is
 * built, since menus look them up by command id.
 */
#include "BookCommandActions.h"
#include "CTrnView.h"

#include "book/BookCommandIds.h"
#include "book/BookCommands.h"
#include "resources/CommandPrompts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace kestrava {

using namespace bookcmd;

BookCommandActions::BookCommandActions(CTrnView& view, BookCommands& commands, QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_commands(commands)
    , m_context(new QMenu(&view))
{
    make(Undo, "&Undo\tCtrl+Z", { QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace) });
    make(Copy, "&Copy\tCtrl+C", { QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert) });
    make(Paste, "&Paste\tCtrl+V", { QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert) });
    make(SelectAll, "&Select all");
    make(Add, "&Add\tCtrl+A", { QKeySequence(Qt::CTRL | Qt::Key_A) });
    make(Delete, "&Delete\tDel", { QKeySequence(Qt::Key_Delete) });
    make(Move, "&Move\tCtrl+M", { QKeySequence(Qt::CTRL | Qt::Key_M) });
    make(ModifySelected, "Modify Selected");
    make(Split, "&Split");
    make(Reconcile, "&Reconcile\tCtrl+R", { QKeySequence(Qt::CTRL | Qt::Key_R) });
    make(UnReconcile, "&UnReconcile\tCtrl+U", { QKeySequence(Qt::CTRL | Qt::Key_U) });
    make(HighLight, "&HighLight\tCtrl+H", { QKeySequence(Qt::CTRL | Qt::Key_H) });
    make(Find, "&Find \tCtrl+F", { QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::CTRL | Qt::Key_F3) });
    make(FindNext, "Find &Next\tF3", { QKeySequence(Qt::Key_F3) });
    make(SortDate, "Date");
    make(SortItem, "Item description");
    make(SortAccount, "Account");
    make(SortSubCategory, "Sub Category");
    make(SortCheckNumber, "Check Number");
    make(SortDebit, "Debit amount");
    make(SortCredit, "Credit amount");
    make(SortReconciled, "Reconciled ");
    make(SortFlag, "Flag field");
    make(DescendingSort, "Descending sort");
    make(NextAccount, "&Next\tShift+Right", { QKeySequence(Qt::SHIFT | Qt::Key_Right) });
    make(PreviousAccount, "&Previous\tShift+Left", { QKeySequence(Qt::SHIFT | Qt::Key_Left) });
    make(GotoAccount, "&Goto Account... \tCtrl+G", { QKeySequence(Qt::CTRL | Qt::Key_G) });
    make(OtherAccount, "Account");
    make(bookcmd::DateRange, "&Date Range...   \tCtrl+D", { QKeySequence(Qt::CTRL | Qt::Key_D) });
    make(FlagField, "Flag Field");
    // Qt flips the tick of a checkable action when it is triggered; updateStates() then sets it to
    // what BookCommands reports. action() returns nullptr for an id without make(), so each id
    // listed here needs its call above.
    for (int id : { SortDate, SortItem, SortAccount, SortSubCategory, SortCheckNumber, SortDebit, SortCredit,
                    SortReconciled, SortFlag, DescendingSort, FlagField })
        action(id)->setCheckable(true);

    // Menu 214.
    m_context->addAction(action(Add));
    m_context->addAction(action(Delete));
    QMenu* gotoMenu = m_context->addMenu(QStringLiteral("Goto Account"));
    gotoMenu->addAction(action(OtherAccount));
    // A second entry for the same command under another label. Its key text is only display: the
    // key itself is bound by make(GotoAccount).
    QAction* other = gotoMenu->addAction(QStringLiteral("Other...\tCtrl+G"));
    connect(other, &QAction::triggered, this, [this] { run(GotoAccount); });
    for (int id : { Move, ModifySelected, Split, HighLight, Reconcile, UnReconcile })
        m_context->addAction(action(id));
    // The short form leaves out Sub Category and Flag field, which the menu bar's Sort By offers.
    m_context->addMenu(sortMenu(m_context, false));
    m_context->addAction(action(DescendingSort));
    connect(m_context, &QMenu::aboutToShow, this, &BookCommandActions::updateStates);
    view.setContextMenu(m_context);

    connect(&view, &CTrnView::titleClicked, this, [this](int columnId) { m_commands.headerClick(columnId); });
    connect(&view, &CTrnView::reconciledCellDoubleClicked, this,
            [this](int row) { m_commands.toggleReconciledAt(row); });
    updateStates();
}

QAction* BookCommandActions::make(int command, const char* text, std::initializer_list<QKeySequence> keys)
{
    // Only the part before the tab becomes the label, "&Undo\tCtrl+Z" giving "&Undo", because Qt
    // shows the key text from the shortcuts set below.
    auto* a = new QAction(QString::fromUtf8(text).section(QLatin1Char('\t'), 0, 0), this);
    a->setData(command);
    const std::string_view prompt = commandPrompt(command);
    a->setStatusTip(QString::fromUtf8(prompt.data(), qsizetype(prompt.size())));
    if (keys.size() > 0) {
        // The menu entry shows the keys; a twin that is always enabled takes them in the view, since
        // menu states are only brought up to date when a menu opens. run() checks the rules.
        a->setShortcuts(QList<QKeySequence>(keys));
        // The narrow context keeps the menu action from competing with its twin; Qt triggers
        // neither action when two claim the same key at once.
        a->setShortcutContext(Qt::WidgetShortcut);
        auto* key = new QAction(this);
        key->setShortcuts(QList<QKeySequence>(keys));
        // Including children lets the keys work while an editor inside the view has the focus.
        key->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_view.addAction(key);
        connect(key, &QAction::triggered, this, [this, command] { run(command); });
    }
    connect(a, &QAction::triggered, this, [this, command] { run(command); });
    m_actions[command] = a;
    return a;
}

QAction* BookCommandActions::action(int command) const
{
    const auto it = m_actions.find(command);
    return it == m_actions.end() ? nullptr : it->second;
}

// Each call creates a new menu owned by `parent` but filled with the same actions, so ticks and
// enabled states agree wherever the list appears.
QMenu* BookCommandActions::sortMenu(QWidget* parent, bool full)
{
    auto* menu = new QMenu(QStringLiteral("Sort By..."), parent);
    for (int id : { SortDate, SortItem, SortAccount, SortSubCategory, SortCheckNumber, SortDebit, SortCredit,
                    SortReconciled, SortFlag }) {
        if (!full && (id == SortSubCategory || id == SortFlag))
            continue;
        menu->addAction(action(id));
    }
    return menu;
}

void BookCommandActions::addMenus(QMenuBar& bar)
{
    QMenu* edit = bar.addMenu(QStringLiteral("&Edit"));
    for (int id : { Undo, Copy, Paste, SelectAll })
        edit->addAction(action(id));
    QMenu* transaction = bar.addMenu(QStringLiteral("&Transaction"));
    for (int id : { Add, Delete, Move, ModifySelected, Split, Reconcile, UnReconcile, HighLight, Find, FindNext })
        transaction->addAction(action(id));
    transaction->addMenu(sortMenu(transaction, true));
    transaction->addAction(action(DescendingSort));
    QMenu* account = bar.addMenu(QStringLiteral("&Account"));
    for (int id : { NextAccount, PreviousAccount, GotoAccount, bookcmd::DateRange })
        account->addAction(action(id));
    // The Sort By submenu needs no connection of its own: it opens from a menu whose opening has
    // already refreshed the shared actions.
    for (QMenu* menu : { edit, transaction, account })
        connect(menu, &QMenu::aboutToShow, this, &BookCommandActions::updateStates);
}

std::vector<int> BookCommandActions::markedRows() const
{
    std::vector<int> rows = m_view.marks().markedRows();
    // Marks at or past the row count are dropped, so commands receive only existing rows: with 10
    // rows, a mark on row 10 goes and row 9 stays.
    std::erase_if(rows, [this](int row) { return row >= m_view.rowCount(); });
    return rows;
}

void BookCommandActions::updateStates()
{
    const int marked = m_view.marks().count();
    for (auto& [id, a] : m_actions) {
        // These two act on the edit field with the focus, which must lie inside the view. Copy
        // also needs selected text, and Paste needs text on the clipboard.
        if (id == Copy || id == Paste) {
            auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            const bool inView = edit && m_view.isAncestorOf(edit);
            a->setEnabled(inView
                          && (id == Copy ? edit->hasSelectedText() : !QApplication::clipboard()->text().isEmpty()));
            continue;
        }
        a->setEnabled(m_commands.enabled(id, marked));
        if (a->isCheckable())
            a->setChecked(m_commands.checked(id));
    }
    // The undo text changes with the state, so its key part is cut off again as in make().
    action(Undo)->setText(QString::fromStdString(m_commands.menuText(Undo)).section(QLatin1Char('\t'), 0, 0));
    action(OtherAccount)->setText(QString::fromStdString(m_commands.menuText(OtherAccount)));
}

void BookCommandActions::copyOrPaste(bool paste)
{
    // The field is looked up when the command runs, so the action follows the focus and no field
    // pointer is kept that could outlive its editor.
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!edit || !m_view.isAncestorOf(edit))
        return;
    if (paste)
        edit->paste();
    else
        edit->copy();
}

void BookCommandActions::run(int command)
{
    // A shortcut fires without a menu: the rules are checked here as well.
    updateStates();
    // Goto Account goes through even when its action is disabled; any other disabled command stops
    // here.
    if (QAction* a = action(command); a && !a->isEnabled() && command != GotoAccount)
        return;
    switch (command) {
    case Add:
        m_view.addTransaction();
        break;
    case Split:
        m_view.splitTransaction();
        break;
    case SelectAll:
        // Old marks are cleared first, so that marking everything starts from an empty set.
        m_view.clearMarks();
        m_view.markAll();
        break;
    case Copy:
        copyOrPaste(false);
        break;
    case Paste:
        copyOrPaste(true);
        break;
    case FlagField:
        // BookCommands holds the setting and returns the value after the toggle, which the view
        // then applies.
        m_view.setHideFlag(m_commands.toggleFlagField());
        break;
    case GotoAccount:
    case bookcmd::DateRange:
        // These two are not carried out here: whoever is connected to the signal does the work,
        // and with a direct connection it is finished before the repaint below.
        emit documentCommand(command);
        break;
    default:
        // The remaining commands, such as sorting, deleting, moving and finding, work on the
        // marked rows as they are at this moment.
        m_commands.run(command, markedRows());
        break;
    }
    m_view.viewport()->update();
    // The command may have changed marks, sorting or what can be undone, so states and ticks are
    // read again without waiting for a menu to open.
    updateStates();
}

} // namespace kestrava
