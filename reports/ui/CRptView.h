#pragma once

#include "app/CommandHandler.h"
#include "core/Hint.h"
#include "reports/SearchResults.h"
#include "reports/ui/CRowView.h"

#include <memory>

class QMenu;

namespace kestrava {

class CKvDoc;
class CommandDialogs;

/// The search results window's view: the rows found with the totals row last, opened in the
/// account book, reconciled, modified, hidden, sorted and searched. A change of a listed
/// transaction anywhere in the program updates its row.
class CRptView : public CRowView, public ViewObserver, public CommandHandler
{
    Q_OBJECT

public:
    static constexpr const char* kViewName = "Search Results";

    CRptView(CKvDoc& doc, QWidget* parent = nullptr);
    ~CRptView() override;

    /// The Modify Selected and Find dialogs (the account book's); the view owns them.
    void setDialogs(std::unique_ptr<CommandDialogs> dialogs);
    /// Shows new results (a new search).
    void loadResults(std::vector<TransactionRecord> rows);
    const SearchResults& results() const { return m_results; }
    int currentRow() const { return m_currentRow; }
    int sortKey() const { return m_sortKey; }
    bool descending() const { return m_descending; }

    // Row view
    int rowCount() const override;
    void drawRow(QPainter& painter, int row, int y, bool selected) override;
    bool selectNextRow(int direction, bool beginEditing, int column) override;
    bool selectRow(int row, bool beginEditing, int column) override;
    void doubleClickCell(int row, int column) override;
    void headerClick(int column) override;
    void printPageHeader(QPainter& painter, const PrintInfo& info) override;

    void updateViews(const CKvHint& hint) override;

    bool commandState(int id, CommandState& state) override;
    bool runCommand(int id) override;
    /// The current row's Account To.
    std::string gotoAccountPreset() override;

signals:
    /// A command chosen in the right-click menu; the main window routes it.
    void mainCommand(int id);
    /// The account book should show the transaction (it already shows its account).
    void openTransaction(int trnNo);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QMenu* buildContextMenu();
    void openOriginal();
    void hideCurrent();
    void reconcile(bool value);
    void modifySelected();
    void find();
    void findNext();
    void sortBy(int key);
    std::vector<int> markedRows() const;

    CKvDoc& m_doc;
    SearchResults m_results;
    std::unique_ptr<CommandDialogs> m_dialogs;
    int m_sortKey = 0;
    bool m_descending = false;
    std::string m_findText;
    int m_lastTitle = -1;
};

} // namespace kestrava
