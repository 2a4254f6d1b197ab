#pragma once

#include <functional>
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
    /// Prints `count` rows made one at a time by `row`, without keeping them: each row is made twice,
    /// once to size the columns and once to print it, so a listing of a million rows holds one.
    void printStreamed(std::ostream& out, std::size_t count,
                       const std::function<std::vector<std::string>(std::size_t)>& row) const;

private:
    std::vector<Column> m_columns;
    std::vector<std::vector<std::string>> m_rows; // an empty row stands for a rule
};

/// Display width of UTF-8 text (code points; good enough for account names and items).
std::size_t displayWidth(const std::string& text);

} // namespace kestrava::cli
