/*
 * Describes the menu bars as trees of plain Item values and then turns such a tree into Qt menus.
 * layoutOf puts together the top-level menus for a menu number, asking small functions for the
 * parts that differ between bars, and build passes each of them to fill, which walks the tree
 * recursively. A command entry becomes a QAction that holds its command number as data and passes
 * it to the caller's trigger. commandOf and actionsOf read the finished menus back by that same
 * data, so no separate table links actions to commands.
 */
#include "CommandMenus.h"

#include "resources/CommandIds.h"
#include "resources/CommandPrompts.h"

#include <QAction>
#include <QMenu>

#include <initializer_list>

namespace kestrava {

namespace {

    /// One entry of a menu layout: a command, a separator (id 0, no children) or a submenu.
    struct Item
    {
        // The layouts below fill these fields by position, so a new field belongs at the end or
        // every brace list shifts.
        int id = 0;
        // An ampersand marks the mnemonic letter. What follows a tab is only shown in the shortcut
        // column; it binds nothing.
        const char* text = nullptr;
        // The key that really works. It must be kept in step with the text after the tab by hand.
        QKeySequence key = {};
        std::vector<Item> children = {};
        // Only makes the entry able to carry a check mark; whether it is checked is not part of
        // the layout.
        bool checkable = false;
        /// The status-bar prompt when it is not the command's own (commands sharing a number).
        const char* prompt = nullptr;
    };

    Item sep()
    {
        return {};
    }
    // The id stays 0, so a submenu is told from a separator only by its children: with an empty
    // list, fill would draw a separator instead.
    Item sub(const char* text, std::vector<Item> children)
    {
        return { 0, text, {}, std::move(children) };
    }
    // A checkable entry without a shortcut; those that have one are written out in full. Qt flips
    // the check mark before it reports the click, so the mark has already changed when the trigger
    // runs.
    Item check(int id, const char* text)
    {
        return { id, text, {}, {}, true };
    }

    // Three forms: the short one of menu 2, the one of 206 with a single import entry, and the
    // full one for the other numbers.
    Item fileMenu(int menuNumber)
    {
        std::vector<Item> items = {
            { cmd::FileNew, "&New\tCtrl+N", QKeySequence("Ctrl+N") },
            { cmd::FileOpen, "&Open...\tCtrl+O", QKeySequence("Ctrl+O") },
        };
        // Without an open database only New, Open and Print Setup are offered before the recent
        // files.
        if (menuNumber == 2) {
            items.insert(items.end(), { sep(), { cmd::FilePrintSetup, "P&rint Setup..." } });
        } else {
            items.insert(items.end(),
                         { { cmd::FileClose, "&Close" },
                           sep(),
                           { cmd::Statistics, "&Statistics" },
                           { cmd::Backup, "&Backup..." },
                           { cmd::Optimize, "Optimize..." },
                           { cmd::Purge, "Purge..." },
                           { cmd::Merge, "Merge..." },
                           sep() });
            // Menu 206 offers the QIF import directly, under the same command number that the
            // other bars keep in the Import submenu. A handler for that number therefore serves
            // both.
            if (menuNumber == 206)
                items.push_back({ cmd::ImportQif, "Import..." });
            else
                items.push_back(sub("&Import",
                                    { { cmd::ImportStatement, "Import online banking statement..." },
                                      { cmd::ImportCsvStatement, "Import bank CSV statement..." },
                                      { cmd::ImportQif, "Import QIF file..." } }));
            items.insert(items.end(),
                         { { cmd::Export, "&Export..." },
                           sep(),
                           { cmd::Search, "Search...\tCtrl+S", QKeySequence("Ctrl+S") },
                           sep(),
                           { cmd::FilePrint, "&Print...\tCtrl+P", QKeySequence("Ctrl+P") },
                           { cmd::FilePrintPreview, "Print Pre&view" },
                           { cmd::FilePrintSetup, "P&rint Setup..." } });
        }
        items.push_back(sep());
        // Placeholders for the recent files. Their numbers are counted up from FileMru1, so the
        // four command numbers must follow one another: i = 3 gives FileMru1 + 3.
        for (int i = 0; i < 4; ++i)
            items.push_back({ cmd::FileMru1 + i, "Recent File" });
        items.insert(items.end(), { sep(), { cmd::AppExit, "E&xit" } });
        return sub("&File", std::move(items));
    }

