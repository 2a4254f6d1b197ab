#pragma once

#include "book/AccountBook.h"
#include "book/BookSurface.h"

#include "core/Hint.h"
#include "reports/ui/CRowView.h"

namespace kestrava {

class BookDocument;
class EntryBar;
class Formats;
class Ledger;
class SettingsStore;
class UserInterface;

/// The account book view: the transactions of the current account, one a row with its running
/// balance, entered and changed in place through the entry bar laid over the current cell.
/// The logic lives in AccountBook; this class draws, prints and passes keys and clicks on.
class CTrnView : public CRowView, public BookSurface, public ViewObserver
{
    Q_OBJECT

public:
    /// `completion` is the "AutoComplete" setting.
    CTrnView(Ledger& ledger, UserInterface& ui, const Formats& formats, SettingsStore& settings, BookDocument& document,
             bool completion, QWidget* parent = nullptr);
    ~CTrnView() override;

    AccountBook& book() { return m_book; }
    EntryBar& entryBar() { return *m_bar; }

    /// Chooses the account from the settings and shows it (the view's first update).
    void start();
    /// Asked by the document before a command changes data.
    bool completePendingEntry() { return m_book.completePendingEntry(); }
    /// The Add command (Ctrl+A).
    bool addTransaction() { return m_book.add(); }
    /// The Split command.
    void splitTransaction() { m_book.splitCommand(); }
    void setHideFlag(int hide);

    // ViewObserver: the document's update hint.
    void updateViews(const CKvHint& hint) override;

    // CRowView
    int rowCount() const override { return m_book.rowCount(); }
    int activeRow() const override { return m_book.currentRow(); }
    void drawRow(QPainter& painter, int row, int y, bool selected) override;
    bool selectNextRow(int direction, bool beginEditing, int column) override;
    bool selectRow(int row, bool beginEditing, int column) override;
    bool editorKey(int key) override;
    void printPageHeader(QPainter& painter, const PrintInfo& info) override;
    void onUpdate(const CKvHint* hint) override;

    // BookSurface
    std::string editorText(int columnId) override;
    void rememberItem(const std::string& text) override;
    void showEditor(const EditorFill& fill) override;
    void focusEditor() override;
    void hideEntryBar() override;
    void updateRow(int row) override;
    void redrawRow(int row) override { CRowView::redrawRow(row); }
    void redrawFrom(int row) override { redrawRowsFrom(row); }
    void repaint() override;
    void rowInserted(int row) override { CRowView::rowInserted(row); }
    void rowDeleted(int row) override { CRowView::rowDeleted(row); }
    void rowsReset() override { recalcScrollRange(); }
    int markedCount() const override { return marks().count(); }
    void clearMarks() override { CRowView::clearMarks(); }
    void fillAccountList(const std::vector<std::string>& names) override;
    void fillSubCategoryList(const std::vector<std::string>& names) override;
    void selectInAccountsBar() override;
    void rebuildAccountsBar() override { emit accountsBarRebuild(); }
    void refreshAccountInBar(int accountNo) override { emit accountsBarRefresh(accountNo); }
    // Column titles sort and the R cell toggles: both belong to the book's commands.
    void headerClick(int column) override;
    void doubleClickCell(int row, int column) override;

signals:
    /// A column title was clicked (column id) / the R cell of a row was double-clicked.
    void titleClicked(int columnId);
    void reconciledCellDoubleClicked(int row);
    /// For the accounts bar beside the view: select the account shown, rebuild the tree, refresh one entry.
    void accountsBarSelect(int accountNo);
    void accountsBarRebuild();
    void accountsBarRefresh(int accountNo);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void drawActiveRowExtras(QPainter& painter, int row, int y) override;

private:
    void onEditorKey(int key, Qt::KeyboardModifiers modifiers);
    void drawCell(QPainter& painter, int visibleIndex, int row, int y);
    void printAccountHeader(QPainter& painter, const PrintInfo& info);
    void printColumnTitles(QPainter& painter, const PrintInfo& info);
    QRect editRect() const;
    void syncState();

    const Formats& m_formats;
    Ledger& m_ledger;
    AccountBook m_book;
    EntryBar* m_bar;
    bool m_started = false;
};

} // namespace kestrava
