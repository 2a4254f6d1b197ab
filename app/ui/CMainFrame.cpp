/*
 * Runs the main window: an MDI area with at most one registered child window per kind, a menu bar
 * that changes with the active child, a toolbar and a status bar. Menus, toolbar and timers send a
 * command number to runCommand(), which checks commandState(), offers the command to the active
 * child's handler and then falls back to runFrameCommand(). A 250 ms timer brings buttons and
 * shortcut keys in line with the same commandState(). While an operation runs, commands outside a
 * short list are disabled, closing is refused and queued statements wait for a later try.
 */
#include "CMainFrame.h"

#include "AboutDialog.h"
#include "BusyInputGuard.h"
#include "CKvApp.h"
#include "CPersistentFrame.h"
#include "ChildViewFactory.h"
#include "CommandMenus.h"
#include "DateRangeDialog.h"
#include "ExchangeCommands.h"
#include "FontConversion.h"
#include "HelpWindow.h"
#include "MainToolBar.h"
#include "ProgressPane.h"
#include "QtUserInterface.h"
#include "SelectAccountDialog.h"
#include "StatementHandoff.h"
#include "SystemCalculator.h"
#include "app/WindowPlacement.h"
#include "core/AccountRecord.h"
#include "core/Ledger.h"
#include "core/TextUtil.h"
#include "reports/ui/PrintCommands.h"
#include "reports/ui/PrintableView.h"
#include "resources/CommandIds.h"
#include "storage/DatabasePaths.h"

#include "budget/ui/CBudgetAmountDlg.h"
#include "budget/ui/CBudgetSetupDlg.h"
#include "budget/ui/CScheduledListDlg.h"
#include "exchange/ui/CImportStatementDlg.h"
#include "exchange/ui/CsvImportWindows.h"
#include "exchange/ui/StatementImportWindows.h"
#include "reports/ui/CRptView.h"
#include "reports/ui/CSearchDialog.h"
#include "setup/ui/CAccountsDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>

namespace kestrava {

namespace {

    const char* const kReady = "Ready";

    // Finds the child kind whose activation command is this id by trying each kind in turn. Other
    // ids give nullopt, which the callers take as "not a window command".
    std::optional<ChildKind> kindOfCommand(int id)
    {
        for (ChildKind kind : kAllChildKinds) {
            if (activateCommand(kind) == id)
                return kind;
        }
        return std::nullopt;
    }

} // namespace

CMainFrame::CMainFrame(CKvApp& app)
    : m_app(app)
    , m_maintenance(app, this)
{
    setObjectName("mainFrame");
    setWindowTitle("Kestrava");
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName("mdiArea");
    m_mdi->setViewMode(QMdiArea::SubWindowView);
    m_mdi->setBackground(QColor(128, 128, 128));
    setCentralWidget(m_mdi);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this] { updateMenuBar(); });

    const auto trigger = [this](int id) { runCommand(id); };
    // Each number is a complete menu set, built once and kept in m_menus. The numbers that
    // updateMenuBar() can choose must be in this list: a missing one would look up an empty set
    // and leave the bar without menus.
    for (int number : { 2, 3, 121, 134, 160, 206 }) {
        QList<QMenu*> menus = CommandMenus::build(number, this, trigger);
        for (QMenu* menu : menus) {
            // States are worked out as a menu opens, so they are fresh even between two idle
            // updates. The recent files are filled in first, since that step decides which of
            // their items are visible.
            connect(menu, &QMenu::aboutToShow, this, [this, menu] {
                if (menu->title() == "&File")
                    fillRecentFiles(menu);
                updateActions(CommandMenus::actionsOf({ menu }));
            });
        }
        m_menus.insert(number, menus);
        // Items with a shortcut are collected apart because their keys work while the menu is
        // closed, when aboutToShow does not refresh them. updateToolBar() does it instead.
        QList<QAction*> keyed;
        for (QAction* action : CommandMenus::actionsOf(menus)) {
            if (!action->shortcut().isEmpty())
                keyed.push_back(action);
        }
        m_keyActions.insert(number, keyed);
    }
    m_toolBar = new MainToolBar(trigger, this);
    addToolBar(m_toolBar);
    buildStatusBar();
    m_guard = new BusyInputGuard([this] { m_app.ui().requestCancel(); }, this);
    // The timer is only set up here. importPendingStatement() starts it while a statement has to
    // wait and stops it once the queue has nothing to give.
    m_statementRetry = new QTimer(this);
    m_statementRetry->setInterval(300);
    connect(m_statementRetry, &QTimer::timeout, this, [this] { runCommand(cmd::ImportPendingStatement); });

    // Toolbar buttons follow the state of their commands a moment after anything changes.
    m_idle = new QTimer(this);
    m_idle->setInterval(250);
    connect(m_idle, &QTimer::timeout, this, &CMainFrame::updateToolBar);
    m_idle->start();

    // Both calls need what was built above: the first takes its menus from m_menus, the second
    // writes to the toolbar.
    updateMenuBar();
    dateRangeChanged();
}

