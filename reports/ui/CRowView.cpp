/*
 * Shows a table of rows under a fixed title bar, and prints the same rows on pages. relayout()
 * measures first and sets the scroll range second; hit testing, painting and the placing of child
 * editors then work from those measurements. The vertical scroll bar counts in rows, so its value
 * is the first visible row and there is no second copy of it. Mouse and key input ends in
 * selectRow() or in the marks, whose calls hand back the rows to redraw. Printing reuses the same
 * column and metric members in printer units, so m_printing holds off screen layout and painting
 * until print() has finished and lays the screen out again.
 */
#include "reports/ui/CRowView.h"
#include "reports/ui/FontFaces.h"

#include "core/SettingsStore.h"
#include "reports/ColumnPositions.h"
#include "reports/RowScroll.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace kestrava {

namespace {

    const QColor gridColour(180, 180, 180);
    constexpr int resizeZone = 9; // pixels left of a border where dragging starts
    constexpr int minTrackGap = 4; // the dragged border stays this far right of the column's left edge
    constexpr int footerTextGap = 50;
    const char* const measureText = "17-Sep-95";

} // namespace

CRowView::CRowView(SettingsStore& settings, std::string viewName, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_settings(settings)
    , m_viewName(std::move(viewName))
{
    setFocusPolicy(Qt::StrongFocus);
    // Right-button presses and releases reach the mouse handlers on every platform.
    setContextMenuPolicy(Qt::PreventContextMenu);
    viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
    // Without tracking, headerMove() would run only while a button is down and could not show the
    // split cursor over a border.
    viewport()->setMouseTracking(true);
    // A bar that came and went with the row count would change the viewport width, and with it the
    // column layout.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar's unit is one row, not one pixel; scrollContentsBy() multiplies by the row height.
    verticalScrollBar()->setSingleStep(1);
}

CRowView::~CRowView()
{
    // Derived views are gone by now, so the base save runs; a derived override saves in its own destructor.
    CRowView::saveColumnPositions();
}

void CRowView::setColumns(std::vector<ColumnSpec> columns)
{
    // Columns past maxColumns are dropped from the end without notice.
    if (columns.size() > static_cast<std::size_t>(maxColumns)) {
        columns.resize(maxColumns);
    }
    m_columns = std::move(columns);
    // The number of columns is part of the lookup, so the new columns must be in place before the
    // positions are loaded.
    loadColumnPositions();
    relayout();
}

void CRowView::setGrid(bool on)
{
    // Kept as a number because it is also the height in pixels that the grid line adds to each
    // row.
    m_grid = on ? 1 : 0;
    relayout();
}

void CRowView::setHorizontalScrolling(bool on)
{
    m_hScrolling = on;
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    horizontalScrollBar()->setValue(0);
    relayout();
}

void CRowView::setViewFont(const QFont& font)
{
    m_viewFont = font;
    relayout();
}

// Keeps a function rather than a font, so that followViewFont() can ask again whenever the font
// may have changed. An empty function leaves the present font as it is.
void CRowView::setViewFontSource(std::function<QFont()> source)
{
    m_viewFontSource = std::move(source);
    followViewFont();
}

void CRowView::followViewFont()
{
    if (m_viewFontSource)
        setViewFont(m_viewFontSource());
}

// Forgets the dragged widths in memory and returns to the computed layout. The next
// saveColumnPositions() then stores an empty value.
void CRowView::invalidateSavedPositions()
{
    m_savedPositions.reset();
    relayout();
}

QFont CRowView::screenFont() const
{
    return rowFont().value_or(font());
}

// Pixels by which the content is shifted left. Viewport x plus this gives content x, the
// coordinate used for columns and borders.
int CRowView::hScroll() const
{
    return m_hScrolling ? horizontalScrollBar()->value() : 0;
}

int CRowView::firstVisibleRow() const
{
    return verticalScrollBar()->value();
}

int CRowView::visibleRowCount() const
{
    return RowScroll::visibleRows(viewport()->height(), m_headerHeight, m_rowHeight);
}

int CRowView::rowTop(int row) const
{
    return m_headerHeight + (row - firstVisibleRow()) * m_rowHeight;
}

// Gives -1 for the title bar and for the space below the last row. With a header of 20, rows of 16
// and row 5 at the top, y = 60 gives 5 + 40 / 16 = row 7.
int CRowView::rowAtY(int y) const
{
    if (y < m_headerHeight) {
        return -1;
    }
    const int row = firstVisibleRow() + (y - m_headerHeight) / m_rowHeight;
    return row < rowCount() ? row : -1;
}

void CRowView::relayout()
{
    // While printing, the metrics are in printer units; a resize or update arriving now must not
    // overwrite them. print() calls relayout() itself at the end.
    if (m_printing) {
        return;
    }
    // The scroll range is worked out from the header and row heights, so the metrics come first.
    computeMetrics(screenFont(), viewport(), false);
    recalcScrollRange();
    viewport()->update();
}

// Sets the character metrics, header height, row height and total width together, for the screen
// or for paper. Whoever calls it with printer values must see that the screen values are computed
// again afterwards.
void CRowView::computeMetrics(const QFont& font, const QPaintDevice* device, bool printing)
{
    const QFontMetrics fm(font, device);
    m_metrics
        = CharMetrics::fromDateTextWidth(fm.horizontalAdvance(QString::fromLatin1(measureText)), printing, m_grid);
    m_headerHeight = fm.height() + 3;
    // At least 1, because rowAtY() divides by it.
    m_rowHeight = std::max(fm.height() + m_grid, 1);
    // Positions dragged on the screen are in screen pixels and do not apply to paper.
    const auto& saved = printing ? std::optional<std::vector<int>>() : m_savedPositions;
    m_totalWidth = ColumnLayout::layout(m_columns, m_metrics, saved, printing ? 0 : viewport()->width() + hScroll());
}

void CRowView::recalcScrollRange()
{
    const int height = viewport()->height();
    m_rowsPerPage = RowScroll::rowsPerPage(height, m_headerHeight, m_rowHeight);
    const int count = rowCount();
    // Remembered so that updateRow() can tell when the number of rows has changed since the range
    // was set.
    m_lastRowCount = count;
    QScrollBar* vertical = verticalScrollBar();
    // A smaller range can change the bar's value, which would call scrollContentsBy() and move the
    // child widgets. The earlier flag is put back rather than false, so silent sections can be
    // nested.
    const bool wasSilent = std::exchange(m_silentScroll, true);
    vertical->setRange(0, RowScroll::maxFirstRow(count, visibleRowCount()));
    vertical->setPageStep(m_rowsPerPage);
    m_silentScroll = wasSilent;
    if (m_hScrolling) {
        QScrollBar* horizontal = horizontalScrollBar();
        horizontal->setRange(0, std::max(m_totalWidth - viewport()->width(), 0));
        // A line step is a twentieth of the width and a page step a quarter: 50 and 250 pixels for
        // a table 1000 wide. The minimum of 1 keeps the bar usable on a very narrow table.
        horizontal->setSingleStep(std::max(m_totalWidth / 20, 1));
        horizontal->setPageStep(std::max(m_totalWidth / 4, 1));
    }
}

void CRowView::initialUpdate()
{
    if (m_hScrolling) {
        horizontalScrollBar()->setValue(0);
    }
    setFirstRowSilently(0);
    relayout();
}

void CRowView::activateView(bool active)
{
    if (active) {
        setFocus();
    }
}

void CRowView::onUpdate(const CKvHint* /*hint*/)
{
    relayout();
}

// Changes the first row without moving child widgets or repainting; the caller sees to both where
// needed. scrollToFirstRow() is the counterpart that does them through scrollContentsBy().
void CRowView::setFirstRowSilently(int row)
{
    const bool wasSilent = std::exchange(m_silentScroll, true);
    verticalScrollBar()->setValue(row);
    m_silentScroll = wasSilent;
}

void CRowView::scrollToFirstRow(int row)
{
    verticalScrollBar()->setValue(row);
}

void CRowView::scrollContentsBy(int dx, int dy)
{
    if (m_silentScroll) {
        return;
    }
    // Qt passes the old value minus the new one, here in rows. Scrolling down 3 rows gives dy =
    // -3, so an editor moves up by three row heights.
    moveChildren(m_headerHeight, dy * m_rowHeight);
    if (dx != 0) {
        for (QObject* object : viewport()->children()) {
            if (auto* child = qobject_cast<QWidget*>(object)) {
                child->move(child->x() + dx, child->y());
            }
        }
        // The layout width includes the horizontal offset, so the columns are laid out again when
        // that offset changes.
        relayout();
    }
    viewport()->update();
}

// Shifts the child widgets whose top is at or below fromY by dy pixels; those above it stay where
// they are. A child pushed into the title bar is hidden, and nothing here shows it again.
void CRowView::moveChildren(int fromY, int dy)
{
    if (dy == 0) {
        return;
    }
    for (QObject* object : viewport()->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child == nullptr || child->y() < fromY) {
            continue;
        }
        child->move(child->x(), child->y() + dy);
        // An editor must never cover the titles.
        if (child->y() < m_headerHeight) {
            child->hide();
        }
    }
}

