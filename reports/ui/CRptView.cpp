/*
 * Shows a list of found transactions as a scrolling, printable table and carries out commands on
 * them. The rows live in m_results, which loadResults replaces, and CRowView's scrolling and
 * painting reach them through rowCount and drawRow. Menu picks leave as command ids through
 * mainCommand, while runCommand performs a command and commandState tells whether it is enabled or
 * ticked. Reconciling and modifying go through m_results to the document's ledger and database and
 * then mark the document as changed; changes made elsewhere come back as hints to updateViews.
 * Current row and marks are plain row numbers, so they depend on the rows' present order and
 * count.
 */
#include "reports/ui/CRptView.h"

#include "app/CKvDoc.h"
#include "book/CommandDialogs.h"
#include "book/ModifyFieldsCheck.h"
#include "core/Formats.h"
#include "core/Ledger.h"
#include "core/SettingsStore.h"
#include "core/TextUtil.h"
#include "core/UserInterface.h"
#include "resources/CommandIds.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <map>

namespace kestrava {

namespace {

    // Picked by row % 2 from a zero-based row number, so the topmost row gets evenRow.
    const QColor oddRow(250, 251, 230);
    const QColor evenRow(244, 244, 233);
    // Space in twips between the line of column titles and the rule below it on a printed page.
    constexpr int titleGap = 50;

    // Translates a sort command into the key that m_results.sort takes and m_sortKey holds.
    // commandState uses it to tick the current order and runCommand to apply one. No entry has key
    // 0, because 0 in m_sortKey stands for no sorting.
    const std::map<int, int>& sortCommands()
    {
        static const std::map<int, int> table = {
            { cmd::SortDate, 1 },    { cmd::SortItem, 7 },         { cmd::SortAccountFrom, 8 },
            { cmd::SortAccount, 2 }, { cmd::SortSubCategory, 10 }, { cmd::SortCheckNumber, 5 },
            { cmd::SortDebit, 3 },   { cmd::SortCredit, 4 },       { cmd::SortReconciled, 6 },
            { cmd::SortFlag, 9 },
        };
        return table;
    }

    bool isAmountColumn(int id)
    {
        return id == SearchResults::colDebit || id == SearchResults::colCredit;
    }

} // namespace

// Registers with the document as the last step, so that a hint can only arrive once the columns
// and the menu are in place. The destructor takes the registration back.
CRptView::CRptView(CKvDoc& doc, QWidget* parent)
    : CRowView(doc.settings(), kViewName, parent)
    , m_doc(doc)
{
    setObjectName("searchResultsView");
    // Only the value 1 hides the flag column; any other number shows it.
    const bool hideFlag = doc.settings().getInt("Settings", "HideFlagField", 1) == 1;
    setGrid(true);
    setColumns(SearchResults::columns(hideFlag));
    // The rows of the first page start at 400 + 1100 = 1500 twips, those of later pages at 400;
    // printPageHeader adds up the same two values.
    printMargins().top = 400;
    printMargins().firstPageExtra = 1100;
    setContextMenu(buildContextMenu());
    m_doc.addView(*this);
}

CRptView::~CRptView()
{
    m_doc.removeView(*this);
}

// Takes ownership. Until dialogs are set, find and modifySelected return without doing anything.
void CRptView::setDialogs(std::unique_ptr<CommandDialogs> dialogs)
{
    m_dialogs = std::move(dialogs);
}

// The menu is a child of this view, which therefore deletes it; the base class only keeps the
// pointer.
QMenu* CRptView::buildContextMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName("searchResultsMenu");
    const auto add = [this](QMenu* to, int id, const char* text, bool checkable) {
        QAction* action = to->addAction(text);
        // The id stored here is what the refresh step below reads back to ask commandState about
        // the action.
        action->setData(id);
        action->setCheckable(checkable);
        connect(action, &QAction::triggered, this, [this, id] { emit mainCommand(id); });
    };
    add(menu, cmd::OpenOriginal, "Open original (dbl click)", false);
    add(menu, cmd::HideFromSearch, "&Hide Transaction from Search Window\tCtrl+H", false);
    add(menu, cmd::Export, "&Export Search Results...", false);
    add(menu, cmd::ModifySelectedSearch, "Modify Selected", false);
    menu->addSeparator();
    add(menu, cmd::Reconcile, "&Reconcile\tCtrl+R", false);
    add(menu, cmd::UnReconcile, "&UnReconcile\tCtrl+U", false);
    menu->addSeparator();
    add(menu, cmd::Find, "&Find \tCtrl+F", false);
    add(menu, cmd::FindNext, "Find &Next\tF3", false);
    QMenu* sortBy = menu->addMenu("Sort By...");
    for (const auto& [id, text] :
         std::initializer_list<std::pair<int, const char*>> { { cmd::SortDate, "Date" },
                                                              { cmd::SortItem, "Item description" },
                                                              { cmd::SortAccountFrom, "Account From" },
                                                              { cmd::SortAccount, "Account To" },
                                                              { cmd::SortSubCategory, "Sub Category" },
                                                              { cmd::SortCheckNumber, "Check Number" },
                                                              { cmd::SortDebit, "Debit amount" },
                                                              { cmd::SortCredit, "Credit amount" },
                                                              { cmd::SortReconciled, "Reconciled " },
                                                              { cmd::SortFlag, "Flag field" } })
        add(sortBy, id, text, true);
    add(menu, cmd::DescendingSort, "Descending sort", true);
    // Runs each time a menu is about to open, so enabling and ticks follow the current row, marks
    // and sort order. Separators and the submenu's own entry carry no id and read as 0, so they
    // are skipped. Commands that commandState doesn't know, such as Export, keep the state they
    // have.
    const auto refresh = [this](QMenu* shown) {
        for (QAction* action : shown->actions()) {
            CommandState state;
            if (action->data().toInt() != 0 && commandState(action->data().toInt(), state)) {
                action->setEnabled(state.enabled);
                action->setChecked(state.checked);
            }
        }
    };
    for (QMenu* each : { menu, sortBy })
        connect(each, &QMenu::aboutToShow, this, [refresh, each] { refresh(each); });
    return menu;
}

