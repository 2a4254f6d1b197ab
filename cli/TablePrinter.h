#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace kestrava::cli {

/// Prints rows in aligned columns; numeric columns are right-aligned.
class TablePrinter
{
public:
    struct Column
    {
        std::string title;
        bool rightAligned = false;
    };

    explicit TablePrinter(std::vector<Column> columns);
    void addRow(std::vector<std::string> cells);
    /// A separator line before the next row (above a totals line).
    void addRule();
    void print(std::ostream& out) const;

private:
    std::vector<Column> m_columns;
    std::vector<std::vector<std::string>> m_rows; // an empty row stands for a rule
};

/// Display width of UTF-8 text (code points; good enough for account names and items).
std::size_t displayWidth(const std::string& text);

} // namespace kestrava::cli