CMainFrame::~CMainFrame()
{
    // The child windows go first, while this window's members still exist for their last signals.
    // Closed ones waiting for deletion are no longer listed by the area, but are still its children.
    const auto windows = m_mdi->findChildren<CPersistentFrame*>();
    // Without the disconnect, the destroyed handler from showChild() would run for each window and
    // schedule a menu update on a main window that is being torn down.
    for (CPersistentFrame* window : windows)
        disconnect(window, nullptr, this, nullptr);
    qDeleteAll(windows);
}

void CMainFrame::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName("statusBar");
    m_message = new QLabel(kReady, bar);
    m_message->setObjectName("statusMessage");
    // Status texts name files and accounts.
    m_message->setTextFormat(Qt::PlainText);
    // The stretch factor of 1 gives the message the free width; the permanent widgets added below
    // stay at the right end.
    bar->addWidget(m_message, 1);
    m_progress = new ProgressPane(bar);
    bar->addPermanentWidget(m_progress);
    m_cancel = new QPushButton("Cancel", bar);
    m_cancel->setObjectName("cancelOperation");
    // A click on Cancel leaves the keyboard focus where it was, so the user goes on in the same
    // field after the operation.
    m_cancel->setFocusPolicy(Qt::NoFocus);
    m_cancel->setToolTip("Stop the operation under way; what it did so far is undone");
    m_cancel->hide();
    BusyInputGuard::worksWhileBusy(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_app.ui().requestCancel(); });
    bar->addPermanentWidget(m_cancel);
    for (const char* key : { "CAP", "NUM", "OVR" }) {
        auto* label = new QLabel(key, bar);
        label->setObjectName(QString("indicator") + key);
        label->setAlignment(Qt::AlignCenter);
        // The three labels share a minimum width measured on one fixed text, so they line up
        // whatever their own text.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance("OVR") + 12);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setEnabled(false);
        bar->addPermanentWidget(label);
    }
}

// Child windows ---------------------------------------------------------------------------------------

CPersistentFrame* CMainFrame::child(ChildKind kind) const
{
    // Gives null when no window of this kind is registered; callers rely on that to tell whether
    // the window exists.
    return m_children.value(kind);
}

// Returns the window of this kind, creating it on first use. The view is set before the window
// joins the area, and the window is registered before its placement is restored, so child()
// already finds it if an activation arrives during those steps.
CPersistentFrame* CMainFrame::showChild(ChildKind kind)
{
    if (CPersistentFrame* existing = child(kind)) {
        m_mdi->setActiveSubWindow(existing);
        return existing;
    }
    auto* frame = new CPersistentFrame(kind, m_app.settings());
    frame->setView(createChildView(kind, m_app.doc(), frame));
    m_mdi->addSubWindow(frame);
    m_children.insert(kind, frame);
    connect(frame, &CPersistentFrame::activateRequested, this, &CMainFrame::activateChild);
    connect(frame, &QObject::destroyed, this, [this, kind] {
        // Once the entry is gone, child() cannot hand out a pointer to the deleted window. The
        // menu update waits for the event loop because this signal comes while the window is still
        // being destroyed.
        m_children.remove(kind);
        QTimer::singleShot(0, this, &CMainFrame::updateMenuBar);
    });
    frame->restorePlacement();
    // A window whose saved state is minimized stays so and does not take the activation from the
    // window in use.
    if (!frame->isMinimized())
        m_mdi->setActiveSubWindow(frame);
    updateMenuBar();
    return frame;
}

// Brings an existing window to the front and never creates one: a kind without a window is
// ignored. A minimized window is opened first, so that it is usable once it has the focus.
void CMainFrame::activateChild(ChildKind kind)
{
    CPersistentFrame* frame = child(kind);
    if (!frame)
        return;
    if (frame->isMinimized())
        frame->showNormal();
    m_mdi->setActiveSubWindow(frame);
    frame->setFocus();
}

// Null when no child is active or when the active subwindow is of another class, so callers test
// the result before using it.
CPersistentFrame* CMainFrame::activeChild() const
{
    return qobject_cast<CPersistentFrame*>(m_mdi->activeSubWindow());
}

// The active child's command handler has the first say in what is printed; if it offers nothing,
// the view itself is tried. The cast gives null for a view that cannot print, and commandState()
// then disables the print commands.
PrintableView* CMainFrame::activePrintable() const
{
    CPersistentFrame* active = activeChild();
    if (!active)
        return nullptr;
    if (CommandHandler* handler = active->commandHandler()) {
        if (PrintableView* printable = handler->printable())
            return printable;
    }
    return dynamic_cast<PrintableView*>(active->view());
}

void CMainFrame::closeChildren()
{
    // The views go at once, while the database they show is still open: they save what they show.
    const auto frames = m_mdi->findChildren<CPersistentFrame*>();
    for (CPersistentFrame* frame : frames) {
        // The order matters: the window closes while still connected, then the link to this frame
        // is cut so that the destroyed handler does not run, and only then is it deleted. The map
        // is emptied once after the loop.
        frame->closeForGood();
        disconnect(frame, nullptr, this, nullptr);
        delete frame;
    }
    m_children.clear();
    updateMenuBar();
}

