#pragma once

#include "core/ColumnSpec.h"
#include "core/Hint.h"
#include "reports/ColumnLayout.h"
#include "reports/PrintLayout.h"
#include "reports/RowMarks.h"
#include "reports/ui/PrintableView.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QRect>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QMenu;
class QPainter;
class QPrinter;

namespace kestrava {

class SettingsStore;

/// Base of the tabular views: a header line of column titles and one line per row below it,
/// scrolled by whole rows, with resizable columns (kept under "Columns" in the settings), marks
/// made with Shift and Ctrl clicks, a right-click menu and printing page by page in twips.
/// The derived view supplies the row count, draws the rows and reacts to selection.
///
/// Screen coordinates given to the hooks are viewport pixels with the horizontal scrolling
/// already applied (x is a content position); while printing they are twips from the page's
/// drawing origin.
class CRowView : public QAbstractScrollArea, public PrintableView
{
    Q_OBJECT

public:
    enum ClickKind
    {
        clickSingle = 0,
        clickDouble = 1,
        clickRight = 2,
    };

    static constexpr int maxColumns = 13;

    /// What a page being printed looks like, in twips; the painter's origin is the drawing origin
    /// (side margin right of the page's left edge, header offset below its top).
    struct PrintInfo
    {
        int page = 1;
        int pageCount = 1;
        int pageWidth = 0;
        int pageHeight = 0;
        int printableWidth = 0;
        int firstRow = 0;
        int rowCount = 0; ///< rows on this page
        int rowsTop = 0; ///< y of the first row on this page
        int footerY = 0; ///< y of the footer rule
        int fromPage = 1; ///< pages chosen in the print dialog
        int toPage = 0; ///< 0 = to the last page
    };

    CRowView(SettingsStore& settings, std::string viewName, QWidget* parent = nullptr);
    ~CRowView() override;

    // --- Set-up by the derived view ---
    void setColumns(std::vector<ColumnSpec> columns);
    const std::vector<ColumnSpec>& columns() const { return m_columns; }
    void setGrid(bool on);
    bool grid() const { return m_grid != 0; }
    void setHorizontalScrolling(bool on);
    /// The right-click menu; its actions belong to the main window. Not owned.
    void setContextMenu(QMenu* menu) { m_contextMenu = menu; }
    PrintMargins& printMargins() { return m_margins; }
    /// The program's view font; the row view measures everything from it.
    void setViewFont(const QFont& font);
    /// Where the program's view font comes from: taken now, and again by followViewFont() when
    /// the font changed.
    void setViewFontSource(std::function<QFont()> source);
    void followViewFont();
    const std::string& viewName() const { return m_viewName; }
    bool savedPositionsValid() const { return m_savedPositions.has_value(); }
    /// Forgets the dragged layout (a derived view that changes its visible columns calls it).
    void invalidateSavedPositions();

    // --- Measures (pixels on screen, twips while printing) ---
    int charWidth() const { return m_metrics.charWidth; }
    int halfChar() const { return m_metrics.halfChar; }
    int rowHeight() const { return m_rowHeight; }
    int headerHeight() const { return m_headerHeight; }
    int totalWidth() const { return m_totalWidth; }
    int rowsPerPage() const { return m_rowsPerPage; }
    int firstVisibleRow() const;
    int visibleRowCount() const;
    /// Viewport y of a row's top; meaningful for visible rows.
    int rowTop(int row) const;
    /// Row under a viewport y, -1 outside the rows.
    int rowAtY(int y) const;
    bool isPrinting() const { return m_printing; }
    /// The beginning of the text, in whole characters, that fits the width in the painter's font.
    static QString fittingText(const QPainter& painter, const QString& text, int width);

    // --- Marks ---
    const RowMarks& marks() const { return m_marks; }
    bool isMarked(int row) const { return m_marks.isMarked(row); }
    void clearMarks();
    void markRange(int row, bool extend);
    void toggleMark(int row);
    void markAll();

    // --- Printing ---
    /// Prints every page to the printer; false when the printer cannot be opened.
    bool print(QPrinter& printer);
    bool printTo(QPrinter& printer) override { return print(printer); }
    void printPreview();
    /// The print dialog, then printing; false when cancelled or the printer fails.
    bool printWithDialog();
    /// Pages of the last print.
    int lastPageCount() const { return m_lastPageCount; }
    /// Rows per printed page of the current (or last) print.
    const PrintLayout& printLayout() const { return m_printLayout; }
    /// The print font while printing; derived headers make bold or larger faces from it.
    const QFont& printFont() const { return m_printFont; }

    void redrawRow(int row);
    /// Redraws the visible rows from `row` (or the first visible row) down.
    void redrawRowsFrom(int row);
    /// Recomputes rows per page and the scroll ranges (after the row count changed wholesale).
    void recalcScrollRange();
    int editColumn() const { return m_editColumn; }
    QRect editCell() const { return m_editCell; }