void CRowView::redrawRow(int row)
{
    // The extra row is the one that may be partly visible at the bottom edge.
    if (row < firstVisibleRow() || row >= firstVisibleRow() + visibleRowCount() + 1) {
        return;
    }
    viewport()->update(0, rowTop(row), viewport()->width(), m_rowHeight);
}

void CRowView::redrawRowsFrom(int row)
{
    // A row above the view starts at the first visible row, so the title bar is not repainted. A
    // row below the view leaves a height of 0.
    const int top = rowTop(std::max(row, firstVisibleRow()));
    viewport()->update(0, top, viewport()->width(), std::max(viewport()->height() - top, 0));
}

void CRowView::redrawRows(const std::vector<int>& rows)
{
    for (int row : rows) {
        redrawRow(row);
    }
}

// Brings a changed row into view and repaints it, along with the rows that were active before, so
// that just one row keeps the active look.
void CRowView::updateRow(int row)
{
    // Catches rows added or removed without a call of rowInserted() or rowDeleted().
    if (rowCount() != m_lastRowCount) {
        recalcScrollRange();
    }
    const int first = RowScroll::firstRowShowing(row, firstVisibleRow(), visibleRowCount());
    if (first != firstVisibleRow()) {
        scrollToFirstRow(first);
    }
    redrawRow(row);
    const int active = activeRow();
    if (m_lastActiveRow != active && m_lastActiveRow >= 0) {
        redrawRow(m_lastActiveRow);
    }
    // A paint between two updates (a question's event loop, pending events let run) may have drawn
    // another row as the active one: it loses that look too.
    if (m_paintedActiveRow != active && m_paintedActiveRow >= 0) {
        redrawRow(m_paintedActiveRow);
    }
    m_lastActiveRow = active;
}

