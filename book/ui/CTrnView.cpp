/*
 * Draws and prints the account book's rows and carries keys, clicks and typed text between the
 * user and AccountBook. The book owns the current row and the editing state; syncState() copies
 * them to the base class's members after calls that may change them. In the other direction the
 * book drives this view through the BookSurface methods, which place or hide the entry bar and
 * redraw rows. The first update goes through start(), and later ones go straight to the book.
 */
#include "CTrnView.h"
#include "EntryBar.h"

#include "book/BookCells.h"
#include "book/BookColumns.h"
#include "book/PrintHeader.h"
#include "core/Database.h"
#include "core/Formats.h"
#include "core/Ledger.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace kestrava {

namespace {

    // Drawn instead of a figure wider than its column, since a number with digits cut off could be
    // read as a smaller amount.
    const QString kTooWide = QStringLiteral("**************");

    QColor colour(const Rgb& rgb)
    {
        return QColor(rgb.r, rgb.g, rgb.b);
    }

} // namespace

CTrnView::CTrnView(Ledger& ledger, UserInterface& ui, const Formats& formats, SettingsStore& settings,
                   BookDocument& document, bool completion, QWidget* parent)
    : CRowView(settings, "Account Book", parent)
    , m_formats(formats)
    , m_ledger(ledger)
    , m_book(ledger, ui, formats, settings, document)
    , m_bar(new EntryBar(settings, formats, completion, viewport()))
{
    setObjectName("CTrnView");
    // The entry bar was created in the initialiser list, so a call from the book through the
    // surface finds it in place.
    m_book.setSurface(this);
    setColumns(BookColumns::visible(m_book.hideFlag()));
    loadColumnPositions();
    // The ten columns are wider than the default window beside the accounts bar: let the balances be
    // reached by scrolling sideways instead of being cut off.
    setHorizontalScrolling(true);
    printMargins().top = 400;
    printMargins().firstPageExtra = 1100;
    connect(m_bar, &EntryBar::editorKey, this, &CTrnView::onEditorKey);
}

// The surface is taken away while the view is still whole: m_book is a member, destroyed after
// this body, and must not call back into a half-destroyed view.
CTrnView::~CTrnView()
{
    m_book.saveAccountSetting();
    m_book.setSurface(nullptr);
    saveColumnPositions();
}

void CTrnView::start()
{
    // Set first, because onUpdate() calls start() while this is false; an update arriving during
    // the calls below would otherwise start the view a second time.
    m_started = true;
    initialUpdate();
    m_book.start();
}

void CTrnView::setHideFlag(int hide)
{
    // The open editor belongs to a column of the present layout, so the columns stay as they are
    // when the pending entry cannot be completed.
    if (!m_book.completePendingEntry())
        return;
    m_book.setHideFlag(hide);
    setColumns(BookColumns::visible(m_book.hideFlag()));
    // A saved layout for the other number of columns no longer applies.
    loadColumnPositions();
    viewport()->update();
}

void CTrnView::updateViews(const CKvHint& hint)
{
    onUpdate(&hint);
}

void CTrnView::onUpdate(const CKvHint* hint)
{
    // The first update becomes a start whatever its hint says, since nothing has been shown yet
    // that a hint could refine.
    if (!m_started) {
        start();
        return;
    }
    m_book.onUpdate(hint ? *hint : CKvHint {});
    syncState();
}

// The base class works from its own copies of these three values. Call this after any book call
// that can move the row or open or close the editor, or the two disagree about the active cell.
void CTrnView::syncState()
{
    m_currentRow = m_book.currentRow();
    m_editing = m_book.editing();
    m_editColumn = m_book.editColumn();
}

bool CTrnView::selectNextRow(int direction, bool beginEditing, int column)
{
    return selectRow(m_book.currentRow() + direction, beginEditing, column);
}

bool CTrnView::selectRow(int row, bool beginEditing, int column)
{
    // The copies are refreshed after a refusal too, so the base class follows wherever the book
    // has settled. Callers learn of the refusal from the result.
    const bool accepted = m_book.selectRow(row, beginEditing, column) != 0;
    syncState();
    return accepted;
}

bool CTrnView::editorKey(int key)
{
    return handleKey(key);
}

void CTrnView::onEditorKey(int key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case Qt::Key_Tab:
        // Shift+Tab arrives from EntryBar's filter as Tab with the Shift modifier, so this one
        // case serves both directions.
        m_book.finishEntry(FinishKey::Tab, modifiers & Qt::ShiftModifier);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_book.finishEntry(FinishKey::Enter);
        break;
    case Qt::Key_Escape:
        m_book.escape();
        break;
    default:
        // Other keys, such as Up and Down from the plain editor, take the same path as keys
        // pressed in the view itself.
        editorKey(key);
        break;
    }
    syncState();
}

void CTrnView::keyPressEvent(QKeyEvent* event)
{
    // Enter opens the current row for editing at column 0. In an empty book there is no row to
    // open, and the key goes to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && rowCount() > 0) {
        selectRow(m_book.currentRow(), true, 0);
        return;
    }
    CRowView::keyPressEvent(event);
}