    Item setupMenu(int menuNumber)
    {
        std::vector<Item> items;
        // The graphs bar is the one caller that leaves out the wizard; menu 2 has no Setup menu at
        // all.
        if (menuNumber != 160)
            items.push_back({ cmd::NewAccountWizard, "&New Account Wizard" });
        items.insert(items.end(),
                     { { cmd::Accounts, "&Accounts" },
                       { cmd::ScheduledTransactions, "&Scheduled Transactions" },
                       { cmd::Budget, "&Budget" },
                       sep(),
                       { cmd::Options, "&Options" } });
        return sub("&Setup", std::move(items));
    }

    // Starts with the two entries common to all bars and adds to them by number: nothing for 2, a
    // font entry for the others, and two more check entries for 3.
    Item viewMenu(int menuNumber)
    {
        std::vector<Item> items = { check(cmd::ViewToolbar, "&Toolbar"), check(cmd::ViewStatusBar, "&Status Bar") };
        if (menuNumber == 2)
            return sub("&View", std::move(items));
        // The only entry with a prompt of its own, which fill prefers to the one looked up by
        // number. The key, children and checkable fields must be spelled out to reach that last
        // position.
        if (menuNumber == 160)
            items.push_back(
                { cmd::GraphFont, "Graph &Font...", {}, {}, false, "Select the Font to be used for the Graphs" });
        else
            items.push_back({ cmd::Font, "&Font..." });
        if (menuNumber == 3) {
            items.push_back(check(cmd::FlagField, "Flag Field"));
            items.push_back(check(cmd::AccountList, "&Account List"));
        }
        return sub("&View", std::move(items));
    }

    // The same for all bars but 2, which has none. The first three entries are written out because
    // check() takes no key.
    Item windowMenu()
    {
        return sub("&Window",
                   { { cmd::WindowAccountBook, "&Account Book\tCtrl+B", QKeySequence("Ctrl+B"), {}, true },
                     { cmd::WindowNetWorth, "&Net Worth Summary\tCtrl+Y", QKeySequence("Ctrl+Y"), {}, true },
                     { cmd::WindowAccountSummaries, "Account  &Summaries\tCtl+W", QKeySequence("Ctrl+W"), {}, true },
                     check(cmd::WindowGraphs, "&Graphs"),
                     check(cmd::WindowSearchResults, "&Search Results"),
                     sep(),
                     { cmd::Calculator, "Calculator" },
                     sep(),
                     { cmd::WindowCascade, "&Cascade" },
                     { cmd::WindowTile, "&Tile" },
                     { cmd::WindowArrange, "&Arrange Icons" } });
    }

    // Contents has no tab in its text, so Qt itself writes the platform's help key beside it.
    Item helpMenu()
    {
        return sub("&Help",
                   { { cmd::HelpContents, "&Contents", QKeySequence(QKeySequence::HelpContents) },
                     sep(),
                     { cmd::About, "&About Kestrava..." } });
    }

    // Used by menu 3 alone. Ctrl+H means HighLight here but hides a transaction in the search
    // menu, so the two menus cannot share one set of shortcuts.
    Item accountBookTransactionMenu()
    {
        return sub("&Transaction",
                   { { cmd::Add, "&Add\tCtrl+A", QKeySequence("Ctrl+A") },
                     { cmd::Delete, "&Delete\tDel", QKeySequence(QKeySequence::Delete) },
                     { cmd::Move, "&Move\tCtrl+M", QKeySequence("Ctrl+M") },
                     { cmd::ModifySelected, "Modify Selected" },
                     { cmd::Split, "&Split" },
                     sep(),
                     { cmd::Reconcile, "&Reconcile\tCtrl+R", QKeySequence("Ctrl+R") },
                     { cmd::UnReconcile, "&UnReconcile\tCtrl+U", QKeySequence("Ctrl+U") },
                     { cmd::HighLight, "&HighLight\tCtrl+H", QKeySequence("Ctrl+H") },
                     sep(),
                     { cmd::Find, "&Find \tCtrl+F", QKeySequence("Ctrl+F") },
                     { cmd::FindNext, "Find &Next\tF3", QKeySequence("F3") },
                     sep(),
                     sub("Sort By...",
                         { check(cmd::SortDate, "Date"), check(cmd::SortItem, "Item description"),
                           check(cmd::SortAccount, "Account"), check(cmd::SortSubCategory, "Sub Category"),
                           check(cmd::SortCheckNumber, "Check Number"), check(cmd::SortDebit, "Debit amount"),
                           check(cmd::SortCredit, "Credit amount"), check(cmd::SortReconciled, "Reconciled "),
                           check(cmd::SortFlag, "Flag field") }),
                     check(cmd::DescendingSort, "Descending sort") });
    }