void CRowView::loadColumnPositions()
{
    m_savedPositions = ColumnPositions::load(m_settings, m_viewName, static_cast<int>(m_columns.size()));
}

void CRowView::saveColumnPositions()
{
    if (m_viewName.empty()) {
        return;
    }
    // An empty value stands for the computed layout.
    ColumnPositions::save(m_settings, m_viewName, m_savedPositions.value_or(std::vector<int>()));
}

// Call this once rowCount() already includes the new row, since the scroll range is taken from it;
// rowDeleted() expects the opposite.
void CRowView::rowInserted(int row)
{
    m_marks.rowInserted(row);
    const int first = firstVisibleRow();
    recalcScrollRange();
    if (row < first) {
        // An insertion above the view changes only the scroll position. It is done silently, so
        // editors stay put and nothing is repainted.
        setFirstRowSilently(RowScroll::firstRowAfterInsert(row, first));
    } else if (row < first + visibleRowCount() + 1) {
        // Editors on the new row's place and below it slide down with their rows.
        moveChildren(rowTop(row), m_rowHeight);
        viewport()->update(0, rowTop(row), viewport()->width(), viewport()->height());
    }
}

// Call this while rowCount() still includes the row: one is taken off here. With 10 rows before
// the deletion the range is set for 9.
void CRowView::rowDeleted(int row)
{
    // Read before the range shrinks, because a smaller range can lower the scroll bar's value.
    const int first = firstVisibleRow();
    m_marks.rowDeleted(row);
    const int count = std::max(rowCount() - 1, 0);
    // Holds the count as it will be after the deletion, so the next updateRow() finds no
    // difference and leaves the range alone.
    m_lastRowCount = count;
    const bool wasSilent = std::exchange(m_silentScroll, true);
    verticalScrollBar()->setRange(0, RowScroll::maxFirstRow(count, visibleRowCount()));
    m_silentScroll = wasSilent;
    if (row < first) {
        setFirstRowSilently(RowScroll::firstRowAfterDelete(row, first));
    } else if (row < first + visibleRowCount() + 1) {
        // Editors below the deleted row move up by one row; one on the deleted row itself is not
        // moved.
        moveChildren(rowTop(row + 1), -m_rowHeight);
        viewport()->update(0, rowTop(row), viewport()->width(), viewport()->height());
    }
}