    // --- Operations the derived views may replace ---
    virtual void initialUpdate();
    virtual void activateView(bool active);
    virtual void onUpdate(const CKvHint* hint);
    virtual void preparePrinting(QPrinter& printer);
    virtual void beginPrinting(QPainter& painter, PrintInfo& info);
    virtual void printPage(QPainter& painter, const PrintInfo& info);
    virtual void endPrinting(QPainter& painter);
    virtual void endPrintPreview();
    /// Makes the row visible with as little scrolling as possible and redraws it (and the row
    /// that was active before).
    virtual void updateRow(int row);
    virtual void loadColumnPositions();
    virtual void saveColumnPositions();
    /// After a row was inserted.
    virtual void rowInserted(int row);
    /// Before a row disappears from the row count.
    virtual void rowDeleted(int row);
    /// Keys an in-place editor does not use; true when handled.
    virtual bool editorKey(int key);
    virtual int columnAtX(int x) const;
    virtual void beginEditColumn(int column);
    virtual int columnWidth(int column) const;
    virtual int activeRow() const { return m_currentRow; }
    virtual int rowCount() const = 0;
    virtual void drawRow(QPainter& painter, int row, int y, bool selected) = 0;
    /// Direction -1 or +1; false when the selection stays.
    virtual bool selectNextRow(int direction, bool beginEditing, int column) = 0;
    virtual bool selectRow(int row, bool beginEditing, int column) = 0;
    /// The font to measure and draw with; nothing means the widget's own font.
    virtual std::optional<QFont> rowFont() const { return m_viewFont; }
    virtual void drawActiveRowExtras(QPainter& painter, int row, int y);
    /// A click in the rows area at content x and viewport y.
    virtual void click(int x, int y, ClickKind kind);
    virtual void doubleClickCell(int row, int column);
    virtual void headerClick(int column);
    virtual void printPageHeader(QPainter& painter, const PrintInfo& info);
    virtual void printPageFooter(QPainter& painter, const PrintInfo& info);
    /// Font measures and column positions for a device (screen or printer).
    virtual void computeMetrics(const QFont& font, const QPaintDevice* device, bool printing);

protected:
    SettingsStore& settings() { return m_settings; }
    /// Handles Page Up/Down, Home, End, Up and Down; false for other keys.
    bool handleKey(int key);
    /// Shift and Ctrl state of the mouse event being handled by click().
    Qt::KeyboardModifiers clickModifiers() const { return m_clickModifiers; }
    /// Draws text into a cell the way the views do: clipped, aligned like the column.
    void drawCellText(QPainter& painter, int column, int y, const QString& text) const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

    int m_currentRow = 0;
    bool m_editing = false;
    int m_editColumn = 0;
    QRect m_editCell;

private:
    void relayout();
    QFont screenFont() const;
    int hScroll() const;
    void setFirstRowSilently(int row);
    void scrollToFirstRow(int row);
    void moveChildren(int fromY, int dy);
    void redrawRows(const std::vector<int>& rows);
    void drawHeader(QPainter& painter);
    void drawHeaderCell(QPainter& painter, const QRect& cell, const QString& title, bool sunken);
    void drawGrid(QPainter& painter, int y);
    int headerBorderAt(int x) const;
    void headerPress(const QPoint& pos);
    void headerMove(const QPoint& pos);
    void headerRelease(const QPoint& pos);
    void finishResize(int x);
    void paintPage(QPainter& painter, PrintInfo& info);

    SettingsStore& m_settings;
    std::string m_viewName;
    std::vector<ColumnSpec> m_columns;
    std::optional<std::vector<int>> m_savedPositions;
    std::optional<QFont> m_viewFont;
    std::function<QFont()> m_viewFontSource;
    int m_grid = 0;
    bool m_hScrolling = false;
    QMenu* m_contextMenu = nullptr;

    CharMetrics m_metrics;
    int m_rowHeight = 1;
    int m_headerHeight = 1;
    int m_totalWidth = 0;
    int m_rowsPerPage = 1;
    int m_lastRowCount = -1;
    int m_lastActiveRow = -1;
    int m_paintedActiveRow = -1; ///< the row last drawn as the active one
    bool m_silentScroll = false;

    RowMarks m_marks;

    Qt::KeyboardModifiers m_clickModifiers;
    int m_pressedColumn = -1; ///< title held down
    bool m_pressedOver = false;
    int m_resizeColumn = -1; ///< column whose left border is dragged
    int m_trackX = -1;

    PrintMargins m_margins;
    PrintLayout m_printLayout;
    QFont m_printFont;
    std::vector<int> m_screenWidths;
    bool m_printing = false;
    int m_lastPageCount = 0;
};

} // namespace kestrava