    // Used by menu 206 alone. It is not just a shorter copy of the account book's menu: Modify
    // Selected has a different command number, and SortAccount is labelled "Account To" because
    // SortAccountFrom stands beside it.
    Item searchTransactionMenu()
    {
        return sub("&Transaction",
                   { { cmd::OpenOriginal, "Open original (dbl click)" },
                     sep(),
                     { cmd::Reconcile, "&Reconcile\tCtrl+R", QKeySequence("Ctrl+R") },
                     { cmd::UnReconcile, "&UnReconcile\tCtrl+U", QKeySequence("Ctrl+U") },
                     sep(),
                     { cmd::Find, "&Find \tCtrl+F", QKeySequence("Ctrl+F") },
                     { cmd::ModifySelectedSearch, "Modify Selected" },
                     { cmd::FindNext, "Find &Next\tF3", QKeySequence("F3") },
                     { cmd::HideFromSearch, "&Hide Transaction from Search Window\tCtrl+H", QKeySequence("Ctrl+H") },
                     sep(),
                     sub("Sort By...",
                         { check(cmd::SortDate, "Date"), check(cmd::SortItem, "Item description"),
                           check(cmd::SortAccountFrom, "Account From"), check(cmd::SortAccount, "Account To"),
                           check(cmd::SortSubCategory, "Sub Category"), check(cmd::SortCheckNumber, "Check Number"),
                           check(cmd::SortDebit, "Debit amount"), check(cmd::SortCredit, "Credit amount"),
                           check(cmd::SortReconciled, "Reconciled "), check(cmd::SortFlag, "Flag field") }),
                     check(cmd::DescendingSort, "Descending sort") });
    }

    // Shared, like the date range entry below, by all three forms of the Account menu, so text and
    // key are changed in one place.
    Item gotoItem()
    {
        return { cmd::GotoAccount, "&Goto Account... \tCtrl+G", QKeySequence("Ctrl+G") };
    }
    Item dateRangeItem()
    {
        return { cmd::DateRange, "&Date Range...   \tCtrl+D", QKeySequence("Ctrl+D") };
    }

    // Menus 3 and 121 have their own forms; any other number falls through to the two shared
    // entries at the end. layoutOf does not ask for this menu for 2 or 160.
    Item accountMenu(int menuNumber)
    {
        if (menuNumber == 3)
            return sub("&Account",
                       { { cmd::NextAccount, "&Next\tShift+Right", QKeySequence("Shift+Right") },
                         { cmd::PreviousAccount, "&Previous\tShift+Left", QKeySequence("Shift+Left") },
                         gotoItem(),
                         { cmd::OtherAccount, "Account" },
                         sep(),
                         dateRangeItem() });
        if (menuNumber == 121)
            return sub(
                "&Account",
                { gotoItem(),
                  dateRangeItem(),
                  sep(),
                  sub("Sort By...",
                      { check(cmd::SumSortName, "Name"), check(cmd::SumSortType, "Type"),
                        check(cmd::SumSortBudget, "Budget Amount"), check(cmd::SumSortCredit, "Credit"),
                        check(cmd::SumSortDebit, "Debit"), check(cmd::SumSortBalance, "Balance") }),
                  check(cmd::SumDescending, "Descending Sort"),
                  sub("Display Account Types",
                      { check(cmd::ShowAsset, "Asset"), check(cmd::ShowBank, "Bank"),
                        check(cmd::ShowChecking, "Checking"), check(cmd::ShowExpense, "Expense"),
                        check(cmd::ShowIncome, "Income"), check(cmd::ShowCreditCard, "Credit Card") }),
                  sub("Display Columns",
                      { check(cmd::ColumnType, "Account Type"), check(cmd::ColumnStartBalance, "Starting Balance"),
                        check(cmd::ColumnBudget, "Budget Amount"), check(cmd::ColumnTotalBudgeted, "Total Budgeted"),
                        check(cmd::ColumnCredit, "Credit Amount"), check(cmd::ColumnDebit, "Debit Amount"),
                        check(cmd::ColumnBalance, "Balance") }),
                  sep(),
                  { cmd::ModifyAccountBudget, "Modify Account &Budget" } });
        return sub("&Account", { gotoItem(), dateRangeItem() });
    }