bool CRowView::editorKey(int key)
{
    return handleKey(key);
}

// Returns false for a key it does not use, and keyPressEvent() then passes that key to the base
// class. Selections keep m_editColumn, so moving between rows stays in the same column.
bool CRowView::handleKey(int key)
{
    const int count = rowCount();
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int step = key == Qt::Key_PageUp ? -m_rowsPerPage : m_rowsPerPage;
        scrollToFirstRow(firstVisibleRow() + step);
        // Paging leaves marks alone, and while there are any it only scrolls. Without marks the
        // selection follows to the new first visible row.
        if (m_marks.count() == 0 && count > 0) {
            selectRow(firstVisibleRow(), false, m_editColumn);
        }
        return true;
    }
    case Qt::Key_Home:
        clearMarks();
        if (count > 0) {
            selectRow(0, false, m_editColumn);
        }
        return true;
    case Qt::Key_End:
        clearMarks();
        if (count > 0) {
            selectRow(count - 1, false, m_editColumn);
        }
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        clearMarks();
        selectNextRow(key == Qt::Key_Up ? -1 : 1, false, m_editColumn);
        return true;
    default:
        return false;
    }
}

int CRowView::columnAtX(int x) const
{
    return ColumnLayout::columnAt(m_columns, m_metrics, x);
}

int CRowView::columnWidth(int column) const
{
    return ColumnLayout::columnWidth(m_columns, m_metrics, m_totalWidth, column);
}

void CRowView::beginEditColumn(int column)
{
    const bool valid = column >= 0 && column < static_cast<int>(m_columns.size());
    // A column out of range falls back to the first one.
    m_editColumn = valid ? column : 0;
    if (m_columns.empty()) {
        m_editCell = QRect();
        return;
    }
    const ColumnSpec& edited = m_columns[static_cast<std::size_t>(m_editColumn)];
    // The y of 0 is relative to the row, not to the viewport. The grid line is left out of the
    // height so that an editor does not cover it.
    m_editCell = QRect(edited.x, 0, columnWidth(m_editColumn), m_rowHeight - m_grid);
}

void CRowView::drawActiveRowExtras(QPainter& /*painter*/, int /*row*/, int /*y*/) { }

void CRowView::doubleClickCell(int row, int column)
{
    selectRow(row, true, column);
}

void CRowView::headerClick(int /*column*/) { }

// --- Marks ---

void CRowView::clearMarks()
{
    // The marks return the rows whose look has changed, and redrawRows() skips those outside the
    // view. The other mark methods work the same way.
    redrawRows(m_marks.clear());
}

void CRowView::markRange(int row, bool extend)
{
    redrawRows(m_marks.markRange(activeRow(), row, extend, rowCount()));
}

void CRowView::toggleMark(int row)
{
    redrawRows(m_marks.toggle(activeRow(), row, rowCount()));
}

void CRowView::markAll()
{
    redrawRows(m_marks.markAll(rowCount()));
}

// --- Mouse ---

void CRowView::click(int x, int y, ClickKind kind)
{
    const int row = rowAtY(y);
    if (row < 0) {
        return;
    }
    if (kind != clickRight) {
        const Qt::KeyboardModifiers modifiers = m_clickModifiers;
        // Shift is tested before Ctrl, so with both held a range is marked. Either one returns
        // early: marking does not move the selection, even on a double click.
        if (modifiers & Qt::ShiftModifier) {
            markRange(row, false);
            return;
        }
        if (modifiers & Qt::ControlModifier) {
            toggleMark(row);
            return;
        }
        clearMarks();
    }
    const int column = columnAtX(x);
    if (kind == clickRight) {
        // A right click inside a set of marks must keep them for the menu that follows, so a row
        // is selected only when none is marked.
        if (m_marks.count() == 0) {
            selectRow(row, false, column);
        }
        return;
    }
    if (kind == clickDouble) {
        doubleClickCell(row, column);
        return;
    }
    // The second argument is true when the clicked row was already active, the same value
    // doubleClickCell() passes.
    selectRow(row, row == activeRow(), column);
}