void CRptView::loadResults(std::vector<TransactionRecord> rows)
{
    // The marks are row numbers of the old list and would point at unrelated transactions in the
    // new one.
    clearMarks();
    m_results = SearchResults(std::move(rows));
    m_currentRow = 0;
    // An order chosen earlier carries over to the new results. It is applied before initialUpdate
    // so that the first display is already sorted.
    if (m_sortKey != 0)
        m_results.sort(m_doc.ledger(), m_sortKey, m_descending);
    initialUpdate();
    m_doc.ui().setStatus(m_results.foundText());
}

int CRptView::rowCount() const
{
    return m_results.rowCount();
}

void CRptView::drawRow(QPainter& painter, int row, int y, bool selected)
{
    if (row < 0 || row >= rowCount())
        return;
    QColor text = Qt::black;
    if (!isPrinting()) {
        // Fills to the right edge of the content or of the visible area, whichever lies further
        // out. With a total width of 900, a viewport of 800 and a scroll position of 300, the fill
        // reaches 1100; stopping at 900 would leave a bare strip.
        const int right = std::max(totalWidth(), viewport()->width() + horizontalScrollBar()->value());
        QColor background = row % 2 ? oddRow : evenRow;
        if (selected || isMarked(row)) {
            background = palette().color(QPalette::Highlight);
            text = palette().color(QPalette::HighlightedText);
        }
        // With the grid on, the lowest pixel line of the row is left free for the grid line.
        painter.fillRect(QRect(0, y, right, rowHeight() - (grid() ? 1 : 0)), background);
    }
    painter.setPen(text);
    // Measured for the painter's device, so amounts are compared with columnWidth in the same
    // units on screen and on paper.
    const QFontMetrics metrics(painter.font(), painter.device());
    Database& db = m_doc.database();
    const Formats& formats = m_doc.formats();
    for (int i = 0; i < int(columns().size()); ++i) {
        const int id = columns()[std::size_t(i)].id;
        std::string cell = m_results.cellText(db, formats, row, id);
        if (isAmountColumn(id))
            cell = formats
                       .clipAmount(cell, metrics.horizontalAdvance(QString::fromStdString(cell)), columnWidth(i), false)
                       .text;
        drawCellText(painter, i, y, QString::fromStdString(cell));
    }
}

bool CRptView::selectNextRow(int direction, bool beginEditing, int column)
{
    const int next = m_currentRow + direction;
    if (next < 0 || next >= rowCount())
        return false;
    return selectRow(next, beginEditing, column);
}

// Results are not edited in place, so the editing arguments are ignored. m_currentRow has to
// change before updateRow, because activeRow() reports it while the rows are redrawn.
bool CRptView::selectRow(int row, bool /*beginEditing*/, int /*column*/)
{
    if (row < 0 || row >= rowCount())
        return false;
    m_currentRow = row;
    updateRow(row);
    return true;
}

void CRptView::doubleClickCell(int row, int /*column*/)
{
    if (selectRow(row, false, 0))
        openOriginal();
}

