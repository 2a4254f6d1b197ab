/*
 * Paints laid-out budget pages through a coordinate system in which one unit is a twip, 1/1440
 * inch. The painter is opened first, because page size and row pitch are taken from the printer
 * and the layout needs both. The layout then returns one list of lines and texts per page, and the
 * pages in the chosen range are drawn in order.
 */
#include "BudgetPrinter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

namespace kestrava {

namespace {

    constexpr int kTwipsPerInch = 1440;
    /// Wide enough for any text of the page: texts are aligned inside a box anchored at x.
    constexpr int kTextBox = 20000;

    QFont arial(int height, bool bold)
    {
        QFont font(QStringLiteral("Arial"));
        font.setStyleHint(QFont::SansSerif);
        // Pixel sizes are scaled by the painter's window like any coordinate, so 200 means 200
        // twips, or 10 points, at any resolution.
        font.setPixelSize(std::max(height, 1));
        font.setBold(bold);
        return font;
    }

    void draw(QPainter& painter, const BudgetPrintItem& item)
    {
        if (item.kind == BudgetPrintItem::Kind::Line) {
            painter.setPen(QPen(Qt::black, 15));
            painter.drawLine(item.x, item.y, item.x2, item.y);
            return;
        }
        const QFont font = arial(item.height, item.bold);
        painter.setFont(font);
        painter.setPen(item.red ? QColor(255, 0, 0) : QColor(Qt::black));
        const int height = QFontMetrics(font, painter.device()).height() + item.height;
        QRect box(item.x, item.y, kTextBox, height);
        Qt::Alignment align = Qt::AlignLeft;
        if (item.align == BudgetPrintItem::Align::Right) {
            // The box ends at x, so right-aligned texts share an edge however wide they are.
            box.moveRight(item.x);
            align = Qt::AlignRight;
        } else if (item.align == BudgetPrintItem::Align::Center) {
            box.moveLeft(item.x - kTextBox / 2);
            align = Qt::AlignHCenter;
        }
        painter.drawText(box, align | Qt::AlignTop | Qt::TextSingleLine, QString::fromStdString(item.text));
    }

} // namespace

bool BudgetPrinter::print(QPrinter& printer, const std::vector<AccountRecord*>& rows, const BudgetTotals& totals,
                          BudgetPrintSetup setup, const Formats& formats)
{
    printer.setDocName(QStringLiteral("Budget"));
    printer.setFullPage(false);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // One logical unit is a twip of the printable area.
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    const double dpi = std::max(printer.resolution(), 1);
    // At 600 dpi, 4800 printable pixels give 4800 * 1440 / 600 = 11520 units, which is 8 inches.
    setup.width = int(area.width() * kTwipsPerInch / dpi);
    setup.height = int(area.height() * kTwipsPerInch / dpi);
    painter.setViewport(0, 0, area.width(), area.height());
    painter.setWindow(0, 0, setup.width, setup.height);
    setup.rowPitch = QFontMetrics(arial(200, false), painter.device()).height();

    const auto pages = BudgetPrintLayout::layout(rows, totals, setup, formats);
    // A page range chosen in the print dialog is honoured; pages count from 1.
    std::size_t first = 0;
    std::size_t last = pages.empty() ? 0 : pages.size() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        // Pages 2 to 3 give indexes 1 to 2; an end below the start prints the start page alone,
        // and an end past the last page is cut to it.
        first = std::size_t(printer.fromPage() - 1);
        last = std::min(last, std::size_t(std::max(printer.toPage(), printer.fromPage()) - 1));
    }
    bool started = false;
    for (std::size_t page = first; page < pages.size() && page <= last; ++page) {
        // The printer opens with its first page ready, so a new one is started only between pages.
        if (started)
            printer.newPage();
        started = true;
        for (const BudgetPrintItem& item : pages[page])
            draw(painter, item);
    }
    painter.end();
    return true;
}

} // namespace kestrava