void CMainFrame::activateAccountBook()
{
    activateChild(ChildKind::AccountBook);
}

// Menus and commands ------------------------------------------------------------------------------------

void CMainFrame::updateMenuBar()
{
    int number = 2;
    if (m_app.doc().isOpen()) {
        CPersistentFrame* active = activeChild();
        // With a database open but no child active, the bar shows the account book's menus. Set 2
        // serves when no database is open.
        number = active ? kestrava::menuNumber(active->kind()) : kestrava::menuNumber(ChildKind::AccountBook);
    }
    // Activation signals come often, and rebuilding the bar for the same set would be wasted work.
    // databaseChanged() sets m_menuNumber to 0, which is not a built set, to get past this test.
    if (number == m_menuNumber)
        return;
    m_menuNumber = number;
    // clear() takes the menus off the bar without deleting them, so a set in m_menus can be put
    // back later.
    menuBar()->clear();
    for (QMenu* menu : m_menus.value(number))
        menuBar()->addMenu(menu);
}

// Fits the four recent file items to the list. With two paths, the item FileMru1 + 1 has index 1
// and reads "&2" and the path, while the items with index 2 and 3 are hidden.
void CMainFrame::fillRecentFiles(QMenu* fileMenu)
{
    const auto& paths = m_app.recentFiles().paths();
    for (QAction* action : fileMenu->actions()) {
        const int id = CommandMenus::commandOf(action);
        if (id < cmd::FileMru1 || id >= cmd::FileMru1 + 4)
            continue;
        const int index = id - cmd::FileMru1;
        const bool present = index < int(paths.size());
        action->setVisible(present);
        if (present)
            action->setText(QString("&%1 %2").arg(index + 1).arg(QString::fromStdString(paths[std::size_t(index)])));
    }
}

void CMainFrame::updateActions(const QList<QAction*>& actions)
{
    for (QAction* action : actions) {
        const int id = CommandMenus::commandOf(action);
        // An action without a command number, such as one that only separates or opens something,
        // has no state to ask for.
        if (id == 0)
            continue;
        const CommandState state = commandState(id);
        action->setEnabled(state.enabled);
        // An empty text means that the command has no wording of its own at the moment, so the
        // label is left as it is.
        if (!state.text.empty())
            action->setText(QString::fromStdString(state.text));
        // An item becomes checkable the first time its command reports a check and stays so. Later
        // calls therefore still reach it and can take the mark off again.
        if (action->isCheckable() || state.checked) {
            action->setCheckable(true);
            action->setChecked(state.checked);
        }
    }
}

// Called by the idle timer and directly by busyChanged(). Only the shortcut actions of the menu
// set now in the bar are refreshed; the other sets get theirs after they are switched in.
void CMainFrame::updateToolBar()
{
    updateActions(m_toolBar->actions());
    // A menu item's key works while the item is enabled: keys follow their commands like the buttons.
    updateActions(m_keyActions.value(m_menuNumber));
    const bool open = m_app.doc().isOpen();
    m_toolBar->fromButton()->setEnabled(open);
    m_toolBar->toButton()->setEnabled(open);
}

namespace {

    /// The commands that neither change nor reload data, nor open or close a database: they work
    /// while a long operation runs.
    bool worksWhileBusy(int id)
    {
        // Bringing a child window forward changes no data, so all the window commands pass without
        // being listed below.
        if (kindOfCommand(id))
            return true;
        switch (id) {
        case cmd::ViewToolbar:
        case cmd::ViewStatusBar:
        case cmd::Calculator:
        case cmd::WindowCascade:
        case cmd::WindowTile:
        case cmd::WindowArrange:
        case cmd::HelpContents:
        case cmd::About:
            return true;
        // A new command is blocked during long operations until it is added above, which is the
        // careful default.
        default:
            return false;
        }
    }

} // namespace