void CRptView::headerClick(int column)
{
    if (column < 0 || column >= int(columns().size()) || rowCount() == 0)
        return;
    // Only a repeated click on the same title turns the direction round; another title keeps it.
    // Clicking title 2 twice from ascending gives descending, and a click on title 4 then sorts
    // descending too.
    if (column == m_lastTitle) {
        m_descending = !m_descending;
    }
    m_lastTitle = column;
    sortBy(SearchResults::sortKeyOfColumn(columns()[std::size_t(column)].id));
}

void CRptView::sortBy(int key)
{
    m_sortKey = key;
    m_results.sort(m_doc.ledger(), key, m_descending);
    viewport()->update();
}

std::vector<int> CRptView::markedRows() const
{
    std::vector<int> rows = marks().markedRows();
    // Drops marks that lie beyond the present end of the list, so callers can use the numbers as
    // row indexes.
    std::erase_if(rows, [this](int row) { return row >= rowCount(); });
    return rows;
}

void CRptView::openOriginal()
{
    if (m_currentRow < 0 || m_currentRow >= rowCount())
        return;
    const TransactionRecord& t = m_results.row(m_currentRow);
    if (t.acc == 0)
        return;
    // Copied out before the account is switched, so the signal does not depend on the reference
    // into m_results.
    const int trnNo = t.trn_no;
    m_doc.showAccount(m_doc.database().accounts.nameOf(t.acc), CKvHint::hintAccountSwitched);
    emit openTransaction(trnNo);
}

void CRptView::hideCurrent()
{
    if (!m_results.hide(m_currentRow))
        return;
    // Rows below the hidden one move up by one, which would shift the marks onto other
    // transactions.
    clearMarks();
    if (m_results.rowCount() == 1)
        m_currentRow = 0;
    // Hiding row 4 of 5 leaves rows 0 to 3, so the current row becomes 3. The inner max keeps the
    // upper bound at 0 for an empty list, since std::clamp needs a range that isn't reversed.
    m_currentRow = std::clamp(m_currentRow, 0, std::max(rowCount() - 1, 0));
    recalcScrollRange();
    viewport()->update();
}

void CRptView::reconcile(bool value)
{
    if (!m_doc.canChange())
        return;
    std::vector<int> rows = markedRows();
    // The current row always takes part, so the command also works when nothing is marked.
    rows.push_back(m_currentRow);
    m_results.reconcile(m_doc.ledger(), m_doc.database(), rows, value);
    m_doc.markChanged(true);
    viewport()->update();
}

void CRptView::modifySelected()
{
    if (!m_dialogs || !m_doc.canChange())
        return;
    // Unlike reconcile, this works on the marked rows alone and does not add the current one.
    std::vector<int> rows = markedRows();
    const std::optional<ModifyFields> fields
        = m_dialogs->askModifyFields(int(rows.size()), {}, [this](const ModifyFields& typed) {
              return modifyFieldsRead(typed, m_doc.formats(), m_doc.ui());
          });
    if (!fields)
        return;
    if (!m_doc.ui().askOkCancel("Are you sure you want to modify the selected Transactions?\n\n"
                                "This operation cannot be undone."))
        return;
    // The totals take the last row and are no transaction. With 6 rows including totals, a mark on
    // row 5 is dropped.
    std::erase_if(rows, [this](int row) { return row == rowCount() - 1 && m_results.hasTotals(); });
    m_results.modify(m_doc.ledger(), m_doc.database(), m_doc.formats(), rows, *fields);
    m_doc.markChanged(true);
    // Amounts may have changed: the other windows rebuild what they show (the account book its balances).
    m_doc.updateViews(this, 0, -1, 0);
    viewport()->update();
}

void CRptView::find()
{
    if (!m_dialogs)
        return;
    const std::optional<std::string> text = m_dialogs->askFindText(m_findText);
    if (!text)
        return;
    // Kept as the suggestion for the next search and as the text findNext looks for; a cancelled
    // dialog leaves the earlier text in place.
    m_findText = *text;
    UserInterface& ui = m_doc.ui();
    ui.setStatus("Searching for '" + m_findText + "'");
    const int row = m_results.find(m_doc.database(), m_doc.formats(), columns(), 0, m_findText);
    if (row < 0) {
        ui.showMessage("A Transaction containing '" + m_findText + "' was not found");
        ui.resetStatus();
        return;
    }
    selectRow(row, false, 0);
    ui.setStatus("Found");
}

