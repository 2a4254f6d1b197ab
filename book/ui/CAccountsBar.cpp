/*
 * Fills a docked tree with account groups and their accounts, and turns picks and right-clicks in
 * it into signals for the owner. The tree is two levels deep, and its items carry account numbers,
 * by which they are found again. The number drawn bold is kept apart from the tree's own
 * selection, so that a refill can restore it. While the code fills the tree or moves the selection
 * itself, a shared flag holds back the pick signal. Side, size and visibility are kept in the
 * settings under one section.
 */
#include "CAccountsBar.h"
#include "AccountImages.h"

#include "book/AccountsTree.h"

#include "core/AccountTable.h"
#include "core/SettingsStore.h"

#include <QMainWindow>
#include <QMenu>
#include <QTreeWidget>

namespace kestrava {

namespace {
    constexpr int kAccountRole = Qt::UserRole;
    constexpr int kProperties = 32778;
    constexpr int kBudgetAmount = 32844;
    constexpr int kAddAccount = 32851;
} // namespace

CAccountsBar::CAccountsBar(AccountTable& accounts, const Formats& formats, QWidget* parent)
    : QDockWidget(QStringLiteral("Accounts Bar"), parent)
    , m_accounts(accounts)
    , m_formats(formats)
    , m_tree(new QTreeWidget(this))
    , m_menu(new QMenu(this))
{
    setObjectName(QString::fromLatin1(kSection));
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setIconSize(QSize(18, 18));
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->setFrameShape(QFrame::StyledPanel);
    setWidget(m_tree);

    m_menu->addAction(QStringLiteral("Properties"))->setData(kProperties);
    m_menu->addAction(QStringLiteral("Budget Amount"))->setData(kBudgetAmount);
    m_menu->addAction(QStringLiteral("Add Account"))->setData(kAddAccount);
    // The account is read when an entry is chosen, not when the menu opens; for a group it is 0.
    connect(m_menu, &QMenu::triggered, this,
            [this](QAction* action) { emit commandRequested(action->data().toInt(), selectedAccount()); });

    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &CAccountsBar::onSelectionChanged);
    connect(m_tree, &QWidget::customContextMenuRequested, this, &CAccountsBar::onContextMenu);
}

void CAccountsBar::rebuild()
{
    // Clearing and refilling can change the selection, so the flag stays up until the tree is
    // complete.
    m_filling = true;
    m_tree->clear();
    for (const AccountsTreeItem& group : AccountsTree::build(m_accounts, m_formats)) {
        auto* groupItem = new QTreeWidgetItem(m_tree, { QString::fromStdString(group.text) });
        groupItem->setIcon(0, accountImage(group.image));
        // 0 marks a group: selectedAccount() then returns 0 and no pick is emitted.
        groupItem->setData(0, kAccountRole, 0);
        for (const AccountsTreeItem& account : group.children) {
            auto* item = new QTreeWidgetItem(groupItem, { QString::fromStdString(account.text) });
            item->setIcon(0, accountImage(account.image));
            item->setData(0, kAccountRole, account.accountNo);
        }
        groupItem->setExpanded(group.expanded);
    }
    // The bold item went with clear(), so the number is reset before selectAccount() sets it
    // again. If account 7 was bold but has no item any more, m_bold stays 0.
    const int bold = m_bold;
    m_bold = 0;
    m_filling = false;
    if (bold > 0)
        selectAccount(bold);
}

QTreeWidgetItem* CAccountsBar::itemOf(int accountNo) const
{
    // setBold() relies on this to do nothing while m_bold is 0.
    if (accountNo <= 0)
        return nullptr;
    for (int g = 0; g < m_tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = m_tree->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) {
            if (group->child(i)->data(0, kAccountRole).toInt() == accountNo)
                return group->child(i);
        }
    }
    return nullptr;
}

void CAccountsBar::refreshAccount(int accountNo)
{
    QTreeWidgetItem* item = itemOf(accountNo);
    AccountRecord* account = accountNo > 0 ? m_accounts.byNumberStrict(accountNo) : nullptr;
    // Only the text changes, so bold type, selection and group stay as they are; a changed
    // grouping needs rebuild().
    if (item && account)
        item->setText(0, QString::fromStdString(AccountsTree::itemText(*account, m_formats)));
}

