#include "TablePrinter.h"

#include <algorithm>

namespace kestrava::cli {

std::size_t displayWidth(const std::string& text)
{
    return std::size_t(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

TablePrinter::TablePrinter(std::vector<Column> columns)
    : m_columns(std::move(columns))
{
}

void TablePrinter::addRow(std::vector<std::string> cells)
{
    cells.resize(m_columns.size());
    m_rows.push_back(std::move(cells));
}

void TablePrinter::addRule()
{
    m_rows.emplace_back();
}

void TablePrinter::print(std::ostream& out) const
{
    std::vector<std::size_t> widths;
    for (const Column& column : m_columns)
        widths.push_back(displayWidth(column.title));
    for (const auto& row : m_rows)
        for (std::size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], displayWidth(row[i]));

    auto printCells = [&](const std::vector<std::string>& cells) {
        std::string line;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const std::string pad(widths[i] - displayWidth(cells[i]), ' ');
            if (i)
                line += "  ";
            line += m_columns[i].rightAligned ? pad + cells[i] : cells[i] + pad;
        }
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << '\n';
    };

    std::vector<std::string> titles;
    for (const Column& column : m_columns)
        titles.push_back(column.title);
    printCells(titles);
    std::size_t total = 0;
    for (std::size_t w : widths)
        total += w;
    const std::string rule(total + 2 * (widths.empty() ? 0 : widths.size() - 1), '-');
    out << rule << '\n';
    for (const auto& row : m_rows) {
        if (row.empty())
            out << rule << '\n';
        else
            printCells(row);
    }
}

} // namespace kestrava::cli