// Answers for menus, toolbar and runCommand() whether a command can run now. The first party that
// knows the id decides: the active child's handler, then m_maintenance, then the tests below.
// runCommand() asks in the same order, so a command added to one path needs its counterpart in the
// other.
CommandState CMainFrame::commandState(int id)
{
    CommandState state;
    // This comes before the child's handler, so a view cannot enable one of its own commands while
    // an operation runs, unless worksWhileBusy() lists the command.
    if (m_app.ui().busy() && !worksWhileBusy(id)) {
        state.enabled = false;
        return state;
    }
    if (CPersistentFrame* active = activeChild()) {
        if (CommandHandler* handler = active->commandHandler(); handler && handler->commandState(id, state))
            return state;
    }
    CKvDoc& doc = m_app.doc();
    const bool open = doc.isOpen();
    const bool busy = m_app.ui().busy();
    if (m_maintenance.commandState(id, state))
        return state;
    if (auto kind = kindOfCommand(id)) {
        // A window command is enabled only while its window exists, and carries the check mark
        // while that window is the active one.
        state.enabled = child(*kind) != nullptr;
        state.checked = state.enabled && activeChild() == child(*kind);
        return state;
    }
    if (id >= cmd::FileMru1 && id < cmd::FileMru1 + 4) {
        // The offset from FileMru1 is the index into the list: with two files, FileMru1 + 1 is
        // enabled and FileMru1 + 2 is not, since 2 < 2 fails.
        state.enabled = !busy && id - cmd::FileMru1 < int(m_app.recentFiles().paths().size());
        return state;
    }
    switch (id) {
    case cmd::FileNew:
    case cmd::FileOpen:
        state.enabled = !busy;
        break;
    case cmd::FileClose:
    case cmd::GotoAccount:
    case cmd::DateRange:
    case cmd::ImportStatement:
    case cmd::ImportCsvStatement:
        state.enabled = open;
        break;
    case cmd::Accounts:
        state.enabled = open;
        break;
    case cmd::ScheduledTransactions:
        state.enabled = open;
        break;
    case cmd::Budget:
        state.enabled = open;
        break;
    case cmd::ModifyAccountBudget: {
        // Without an open database there is no account to ask for. modifyAccountBudget() repeats
        // the test on the type before it opens its dialog.
        const AccountRecord* current = open ? doc.currentAccountRecord() : nullptr;
        state.enabled = current && current->type == 'E';
        break;
    }
    case cmd::ImportQif:
    case cmd::Export:
        state.enabled = open && !busy;
        break;
    case cmd::Search:
        state.enabled = open;
        break;
    case cmd::NextAccount:
    case cmd::PreviousAccount:
        // Account number 0 stands for no current account, from which there is no next or previous
        // one to go to.
        state.enabled = open && doc.currentAccount() != 0;
        break;
    case cmd::FilePrint:
    case cmd::FilePrintPreview:
        state.enabled = open && !busy && activePrintable() != nullptr;
        break;
    case cmd::ViewToolbar:
        // Here the check mark means "visible"; the braces fill the enabled flag first and the
        // checked flag second.
        state = { true, m_toolBar->isVisible() };
        break;
    case cmd::ViewStatusBar:
        state = { true, statusBar()->isVisible() };
        break;
    case cmd::AppExit:
    case cmd::FilePrintSetup:
    case cmd::Font:
    case cmd::Calculator:
    case cmd::WindowCascade:
    case cmd::WindowTile:
    case cmd::WindowArrange:
    case cmd::HelpContents:
    case cmd::About:
        state.enabled = true;
        break;
    default:
        // Commands whose dialogs are not part of the program yet stay disabled.
        state.enabled = false;
        break;
    }
    return state;
}

void CMainFrame::runCommand(int id)
{
    // The state is asked again because a button may lag behind by up to one idle interval.
    // ImportPendingStatement has no case in commandState() and would count as disabled, so it is
    // let through; importPendingStatement() makes its own tests for a running operation.
    if (!commandState(id).enabled && id != cmd::ImportPendingStatement)
        return;
    if (CPersistentFrame* active = activeChild()) {
        if (CommandHandler* handler = active->commandHandler(); handler && handler->runCommand(id))
            return;
    }
    // The beep sounds when neither the active child nor the frame knows the command, although it
    // was enabled.
    if (!runFrameCommand(id))
        QApplication::beep();
}

