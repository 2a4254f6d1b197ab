/*
 * Shows the account table as a sortable list of totals and lets the user open an account or change
 * its budget from there. AccountSummaries holds the rows, their order and the chosen columns,
 * while this class paints them, keeps the current row and answers the menu commands. Document
 * hints arrive in updateViews, which redraws one row, rebuilds the list or does nothing. A command
 * from the context menu leaves as the mainCommand signal and takes effect when runCommand is
 * called with its id. The choices are read from the settings on construction and written back on
 * destruction.
 */
#include "reports/ui/CAccSumView.h"

#include "app/CKvDoc.h"
#include "core/AccountRecord.h"
#include "core/Formats.h"
#include "core/TextUtil.h"
#include "reports/ui/BudgetAmountDialog.h"
#include "resources/CommandIds.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <map>

namespace kestrava {

namespace {

    const QColor oddRow(224, 239, 224);
    const QColor evenRow(241, 250, 241);
    const QColor red(255, 0, 0);
    constexpr int titleGap = 50; // twips between the printed header lines

    /// The sort commands and their keys.
    const std::map<int, int>& sortCommands()
    {
        static const std::map<int, int> table = {
            { cmd::SumSortName, 1 },   { cmd::SumSortType, 2 },  { cmd::SumSortBudget, 3 },
            { cmd::SumSortCredit, 4 }, { cmd::SumSortDebit, 5 }, { cmd::SumSortBalance, 6 },
        };
        return table;
    }

    // Pairs each display command with the letter an account's type field holds. The same letters
    // are tested elsewhere in this class, as 'E' is in modifyBudget.
    const std::map<int, char>& typeCommands()
    {
        static const std::map<int, char> table = {
            { cmd::ShowAsset, 'A' },   { cmd::ShowBank, 'B' },   { cmd::ShowChecking, 'C' },
            { cmd::ShowExpense, 'E' }, { cmd::ShowIncome, 'I' }, { cmd::ShowCreditCard, 'V' },
        };
        return table;
    }

    // Two commands lead to column 4, the one used in the context menu and another, so both toggle
    // the same column and show the same mark.
    const std::map<int, int>& columnCommands()
    {
        static const std::map<int, int> table = {
            { cmd::ColumnType, 1 },          { cmd::ColumnStartBalance, 2 },     { cmd::ColumnBudget, 3 },
            { cmd::ColumnTotalBudgeted, 4 }, { cmd::ColumnTotalBudgetPopup, 4 }, { cmd::ColumnCredit, 5 },
            { cmd::ColumnDebit, 6 },         { cmd::ColumnBalance, 7 },
        };
        return table;
    }

