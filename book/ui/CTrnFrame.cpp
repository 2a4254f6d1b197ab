#include "CTrnFrame.h"

#include "BookCommandActions.h"
#include "CAccountsBar.h"
#include "CTrnTopPane.h"
#include "CTrnView.h"
#include "QtCommandDialogs.h"
#include "TrnViewFactory.h"

#include "app/CKvDoc.h"
#include "book/BookCommandIds.h"
#include "book/BookCommands.h"
#include "core/AccountRecord.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QSplitter>

#include <algorithm>

namespace kestrava {

/// Passes the document's hints to the summary pane. It registers after the view, so the pane reads
/// the account the view has just switched to.
class CTrnFrame::PaneLink final : public ViewObserver
{
public:
    PaneLink(CKvDoc& doc, CTrnTopPane& pane)
        : m_doc(doc)
        , m_pane(pane)
    {
        m_doc.addView(*this);
    }
    ~PaneLink() override { m_doc.removeView(*this); }
    PaneLink(const PaneLink&) = delete;
    PaneLink& operator=(const PaneLink&) = delete;

    void updateViews(const CKvHint& hint) override { m_pane.viewUpdate(&hint); }

private:
    CKvDoc& m_doc;
    CTrnTopPane& m_pane;
};

CTrnFrame::CTrnFrame(CKvDoc& doc, QWidget* parent)
    : QMainWindow(parent)
    , m_doc(doc)
    , m_view(createTrnView(doc, nullptr))
    , m_pane(new CTrnTopPane(doc.ui(), doc.formats()))
    , m_splitter(new QSplitter(Qt::Vertical, this))
{
    // A window inside the child window, not a window of its own.
    setWindowFlags(Qt::Widget);
    setObjectName(QStringLiteral("accountBookFrame"));
    setWindowTitle(QStringLiteral("Account Book"));
    m_pane->setObjectName(QStringLiteral("summaryPane"));
    m_pane->setAccountSource([this]() -> const AccountRecord* { return m_view->book().currentAccount(); });
    m_pane->setContextMenu(CDocHostHtmlView::createPrintMenu(this));
    m_splitter->setObjectName(QStringLiteral("accountBookSplitter"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_pane);
    m_splitter->addWidget(m_view);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    setCentralWidget(m_splitter);
    // Activating the window, or clicking the pane, puts the keyboard in the account book.
    setFocusProxy(m_view);

    m_dialogs = std::make_unique<QtCommandDialogs>(this);
    m_commands = std::make_unique<BookCommands>(m_view->book(), *m_dialogs);
    m_actions = new BookCommandActions(*m_view, *m_commands, this);
    m_paneLink = std::make_unique<PaneLink>(doc, *m_pane);
    buildAccountsBar();
    connectSignals();
    m_pane->initialUpdate();
    // The main window's menus carry the same keys as the book; see eventFilter().
    qApp->installEventFilter(this);
}

CTrnFrame::~CTrnFrame()
{
    qApp->removeEventFilter(this);
    m_bar->savePlacement(*this, m_doc.settings());
    // The view goes before the commands and dialogs that refer to its book.
    m_paneLink.reset();
    delete m_actions;
    m_actions = nullptr;
    delete m_view;
}

void CTrnFrame::buildAccountsBar()
{
    m_bar = new CAccountsBar(m_doc.database().accounts, m_doc.formats(), this);
    m_bar->restorePlacement(*this, m_doc.settings());
    m_bar->rebuild();
    m_bar->setVisible(CAccountsBar::enabledSetting(m_doc.settings()));
}

void CTrnFrame::connectSignals()
{
    connect(m_view, &CTrnView::accountsBarSelect, m_bar, &CAccountsBar::selectAccount);
    connect(m_view, &CTrnView::accountsBarRebuild, this, [this] {
        m_bar->rebuild();
        if (const AccountRecord* account = m_view->book().currentAccount())
            m_bar->selectAccount(account->acc_no);
    });
    connect(m_view, &CTrnView::accountsBarRefresh, m_bar, &CAccountsBar::refreshAccount);
    connect(m_bar, &CAccountsBar::accountPicked, this, &CTrnFrame::accountPicked);
    connect(m_bar, &CAccountsBar::commandRequested, this, [this](int command, int) { emit mainCommand(command); });
    connect(m_actions, &BookCommandActions::documentCommand, this, &CTrnFrame::mainCommand);
    connect(m_pane, &CTrnTopPane::pageSizeChanged, this, &CTrnFrame::fitPane, Qt::QueuedConnection);
    connect(m_pane, &CTrnTopPane::fontChanged, this, [this] {
        applyViewFont();
        sizePane();
    });
    connect(m_pane->contextMenu(), &QMenu::triggered, this,
            [this](QAction* action) { paneMenuCommand(action->data().toInt()); });
}

void CTrnFrame::setMainCommandAvailable(std::function<bool(int)> available)
{
    m_bar->setCommandAvailable(std::move(available));
}

void CTrnFrame::setViewFontSource(std::function<QFont()> source)
{
    m_viewFont = std::move(source);
    applyViewFont();
}

void CTrnFrame::applyViewFont()
{
    if (!m_viewFont)
        return;
    const QFont font = m_viewFont();
    m_view->setViewFont(font);
    m_pane->setFont(font);
}

void CTrnFrame::start()
{
    m_view->start();
    if (const AccountRecord* account = m_view->book().currentAccount())
        m_bar->selectAccount(account->acc_no);
    if (m_pane->isLoaded())
        m_pane->fill();
}

void CTrnFrame::accountPicked(int accountNo)
{
    const AccountRecord* current = m_view->book().currentAccount();
    if (current && current->acc_no == accountNo)
        return;
    // A pending entry that cannot be completed keeps the book, and the tree shows it again.
    if (!m_doc.canChange()) {
        m_bar->selectAccount(current ? current->acc_no : 0);
        return;
    }
    m_doc.setCurrentAccount(accountNo);
    m_doc.updateViews(nullptr, accountNo, -1, CKvHint::hintFromAccountsBar);
    m_bar->selectAccount(accountNo);
}

void CTrnFrame::paneMenuCommand(int id)
{
    // The pane is the active view for the command of its own menu; the main window routes it.
    m_printTarget = m_pane;
    emit mainCommand(id);
    m_printTarget = nullptr;
}

PrintableView* CTrnFrame::printable()
{
    if (m_printTarget)
        return m_printTarget;
    return m_view;
}

void CTrnFrame::toggleAccountList()
{
    const bool show = !m_bar->isVisibleTo(this);
    m_bar->setVisible(show);
    CAccountsBar::writeEnabled(m_doc.settings(), show);
}

void CTrnFrame::sizePane()
{
    const int total = m_splitter->height();
    const int top = CTrnTopPane::preferredHeight(m_view->rowFont().value_or(m_view->font()));
    // The page box would otherwise ask for more than its three lines.
    m_pane->setMinimumHeight(top);
    m_splitter->setSizes({ top, std::max(total - top, 1) });
    fitPane();
}

void CTrnFrame::fitPane()
{
    // A narrow window wraps the page's name and labels onto more lines: the pane grows instead of
    // cutting them off.
    const int needed = m_pane->neededHeight();
    const QList<int> sizes = m_splitter->sizes();
    if (!m_sized || sizes.size() != 2 || sizes.front() >= needed)
        return;
    const int total = sizes.front() + sizes.back();
    m_pane->setMinimumHeight(std::min(needed, total / 2));
    m_splitter->setSizes({ needed, std::max(total - needed, 1) });
}

void CTrnFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_sized) {
        m_sized = true;
        sizePane();
    }
}

