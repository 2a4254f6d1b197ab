#pragma once

#include <string>

namespace kestrava {

class SettingsStore;

/// Page margins of a printed row view, in twips (1/1440 inch).
struct PrintMargins
{
    int top = 800;
    int bottom = 800;
    int side = 300;
    int headerOffset = 600; ///< from the page's top to the drawing origin
    int firstPageExtra = 0; ///< room on page 1 for a derived view's header block
};

/// How the rows of a row view fall onto printed pages.
class PrintLayout
{
public:
    static constexpr int largeFontHeight = 200;
    static constexpr int smallFontHeight = 130;
    static constexpr int mediumFontHeight = 155;

    /// Print font height in twips for a "PrintFontSize" value ("Small", "Medium", "Large").
    static int fontHeight(const std::string& sizeName);
    /// The same, read from "PrintFontSize" under "Settings" (default "Medium").
    static int fontHeight(const SettingsStore& settings);

    static PrintLayout compute(int pageHeight, int rowHeight, const PrintMargins& margins);

    int rowsPerPage() const { return m_rowsPerPage; }
    int rowsOnFirstPage() const { return m_rowsOnFirstPage; }

    /// At least one page, so an empty view still prints its header.
    int pageCount(int rowCount) const;
    /// Index of the first row printed on page `page` (1-based).
    int firstRow(int page) const;
    /// How many rows page `page` can hold.
    int capacity(int page) const { return page <= 1 ? m_rowsOnFirstPage : m_rowsPerPage; }

private:
    int m_rowsPerPage = 1;
    int m_rowsOnFirstPage = 1;
};

} // namespace kestrava