void CRowView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    m_clickModifiers = event->modifiers();
    if (pos.y() < m_headerHeight) {
        if (event->button() == Qt::LeftButton) {
            headerPress(pos);
        }
        return;
    }
    if (event->button() == Qt::LeftButton) {
        click(pos.x() + hScroll(), pos.y(), clickSingle);
    } else if (event->button() == Qt::RightButton) {
        click(pos.x() + hScroll(), pos.y(), clickRight);
    }
}

void CRowView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    m_clickModifiers = event->modifiers();
    if (pos.y() < m_headerHeight || event->button() != Qt::LeftButton) {
        // Qt sends the second of two quick presses as a double click instead of a press. Passing
        // it on keeps fast clicks on a title or with the right button from being lost.
        mousePressEvent(event);
        return;
    }
    click(pos.x() + hScroll(), pos.y(), clickDouble);
}

void CRowView::mouseMoveEvent(QMouseEvent* event)
{
    headerMove(event->position().toPoint());
}

void CRowView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        headerRelease(pos);
        return;
    }
    // The menu opens on release, after the press has settled the selection, and only when the
    // pointer is over a row.
    if (event->button() == Qt::RightButton && m_contextMenu != nullptr && rowAtY(pos.y()) >= 0) {
        m_contextMenu->exec(viewport()->mapToGlobal(pos));
    }
}