// Returns true when the id belongs to the frame, even if nothing came of it, as with a cancelled
// dialog or a print command without a printable view. False means that the id is unknown here.
bool CMainFrame::runFrameCommand(int id)
{
    if (m_maintenance.runCommand(id))
        return true;
    if (auto kind = kindOfCommand(id)) {
        activateChild(*kind);
        return true;
    }
    if (id >= cmd::FileMru1 && id < cmd::FileMru1 + 4) {
        const auto paths = m_app.recentFiles().paths();
        const std::size_t index = std::size_t(id - cmd::FileMru1);
        // The list is checked again, because an entry may be missing by the time the command runs.
        if (index < paths.size())
            m_app.openDatabase(QString::fromStdString(paths[index]));
        return true;
    }
    switch (id) {
    case cmd::FileNew:
        newFile();
        return true;
    case cmd::FileOpen:
        openFile();
        return true;
    case cmd::FileClose:
        m_app.closeDatabase();
        return true;
    case cmd::AppExit:
        // close() goes through closeEvent(), so leaving by the menu is refused in the same cases
        // as closing the window.
        close();
        return true;
    case cmd::FilePrintSetup:
        m_app.showPrintSetup(this);
        return true;
    case cmd::FilePrint:
        if (PrintableView* view = activePrintable())
            PrintCommands::print(*view, m_app.printer(), this);
        return true;
    case cmd::FilePrintPreview:
        if (PrintableView* view = activePrintable())
            PrintCommands::preview(*view, m_app.printer(), this);
        return true;
    case cmd::ViewToolbar:
        m_toolBar->setVisible(!m_toolBar->isVisible());
        return true;
    case cmd::ViewStatusBar:
        statusBar()->setVisible(!statusBar()->isVisible());
        return true;
    case cmd::Font:
        chooseFont();
        return true;
    case cmd::Calculator:
        m_calculator.bringUp(m_app.ui());
        return true;
    case cmd::WindowCascade:
        m_mdi->cascadeSubWindows();
        return true;
    case cmd::WindowTile:
        m_mdi->tileSubWindows();
        return true;
    case cmd::WindowArrange:
        arrangeIcons();
        return true;
    case cmd::HelpContents:
        showHelp(0);
        return true;
    case cmd::About:
        AboutDialog(this).exec();
        return true;
    case cmd::GotoAccount:
        gotoAccount();
        return true;
    case cmd::DateRange:
        changeDateRange();
        return true;
    case cmd::Accounts:
        editAccounts();
        return true;
    case cmd::ScheduledTransactions:
        editScheduled();
        return true;
    case cmd::Budget:
        budgetSetup();
        return true;
    case cmd::ModifyAccountBudget:
        modifyAccountBudget();
        return true;
    case cmd::Search:
        search();
        return true;
    case cmd::NextAccount:
        m_app.doc().nextAccount();
        return true;
    case cmd::PreviousAccount:
        m_app.doc().previousAccount();
        return true;
    case cmd::ImportPendingStatement:
        importPendingStatement();
        return true;
    case cmd::ImportStatement:
        importStatementFromDialog();
        return true;
    case cmd::ImportCsvStatement:
        importCsvStatementFromDialog();
        return true;
    case cmd::ImportQif:
        runQifImport(m_app.doc(), *this);
        return true;
    case cmd::Export:
        runExport(m_app.doc(), *this);
        return true;
    default:
        return false;
    }
}

void CMainFrame::arrangeIcons()
{
    // Only the minimized windows move: side by side along the bottom edge, from the left.
    int x = 0;
    int y = m_mdi->viewport()->height();
    for (QMdiSubWindow* window : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        // Icons that do not fit start a new row above. With an area 500 wide and 400 high and
        // icons of 160 by 30, three stand at x 0, 160 and 320 with their top at 370; the fourth
        // would end at 640, so it goes to x 0 with its top at 340. The test x > 0 keeps an icon
        // wider than the area from leaving an empty row.
        if (x > 0 && x + size.width() > m_mdi->viewport()->width()) {
            x = 0;
            y -= size.height();
        }
        window->move(x, y - size.height());
        x += size.width();
    }
}

void CMainFrame::openFile()
{
    const QString path
        = QFileDialog::getOpenFileName(this, "Open", QString(), "KV Budget Files (*.trn);;All Files (*)");
    if (!path.isEmpty())
        m_app.openDatabase(path);
}

void CMainFrame::newFile()
{
    QFileDialog dialog(this, "Create new Kestrava Database", QString(), "KV Budget Files (*.trn)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The extension is added before the dialog looks for a file to overwrite, so that typing NAME
    // asks before NAME.trn is replaced.
    dialog.setDefaultSuffix("trn");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().front();
    // Typing "home" gives "home.trn", while a name that already has an extension is kept as typed.
    const QString path = QFileInfo(chosen).suffix().isEmpty() ? chosen + ".trn" : chosen;
    // The files are named after the base name whatever the extension, and a dialog of the platform may
    // not add it: a database the dialog did not ask about is not replaced without the question.
    const DatabasePaths paths = DatabasePaths::fromPath(path.toStdString());
    // One of the two files is enough to count as an existing database, since creating a new one
    // would replace it.
    const bool existing = QFileInfo::exists(QString::fromStdString(paths.transaction))
        || QFileInfo::exists(QString::fromStdString(paths.account));
    // If the chosen name itself exists, the dialog has already asked. Choosing "home.dat" beside
    // an existing "home.trn" is the other case: the dialog finds no "home.dat", so the question is
    // put here.
    if (existing && !QFileInfo::exists(chosen)
        && !m_app.ui().askOkCancel("The database " + paths.base + " already exists.\nDo you want to replace it?"))
        return;
    // The wizard works on the new database, so it runs only after that was created.
    if (m_app.newDatabase(path))
        m_maintenance.runNewDatabaseWizard();
}

bool CMainFrame::runBackup()
{
    return m_maintenance.backup();
}

void CMainFrame::chooseFont()
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, toQFont(m_app.viewFont()), this, "Font");
    if (!ok)
        return;
    // Created after the dialog has closed, so the wait cursor covers the change of font and not
    // the time spent choosing. It ends with the function.
    WaitCursor wait(m_app.ui());
    m_app.setViewFont(fromQFont(font, m_app.viewFont()));
}

void CMainFrame::changeDateRange()
{
    CKvDoc& doc = m_app.doc();
    // The commands that open a dialog on the document ask canChange() first; if it refuses, the
    // dialog is not opened and the document stays as it is.
    if (!doc.canChange())
        return;
    DateRangeDialog dialog(doc, this);
    if (dialog.exec() == QDialog::Accepted)
        doc.setDateRange(dialog.range());
}