// --- BookSurface ---

std::string CTrnView::editorText(int columnId)
{
    return m_bar->text(columnId);
}

void CTrnView::rememberItem(const std::string& text)
{
    m_bar->rememberItem(QString::fromStdString(text));
}

QRect CTrnView::editRect() const
{
    // The cell is in unscrolled coordinates while the bar lives in the viewport: a cell at x 300
    // with the view scrolled by 120 is edited at 180. A hidden scroll bar counts as no scrolling.
    const int hScroll = horizontalScrollBar()->isVisible() ? horizontalScrollBar()->value() : 0;
    const QRect cell = editCell();
    return QRect(cell.x() - hScroll, rowTop(m_book.currentRow()), cell.width(), cell.height());
}

void CTrnView::showEditor(const EditorFill& fill)
{
    // Brings the base class to the book's current row before it begins the column, because the
    // editor's place is worked out from both.
    syncState();
    CRowView::beginEditColumn(fill.column);
    QFont font = rowFont().value_or(this->font());
    m_bar->place(fill, editRect(), font, rowHeight());
}

void CTrnView::focusEditor()
{
    m_bar->focusEditor();
}

void CTrnView::hideEntryBar()
{
    // Asked before hiding, since hiding a focused widget makes it lose the focus. The view takes
    // the keyboard back only when the bar had it, so focus elsewhere is left alone.
    const bool hadFocus = m_bar->isAncestorOf(QApplication::focusWidget());
    m_bar->hide();
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
}

void CTrnView::updateRow(int row)
{
    syncState();
    CRowView::updateRow(row);
}

void CTrnView::repaint()
{
    viewport()->update();
}

void CTrnView::fillAccountList(const std::vector<std::string>& names)
{
    m_bar->fillAccounts(names);
}

void CTrnView::fillSubCategoryList(const std::vector<std::string>& names)
{
    m_bar->fillSubCategories(names);
}

void CTrnView::selectInAccountsBar()
{
    if (const AccountRecord* account = m_book.currentAccount())
        emit accountsBarSelect(account->acc_no);
}

// --- Drawing ---

void CTrnView::drawRow(QPainter& painter, int row, int y, bool selected)
{
    const TransactionRecord* t = m_book.rowAt(row);
    if (!t)
        return;
    // On paper the rows are plain black without a background, so selection, marks and highlights
    // do not print.
    if (isPrinting()) {
        painter.setPen(Qt::black);
    } else {
        // A marked row is coloured like a selected one.
        selected = selected || isMarked(row);
        const bool editing = m_book.editing() && row == m_book.currentRow();
        const RowColours colours = BookCells::colours(row, selected, editing, t->highlight != 0);
        // The fill covers the wider of columns and viewport: with columns of 900 in a viewport of
        // 1200 the colour runs to 1200, leaving no bare strip at the right.
        painter.fillRect(QRect(0, y, std::max(totalWidth(), viewport()->width()), rowHeight()),
                         colour(colours.background));
        painter.setPen(colour(colours.text));
    }
    for (int i = 0; i < int(columns().size()); ++i)
        drawCell(painter, i, row, y);
}

void CTrnView::drawCell(QPainter& painter, int visibleIndex, int row, int y)
{
    const int id = columns()[std::size_t(visibleIndex)].id;
    const AccountRecord* account = m_book.currentAccount();
    if (id == BookColumns::Balance && !BookCells::balanceShown(*account))
        return;
    QString text = QString::fromStdString(m_book.cellText(row, id));
    if (!BookCells::isRightAligned(id) || text.isEmpty()) {
        drawCellText(painter, visibleIndex, y, text);
        return;
    }
    // Measured for the painter's own device, so the test holds for the printer's resolution as
    // well as the screen's.
    if (QFontMetrics(painter.font(), painter.device()).horizontalAdvance(text) > columnWidth(visibleIndex))
        text = kTooWide;
    const bool red = id == BookColumns::Balance && Formats::isRedAmount(m_book.rowAt(row)->running_bal);
    // The pen is set once for the whole row in drawRow(), so the red must be undone before the
    // next cell is drawn.
    if (red) {
        painter.save();
        painter.setPen(colour(BookCells::kRed));
    }
    drawCellText(painter, visibleIndex, y, text);
    if (red)
        painter.restore();
}

void CTrnView::drawActiveRowExtras(QPainter& /*painter*/, int row, int /*y*/)
{
    // The entry bar follows its cell when the layout changed under it (resize, font, columns).
    if (m_book.editing() && row == m_book.currentRow() && m_bar->isVisible()) {
        const QRect cell = editRect();
        if (m_bar->geometry().topLeft().x() != cell.x() || m_bar->width() != std::max(cell.width(), 40))
            m_bar->moveTo(cell);
    }
}

// --- Printing ---

