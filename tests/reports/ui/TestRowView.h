/*
 * Supplies a concrete row view with three fixed columns for tests, drawing its rows from a list of
 * strings. Calls the base makes for selections and title clicks end up in public members that
 * tests read. The list is public too, and a test that changes it must tell the view through
 * rowInserted or rowDeleted.
 */
#pragma once

#include "reports/ui/CRowView.h"

#include <QPainter>

#include <string>
#include <vector>

namespace kestrava::test {

/// A plain row view over a list of texts, recording what the base asks of it.
class TestRowView : public CRowView
{
public:
    struct Selection
    {
        // A row or column of -1 means that no selection has been accepted yet.
        int row = -1;
        bool editing = false;
        int column = -1;
    };

    TestRowView(SettingsStore& settings, const std::string& name, int rows)
        : CRowView(settings, name)
    {
        for (int i = 0; i < rows; ++i) {
            items.push_back("Item " + std::to_string(i));
        }
        // The layout tests calculate with the 9 of the first column and the print test with the 20
        // of the second, so changing them changes expected results.
        setColumns({ { 0, 9, 11, 0, ColumnSpec::alignLeft, "Date" },
                     { 1, 20, 40, 0, ColumnSpec::alignLeft, "Item" },
                     { 2, 10, 12, 0, ColumnSpec::alignRight, "Amount" } });
    }

    int rowCount() const override { return static_cast<int>(items.size()); }

    void drawRow(QPainter& painter, int row, int y, bool selected) override
    {
        // Backgrounds are for the screen only. The fill reaches the window's right edge even when
        // the columns end earlier, and with the grid on it leaves the row's last pixel line free.
        if (!isPrinting()) {
            const bool shown = selected || isMarked(row);
            const QColor back = shown ? QColor(200, 200, 200) : row % 2 ? QColor(224, 239, 224) : QColor(241, 250, 241);
            painter.fillRect(0, y, std::max(totalWidth(), viewport()->width()), rowHeight() - (grid() ? 1 : 0), back);
        }
        painter.setPen(Qt::black);
        drawCellText(painter, 0, y, QStringLiteral("Row %1").arg(row));
        drawCellText(painter, 1, y, QString::fromStdString(items[static_cast<std::size_t>(row)]));
        drawCellText(painter, 2, y, QString::number(row * 1.25, 'f', 2));
    }

    bool selectNextRow(int direction, bool beginEditing, int column) override
    {
        // Stepping past either end is refused by selectRow: from row 0, direction -1 asks for row
        // -1 and gives false.
        return selectRow(m_currentRow + direction, beginEditing, column);
    }

    bool selectRow(int row, bool beginEditing, int column) override
    {
        // A refused row leaves the record and the counter as they were, so tests can count
        // accepted selections only.
        if (row < 0 || row >= rowCount()) {
            return false;
        }
        last = { row, beginEditing, column };
        ++selections;
        m_currentRow = row;
        // Scrolls the new row into view if needed, which the key tests rely on.
        updateRow(row);
        return true;
    }

    void headerClick(int column) override { clickedHeader = column; }

    void printPageHeader(QPainter& painter, const PrintInfo& info) override
    {
        // The y given to drawText is the text's baseline, here one row height above the first
        // printed row.
        painter.drawText(0, info.rowsTop - rowHeight(), QStringLiteral("Test Header"));
    }

    int current() const { return m_currentRow; }

    std::vector<std::string> items;
    Selection last;
    int selections = 0;
    int clickedHeader = -1;
};

} // namespace kestrava::test