// Returns the column to the right of the border near x, or -1. The first column's left edge cannot
// be dragged, so a hit is at least 1 and callers test for > 0. For an edge at 100, x from 91 to
// 100 counts.
int CRowView::headerBorderAt(int x) const
{
    for (std::size_t i = 1; i < m_columns.size(); ++i) {
        const int edge = ColumnLayout::leftEdge(m_columns[i], m_metrics);
        if (x >= edge - resizeZone && x <= edge) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CRowView::headerPress(const QPoint& pos)
{
    const int x = pos.x() + hScroll();
    const int border = headerBorderAt(x);
    if (border > 0) {
        m_resizeColumn = border;
        // The line starts on the border itself, not at the pointer, so a release without movement
        // gives a shift of 0.
        m_trackX = ColumnLayout::leftEdge(m_columns[static_cast<std::size_t>(border)], m_metrics);
        viewport()->update();
        return;
    }
    if (m_columns.empty()) {
        return;
    }
    m_pressedColumn = columnAtX(x);
    m_pressedOver = true;
    viewport()->update(0, 0, viewport()->width(), m_headerHeight);
}

void CRowView::headerMove(const QPoint& pos)
{
    const int x = pos.x() + hScroll();
    if (m_resizeColumn > 0) {
        const int ownEdge = ColumnLayout::leftEdge(m_columns[static_cast<std::size_t>(m_resizeColumn - 1)], m_metrics);
        // A pointer outside the allowed span leaves the line at its last accepted place. If the
        // column being resized begins at 50, the border can go no further left than 55.
        if (x > ownEdge + minTrackGap && pos.x() >= 0 && pos.x() < viewport()->width()) {
            m_trackX = x;
            viewport()->update();
        }
        return;
    }
    if (m_pressedColumn >= 0) {
        // Works like a push button: the title pops up when the pointer leaves it and sinks again
        // when it returns, with the button still down.
        const bool over = pos.y() >= 0 && pos.y() < m_headerHeight && columnAtX(x) == m_pressedColumn;
        if (over != m_pressedOver) {
            m_pressedOver = over;
            viewport()->update(0, 0, viewport()->width(), m_headerHeight);
        }
        return;
    }
    const bool onBorder = pos.y() < m_headerHeight && headerBorderAt(x) > 0;
    viewport()->setCursor(onBorder ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void CRowView::headerRelease(const QPoint& pos)
{
    if (m_resizeColumn > 0) {
        finishResize(m_trackX);
        return;
    }
    if (m_pressedColumn >= 0) {
        const int column = m_pressedColumn;
        const bool over = m_pressedOver && pos.y() >= 0 && pos.y() < m_headerHeight;
        // The pressed state is cleared before headerClick(), so whatever that call does or
        // repaints finds the title raised again.
        m_pressedColumn = -1;
        m_pressedOver = false;
        viewport()->update(0, 0, viewport()->width(), m_headerHeight);
        if (over) {
            headerClick(column);
        }
    }
}

void CRowView::finishResize(int x)
{
    const std::size_t dragged = static_cast<std::size_t>(m_resizeColumn);
    const int delta = x - ColumnLayout::leftEdge(m_columns[dragged], m_metrics);
    std::vector<int> positions;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        // The dragged column and all those to its right move by the same amount, so only the
        // column left of the border changes width. Positions 5, 85, 155 with column 1 dragged by
        // +20 become 5, 105, 175.
        positions.push_back(m_columns[i].x + (i >= dragged ? delta : 0));
    }
    m_resizeColumn = -1;
    m_trackX = -1;
    // The positions take the same round trip through text as stored ones; if parse() gives
    // nothing, the layout is computed.
    m_savedPositions = ColumnPositions::parse(ColumnPositions::format(positions), static_cast<int>(positions.size()));
    relayout();
}

// --- Keys and wheel ---

void CRowView::keyPressEvent(QKeyEvent* event)
{
    if (!handleKey(event->key())) {
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void CRowView::wheelEvent(QWheelEvent* event)
{
    const int rows = RowScroll::wheelRows(event->angleDelta().y());
    if (rows != 0) {
        scrollToFirstRow(firstVisibleRow() + rows);
    }
    // Accepted even when no row was scrolled, so that the wheel does not go on to scroll a parent
    // widget.
    event->accept();
}

void CRowView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

// --- Screen drawing ---

void CRowView::paintEvent(QPaintEvent* event)
{
    if (m_printing) {
        return;
    }
    QPainter painter(viewport());
    painter.setFont(screenFont());
    computeMetrics(painter.font(), viewport(), false);
    const QRect area = event->rect();
    // The update area is in viewport coordinates and has to be filled before the painter is
    // shifted to content coordinates.
    painter.fillRect(area, palette().base());
    painter.translate(-hScroll(), 0);
    if (area.top() < m_headerHeight) {
        drawHeader(painter);
    }
    const int count = rowCount();
    // A negative count means there are too many rows to show; zero simply paints no rows.
    if (count < 0) {
        painter.setPen(palette().text().color());
        painter.drawText(m_metrics.halfChar, m_headerHeight + QFontMetrics(painter.font()).ascent(),
                         QStringLiteral("Too Many Rows"));
        return;
    }
    // Painting starts at the first row touched by the update area. rowAtY() gives -1 below the
    // last row, and the maximum turns that into a valid start.
    const int first = std::max(rowAtY(std::max(area.top(), m_headerHeight)), firstVisibleRow());
    const int active = activeRow();
    // updateRow() uses this to repaint a row that was drawn as active between two updates.
    m_paintedActiveRow = active;
    for (int row = first; row < count; ++row) {
        const int y = rowTop(row);
        if (y > area.bottom()) {
            break;
        }
        // Each row gets the painter in the same state, whatever pen, font or clip the row before
        // it has set.
        painter.save();
        drawRow(painter, row, y, row == active);
        if (row == active) {
            drawActiveRowExtras(painter, row, y);
        }
        painter.restore();
        if (m_grid) {
            drawGrid(painter, y);
        }
    }
    if (m_trackX >= 0) {
        // XOR with white inverts the pixels below, so the drag line shows on any background.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(Qt::white);
        painter.drawLine(m_trackX, 0, m_trackX, viewport()->height());
    }
}

void CRowView::drawHeader(QPainter& painter)
{
    const int right = std::max(m_totalWidth, viewport()->width() + hScroll());
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        // The first title starts at 0 and the last runs to the right end, so the bar has no gaps
        // at its ends.
        const int left = i == 0 ? 0 : ColumnLayout::leftEdge(m_columns[i], m_metrics);
        const int end = i + 1 < m_columns.size() ? ColumnLayout::leftEdge(m_columns[i + 1], m_metrics) : right;
        const bool sunken = static_cast<int>(i) == m_pressedColumn && m_pressedOver;
        drawHeaderCell(painter, QRect(left, 0, end - left, m_headerHeight), QString::fromStdString(m_columns[i].title),
                       sunken);
    }
    if (m_columns.empty()) {
        drawHeaderCell(painter, QRect(0, 0, right, m_headerHeight), QString(), false);
    }
}

void CRowView::drawHeaderCell(QPainter& painter, const QRect& cell, const QString& title, bool sunken)
{
    const QPalette& pal = palette();
    painter.fillRect(cell, pal.button());
    // A pressed title swaps the light and dark edges and moves its text by one pixel, which makes
    // it look pushed in.
    const QColor light = sunken ? pal.dark().color() : pal.light().color();
    const QColor dark = sunken ? pal.light().color() : pal.dark().color();
    painter.setPen(light);
    painter.drawLine(cell.topLeft(), cell.topRight());
    painter.drawLine(cell.topLeft(), cell.bottomLeft());
    painter.setPen(dark);
    painter.drawLine(cell.bottomLeft(), cell.bottomRight());
    painter.drawLine(cell.topRight(), cell.bottomRight());
    painter.setPen(pal.buttonText().color());
    const QRect text = sunken ? cell.translated(1, 1) : cell;
    painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, title);
}

void CRowView::drawGrid(QPainter& painter, int y)
{
    const int right = std::max(m_totalWidth, viewport()->width() + hScroll());
    painter.setPen(gridColour);
    // The line uses the pixel that m_grid adds to the row. With a text height of 16 the row is 17
    // high and the line is at y + 16, clear of the cell.
    const int bottom = y + m_rowHeight - 1;
    painter.drawLine(0, bottom, right, bottom);
    for (const ColumnSpec& column : m_columns) {
        const int x = ColumnLayout::leftEdge(column, m_metrics);
        painter.drawLine(x, y, x, bottom);
    }
    painter.drawLine(right - 1, y, right - 1, bottom);
}

void CRowView::drawCellText(QPainter& painter, int column, int y, const QString& text) const
{
    if (column < 0 || column >= static_cast<int>(m_columns.size())) {
        return;
    }
    const ColumnSpec& shown = m_columns[static_cast<std::size_t>(column)];
    const int width = columnWidth(column);
    const QRect cell(shown.x, y, width, m_rowHeight - m_grid);
    int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    flags |= shown.align == ColumnSpec::alignRight ? Qt::AlignRight
        : shown.align == ColumnSpec::alignCenter   ? Qt::AlignHCenter
                                                   : Qt::AlignLeft;
    painter.save();
    // Intersecting keeps a clip already set by the caller, such as the paint area, instead of
    // replacing it.
    painter.setClipRect(cell, Qt::IntersectClip);
    // A clip leaves the hidden glyphs in a printout's text, where they read on into the next
    // column: on paper the text stops at the last whole character that fits.
    painter.drawText(cell, flags, m_printing ? fittingText(painter, text, width) : text);
    painter.restore();
}

// Cuts only between graphemes, so an accent stays with its letter. If six letters are 10 wide each
// and the width is 50, five remain; if not even the first fits, the result is empty.
QString CRowView::fittingText(const QPainter& painter, const QString& text, int width)
{
    const QFontMetrics metrics(painter.font(), painter.device());
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    int fits = 0;
    for (int end = characters.toNextBoundary(); end > 0; end = characters.toNextBoundary()) {
        // The whole prefix is measured each time, because kerning makes it differ from the sum of
        // its characters.
        if (metrics.horizontalAdvance(text.left(end)) > width)
            break;
        fits = end;
    }
    return text.left(fits);
}

// --- Printing ---

void CRowView::preparePrinting(QPrinter& /*printer*/) { }

// Replaces the column widths and metrics with those for paper and sets info.pageCount. Each call
// needs a matching endPrinting(), which puts the screen widths back.
void CRowView::beginPrinting(QPainter& painter, PrintInfo& info)
{
    m_printFont = QFont(installedFace(QStringLiteral("Arial")));
    m_printFont.setStyleHint(QFont::SansSerif);
    m_printFont.setWeight(QFont::Normal);
    // The height is the whole line, as the setting means it; Qt sizes the em, so scale to fit.
    const int height = PrintLayout::fontHeight(m_settings);
    m_printFont.setPixelSize(height);
    const int measured = QFontMetrics(m_printFont, painter.device()).height();
    if (measured > 0) {
        // A trial at the wanted size shows how much taller the line is than the em. For a wanted
        // 200 that measures 230, the size becomes 200 * 200 / 230 = 173.
        m_printFont.setPixelSize(std::max(height * height / measured, 1));
    }
    painter.setFont(m_printFont);
    computeMetrics(m_printFont, painter.device(), true);
    m_screenWidths = ColumnLayout::applyPrintWidths(m_columns, m_metrics, info.printableWidth);
    // The first pass supplies the metrics that the print widths are worked out from; this second
    // one lays the columns out with those widths.
    computeMetrics(m_printFont, painter.device(), true);
    m_printLayout = PrintLayout::compute(info.pageHeight, m_rowHeight, m_margins);
    info.pageCount = m_printLayout.pageCount(rowCount());
}

void CRowView::printPage(QPainter& painter, const PrintInfo& info)
{
    printPageHeader(painter, info);
    for (int i = 0; i < info.rowCount; ++i) {
        painter.save();
        // No row is drawn as active on paper.
        drawRow(painter, info.firstRow + i, info.rowsTop + i * m_rowHeight, false);
        painter.restore();
    }
    printPageFooter(painter, info);
}

void CRowView::endPrinting(QPainter& /*painter*/)
{
    ColumnLayout::restoreWidths(m_columns, m_screenWidths);
    m_screenWidths.clear();
}

void CRowView::endPrintPreview() { }

void CRowView::printPageHeader(QPainter& /*painter*/, const PrintInfo& /*info*/) { }

void CRowView::printPageFooter(QPainter& painter, const PrintInfo& info)
{
    // A pen of width 0 is one device pixel wide whatever the scale of the painter.
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(0, info.footerY, info.printableWidth, info.footerY);
    const QFontMetrics fm(painter.font(), painter.device());
    const QRect text(0, info.footerY + footerTextGap, info.printableWidth, fm.height());
    painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     QStringLiteral("Page %1").arg(info.page));
}

bool CRowView::print(QPrinter& printer)
{
    preparePrinting(printer);
    // The printer is shared by every printout: what the pages need of it is put back afterwards.
    const bool fullPage = printer.fullPage();
    // The margins are measured from the edge of the paper, so the origin must be there and not at
    // the printable area.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        printer.setFullPage(fullPage);
        return false;
    }
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const double dpi = std::max(printer.resolution(), 1);
    PrintInfo info;
    // There are 1440 twips to an inch: paper 4960 dots wide at 600 dpi gives 4960 * 1440 / 600 =
    // 11904.
    info.pageWidth = static_cast<int>(paper.width() * 1440.0 / dpi);
    info.pageHeight = static_cast<int>(paper.height() * 1440.0 / dpi);
    info.printableWidth = info.pageWidth - 2 * m_margins.side;
    // One logical unit is a twip.
    painter.setViewport(0, 0, static_cast<int>(paper.width()), static_cast<int>(paper.height()));
    painter.setWindow(0, 0, info.pageWidth, info.pageHeight);

    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        info.fromPage = printer.fromPage();
        info.toPage = printer.toPage();
    }

    // Set before beginPrinting() overwrites the metrics, and cleared before the relayout() below,
    // which would otherwise return at once.
    m_printing = true;
    beginPrinting(painter, info);
    // The end of the chosen range is limited to the pages there are; without one, printing runs to
    // the last page.
    const int last = info.toPage > 0 ? std::min(info.toPage, info.pageCount) : info.pageCount;
    for (int page = info.fromPage; page <= last; ++page) {
        // Beginning the painter has already opened the first sheet, so a new page is asked for
        // only between two pages.
        if (page > info.fromPage) {
            printer.newPage();
        }
        info.page = page;
        paintPage(painter, info);
    }
    endPrinting(painter);
    m_printing = false;
    m_lastPageCount = info.pageCount;
    painter.end();
    printer.setFullPage(fullPage);
    relayout();
    return true;
}

