#pragma once

#include "MaintenanceCommands.h"
#include "SystemCalculator.h"
#include "app/ChildKind.h"
#include "app/CommandHandler.h"
#include "app/DocumentHooks.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>

class QLabel;
class QMdiArea;
class QPushButton;
class QMenu;
class QTimer;

namespace kestrava {

class BusyInputGuard;
class CKvApp;
class CPersistentFrame;
class PrintableView;
class HelpWindow;
class MainToolBar;
class ProgressPane;

/// The main window: the menu bar of the active child kind, the toolbar with the date-range buttons,
/// the status bar with its message, progress and key panes, and the child windows of the open
/// database in a QMdiArea. Every command goes to the active view first, then to the main window.
class CMainFrame final : public QMainWindow, public DocumentHost
{
    Q_OBJECT
public:
    explicit CMainFrame(CKvApp& app);
    ~CMainFrame() override;

    // Child windows
    CPersistentFrame* child(ChildKind kind) const;
    /// Creates the window of that kind when there is none, and brings it to the front.
    CPersistentFrame* showChild(ChildKind kind);
    void activateChild(ChildKind kind);
    CPersistentFrame* activeChild() const;
    /// What File > Print prints: the active child window when it can be printed.
    PrintableView* activePrintable() const;
    /// Closes every child window (the database closes).
    void closeChildren();
    QMdiArea* mdiArea() const { return m_mdi; }

    // Commands
    void runCommand(int id);
    CommandState commandState(int id);
    /// The number of the menu bar shown (2 with no database).
    int menuNumber() const { return m_menuNumber; }
    /// Shows the menu bar of the active child window (or of no database).
    void updateMenuBar();
    MainToolBar* toolBar() const { return m_toolBar; }
    SystemCalculator& calculator() { return m_calculator; }

    // Status bar
    void setStatusText(const QString& text);
    void resetStatusText();
    QString statusText() const;
    bool statusSticky() const { return m_sticky; }
    void setProgress(int percent);
    int progress() const;
    /// The busy count moved: input to the windows open is held while it is above 0, the status bar's
    /// Cancel shows, and a statement handed over meanwhile is imported once it is back to 0.
    void busyChanged();
    /// The status bar's Cancel of the long operation under way.
    QPushButton* cancelButton() const { return m_cancel; }

    /// Title "Kestrava" or "Kestrava - path", range buttons, menus.
    void databaseChanged();
    void showHelp(int topic);
    /// First show: the saved placement, or (0, 0)-(800, 600) with toolbar and status bar.
    void restorePlacement();
    void savePlacement();

    // DocumentHost
    void activateAccountBook() override;
    void dateRangeChanged() override;
    bool runBackup() override;

signals:
    /// A long operation began (true) or every one has ended (false).
    void busyStateChanged(bool busy);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildStatusBar();
    void updateActions(const QList<QAction*>& actions);
    void updateToolBar();
    void fillRecentFiles(QMenu* fileMenu);
    bool runFrameCommand(int id);
    void arrangeIcons();
    void openFile();
    void newFile();
    void chooseFont();
    void changeDateRange();
    void gotoAccount();
    void search();
    void editAccounts();
    void editScheduled();
    void budgetSetup();
    void modifyAccountBudget();
    void importPendingStatement();
    /// With no database open: asks for the one to import the statement into; false when none opened.
    bool openDatabaseForStatement(const QString& path);
    void importStatementFromDialog();
    void importCsvStatementFromDialog();
    /// Import statement file, then recalculation and a reload of every view.
    void importStatement(const QString& path, bool csv = false);

    CKvApp& m_app;
    QMdiArea* m_mdi = nullptr;
    MainToolBar* m_toolBar = nullptr;
    QLabel* m_message = nullptr;
    ProgressPane* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
    BusyInputGuard* m_guard = nullptr;
    // Tries the statements waiting while an operation or a dialog holds them back.
    QTimer* m_statementRetry = nullptr;
    bool m_wasBusy = false;
    QMap<int, QList<QMenu*>> m_menus;
    QMap<int, QList<QAction*>> m_keyActions;
    QMap<ChildKind, QPointer<CPersistentFrame>> m_children;
    QPointer<HelpWindow> m_help;
    QTimer* m_idle = nullptr;
    SystemCalculator m_calculator;
    MaintenanceCommands m_maintenance;
    int m_menuNumber = 0;
    bool m_sticky = false;
};

} // namespace kestrava