    // The order here is the order on the bar. Menu 3 gives File, Edit, Transaction, Account,
    // Setup, View, Window, Help; 160 gives File, Setup, View, Window, Help. A number that is not
    // tested for anywhere gets the same bar as 134 rather than an error.
    std::vector<Item> layoutOf(int menuNumber)
    {
        if (menuNumber == 2)
            return { fileMenu(2), viewMenu(2), helpMenu() };
        std::vector<Item> menus = { fileMenu(menuNumber) };
        if (menuNumber == 3)
            menus.insert(menus.end(),
                         { sub("&Edit",
                               { { cmd::EditUndo, "&Undo\tCtrl+Z", QKeySequence("Ctrl+Z") },
                                 sep(),
                                 { cmd::EditCopy, "&Copy\tCtrl+C", QKeySequence("Ctrl+C") },
                                 { cmd::EditPaste, "&Paste\tCtrl+V", QKeySequence("Ctrl+V") },
                                 { cmd::SelectAll, "&Select all" } }),
                           accountBookTransactionMenu() });
        if (menuNumber == 206)
            menus.push_back(searchTransactionMenu());
        if (menuNumber != 160)
            menus.push_back(accountMenu(menuNumber));
        menus.insert(menus.end(), { setupMenu(menuNumber), viewMenu(menuNumber), windowMenu(), helpMenu() });
        return menus;
    }

    // Adds the items to the menu in order and calls itself for submenus. Qt makes the menu the
    // owner of what is added, so nothing has to be deleted here.
    void fill(QMenu* menu, const std::vector<Item>& items, const CommandMenus::Trigger& trigger)
    {
        for (const Item& item : items) {
            // Children are tested before the id because a submenu has id 0 too and would otherwise
            // end up as a separator.
            if (!item.children.empty()) {
                fill(menu->addMenu(item.text), item.children, trigger);
            } else if (item.id == 0) {
                menu->addSeparator();
            } else {
                QAction* action = menu->addAction(item.text);
                action->setData(item.id);
                action->setShortcut(item.key);
                action->setCheckable(item.checkable);
                action->setStatusTip(item.prompt ? QString(item.prompt) : CommandMenus::promptOf(item.id));
                // The layout is a temporary that is gone once build returns, so the number is
                // copied out instead of keeping a reference to the item.
                const int id = item.id;
                // Each action holds its own copy of the trigger, which may thus be a temporary of
                // the caller. Whatever the trigger refers to must live as long as the menus, and
                // an empty trigger would throw on the first click.
                QObject::connect(action, &QAction::triggered, action, [trigger, id] { trigger(id); });
            }
        }
    }

} // namespace

// Makes new menus and actions on each call and only parents them to the owner; putting them on a
// menu bar is left to the caller. In Qt a key bound to two active actions of one window is
// ambiguous and triggers neither, so two bars should not be live there together.
QList<QMenu*> CommandMenus::build(int menuNumber, QWidget* owner, const Trigger& trigger)
{
    QList<QMenu*> menus;
    for (const Item& top : layoutOf(menuNumber)) {
        auto* menu = new QMenu(top.text, owner);
        // Names the menu after number and title without the ampersand, so that it can be looked
        // up: "&File" of menu 3 becomes "menu3_File".
        menu->setObjectName(QString("menu%1_%2").arg(menuNumber).arg(QString(top.text).remove('&')));
        fill(menu, top.children, trigger);
        menus.push_back(menu);
    }
    return menus;
}

// A null action gives 0 as well, and so does an action whose data was never set, since an empty
// QVariant converts to 0.
int CommandMenus::commandOf(const QAction* action)
{
    return action ? action->data().toInt() : 0;
}

// Goes depth first, so the commands come out in the order in which they are read on screen.
QList<QAction*> CommandMenus::actionsOf(const QList<QMenu*>& menus)
{
    QList<QAction*> all;
    for (QMenu* menu : menus) {
        for (QAction* action : menu->actions()) {
            // The action that opens a submenu is replaced by the submenu's own actions and does
            // not appear in the result.
            if (action->menu())
                all += actionsOf({ action->menu() });
            else if (!action->isSeparator())
                all.push_back(action);
        }
    }
    return all;
}

QString CommandMenus::promptOf(int id)
{
    // A string_view need not end in a null character, so the length is passed along with the
    // pointer.
    const std::string_view prompt = commandPrompt(id);
    return QString::fromUtf8(prompt.data(), qsizetype(prompt.size()));
}

QString CommandMenus::tipOf(int id)
{
    const std::string_view tip = commandTip(id);
    return QString::fromUtf8(tip.data(), qsizetype(tip.size()));
}

} // namespace kestrava