void CTrnView::printPageHeader(QPainter& painter, const PrintInfo& info)
{
    if (info.page == 1)
        printAccountHeader(painter, info);
    printColumnTitles(painter, info);
}

void CTrnView::printAccountHeader(QPainter& painter, const PrintInfo& info)
{
    painter.save();
    // The header is in the view's own face, made bold; the rows and figures in the print font.
    QFont bold = rowFont().value_or(font());
    // The pixel size set below follows the print font: 200 pixels for a set height of 240 give 300
    // * 200 / 240 = 250. The inner max() prevents a division by zero, the outer one a size below
    // 1.
    bold.setBold(true);
    // The print font's pixel size is scaled so that its line is the set height; the header's is 300 twips.
    bold.setPixelSize(std::max(300 * printFont().pixelSize() / std::max(PrintLayout::fontHeight(settings()), 1), 1));
    painter.setFont(bold);
    const QFontMetrics fm(bold, painter.device());
    const int lineHeight = fm.height();
    // Character columns count in the row font's average character, like the rows below.
    const QFont normal = printFont();
    const QFontMetrics normalMetrics(normal, painter.device());
    const int normalHeight = normalMetrics.height();
    // The sample has nine characters, so a width of 900 gives 100 a character. At least 1 is kept,
    // or all columns would fall on the same spot.
    const int charWidth = std::max(normalMetrics.horizontalAdvance(QStringLiteral("17-Sep-95")) / 9, 1);
    const PrintHeader header = PrintHeader::build(m_formats, m_ledger.database().range, m_book.currentAccount());
    const int width = info.printableWidth;
    painter.drawText(QRect(0, 0, width, lineHeight), Qt::AlignHCenter | Qt::AlignVCenter,
                     QString::fromStdString(header.name));
    if (header.noAccount) {
        painter.restore();
        return;
    }
    // Centres the block of figures; one wider than the page starts at the left edge instead of at
    // a negative position.
    const int left = std::max((width - PrintHeader::kBlockChars * charWidth) / 2, 0);
    // Puts the text's right edge at a character column: with left 500 and charWidth 100, column 9
    // ends at 1400. The rectangle starts at 0, so long text grows to the left.
    auto rightAt = [&](int column, int y, const std::string& text, const QFont& font, int height) {
        painter.setFont(font);
        painter.drawText(QRect(0, y, left + column * charWidth, height), Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromStdString(text));
    };
    rightAt(9, 0, header.fromText, bold, lineHeight);
    rightAt(77, 0, header.toText, bold, lineHeight);
    painter.drawText(QRect(0, lineHeight, width, lineHeight), Qt::AlignHCenter | Qt::AlignVCenter,
                     QString::fromStdString(header.typeLine));
    // Leaves room for the name and type lines and half a normal line: with heights of 300 and 240
    // the figures start at 720.
    const int figuresTop = 2 * lineHeight + normalHeight / 2;
    const int normalChar = charWidth;
    for (const PrintHeader::Figure& f : header.figures) {
        const int y = figuresTop + f.line * normalHeight;
        // Set again for each label, because the previous figure's value may have left the pen red.
        painter.setPen(Qt::black);
        painter.setFont(normal);
        painter.drawText(QRect(0, y, left + f.labelEnd * normalChar, normalHeight), Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromStdString(f.label));
        painter.setPen(f.red ? colour(BookCells::kRed) : QColor(Qt::black));
        painter.drawText(QRect(0, y, left + f.valueEnd * normalChar, normalHeight), Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromStdString(f.value));
    }
    painter.restore();
}

void CTrnView::printColumnTitles(QPainter& painter, const PrintInfo& info)
{
    // Positions are counted upwards from the first row: with rowsTop 1000 and rows of 240 the rule
    // is at 920 and the titles start at 920 - 240 - 50 = 630.
    const int ruleY = info.rowsTop - rowHeight() / 3;
    painter.save();
    // Width 0 is a cosmetic pen, one device pixel wide whatever the painter's scaling.
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(0, ruleY, info.printableWidth, ruleY);
    const int titleTop = ruleY - rowHeight() - 50;
    for (int i = 0; i < int(columns().size()); ++i) {
        const ColumnSpec& column = columns()[std::size_t(i)];
        painter.drawText(QRect(column.x, titleTop, columnWidth(i), rowHeight()), Qt::AlignHCenter | Qt::AlignVCenter,
                         QString::fromStdString(column.title));
    }
    painter.restore();
}

void CTrnView::headerClick(int column)
{
    // The click gives a position among the visible columns, which shifts when columns are hidden;
    // listeners get the column id instead.
    emit titleClicked(BookColumns::idOf(column, m_book.hideFlag()));
}

void CTrnView::doubleClickCell(int row, int column)
{
    // A double click here is used up by the signal and does not reach the base class's handling.
    if (BookColumns::idOf(column, m_book.hideFlag()) == BookColumns::Reconciled) {
        emit reconciledCellDoubleClicked(row);
        return;
    }
    CRowView::doubleClickCell(row, column);
}

} // namespace kestrava