void CMainFrame::editScheduled()
{
    CKvDoc& doc = m_app.doc();
    if (!doc.canChange())
        return;
    CScheduledListDlg dialog(doc.session(), this);
    // A help request made inside the dialog ends in showHelp(), which then makes the dialog the
    // owner of the help window.
    connect(&dialog, &CScheduledListDlg::helpRequested, this, &CMainFrame::showHelp);
    dialog.exec();
}

void CMainFrame::editAccounts()
{
    CKvDoc& doc = m_app.doc();
    if (!doc.canChange())
        return;
    CAccountsDlg dialog(doc.ledger(), doc.session().files(), doc.ui(), doc.formats(), doc, this);
    connect(&dialog, &CAccountsDlg::helpRequested, this, &CMainFrame::showHelp);
    dialog.exec();
}

namespace {

    /// The open document as the budget dialogs see it; a bulk change reloads every view.
    BudgetDocument budgetDocument(CKvDoc& doc)
    {
        // The callback holds the document by reference, so the returned object must not outlive
        // it. The callers use it for a modal dialog that ends before they return.
        return { doc.ledger(),  doc.ui(),       doc.session().files(),
                 doc.formats(), doc.settings(), [&doc] { doc.updateViews(nullptr, 0, -1, CKvHint::hintReload); } };
    }

} // namespace

void CMainFrame::budgetSetup()
{
    CKvDoc& doc = m_app.doc();
    if (!doc.canChange())
        return;
    CBudgetSetupDlg dialog(budgetDocument(doc), this);
    connect(&dialog, &CBudgetSetupDlg::helpRequested, this, &CMainFrame::showHelp);
    dialog.exec();
}

void CMainFrame::modifyAccountBudget()
{
    CKvDoc& doc = m_app.doc();
    AccountRecord* account = doc.currentAccountRecord();
    // canChange() is asked last, so it is not troubled when there is no account or one of another
    // type.
    if (!account || account->type != 'E' || !doc.canChange())
        return;
    // Every view shows the new amount: an update without hint flags repaints them.
    if (CBudgetAmountDlg::editAccount(budgetDocument(doc), *account, this))
        doc.updateViews(nullptr, 0, -1, 0);
}

void CMainFrame::search()
{
    CKvDoc& doc = m_app.doc();
    if (!doc.canChange())
        return;
    CSearchDialog dialog(doc, this);
    connect(&dialog, &CSearchDialog::helpRequested, this, &CMainFrame::showHelp);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The results window is made, or the existing one reused, only after the dialog was accepted,
    // so a cancelled search leaves the earlier results on show. The results are moved out of the
    // dialog, which is about to go.
    CPersistentFrame* frame = showChild(ChildKind::SearchResults);
    if (auto* view = qobject_cast<CRptView*>(frame->view()))
        view->loadResults(std::move(dialog.results()));
}

void CMainFrame::gotoAccount()
{
    CKvDoc& doc = m_app.doc();
    if (!doc.canChange())
        return;
    // The account book presets the current row's other account; elsewhere the current account is proposed.
    QString preset;
    if (CPersistentFrame* active = activeChild(); active && active->commandHandler())
        preset = QString::fromStdString(active->commandHandler()->gotoAccountPreset());
    // The current account is used only if the active child offered no name. With neither, the
    // dialog opens with an empty preset.
    if (AccountRecord* current = doc.currentAccountRecord(); preset.isEmpty() && current)
        preset = QString::fromStdString(shownText(current->name));
    SelectAccountDialog dialog(doc, preset, this);
    if (dialog.exec() == QDialog::Accepted)
        doc.showAccount(dialog.accountName().toStdString(), CKvHint::hintAccountSwitched);
}

// Imports at most one queued statement per call. It is reached through runCommand(), from the
// retry timer and from busyChanged() when an operation ends.
void CMainFrame::importPendingStatement()
{
    // An operation under way or an open dialog holds the statement back: it would run inside them.
    if (m_app.ui().busy() || QApplication::activeModalWidget()) {
        // The timer tries again every 300 ms until the way is free. With an empty queue there is
        // nothing to wait for, so it is not started.
        if (m_app.statementQueued())
            m_statementRetry->start();
        return;
    }
    QString path;
    // This is where the statement leaves the queue. From here on it is either imported or, when a
    // test below fails, reported to the user, since no later try will see it.
    if (!m_app.takeQueuedStatement(path)) {
        m_statementRetry->stop();
        return;
    }
    // Further statements are left to the timer. Its ticks during the dialogs opened below land in
    // the first test of this method and are held back there, so two imports do not overlap.
    if (m_app.statementQueued())
        m_statementRetry->start();
    raise();
    activateWindow();
    emit m_app.statementImportRequested(path);
    // Tested before a database is asked for, so the user does not choose one for a path that
    // cannot be imported.
    if (!StatementHandoff::namesRegularFile(path)) {
        m_app.ui().showMessage(CKvApp::notImportedMessage(path, "it is not a regular file"));
        return;
    }
    // On failure openDatabaseForStatement() has already told the user, so no second message
    // follows.
    if (!m_app.doc().isOpen() && !openDatabaseForStatement(path))
        return;
    // The account book's entry comes first; a statement it holds back is not dropped without a word.
    if (!m_app.doc().canChange()) {
        m_app.ui().showMessage(CKvApp::notImportedMessage(path, "the entry in the account book is not finished"));
        return;
    }
    importStatement(path);
}