    // Name and type are plain texts; the other columns go through clipping and the red test in
    // drawRow.
    bool isAmountColumn(int id)
    {
        return id != AccountSummaries::colName && id != AccountSummaries::colType;
    }

} // namespace

CAccSumView::CAccSumView(CKvDoc& doc, QWidget* parent)
    : CRowView(doc.settings(), kViewName, parent)
    , m_doc(doc)
{
    setObjectName("accountSummariesView");
    // The settings must be read before the columns are set, because visibleColumns() answers from
    // what was read. Registering with the document comes last, when the columns and the menu are
    // in place.
    m_sums.readSettings(doc.settings());
    setColumns(m_sums.visibleColumns());
    setContextMenu(buildContextMenu());
    m_doc.addView(*this);
}

CAccSumView::~CAccSumView()
{
    // Leaving the document's list first means no hint can reach a view that is being destroyed.
    m_doc.removeView(*this);
    m_sums.writeSettings(m_doc.settings());
}

QMenu* CAccSumView::buildContextMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName("accountSummariesMenu");
    // The id is stored as the action's data so that the refresh below can look up its state.
    // Choosing an entry emits the id instead of calling runCommand directly.
    const auto add = [this](QMenu* to, int id, const char* text, bool checkable) {
        QAction* action = to->addAction(text);
        action->setData(id);
        action->setCheckable(checkable);
        connect(action, &QAction::triggered, this, [this, id] { emit mainCommand(id); });
    };
    add(menu, cmd::SumGotoAccount, "Goto Account", false);
    menu->addSeparator();
    QMenu* sortBy = menu->addMenu("Sort By...");
    for (const auto& [id, text] :
         std::initializer_list<std::pair<int, const char*>> { { cmd::SumSortName, "Name" },
                                                              { cmd::SumSortType, "Type" },
                                                              { cmd::SumSortBudget, "Budget Amount" },
                                                              { cmd::SumSortCredit, "Credit" },
                                                              { cmd::SumSortDebit, "Debit" },
                                                              { cmd::SumSortBalance, "Balance" } })
        add(sortBy, id, text, true);
    add(menu, cmd::SumDescending, "Descending Sort", true);
    QMenu* types = menu->addMenu("Display Account Types");
    for (const auto& [id, text] :
         std::initializer_list<std::pair<int, const char*>> { { cmd::ShowAsset, "Asset" },
                                                              { cmd::ShowBank, "Bank" },
                                                              { cmd::ShowChecking, "Checking" },
                                                              { cmd::ShowExpense, "Expense" },
                                                              { cmd::ShowIncome, "Income" },
                                                              { cmd::ShowCreditCard, "Credit Card" } })
        add(types, id, text, true);
    QMenu* columns = menu->addMenu("Display Columns");
    for (const auto& [id, text] :
         std::initializer_list<std::pair<int, const char*>> { { cmd::ColumnType, "Account Type" },
                                                              { cmd::ColumnStartBalance, "Starting Balance" },
                                                              { cmd::ColumnBudget, "Budget Amount" },
                                                              { cmd::ColumnTotalBudgetPopup, "Total Budget" },
                                                              { cmd::ColumnCredit, "Credit Amount" },
                                                              { cmd::ColumnDebit, "Debit Amount" },
                                                              { cmd::ColumnBalance, "Balance" } })
        add(columns, id, text, true);
    menu->addSeparator();
    add(menu, cmd::ModifyAccountBudget, "Modify Account &Budget", false);
    // The marks follow the commands' states each time the menu opens.
    const auto refresh = [this](QMenu* shown) {
        for (QAction* action : shown->actions()) {
            CommandState state;
            // Separators and the entries that open submenus carry no data, which reads as 0, so
            // they are passed over. An id that commandState does not know keeps its present look.
            if (action->data().toInt() != 0 && commandState(action->data().toInt(), state)) {
                action->setEnabled(state.enabled);
                action->setChecked(state.checked);
            }
        }
    };
    // A refresh covers the direct entries of one menu, not those of its submenus, so each of the
    // four menus needs its own connection.
    for (QMenu* each : { menu, sortBy, types, columns })
        connect(each, &QMenu::aboutToShow, this, [refresh, each] { refresh(each); });
    return menu;
}

// Gives null when the current row lies outside the list, as it does for an empty list, where the
// row number stays at 0. Callers must test the result. The pointer comes straight from the rows,
// so a change made through it shows at the next paint.
AccountRecord* CAccSumView::currentAccount() const
{
    const auto& rows = m_sums.rows();
    return m_currentRow >= 0 && m_currentRow < int(rows.size()) ? rows[std::size_t(m_currentRow)] : nullptr;
}

int CAccSumView::rowCount() const
{
    return int(m_sums.rows().size());
}

void CAccSumView::drawRow(QPainter& painter, int row, int y, bool selected)
{
    if (row < 0 || row >= rowCount())
        return;
    const AccountRecord& account = *m_sums.rows()[std::size_t(row)];
    QColor text = Qt::black;
    // On paper the rows get no background and the text stays black, apart from red amounts.
    if (!isPrinting()) {
        // The band must reach the viewport's right edge even when the columns end earlier: columns
        // 600 wide in an unscrolled viewport of 800 are filled to 800. Wider columns are filled to
        // their full width.
        const int right = std::max(totalWidth(), viewport()->width() + horizontalScrollBar()->value());
        QColor background = row % 2 ? oddRow : evenRow;
        if (selected) {
            background = palette().color(QPalette::Highlight);
            text = palette().color(QPalette::HighlightedText);
        }
        painter.fillRect(QRect(0, y, right, rowHeight()), background);
    }
    // Measuring for the painter's own device keeps the text widths comparable with the column
    // widths on a printer as well as on the screen.
    const QFontMetrics metrics(painter.font(), painter.device());
    const Formats& formats = m_doc.formats();
    for (int i = 0; i < int(columns().size()); ++i) {
        const int id = columns()[std::size_t(i)].id;
        std::string cell = AccountSummaries::cellText(account, id, formats);
        bool isRed = false;
        // A cell reading "n/a" is no amount, so it is neither shortened nor turned red.
        if (isAmountColumn(id) && cell != "n/a") {
            const ClippedAmount clipped = formats.clipAmount(
                cell, metrics.horizontalAdvance(QString::fromStdString(cell)), columnWidth(i), false);
            cell = clipped.text;
            isRed = AccountSummaries::cellRed(account, id);
        }
        // On a selected row the highlight's text colour wins over red, which could be hard to read
        // on the highlight.
        painter.setPen(isRed && !selected ? red : text);
        drawCellText(painter, i, y, QString::fromStdString(cell));
    }
}