void CAccountsBar::setBold(int accountNo, bool bold)
{
    if (QTreeWidgetItem* item = itemOf(accountNo)) {
        QFont font = item->font(0);
        font.setBold(bold);
        item->setFont(0, font);
    }
}

void CAccountsBar::selectAccount(int accountNo)
{
    // The old item loses its bold type before the new one is looked up, so a number without an
    // item leaves nothing bold.
    setBold(m_bold, false);
    m_bold = 0;
    QTreeWidgetItem* item = itemOf(accountNo);
    if (!item)
        return;
    // Without the flag, setCurrentItem() would lead to onSelectionChanged() and emit accountPicked
    // as if the user had picked the account.
    m_filling = true;
    m_tree->setCurrentItem(item);
    m_tree->scrollToItem(item);
    m_filling = false;
    m_bold = accountNo;
    setBold(accountNo, true);
}

int CAccountsBar::selectedAccount() const
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    return item ? item->data(0, kAccountRole).toInt() : 0;
}

void CAccountsBar::onSelectionChanged()
{
    if (m_filling)
        return;
    const int accountNo = selectedAccount();
    if (accountNo > 0)
        emit accountPicked(accountNo);
}

void CAccountsBar::onContextMenu(const QPoint& pos)
{
    QTreeWidgetItem* item = m_tree->itemAt(pos);
    if (!item)
        return;
    // The flag is not raised here: a right-click on another account counts as a pick, and the
    // owner may answer by moving the selection back. The account is therefore read afterwards, and
    // the menu acts on what is selected then.
    m_tree->setCurrentItem(item);
    const int accountNo = selectedAccount();
    if (accountNo > 0)
        selectAccount(accountNo);
    const AccountRecord* account = accountNo > 0 ? m_accounts.byNumberStrict(accountNo) : nullptr;
    for (QAction* action : m_menu->actions()) {
        const int command = action->data().toInt();
        // The commands are the main window's: what it cannot run yet is not offered.
        bool enabled = !m_commandAvailable || m_commandAvailable(command);
        // For a group the record is null, so Budget Amount is greyed there as well as for types
        // other than 'E'.
        if (command == kBudgetAmount)
            enabled = enabled && account && account->type == 'E';
        action->setEnabled(enabled);
    }
    m_menu->popup(m_tree->viewport()->mapToGlobal(pos));
}

bool CAccountsBar::enabledSetting(const SettingsStore& settings)
{
    return settings.getInt(kSection, "Enabled", 1) != 0;
}

void CAccountsBar::writeEnabled(SettingsStore& settings, bool on)
{
    settings.setInt(kSection, "Enabled", on ? 1 : 0);
}

void CAccountsBar::restorePlacement(QMainWindow& frame, const SettingsStore& settings)
{
    const int area = settings.getInt(kSection, "Area", Qt::LeftDockWidgetArea);
    // A saved number that is not the right, top or bottom area falls back to the left, so
    // addDockWidget() gets a single valid side.
    const Qt::DockWidgetArea side
        = area == Qt::RightDockWidgetArea || area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea
        ? Qt::DockWidgetArea(area)
        : Qt::LeftDockWidgetArea;
    frame.addDockWidget(side, this);
    const bool across = side == Qt::LeftDockWidgetArea || side == Qt::RightDockWidgetArea;
    const int size = settings.getInt(kSection, across ? "Width" : "Height", across ? 200 : 120);
    // At the left or right the width counts, at the top or bottom the height. A saved width of 10
    // is raised to 40.
    frame.resizeDocks({ this }, { std::max(size, 40) }, across ? Qt::Horizontal : Qt::Vertical);
}

void CAccountsBar::savePlacement(const QMainWindow& frame, SettingsStore& settings) const
{
    const Qt::DockWidgetArea side = frame.dockWidgetArea(const_cast<CAccountsBar*>(this));
    // With no dock area to record, the side and size saved earlier are kept.
    if (side == Qt::NoDockWidgetArea)
        return;
    settings.setInt(kSection, "Area", int(side));
    const bool across = side == Qt::LeftDockWidgetArea || side == Qt::RightDockWidgetArea;
    // Only the size that fits the present side is written; the other key keeps its last value for
    // a later change of side.
    settings.setInt(kSection, across ? "Width" : "Height", across ? width() : height());
}

} // namespace kestrava