int CTrnFrame::commandOfKey(const QKeySequence& key) const
{
    const auto actions = m_actions->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly);
    for (const QAction* action : actions) {
        const int command = action->data().toInt();
        if (command > 0 && action->shortcuts().contains(key))
            return command;
    }
    return 0;
}

bool CTrnFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The book's keys are live while the book has the keyboard, and the main window's menu items
    // with the same keys are live in the whole window: both would claim the key and neither would
    // run. The book takes its keys here before any shortcut is looked up, unless an editor of the
    // entry bar wants the key itself (Delete, Ctrl+C and the like while typing).
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != m_view && !m_view->isAncestorOf(widget)))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int command = commandOfKey(QKeySequence(key->keyCombination()));
    if (type == QEvent::KeyPress) {
        if (command == 0 || command != m_keyCommand)
            return false;
        m_keyCommand = 0;
        m_actions->updateStates();
        m_actions->action(command)->trigger();
        return true;
    }
    m_keyCommand = 0;
    if (command == 0)
        return false;
    if (widget != m_view && watched->event(event) && event->isAccepted())
        return true;
    m_keyCommand = command;
    event->accept();
    return true;
}

bool CTrnFrame::ownsCommand(int id) const
{
    // Goto Account and Date Range are the document's; the main window runs them.
    return id != bookcmd::GotoAccount && id != bookcmd::DateRange && m_actions->action(id) != nullptr;
}

bool CTrnFrame::commandState(int id, CommandState& state)
{
    if (id == bookcmd::AccountList) {
        state = { true, m_bar->isVisibleTo(this) };
        return true;
    }
    if (!ownsCommand(id))
        return false;
    m_actions->updateStates();
    const QAction* action = m_actions->action(id);
    state = { action->isEnabled(), action->isChecked(), m_commands->menuText(id) };
    return true;
}

bool CTrnFrame::runCommand(int id)
{
    if (id == bookcmd::AccountList) {
        toggleAccountList();
        return true;
    }
    if (!ownsCommand(id))
        return false;
    m_actions->updateStates();
    m_actions->action(id)->trigger();
    return true;
}

std::string CTrnFrame::gotoAccountPreset()
{
    return m_commands ? m_commands->gotoPreset() : std::string();
}

} // namespace kestrava