// Moves by direction from the current row and does not wrap around: from row 0 a step of -1 gives
// -1, which is refused with false and leaves the selection where it was.
bool CAccSumView::selectNextRow(int direction, bool beginEditing, int column)
{
    const int next = m_currentRow + direction;
    if (next < 0 || next >= rowCount())
        return false;
    return selectRow(next, beginEditing, column);
}

// Rows here are only marked as current; the request to begin editing and the column have no
// effect. An invalid row returns false and changes nothing.
bool CAccSumView::selectRow(int row, bool /*beginEditing*/, int /*column*/)
{
    if (row < 0 || row >= rowCount())
        return false;
    m_currentRow = row;
    updateRow(row);
    return true;
}

void CAccSumView::doubleClickCell(int row, int /*column*/)
{
    openAccount(row);
}

void CAccSumView::openAccount(int row)
{
    // Selecting first makes currentAccount() answer for the row asked for, and an invalid row ends
    // here. The name then goes to the document with the switched flag, which updateViews ignores
    // when it comes alone.
    if (!selectRow(row, false, 0))
        return;
    if (const AccountRecord* account = currentAccount())
        m_doc.showAccount(shownText(account->name), CKvHint::hintAccountSwitched);
}

void CAccSumView::headerClick(int column)
{
    if (column < 0 || column >= int(columns().size()))
        return;
    // titleClick gets both the position and the id of the column, and the rows are sorted again
    // only if it returns true.
    if (m_sums.titleClick(column, columns()[std::size_t(column)].id))
        resort();
}

void CAccSumView::resort()
{
    // The current row is kept as a number and does not follow its account, so after a sort it can
    // stand on a different one.
    m_sums.sort(m_doc.database().accounts);
    viewport()->update();
}

void CAccSumView::rebuild()
{
    m_sums.build(m_doc.database().accounts);
    ++m_rebuilds;
    // When the list gets shorter the current row moves to the last one: row 7 of a list cut to 5
    // rows becomes 4. An empty list gives 0, not -1.
    if (m_currentRow >= rowCount())
        m_currentRow = std::max(rowCount() - 1, 0);
    recalcScrollRange();
    viewport()->update();
}

void CAccSumView::applyColumns()
{
    setColumns(m_sums.visibleColumns());
    // The dragged layout belonged to the former set of columns.
    invalidateSavedPositions();
}

void CAccSumView::initialUpdate()
{
    CRowView::initialUpdate();
    // The position is reset before the rebuild, which corrects it only when it lies past the end.
    m_currentRow = 0;
    rebuild();
}

void CAccSumView::updateViews(const CKvHint& hint)
{
    // A hint made up solely of these flags changes nothing shown here. A hint with no flags at all
    // is different: it falls through to the full rebuild at the end.
    const unsigned quiet = CKvHint::hintAccountSwitched | CKvHint::hintFromAccountsBar;
    if (hint.flags != 0 && (hint.flags & ~quiet) == 0)
        return;
    // This test comes before the reload test, so a hint carrying both flags redraws a single row.
    // A negative row means the account is not listed, and nothing needs drawing.
    if (hint.flags & CKvHint::hintAccountChanged) {
        const int row = m_sums.rowOf(hint.account);
        if (row >= 0)
            redrawRow(row);
        return;
    }
    if (hint.flags & CKvHint::hintReload) {
        rebuild();
        // rebuild() would keep an old row that still fits, but after a reload the first row is to
        // be current. With an empty list selectRow refuses and the number stays 0.
        m_currentRow = 0;
        selectRow(0, false, 0);
        viewport()->update();
        return;
    }
    // The new font is taken before the rebuild, which then works out the scroll range again.
    if (hint.flags & CKvHint::hintFontChanged)
        followViewFont();
    rebuild();
}

void CAccSumView::keyPressEvent(QKeyEvent* event)
{
    // Enter selects the current row again and goes no further, so neither handleKey nor the base
    // class sees it. It does not open the account.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        selectRow(m_currentRow, false, 0);
        return;
    }
    if (!handleKey(event->key()))
        CRowView::keyPressEvent(event);
}