bool CMainFrame::openDatabaseForStatement(const QString& path)
{
    UserInterface& ui = m_app.ui();
    const std::string file = QDir::toNativeSeparators(path).toStdString();
    if (ui.askOkCancel("No database is open to import the statement file " + file
                       + " into.\nPress OK to choose the database, or Cancel to leave the statement unimported.")) {
        QFileDialog dialog(this, "Open database for the statement", QString(),
                           "KV Budget Files (*.trn);;All Files (*)");
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        // Success needs all of these: a file chosen, the database opened and the document really
        // open. Any other outcome, including Cancel in the first question, falls through to the
        // message below.
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
            && m_app.openDatabase(dialog.selectedFiles().front()) && m_app.doc().isOpen())
            return true;
    }
    ui.showMessage(CKvApp::notImportedMessage(path, "no database was opened"));
    return false;
}

void CMainFrame::importStatementFromDialog()
{
    if (!m_app.doc().canChange())
        return;
    // The dialog only picks the file and hands its path to the callback; the work is done in
    // importStatement() while the dialog object still exists.
    CImportStatementDlg dialog([this](const QString& path) { importStatement(path); }, this);
    connect(&dialog, &CImportStatementDlg::helpRequested, this, &CMainFrame::showHelp);
    dialog.exec();
}

void CMainFrame::importCsvStatementFromDialog()
{
    if (!m_app.doc().canChange())
        return;
    CImportStatementDlg dialog([this](const QString& path) { importStatement(path, true); }, this);
    dialog.setWindowTitle("Import Bank CSV Statement");
    connect(&dialog, &CImportStatementDlg::helpRequested, this, &CMainFrame::showHelp);
    dialog.exec();
}

void CMainFrame::importStatement(const QString& path, bool csv)
{
    CKvDoc& doc = m_app.doc();
    // The callers have tested this already, but the dialog stayed open in between, so it is asked
    // again just before the records are touched.
    if (!doc.canChange())
        return;
    StatementImportContext context {
        doc.ledger(),     doc.formats(),           doc.ui(), doc.clock(), doc.session().files(),
        m_app.settings(), m_app.statementAccount()
    };
    // The import asks as it goes; meanwhile nothing else changes the records it confirms into.
    OperationScope operation(doc.ui());
    // Both branches run their dialogs to the end before returning. The operation scope above lasts
    // until the function ends, so the recalculation and the reload below are covered by it as
    // well.
    if (csv)
        importCsvWithDialogs(path, context, this, [this](int topic) { showHelp(topic); });
    else
        importStatementWithDialogs(path, context, this, [this](int topic) { showHelp(topic); });
    // Whatever the outcome, the balances and every view start again from the stored transactions.
    doc.ledger().recalculate();
    // The reload comes after the recalculation; the other way round, the views would read the old
    // balances.
    doc.updateViews(nullptr, 0, -1, CKvHint::hintReload);
}

// Status bar ------------------------------------------------------------------------------------------

void CMainFrame::setStatusText(const QString& text)
{
    if (text.isEmpty()) {
        resetStatusText();
        return;
    }
    m_message->setText(text);
    // The mark keeps event() from putting "Ready" over this text when the framework sends an empty
    // prompt.
    m_sticky = true;
}

void CMainFrame::resetStatusText()
{
    m_message->setText(kReady);
    m_sticky = false;
}

QString CMainFrame::statusText() const
{
    return m_message->text();
}

void CMainFrame::setProgress(int percent)
{
    // A report that comes after the operation has ended shows 0, so the bar does not stay partly
    // filled.
    m_progress->setPercent(m_app.ui().busy() ? percent : 0);
}

int CMainFrame::progress() const
{
    return m_progress->percent();
}

void CMainFrame::busyChanged()
{
    const bool busy = m_app.ui().busy();
    if (!busy)
        m_progress->setPercent(0);
    // An operation that asks as it goes has its own Cancel in its questions.
    m_cancel->setVisible(m_app.ui().waiting());
    // Progress and the Cancel button are set before this test because waiting() can change while
    // busy() stays the same. What follows belongs to a real change only, so the guard is not armed
    // or disarmed twice.
    if (busy == m_wasBusy)
        return;
    m_wasBusy = busy;
    if (busy) {
        m_guard->arm();
    } else {
        m_guard->disarm();
        // The queued statement starts from the event loop, after the code that ended the operation
        // has returned, and need not wait for a tick of the retry timer.
        if (m_app.statementQueued())
            QTimer::singleShot(0, this, [this] { runCommand(cmd::ImportPendingStatement); });
    }
    // The menus and keys follow at once, not at the next idle update.
    updateToolBar();
    // Sent last, so receivers find the guard, the buttons and the keys already in the new state.
    emit busyStateChanged(busy);
}

