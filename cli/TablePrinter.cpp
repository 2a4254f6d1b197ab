/*
 * Prints text tables in two passes: a Layout first widens each column to its title and to the
 * cells given to fit(), then prints the heading, rules and rows with those widths. print() works
 * from the rows kept by addRow() and addRule(), while printStreamed() asks its callback for rows
 * and leaves the kept ones out. A row must be fitted before it is printed, because its padding is
 * an unsigned difference of widths.
 */
#include "TablePrinter.h"

#include <algorithm>

namespace kestrava::cli {

std::size_t displayWidth(const std::string& text)
{
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so the two bytes of "é"
    // count as 1.
    return std::size_t(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

TablePrinter::TablePrinter(std::vector<Column> columns)
    : m_columns(std::move(columns))
{
}

void TablePrinter::addRow(std::vector<std::string> cells)
{
    // Fills a short row with empty cells and drops extra ones, so printCells() can use a cell's
    // index for m_columns and m_widths too. In a table with columns, a row of cells is therefore
    // never taken for a rule.
    cells.resize(m_columns.size());
    m_rows.push_back(std::move(cells));
}

void TablePrinter::addRule()
{
    m_rows.emplace_back();
}

namespace {

    class Layout
    {
    public:
        explicit Layout(const std::vector<TablePrinter::Column>& columns)
            : m_columns(columns)
        {
            for (const TablePrinter::Column& column : columns)
                m_widths.push_back(displayWidth(column.title));
        }
        void fit(const std::vector<std::string>& cells)
        {
            for (std::size_t i = 0; i < cells.size() && i < m_widths.size(); ++i)
                m_widths[i] = std::max(m_widths[i], displayWidth(cells[i]));
        }
        void printCells(std::ostream& out, const std::vector<std::string>& cells) const
        {
            std::string line;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                const std::string pad(m_widths[i] - displayWidth(cells[i]), ' ');
                if (i)
                    line += "  ";
                line += m_columns[i].rightAligned ? pad + cells[i] : cells[i] + pad;
            }
            // On a blank line find_last_not_of() gives npos, and npos + 1 wraps to 0, so the whole
            // line is erased.
            line.erase(line.find_last_not_of(' ') + 1);
            out << line << '\n';
        }
        void printRule(std::ostream& out) const
        {
            std::size_t total = 0;
            for (std::size_t w : m_widths)
                total += w;
            // Widths 5, 8 and 3 give 16 + 2 * 2 = 20 dashes, gaps included. Without the empty()
            // test, size() - 1 would wrap for a table with no columns.
            out << std::string(total + 2 * (m_widths.empty() ? 0 : m_widths.size() - 1), '-') << '\n';
        }
        void printHeading(std::ostream& out) const
        {
            std::vector<std::string> titles;
            for (const TablePrinter::Column& column : m_columns)
                titles.push_back(column.title);
            printCells(out, titles);
            printRule(out);
        }

    private:
        // Only a reference, so the columns must outlive the Layout.
        const std::vector<TablePrinter::Column>& m_columns;
        std::vector<std::size_t> m_widths;
    };

} // namespace

void TablePrinter::print(std::ostream& out) const
{
    Layout layout(m_columns);
    for (const auto& row : m_rows)
        layout.fit(row);
    layout.printHeading(out);
    for (const auto& row : m_rows) {
        if (row.empty())
            layout.printRule(out);
        else
            layout.printCells(out, row);
    }
}

void TablePrinter::printStreamed(std::ostream& out, std::size_t count,
                                 const std::function<std::vector<std::string>(std::size_t)>& row) const
{
    Layout layout(m_columns);
    const auto cellsOf = [&](std::size_t i) {
        std::vector<std::string> cells = row(i);
        cells.resize(m_columns.size());
        return cells;
    };
    // The callback must give the same cells for an index in both loops; a cell that is wider the
    // second time would make the padding length wrap.
    for (std::size_t i = 0; i < count; ++i)
        layout.fit(cellsOf(i));
    layout.printHeading(out);
    for (std::size_t i = 0; i < count; ++i)
        layout.printCells(out, cellsOf(i));
}

} // namespace kestrava::cli