void CRptView::findNext()
{
    if (m_findText.empty())
        return;
    UserInterface& ui = m_doc.ui();
    ui.setStatus("Searching for '" + m_findText + "'");
    // Starts one row below the current one, otherwise the row just found would match again.
    const int row = m_results.find(m_doc.database(), m_doc.formats(), columns(), m_currentRow + 1, m_findText);
    if (row < 0) {
        ui.setStatus("No more transactions containing '" + m_findText + "' found");
        return;
    }
    selectRow(row, false, 0);
    ui.setStatus("Found");
}

void CRptView::updateViews(const CKvHint& hint)
{
    if (hint.flags & CKvHint::hintFontChanged) {
        followViewFont();
        return;
    }
    if ((hint.flags & CKvHint::hintAccountChanged) && hint.account > 0 && hint.row >= 0) {
        AccountRecord* account = m_doc.database().accounts.byNumberStrict(hint.account);
        // The hint's row is an index into the account's own transactions, not into the results, so
        // it is checked against that account's count before use.
        if (account && hint.row < account->trn_count()) {
            const int row = m_results.refresh(m_doc.ledger(), m_doc.database(), *account->trns[std::size_t(hint.row)]);
            if (row >= 0) {
                redrawRow(row);
                // The last row shows the totals, when there are any, and a changed amount alters
                // them as well.
                redrawRow(rowCount() - 1);
            }
        }
        return;
    }
    viewport()->update();
}

void CRptView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Selecting the current row again scrolls it back into view if it had been scrolled away.
        selectRow(m_currentRow, false, 0);
        return;
    }
    if (!handleKey(event->key()))
        CRowView::keyPressEvent(event);
}

bool CRptView::commandState(int id, CommandState& state)
{
    const bool rows = rowCount() > 0;
    if (auto sort = sortCommands().find(id); sort != sortCommands().end()) {
        state = { rows, m_sortKey == sort->second };
        return true;
    }
    switch (id) {
    case cmd::OpenOriginal:
    case cmd::Reconcile:
    case cmd::UnReconcile:
    case cmd::Find:
    case cmd::FindNext:
        state = { rows, false };
        return true;
    case cmd::HideFromSearch:
        // The last row cannot be hidden: with 6 rows, row 4 passes as 4 < 5 but row 5 does not. An
        // empty list gives 0 < -1, which disables the command too.
        state = { m_currentRow < rowCount() - 1, false };
        return true;
    case cmd::ModifySelectedSearch:
        // Needs at least two marked rows.
        state = { marks().count() > 1, false };
        return true;
    case cmd::DescendingSort:
        state = { rows, m_descending };
        return true;
    default:
        return false;
    }
}

bool CRptView::runCommand(int id)
{
    if (auto sort = sortCommands().find(id); sort != sortCommands().end()) {
        sortBy(sort->second);
        return true;
    }
    switch (id) {
    case cmd::OpenOriginal:
        openOriginal();
        return true;
    case cmd::HideFromSearch:
        hideCurrent();
        return true;
    case cmd::ModifySelectedSearch:
        modifySelected();
        return true;
    case cmd::Reconcile:
    case cmd::UnReconcile:
        reconcile(id == cmd::Reconcile);
        return true;
    case cmd::Find:
        find();
        return true;
    case cmd::FindNext:
        findNext();
        return true;
    case cmd::DescendingSort:
        m_descending = !m_descending;
        // Without a sort key only the direction is remembered, and it takes effect at the next
        // sort.
        if (m_sortKey != 0)
            sortBy(m_sortKey);
        return true;
    default:
        return false;
    }
}

std::string CRptView::gotoAccountPreset()
{
    // Bounded by foundCount() rather than rowCount(), so a current row beyond the found
    // transactions gives an empty name.
    if (m_currentRow < 0 || m_currentRow >= m_results.foundCount())
        return {};
    const TransactionRecord& t = m_results.row(m_currentRow);
    return t.src_acc > 0 ? m_doc.database().accounts.nameOf(t.src_acc) : std::string();
}

void CRptView::printPageHeader(QPainter& painter, const PrintInfo& info)
{
    // Works upwards from the top of the rows. With a row height of 240, the first page has top
    // 1500, the rule at 1500 - 80 = 1420 and the titles at 1420 - 240 - 50 = 1130; on later pages
    // the rule is at 320 and the titles at 30.
    const int top = printMargins().top + (info.page == 1 ? printMargins().firstPageExtra : 0);
    const int rule = top - rowHeight() / 3;
    // A pen of width 0 draws a line one device pixel wide, whatever the scaling to twips.
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(0, rule, info.printableWidth, rule);
    const int titles = rule - rowHeight() - titleGap;
    for (int i = 0; i < int(columns().size()); ++i)
        drawCellText(painter, i, titles, QString::fromStdString(columns()[std::size_t(i)].title));
}

} // namespace kestrava
