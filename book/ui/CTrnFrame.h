#pragma once

#include "app/CommandHandler.h"

#include <QMainWindow>

#include <QFont>

#include <functional>
#include <memory>

class QSplitter;

namespace kestrava {

class BookCommandActions;
class BookCommands;
class CAccountsBar;
class CKvDoc;
class CTrnTopPane;
class CTrnView;
class QtCommandDialogs;

/// The account book window's inside: the summary pane over the account book view in a splitter,
/// and the dockable accounts bar beside them. It answers the account book's menu commands for the
/// main window; what belongs to the main window (Goto Account, Date Range, the accounts bar's menu)
/// goes out through mainCommand().
class CTrnFrame : public QMainWindow, public CommandHandler
{
    Q_OBJECT

public:
    explicit CTrnFrame(CKvDoc& doc, QWidget* parent = nullptr);
    ~CTrnFrame() override;

    CTrnView* view() const { return m_view; }
    CTrnTopPane* pane() const { return m_pane; }
    CAccountsBar* accountsBar() const { return m_bar; }
    BookCommandActions* actions() const { return m_actions; }
    QSplitter* splitter() const { return m_splitter; }

    /// Whether a command of the main window can run now; the accounts bar's menu offers only those.
    void setMainCommandAvailable(std::function<bool(int)> available);
    /// Where the program's view font comes from; the book, its printout and the pane follow it.
    void setViewFontSource(std::function<QFont()> source);
    /// Shows the account chosen from the settings, fills the tree and the pane.
    void start();
    /// The View menu's "&Account List": shows or hides the bar and writes "Enabled".
    void toggleAccountList();
    /// Gives the pane three lines of the view font and the book the rest.
    void sizePane();

    // CommandHandler: the account book's own menu items.
    bool commandState(int id, CommandState& state) override;
    bool runCommand(int id) override;
    /// The other account of the current row.
    std::string gotoAccountPreset() override;

    /// File > Print prints the account book; the summary pane's own "&Print..." prints the pane.
    PrintableView* printable() override;

signals:
    /// A command that the main window carries out.
    void mainCommand(int id);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class PaneLink;

    void buildAccountsBar();
    void connectSignals();
    void accountPicked(int accountNo);
    void paneMenuCommand(int id);
    void applyViewFont();
    void fitPane();
    bool ownsCommand(int id) const;
    int commandOfKey(const QKeySequence& key) const;

    CKvDoc& m_doc;
    CTrnView* m_view;
    CTrnTopPane* m_pane;
    QSplitter* m_splitter;
    CAccountsBar* m_bar = nullptr;
    std::unique_ptr<QtCommandDialogs> m_dialogs;
    std::unique_ptr<BookCommands> m_commands;
    BookCommandActions* m_actions = nullptr;
    std::unique_ptr<PaneLink> m_paneLink;
    PrintableView* m_printTarget = nullptr;
    std::function<QFont()> m_viewFont;
    int m_keyCommand = 0;
    bool m_sized = false;
};

} // namespace kestrava
