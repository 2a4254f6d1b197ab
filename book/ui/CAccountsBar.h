#pragma once

#include <QDockWidget>

#include <functional>

class QMainWindow;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace kestrava {

class AccountTable;
class Formats;
class SettingsStore;

/// The dockable accounts bar of the account book: the accounts grouped by kind with their balances,
/// the current account in bold. Picking an account asks the owner to switch the account book; the
/// right-click menu holds Properties, Budget Amount and Add Account.
class CAccountsBar : public QDockWidget
{
    Q_OBJECT

public:
    static constexpr const char* kSection = "AccBar";

    CAccountsBar(AccountTable& accounts, const Formats& formats, QWidget* parent = nullptr);

    QTreeWidget* tree() const { return m_tree; }
    /// The right-click menu (menu 329); its actions carry their command numbers as data.
    QMenu* contextMenu() const { return m_menu; }

    /// Fills the tree; Bank, Income, Credit Card and Expense groups open, Assets closed.
    void rebuild();
    /// Sets the text of the account's item again; accounts 0 and below are ignored.
    void refreshAccount(int accountNo);
    /// Selects the account's item and draws it bold; 0 or below only clears the bold state.
    void selectAccount(int accountNo);
    int boldAccount() const { return m_bold; }
    QTreeWidgetItem* itemOf(int accountNo) const;
    /// The account of the selected item, 0 for a group or nothing.
    int selectedAccount() const;
    /// Whether a command of the right-click menu can run now (without it every command can).
    void setCommandAvailable(std::function<bool(int)> available) { m_commandAvailable = std::move(available); }

    /// Whether the bar is shown ("Enabled" under "AccBar", default on).
    static bool enabledSetting(const SettingsStore& settings);
    static void writeEnabled(SettingsStore& settings, bool on);
    /// Docks the bar into the frame at its saved side and size (the left edge at first).
    void restorePlacement(QMainWindow& frame, const SettingsStore& settings);
    void savePlacement(const QMainWindow& frame, SettingsStore& settings) const;

signals:
    /// The user picked an account (not a group).
    void accountPicked(int accountNo);
    /// A command of the right-click menu for the selected account.
    void commandRequested(int command, int accountNo);

private:
    void onSelectionChanged();
    void onContextMenu(const QPoint& pos);
    void setBold(int accountNo, bool bold);

    AccountTable& m_accounts;
    const Formats& m_formats;
    QTreeWidget* m_tree;
    QMenu* m_menu;
    std::function<bool(int)> m_commandAvailable;
    int m_bold = 0;
    bool m_filling = false;
};

} // namespace kestrava