bool CMainFrame::event(QEvent* event)
{
    // Prompts are written to m_message and the event ends here. Passed on, it would make
    // QMainWindow show a temporary message that covers the label.
    if (event->type() == QEvent::StatusTip) {
        // The framework's own prompts: its idle "Ready" does not replace a text the program set.
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        if (tip.isEmpty()) {
            if (!m_sticky)
                m_message->setText(kReady);
        } else {
            m_message->setText(tip);
            // A prompt replaces the program's text for good: after "Importing" and then a menu
            // prompt, the next empty tip brings back "Ready" and not "Importing".
            m_sticky = false;
        }
        return true;
    }
    return QMainWindow::event(event);
}

// Title, range, help --------------------------------------------------------------------------------------

void CMainFrame::databaseChanged()
{
    CKvDoc& doc = m_app.doc();
    QString title = doc.isOpen() ? QString("Kestrava - %1").arg(QString::fromStdString(doc.path())) : "Kestrava";
    // A history database is looked at, not kept: the title says which kind is open.
    if (doc.isOpen() && doc.database().archived != 0)
        title += " (Archived)";
    setWindowTitle(title);
    dateRangeChanged();
    // Forces updateMenuBar() to rebuild the bar even if the new database calls for the set already
    // shown.
    m_menuNumber = 0;
    updateMenuBar();
}

void CMainFrame::dateRangeChanged()
{
    CKvDoc& doc = m_app.doc();
    m_toolBar->setRangeLabels(QString::fromStdString(doc.fromLabel()), QString::fromStdString(doc.toLabel()));
}

// Shows a topic in the one help window, which moves between owners: the active modal dialog if
// there is one, otherwise this window.
void CMainFrame::showHelp(int topic)
{
    // Help asked for from a dialog belongs to that dialog: a window of the main window would wait
    // behind the dialog, unreachable until it closes.
    QWidget* owner = QApplication::activeModalWidget();
    // Without an open dialog the main window owns the help, and the handler below is not
    // connected.
    if (!owner)
        owner = this;
    if (!m_help)
        m_help = new HelpWindow(owner);
    else if (m_help->parentWidget() != owner)
        m_help->setParent(owner, m_help->windowFlags());
    // When the dialog goes, the help window stays open for reading.
    if (auto* dialog = qobject_cast<QDialog*>(owner)) {
        // Repeated help requests from one dialog connect this handler several times. The first run
        // moves the window back here, and the others then stop at the parent test.
        connect(dialog, &QDialog::finished, m_help, [this] {
            if (!m_help || m_help->parentWidget() == this)
                return;
            // setParent() hides a window, so its visibility is read before the move and restored
            // afterwards. Passing the flags keeps it a separate window instead of a part embedded
            // in the new parent.
            const bool shown = m_help->isVisible();
            m_help->setParent(this, m_help->windowFlags());
            if (shown)
                m_help->show();
        });
    }
    m_help->showTopic(topic);
}

// Placement and closing -----------------------------------------------------------------------------------

void CMainFrame::restorePlacement()
{
    const WindowPlacement placement = readMainPlacement(m_app.settings());
    // The rectangle is the window's outer position with the size of its inside.
    resize(placement.width(), placement.height());
    move(placement.left, placement.top);
    m_toolBar->setVisible(placement.toolbar);
    statusBar()->setVisible(placement.statusBar);
    if (placement.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void CMainFrame::savePlacement()
{
    const bool normalState = !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    // For a maximized, minimized or full-screen window the rectangle it returns to is saved, not
    // the one it fills now. If that is not known, the present position and size are used, in the
    // same outer and inner measure that restorePlacement() applies.
    const QRect normal = normalState || !normalGeometry().isValid() ? QRect(pos(), size()) : normalGeometry();
    // Right and bottom are left plus width and top plus height: left 100 and width 800 are stored
    // as 100 and 900, whereas QRect::right() would give 899.
    WindowPlacement placement { normal.left(), normal.top(), normal.left() + normal.width(),
                                normal.top() + normal.height() };
    placement.maximized = isMaximized() && !isMinimized();
    // isVisibleTo() tells whether the bar would show if this window did, so the user's choice is
    // saved correctly even if the window itself is hidden at the moment.
    placement.toolbar = m_toolBar->isVisibleTo(this);
    placement.statusBar = statusBar()->isVisibleTo(this);
    writeMainPlacement(m_app.settings(), placement);
}

// The window can stay open for two reasons: an operation is under way, or closeDatabase() reports
// that the database was not closed. The placement is saved only after both tests, when the closing
// is certain.
void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_app.ui().busy()) {
        QApplication::beep();
        event->ignore();
        return;
    }
    if (!m_app.closeDatabase()) {
        event->ignore();
        return;
    }
    savePlacement();
    if (m_help)
        m_help->close();
    event->accept();
}

} // namespace kestrava