// Looks the id up in the three tables first and then among the single commands. False tells the
// caller that the command does not belong to this view, and state is then left untouched.
bool CAccSumView::commandState(int id, CommandState& state)
{
    if (auto sort = sortCommands().find(id); sort != sortCommands().end()) {
        state = { true, m_sums.sortKey() == sort->second };
        return true;
    }
    if (auto type = typeCommands().find(id); type != typeCommands().end()) {
        state = { true, m_sums.typeShown(type->second) };
        return true;
    }
    if (auto column = columnCommands().find(id); column != columnCommands().end()) {
        state = { true, m_sums.columnShown(column->second) };
        return true;
    }
    switch (id) {
    case cmd::SumDescending:
        state = { true, m_sums.descending() };
        return true;
    case cmd::SumGotoAccount:
        state = { rowCount() > 0, false };
        return true;
    case cmd::ModifyAccountBudget: {
        // Having no current account disables the command as well as having one of another type.
        const AccountRecord* account = currentAccount();
        state = { account && account->type == 'E', false };
        return true;
    }
    default:
        return false;
    }
}

// Each group does only the work it needs: a sort choice reorders the rows, an account type changes
// which rows exist and so rebuilds them, and a column choice replaces the columns without touching
// the rows.
bool CAccSumView::runCommand(int id)
{
    if (auto sort = sortCommands().find(id); sort != sortCommands().end()) {
        m_sums.setSortKey(sort->second);
        resort();
        return true;
    }
    if (auto type = typeCommands().find(id); type != typeCommands().end()) {
        m_sums.toggleType(type->second);
        rebuild();
        return true;
    }
    if (auto column = columnCommands().find(id); column != columnCommands().end()) {
        m_sums.toggleColumn(column->second);
        applyColumns();
        return true;
    }
    switch (id) {
    case cmd::SumDescending:
        m_sums.setDescending(!m_sums.descending());
        resort();
        return true;
    case cmd::SumGotoAccount:
        openAccount(m_currentRow);
        return true;
    case cmd::ModifyAccountBudget:
        modifyBudget();
        return true;
    default:
        return false;
    }
}

void CAccSumView::modifyBudget()
{
    AccountRecord* account = currentAccount();
    // runCommand does not consult commandState, so the conditions are tested again here.
    // canChange() is asked only at this point and not when the menu entry is enabled.
    if (!account || account->type != 'E' || !m_doc.canChange())
        return;
    BudgetAmountDialog dialog(m_doc.ui(), account->budget_amt, this);
    const std::string_view name = fieldText(account->name);
    dialog.setAccountName(QString::fromUtf8(name.data(), qsizetype(name.size())));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The record in memory is changed first because writeAccount is given that same record.
    // Cancelling returns above, before anything is altered.
    account->budget_amt = dialog.amount();
    m_doc.session().files().writeAccount(*account);
    m_doc.markChanged(true);
    viewport()->update();
}

// Lays the header out upwards from the top of the rows, with the larger margin on page 1. With a
// top of 1000 and a row height of 300 the rule lies at 900, the column titles at 550 and the date
// range at 200.
void CAccSumView::printPageHeader(QPainter& painter, const PrintInfo& info)
{
    const int top = printMargins().top + (info.page == 1 ? printMargins().firstPageExtra : 0);
    const int rule = top - rowHeight() / 3;
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(0, rule, info.printableWidth, rule);
    const int titles = rule - rowHeight() - titleGap;
    for (int i = 0; i < int(columns().size()); ++i)
        drawCellText(painter, i, titles, QString::fromStdString(columns()[std::size_t(i)].title));
    const int range = titles - rowHeight() - titleGap;
    const QFontMetrics metrics(painter.font(), painter.device());
    // The position counts character widths and marks the middle of the text. At position 9 with
    // characters 100 wide, a text 400 wide starts at 700; one 2000 wide would start at -100 and is
    // moved to 0.
    const auto centredAt = [&](int position, const std::string& text) {
        const QString shown = QString::fromStdString(text);
        const int x = position * charWidth() - metrics.horizontalAdvance(shown) / 2;
        painter.drawText(QRect(std::max(x, 0), range, metrics.horizontalAdvance(shown) + 1, rowHeight()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    };
    centredAt(9, m_doc.fromLabel());
    centredAt(90, m_doc.toLabel());
}

void CAccSumView::printPageFooter(QPainter& /*painter*/, const PrintInfo& /*info*/) { }

} // namespace kestrava
