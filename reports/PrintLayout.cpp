/*
 * Works out how many rows fit on the first and on later printed pages, from which the page count
 * and each page's first row follow.
 */
#include "reports/PrintLayout.h"

#include "core/SettingsStore.h"

#include <algorithm>

namespace kestrava {

int PrintLayout::fontHeight(const std::string& sizeName)
{
    if (sizeName == "Large") {
        return largeFontHeight;
    }
    if (sizeName == "Small") {
        return smallFontHeight;
    }
    return mediumFontHeight;
}

int PrintLayout::fontHeight(const SettingsStore& settings)
{
    return fontHeight(settings.getString("Settings", "PrintFontSize", "Medium"));
}

PrintLayout PrintLayout::compute(int pageHeight, int rowHeight, const PrintMargins& margins)
{
    PrintLayout layout;
    const int height = std::max(rowHeight, 1);
    const int usable = pageHeight - margins.top - margins.bottom - margins.headerOffset;
    layout.m_rowsPerPage = std::max(usable / height, 1);
    // Page 1 may hold no row at all when the extra header takes the room; later pages hold at
    // least one, which also keeps pageCount() from dividing by zero.
    layout.m_rowsOnFirstPage = std::clamp((usable - margins.firstPageExtra) / height, 0, layout.m_rowsPerPage);
    return layout;
}

int PrintLayout::pageCount(int rowCount) const
{
    const int rows = std::max(rowCount, 0);
    // With 40 rows per page and 30 on the first, 30 rows give 39 / 40 + 1 = 1 page, 31 rows give
    // 40 / 40 + 1 = 2.
    return std::max((rows + m_rowsPerPage - m_rowsOnFirstPage - 1) / m_rowsPerPage + 1, 1);
}

int PrintLayout::firstRow(int page) const
{
    return page <= 1 ? 0 : m_rowsOnFirstPage + (page - 2) * m_rowsPerPage;
}

} // namespace kestrava