void CRowView::paintPage(QPainter& painter, PrintInfo& info)
{
    const int count = std::max(rowCount(), 0);
    info.firstRow = m_printLayout.firstRow(info.page);
    // A page past the last row gets a count of 0 rather than a negative one.
    info.rowCount = std::clamp(count - info.firstRow, 0, m_printLayout.capacity(info.page));
    info.rowsTop = m_margins.top + (info.page == 1 ? m_margins.firstPageExtra : 0);
    // The header offset is subtracted because the painter is moved down by it below. With a page
    // of 15840, a bottom margin of 1000 and an offset of 700, this is 14140, which lands at 14840
    // on the paper.
    info.footerY = info.pageHeight - m_margins.bottom - m_margins.headerOffset;
    painter.save();
    painter.translate(m_margins.side, m_margins.headerOffset);
    painter.setFont(m_printFont);
    painter.setPen(Qt::black);
    printPage(painter, info);
    painter.restore();
}

bool CRowView::printWithDialog()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    return print(printer);
}

void CRowView::printPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, this);
    // The dialog asks for the pages again whenever its settings change, and each request is a
    // complete print() run onto its own target.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) { print(*target); });
    dialog.exec();
    // Runs once, after the dialog has closed, and not after each rendering as endPrinting() does.
    endPrintPreview();
}

} // namespace kestrava
