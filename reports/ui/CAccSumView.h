#pragma once

#include "app/CommandHandler.h"
#include "core/Hint.h"
#include "reports/AccountSummaries.h"
#include "reports/ui/CRowView.h"

class QMenu;

namespace kestrava {

class CKvDoc;

/// The account summaries window's view: one row per account in range with its range totals,
/// the columns and account types the user chose, six sorts, Goto Account and Modify Account
/// Budget. A typed transaction redraws the rows of its two accounts only.
class CAccSumView : public CRowView, public ViewObserver, public CommandHandler
{
    Q_OBJECT

public:
    static constexpr const char* kViewName = "Account Summaries";

    CAccSumView(CKvDoc& doc, QWidget* parent = nullptr);
    ~CAccSumView() override;

    const AccountSummaries& summaries() const { return m_sums; }
    /// The account of the current row, or none.
    AccountRecord* currentAccount() const;
    int currentRow() const { return m_currentRow; }
    /// How often the rows were rebuilt from the account table (a typed transaction does not).
    int rebuildCount() const { return m_rebuilds; }

    // Row view
    int rowCount() const override;
    void drawRow(QPainter& painter, int row, int y, bool selected) override;
    bool selectNextRow(int direction, bool beginEditing, int column) override;
    bool selectRow(int row, bool beginEditing, int column) override;
    void doubleClickCell(int row, int column) override;
    void headerClick(int column) override;
    void printPageHeader(QPainter& painter, const PrintInfo& info) override;
    void printPageFooter(QPainter& painter, const PrintInfo& info) override;
    void initialUpdate() override;

    // The document's update hints
    void updateViews(const CKvHint& hint) override;

    // Commands of the window's menus
    bool commandState(int id, CommandState& state) override;
    bool runCommand(int id) override;

signals:
    /// A command chosen in the right-click menu; the main window routes it.
    void mainCommand(int id);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();
    void resort();
    void applyColumns();
    void openAccount(int row);
    void modifyBudget();
    QMenu* buildContextMenu();

    CKvDoc& m_doc;
    AccountSummaries m_sums;
    int m_rebuilds = 0;
};

} // namespace kestrava
